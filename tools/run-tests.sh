#!/usr/bin/env bash
# Installs what is missing, builds the plug-in, its tests and tools, and runs
# every test (the plug-in loaded by a real VST3 host among them).
#
#   tools/run-tests.sh [factory.syx]
#
# With the maker's factory SysEx file the build embeds the real factory
# sounds and the tests that check them run; without it they are skipped.
set -euo pipefail

factory_syx="${1:-}"
[ -z "$factory_syx" ] || factory_syx="$(realpath "$factory_syx")"
cd "$(dirname "$0")/.."

build_dir="${BUILD_DIR:-build}"

tools/configure.sh "$build_dir" Release "$factory_syx"
cmake --build "$build_dir"
tools/with-display.sh ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" --timeout 900

# Files that nobody may read, and folders this user may not write in, cannot
# be made for root, who reads and writes them anyway: as root, those tests run
# once more as an ordinary user.
if [ "$(id -u)" -eq 0 ] && command -v runuser >/dev/null && id nobody >/dev/null 2>&1; then
    HOME=/tmp runuser -u nobody -- "$build_dir/tests/engine_tests" --gtest_brief=1 \
        --gtest_filter='FileSafety.FilesThatCannotBeRead*:FailedWrite.ReadOnly*:LibraryFiles.Unreadable*:FileNotices.ReadOnlyOrForbidden*'
fi

# The engine's tests once more under ThreadSanitizer: the audio, MIDI input
# and message threads run the model at once, and it must report nothing. So
# must the main window opened and closed while the synthesizer sends, its
# drain of the command queue, and the global settings page and the port
# switch of the MIDI page (a focused part of the window tests, to keep the
# run short), and the editor closed with the librarian open. The tree is
# built with clang, -O1, line tables and precompiled JUCE headers: about half
# the time GCC takes for it, on two cores a good part of the whole run. The
# pixel loops of JUCE's software renderer are left unchecked
# (tools/sanitizer-suppressions/tsan-ignore.txt): checked, a window repainted
# as the synthesizer sends spent minutes in them.
tsan_dir="${TSAN_BUILD_DIR:-build-tsan}"
tsan_flags="-fsanitize=thread -fsanitize-ignorelist=$PWD/tools/sanitizer-suppressions/tsan-ignore.txt"
tsan_optimise="-O1 -gline-tables-only -DNDEBUG"
tools/configure.sh "$tsan_dir" RelWithDebInfo "$factory_syx" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$tsan_flags" -DCMAKE_CXX_FLAGS="$tsan_flags" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="$tsan_optimise" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$tsan_optimise" \
    -DCMAKE_EXE_LINKER_FLAGS="$tsan_flags -fuse-ld=lld" -DCMAKE_SHARED_LINKER_FLAGS="$tsan_flags -fuse-ld=lld" \
    -DP12_PRECOMPILE_JUCE=ON
cmake --build "$tsan_dir" --target engine_tests mainwindow_tests librarian_tests
# Each program has a bound well above its time on two loaded cores: a hang
# stops it and names its test (tools/run-bounded.sh); the logs stay in the tree.
export TSAN_OPTIONS="halt_on_error=1 exitcode=66"
logs="$tsan_dir/test-logs"
tools/run-bounded.sh 1500 "$logs/engine_tests.log" tools/with-display.sh "$tsan_dir/tests/engine_tests"
tools/run-bounded.sh 900 "$logs/mainwindow_tests.log" tools/with-display.sh --private "$tsan_dir/tests/mainwindow_tests" \
    --gtest_filter='MainWindowLifecycle.*:CommandHandling.*:MainWindow.OpeningAsks*:GlobalContainerTest.Dumps*:MidiSetupWiring.Switching*'
tools/run-bounded.sh 600 "$logs/librarian_tests.log" tools/with-display.sh --private "$tsan_dir/tests/librarian_tests" \
    --gtest_filter='LibrarianFromEditor.Closing*'
