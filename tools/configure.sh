#!/usr/bin/env bash
# Installs what is missing and configures a build tree.
#
#   tools/configure.sh <build-dir> <build-type> [factory.syx] [more CMake arguments]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="$1"
build_type="$2"
factory_syx="${3:-}"
shift $(( $# < 3 ? $# : 3 ))
[ -z "$factory_syx" ] || factory_syx="$(realpath "$factory_syx")"

tools/setup-debian.sh
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DP12_FACTORY_SYX="$factory_syx" "$@"
