#!/usr/bin/env bash
# Installs what is missing, builds the plug-in, its tests and tools, and runs
# every test (the plug-in loaded by a real VST3 host among them).
#
#   tools/run-tests.sh [factory.syx]
#
# With the maker's factory SysEx file the build embeds the real factory
# sounds and the tests that check them run; without it they are skipped.
set -euo pipefail
cd "$(dirname "$0")/.."

factory_syx="${1:-}"
[ -z "$factory_syx" ] || factory_syx="$(realpath "$factory_syx")"
build_dir="${BUILD_DIR:-build}"

tools/setup-debian.sh
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DP12_FACTORY_SYX="$factory_syx"
cmake --build "$build_dir"
tools/with-display.sh ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
