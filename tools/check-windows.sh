#!/usr/bin/env bash
# Checks the Windows build made by tools/build-windows.sh, on Debian with Wine:
#  1. the plug-in DLL and host_check.exe import Windows system DLLs only (the
#     C and C++ runtimes, winpthread, zlib, libpng and libjpeg are linked in);
#  2. host_check.exe, JUCE's VST3 hosting built for Windows, loads the bundle's
#     DLL under wine64 in a private Wine prefix: identity, parameters and
#     programs, blocks with audio and MIDI, state save and restore, and a
#     snapshot of the editor under Xvfb;
#  3. when a Linux build is present, the Wine run reports the same identity,
#     channels, parameters, programs and state size as the Linux run.
# Exits non-zero when any of them fails.
#
#   tools/check-windows.sh
#
# Environment: WIN_BUILD_DIR (default build-win), LINUX_BUILD_DIR (default
# build; skipped when it holds no host_check), WINEDEBUG (default -all).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="$(realpath "${WIN_BUILD_DIR:-build-win}")"
linux_build_dir="${LINUX_BUILD_DIR:-${BUILD_DIR:-build}}"
bundle="$build_dir/Tollvane_artefacts/Release/VST3/Tollvane.vst3"
dll="$bundle/Contents/x86_64-win/Tollvane.vst3"
host_check="$build_dir/tools/host_check.exe"
snapshot="$build_dir/editor-snapshot-windows.png"
objdump=x86_64-w64-mingw32-objdump

for file in "$dll" "$host_check"; do
    [ -f "$file" ] || { echo "FAIL missing $file (run tools/build-windows.sh)"; exit 1; }
done

# --- 1. Imports --------------------------------------------------------------
system_dlls=" $(echo advapi32 bcrypt comctl32 comdlg32 crypt32 d2d1 d3d11 dwmapi dwrite dxgi gdi32 gdiplus \
                    imm32 iphlpapi kernel32 msimg32 msvcrt ntdll ole32 oleaut32 opengl32 rpcrt4 setupapi \
                    shell32 shlwapi ucrtbase user32 uxtheme version winhttp wininet winmm winspool ws2_32 \
                    wsock32) "
imports_ok=1
for file in "$dll" "$host_check"; do
    names="$($objdump -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr -d '\r')"
    [ -n "$names" ] || { echo "FAIL $file: no imported DLLs found"; imports_ok=0; continue; }
    for name in $names; do
        base="$(echo "${name%.*}" | tr '[:upper:]' '[:lower:]')"
        if [[ "$system_dlls" != *" $base "* && "$base" != api-ms-win-* ]]; then
            echo "FAIL $(basename "$file") imports $name, which is no Windows system DLL"
            imports_ok=0
        fi
    done
    echo "imports of $(basename "$file"): $(echo $names)"
done
[ "$imports_ok" = 1 ] && echo "ok   the plug-in DLL and host_check.exe import Windows system DLLs only"
echo "plug-in DLL: $(stat -c %s "$dll") bytes"

# --- 2. The host check under Wine -------------------------------------------
wine64="$(command -v wine64 || true)"
[ -n "$wine64" ] || wine64=/usr/lib/wine/wine64
wineserver="$(command -v wineserver || true)"
[ -n "$wineserver" ] || wineserver=/usr/lib/wine/wineserver64

export WINEPREFIX="$build_dir/wine-prefix"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installers in the prefix; no ALSA driver (there is no sound
# card here, and the MIDI ports are not what this run checks).
export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv="

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Creating the Wine prefix $WINEPREFIX"
    "$wine64" wineboot --init > "$build_dir/wine-prefix-init.log" 2>&1 || true
    "$wineserver" -w
fi

to_windows_path() { printf 'Z:%s' "$(realpath -m "$1" | tr / '\\')"; }

rm -f "$snapshot"
wine_log="$build_dir/host-check-wine.log"
status=0
# host_check gets the DLL inside the bundle: JUCE's Windows VST3 hosting loads
# that file, not the bundle folder.
tools/with-display.sh bash -c '"$@"; status=$?; "'"$wineserver"'" -w; exit $status' wine-run \
    "$wine64" "$host_check" "$(to_windows_path "$dll")" --snapshot "$(to_windows_path "$snapshot")" \
    2>&1 | tr -d '\r' | tee "$wine_log" || status=$?
[ "$status" = 0 ] || echo "FAIL host_check under Wine exited with $status"
[ -f "$snapshot" ] || { echo "FAIL no editor snapshot at $snapshot"; status=1; }
grep -q '^host check passed$' "$wine_log" || status=1

# --- 3. Same as the Linux run --------------------------------------------------
compare_status=0
linux_host_check="$linux_build_dir/tools/host_check"
linux_bundle="$linux_build_dir/Tollvane_artefacts/Release/VST3/Tollvane.vst3"
if [ -x "$linux_host_check" ] && [ -d "$linux_bundle" ]; then
    linux_log="$build_dir/host-check-linux.log"
    tools/with-display.sh "$linux_host_check" "$linux_bundle" > "$linux_log" 2>&1 || true
    summary() { grep -E '^(name|vendor|version|category|inputs|outputs|parameters|programs|midi|parameter 0|state):' "$1"; }
    if diff <(summary "$linux_log") <(summary "$wine_log") > "$build_dir/host-check-diff.txt"; then
        echo "ok   the Wine run reports the same identity, channels, parameters, programs and state size as the Linux run"
    else
        echo "FAIL the Wine run differs from the Linux run (< Linux, > Windows):"
        cat "$build_dir/host-check-diff.txt"
        compare_status=1
    fi
else
    echo "skip comparison with the Linux run: no Linux build in $linux_build_dir"
fi

if [ "$imports_ok" = 1 ] && [ "$status" = 0 ] && [ "$compare_status" = 0 ]; then
    echo "Windows check passed (editor snapshot: $snapshot)"
    exit 0
fi
echo "Windows check FAILED"
exit 1
