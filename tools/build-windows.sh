#!/usr/bin/env bash
# Builds the Windows x64 VST3 bundle and the host check on Debian with
# mingw-w64, installing what is missing first.
#
#   tools/build-windows.sh [factory.syx]
#
# Result: build-win/Tollvane_artefacts/Release/VST3/Tollvane.vst3 (the standard
# bundle; the DLL is Contents/x86_64-win/Tollvane.vst3). tools/check-windows.sh
# then loads it under Wine.
#
# Environment: WIN_BUILD_DIR (default build-win), WIN_HOST_BUILD_DIR (the
# native tree of the build-time generators, default build-win-host; naming the
# Linux build reuses its generators), P12_WINDOWS_DEPS_DIR (the static
# libpng/libjpeg, default build-deps/mingw-w64-x86_64), P12_JOBS.
set -euo pipefail
cd "$(dirname "$0")/.."

factory_syx="${1:-}"
[ -z "$factory_syx" ] || factory_syx="$(realpath "$factory_syx")"
build_dir="${WIN_BUILD_DIR:-build-win}"
host_dir="${WIN_HOST_BUILD_DIR:-build-win-host}"
jobs="${P12_JOBS:-$(nproc)}"
export P12_WINDOWS_DEPS_DIR="${P12_WINDOWS_DEPS_DIR:-$(pwd)/build-deps/mingw-w64-x86_64}"

tools/setup-windows-deps.sh

# The generators of the compiled-in data run on this machine: build them
# natively. An existing native tree (the Linux build, say) serves as it is.
if [ ! -f "$host_dir/CMakeCache.txt" ]; then
    cmake -S . -B "$host_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DP12_BUILD_TESTS=OFF
fi
cmake --build "$host_dir" --target p12_host_tools -j "$jobs"

# The Windows tree: only the plug-in and the host check (the unit tests run in
# the Linux build).
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$(pwd)/cmake/toolchains/mingw-w64-x86_64.cmake" \
    -C "$host_dir/p12-host-tools.cmake" \
    -DP12_WINDOWS_DEPS_DIR="$P12_WINDOWS_DEPS_DIR" \
    -DP12_FACTORY_SYX="$factory_syx"
cmake --build "$build_dir" --target Tollvane_VST3 host_check -j "$jobs"

echo "Windows bundle: $build_dir/Tollvane_artefacts/Release/VST3/Tollvane.vst3"
