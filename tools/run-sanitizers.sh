#!/usr/bin/env bash
# Builds the plug-in's code, its tests and the libFuzzer harnesses of
# tests/fuzz with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# (float-cast-overflow included, which GCC's lacks) in a tree of its own,
# runs every test program once there, then fuzzes each harness for a
# bounded time from seeds made by code. Fails on any finding.
#
#   tools/run-sanitizers.sh [factory.syx]
#
#   FUZZ_SECONDS         time of each harness (default 45)
#   SANITIZER_BUILD_DIR  the tree (default build-sanitize)
#
# JUCE itself is built with AddressSanitizer only; UBSan and the fuzzer's
# coverage go on our own code, and the JUCE headers are precompiled: that
# keeps the build of this tree to a few CPU-minutes.
set -euo pipefail

factory_syx="${1:-}"
[ -z "$factory_syx" ] || factory_syx="$(realpath "$factory_syx")"
cd "$(dirname "$0")/.."

build_dir="${SANITIZER_BUILD_DIR:-build-sanitize}"
fuzz_seconds="${FUZZ_SECONDS:-45}"

address="-fsanitize=address -fno-omit-frame-pointer"
own_code="-fsanitize=undefined,float-cast-overflow -fno-sanitize-recover=all -fsanitize=fuzzer-no-link"
optimise="-O1 -gline-tables-only -DNDEBUG"
link="-fsanitize=address,undefined -fuse-ld=lld"

tools/configure.sh "$build_dir" RelWithDebInfo "$factory_syx" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$address" -DCMAKE_CXX_FLAGS="$address" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="$optimise" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$optimise" \
    -DCMAKE_EXE_LINKER_FLAGS="$link" -DCMAKE_SHARED_LINKER_FLAGS="$link" \
    -DP12_OWN_CODE_FLAGS="$own_code" -DP12_PRECOMPILE_JUCE=ON -DP12_BUILD_FUZZERS=ON
cmake --build "$build_dir" --target p12_sanitizer_checks

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/sanitizer-suppressions/lsan.txt"

# Every test program once, whole, with a bound well above its time on two
# loaded cores (a hang stops it and names its test); the logs stay in the tree.
for program in "$build_dir"/tests/*_tests; do
    echo "== $(basename "$program") under ASan and UBSan"
    tools/run-bounded.sh 1500 "$build_dir/test-logs/$(basename "$program").log" tools/with-display.sh "$program"
done

# Each harness for a bounded time, as many at once as there are cores.
seeds="$build_dir/fuzz/seeds"
findings="$build_dir/fuzz/findings"
logs="$build_dir/fuzz/logs"
rm -rf "$seeds" "$logs"
mkdir -p "$seeds" "$findings" "$logs"
"$build_dir/tests/fuzz/fuzz_seeds" "$seeds"

# libFuzzer stops at an input that runs longer than the time-out. With every
# harness running at once on a loaded machine, an input that takes
# milliseconds alone can pass it inside the sanitizer's allocator: such an
# input is run once more, alone, under the same time-out. Only one that is
# slow alone too is a finding (a hang); otherwise fuzzing goes on for the
# time left.
fuzz_timeout=20

run_harness()
{
    local harness="$1" name log started left slow
    name="$(basename "$harness")"
    log="$logs/$name.log"
    mkdir -p "$build_dir/fuzz/corpus/$name"
    started=$SECONDS
    left="$fuzz_seconds"
    : > "$log"

    while :; do
        if "$harness" -max_total_time="$left" -timeout="$fuzz_timeout" -rss_limit_mb=2560 -print_final_stats=1 \
               -artifact_prefix="$findings/$name-" "$build_dir/fuzz/corpus/$name" "$seeds/$name" \
               >> "$log" 2>&1; then
            echo "== $name: $(awk '/^stat::number_of_executed_units:/ { n += $2 } END { print n + 0 }' "$log") runs, no finding"
            return 0
        fi

        slow="$(grep -o "Test unit written to .*timeout-[0-9a-f]*" "$log" | tail -n 1 | sed 's/^Test unit written to //')"

        if [ -z "$slow" ] || [ ! -f "$slow" ] \
               || ! "$harness" -timeout="$fuzz_timeout" -rss_limit_mb=2560 "$slow" >> "$log" 2>&1; then
            echo "== $name: FINDING (input in $findings)"
            tail -n 60 "$log"
            return 1
        fi

        echo "== $name: $(basename "$slow") took over the ${fuzz_timeout} s time-out under load and runs in time alone: no finding"
        rm -f "$slow"
        left=$(( fuzz_seconds - (SECONDS - started) ))
        [ "$left" -gt 0 ] || { echo "== $name: no finding"; return 0; }
    done
}
export -f run_harness
export build_dir fuzz_seconds fuzz_timeout seeds findings logs

ls "$build_dir"/tests/fuzz/*Fuzz | xargs -P "$(nproc)" -I{} bash -c 'run_harness "$@"' _ {}
