#!/usr/bin/env bash
# Installs Ardour 7 (Debian's `ardour`: ardour7-lua and ardour-vst3-scanner)
# for the headless Ardour play check. Ardour is no dependency of the build or
# of CI; only this tool needs it.
set -euo pipefail

packages=(ardour xvfb xauth openbox x11-utils)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=""
    [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
    $sudo_cmd apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi
