#!/usr/bin/env bash
# Runs a command with an X display: the current one, or a private Xvfb with a
# small window manager (JUCE windows need the window-manager atoms).
set -euo pipefail

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$@"
fi

for number in $(seq 90 140); do
    [ -e "/tmp/.X${number}-lock" ] || { display=":${number}"; break; }
done

Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"

for _ in $(seq 1 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done

wm_pid=""
if command -v openbox >/dev/null 2>&1; then
    openbox >/dev/null 2>&1 &
    wm_pid=$!
    sleep 0.5
fi

status=0
"$@" || status=$?

[ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
kill "$xvfb_pid" 2>/dev/null || true
wait 2>/dev/null || true
exit $status
