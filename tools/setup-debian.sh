#!/usr/bin/env bash
# Installs everything the build and the tests need on a Debian 12 machine.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config ccache
    juce-modules-source juce-tools
    libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxext-dev
    libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev libxtst-dev
    libpng-dev libjpeg-dev zlib1g-dev
    libgtest-dev libbenchmark-dev
    xvfb xserver-xephyr xauth openbox x11-utils fonts-liberation
    clang lld libclang-rt-14-dev
)

"$(dirname "$0")/install-packages.sh" "${packages[@]}"
