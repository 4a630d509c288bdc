#!/usr/bin/env bash
# Runs a command with an X display: the current one, or a private Xvfb with a
# small window manager (JUCE windows need the window-manager atoms).
#
#   tools/with-display.sh [--private] command...
#
# --private always starts a display of the command's own, so windows of tests
# running side by side never take each other's keyboard focus or pointer.
set -euo pipefail

private=0
if [ "${1:-}" = "--private" ]; then
    private=1
    shift
fi

if [ "$private" -eq 0 ] && [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$@"
fi

# Xvfb picks a free display number itself and writes it to the descriptor.
display_file="$(mktemp)"
exec 3>"$display_file"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-

for _ in $(seq 1 200); do
    [ -s "$display_file" ] && break
    sleep 0.01
done
export DISPLAY=":$(tr -d '[:space:]' < "$display_file")"
rm -f "$display_file"

for _ in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.02
done

wm_pid=""
if command -v openbox >/dev/null 2>&1; then
    openbox >/dev/null 2>&1 &
    wm_pid=$!
    # Ready once it has announced itself on the root window.
    for _ in $(seq 1 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.02
    done
fi

status=0
"$@" || status=$?

[ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
kill "$xvfb_pid" 2>/dev/null || true
wait 2>/dev/null || true
exit $status
