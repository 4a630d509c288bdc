#!/usr/bin/env bash
# Installs Ardour 7 (Debian's `ardour`: ardour7-lua and ardour-vst3-scanner)
# for the headless Ardour play check. Ardour is no dependency of the build or
# of CI; only this tool needs it.
set -euo pipefail

packages=(ardour xvfb xauth openbox x11-utils)

"$(dirname "$0")/../install-packages.sh" "${packages[@]}"
