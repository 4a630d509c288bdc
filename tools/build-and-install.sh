#!/usr/bin/env bash
# Installs what is missing, builds the VST3 plug-in, installs it into the
# user's VST3 folder and shows it loading in a VST3 host.
#
#   tools/build-and-install.sh [factory.syx]
set -euo pipefail

factory_syx="${1:-}"
[ -z "$factory_syx" ] || factory_syx="$(realpath "$factory_syx")"
cd "$(dirname "$0")/.."

build_dir="${BUILD_DIR:-build}"

tools/configure.sh "$build_dir" Release "$factory_syx"
cmake --build "$build_dir" --target Tollvane_VST3 host_check

bundle="$(find "$build_dir/Tollvane_artefacts" -maxdepth 3 -name Tollvane.vst3 -type d | head -n 1)"
target_dir="$HOME/.vst3"
mkdir -p "$target_dir"
rm -rf "$target_dir/Tollvane.vst3"
cp -r "$bundle" "$target_dir/"
echo "Installed $target_dir/Tollvane.vst3"

tools/with-display.sh "$build_dir/tools/host_check" "$target_dir/Tollvane.vst3" --snapshot "$build_dir/editor-snapshot.png"
