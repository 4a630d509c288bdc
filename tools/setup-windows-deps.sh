#!/usr/bin/env bash
# Installs what the Windows x64 cross build and its Wine check need on a
# Debian 12 machine, and builds the two image libraries that Debian's JUCE
# expects from the system (libpng, libjpeg) as static Windows libraries from
# Debian's own source packages. zlib comes prebuilt from libz-mingw-w64-dev.
#
#   tools/setup-windows-deps.sh
#
# The libraries go to $P12_WINDOWS_DEPS_DIR (default build-deps/mingw-w64-x86_64),
# outside every build tree, and are built once: a later run finds them and
# skips the work (delete the folder to rebuild).
set -euo pipefail
cd "$(dirname "$0")/.."
repo_dir="$(pwd)"

deps_dir="${P12_WINDOWS_DEPS_DIR:-$repo_dir/build-deps/mingw-w64-x86_64}"
src_dir="$(dirname "$deps_dir")/src"
toolchain="$repo_dir/cmake/toolchains/mingw-w64-x86_64.cmake"
jobs="${P12_JOBS:-$(nproc)}"

sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"

# The native tools (generators, juceaide) come from the Linux set-up.
tools/setup-debian.sh

packages=(
    gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    libz-mingw-w64-dev
    dpkg-dev
    wine wine64 fonts-wine fonts-liberation
    libxrender1 libxrandr2 libxcursor1 libxi6 libxinerama1 libxcomposite1 libxfixes3 libxxf86vm1
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    $sudo_cmd apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi

stamp="$deps_dir/.built-from"
if [ -f "$stamp" ] && [ -f "$deps_dir/lib/libpng16.a" ] && [ -f "$deps_dir/lib/libjpeg.a" ] \
   && [ -f "$deps_dir/include/jpegint.h" ]; then
    echo "Windows image libraries present in $deps_dir ($(tr '\n' ' ' < "$stamp"))"
    exit 0
fi

# apt-get source needs deb-src entries; add them next to the binary ones.
have_deb_src() {
    grep -Eqs '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
        || grep -Eqs '^Types:.*deb-src' /etc/apt/sources.list.d/*.sources
}

if ! have_deb_src; then
    echo "Enabling Debian source packages (deb-src)"
    for sources in /etc/apt/sources.list.d/*.sources; do
        [ -f "$sources" ] || continue
        grep -q 'URIs:.*debian' "$sources" || continue
        sed -n '/^Types:/!p; /^Types:/s/.*/Types: deb-src/p' "$sources" \
            | $sudo_cmd tee "/etc/apt/sources.list.d/p12-deb-src-$(basename "$sources")" >/dev/null
    done
    if [ -f /etc/apt/sources.list ] && grep -Eq '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list; then
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list \
            | $sudo_cmd tee /etc/apt/sources.list.d/p12-deb-src.list >/dev/null
    fi
    have_deb_src || { echo "cannot enable deb-src entries" >&2; exit 1; }
    $sudo_cmd apt-get update
fi

# deb-src entries whose package lists were never fetched.
apt-cache showsrc libpng1.6 2>/dev/null | grep -q '^Version:' || $sudo_cmd apt-get update

rm -rf "$src_dir"
mkdir -p "$src_dir" "$deps_dir"
# The newest version first; a mirror that lacks a file of it (security updates
# are sometimes served incompletely) falls back to the next one.
fetch_source() {
    local package="$1" version
    for version in $(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -u -r -V); do
        if (cd "$src_dir" && apt-get source --download-only "$package=$version"); then
            return 0
        fi
        echo "$package $version is not complete on this mirror; trying an older version"
        rm -f "$src_dir/${package}_"*
    done
    echo "cannot download the source package $package" >&2
    return 1
}
fetch_source libpng1.6
fetch_source libjpeg-turbo
(cd "$src_dir" && for dsc in *.dsc; do dpkg-source --no-check -x "$dsc" >/dev/null; done)

png_src="$(find "$src_dir" -maxdepth 1 -type d -name 'libpng1.6-*' | head -n 1)"
jpeg_src="$(find "$src_dir" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)"
[ -n "$png_src" ] && [ -n "$jpeg_src" ] || { echo "source packages not unpacked in $src_dir" >&2; exit 1; }

cross_cmake() {
    local source="$1" build="$2"
    shift 2
    cmake -S "$source" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$deps_dir" \
        -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
        "$@"
    cmake --build "$build" -j "$jobs"
    cmake --install "$build"
}

# libjpeg-turbo: the static library only, plain C (its SIMD code wants nasm;
# the plug-in's artwork is PNG, so JPEG decoding speed does not matter).
cross_cmake "$jpeg_src" "$src_dir/build-jpeg" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DWITH_JPEG8=OFF
# Debian's libjpeg-dev ships the internal header too, and JUCE's JPEG loader
# includes it (it defines JPEG_INTERNALS).
install -m 644 "$jpeg_src/jpegint.h" "$deps_dir/include/"

# libpng against the static zlib of libz-mingw-w64-dev.
cross_cmake "$png_src" "$src_dir/build-png" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include \
    -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a

basename -a "$src_dir"/*.dsc > "$stamp"
echo "Windows image libraries built into $deps_dir ($(tr '\n' ' ' < "$stamp"))"
