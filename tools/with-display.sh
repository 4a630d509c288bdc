#!/usr/bin/env bash
# Runs a command with an X display: the current one, or a private Xvfb with a
# small window manager (JUCE windows need the window-manager atoms).
#
#   tools/with-display.sh [--private | --two-displays] command...
#
# --private always starts a display of the command's own, so windows of tests
# running side by side never take each other's keyboard focus or pointer.
# --two-displays starts a private display made of two side by side, as a
# desktop with two monitors is: 2560 x 1440 (the main one) and 1280 x 800 to
# its right. It is Xephyr with Xinerama inside a private Xvfb: Xvfb's own
# Xinerama puts every screen at 0,0, and with RANDR on JUCE sees one display.
set -euo pipefail

private=0
two_displays=0
case "${1:-}" in
    --private) private=1; shift ;;
    --two-displays) private=1; two_displays=1; shift ;;
esac

if [ "$private" -eq 0 ] && [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$@"
fi

# Starts an X server that picks a free display number itself and writes it
# to the descriptor; sets DISPLAY to it once it answers. The server's process
# is in server_pid.
start_server()
{
    local display_file
    display_file="$(mktemp)"
    exec 3>"$display_file"
    "$@" -displayfd 3 -nolisten tcp >/dev/null 2>&1 &
    server_pid=$!
    exec 3>&-

    for _ in $(seq 1 500); do
        [ -s "$display_file" ] && break
        sleep 0.01
    done
    export DISPLAY=":$(tr -d '[:space:]' < "$display_file")"
    rm -f "$display_file"

    for _ in $(seq 1 250); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.02
    done
}

# -noreset: the server keeps the atoms clients made (the window manager's
# among them) for as long as it runs, whoever is connected at the moment.
nested_pid=""
if [ "$two_displays" -eq 1 ]; then
    start_server Xvfb -noreset -screen 0 3840x1440x24
    xvfb_pid=$server_pid
    start_server Xephyr -noreset +xinerama -extension RANDR -screen 2560x1440 -screen 1280x800
    nested_pid=$server_pid
else
    start_server Xvfb -noreset -screen 0 1920x1080x24
    xvfb_pid=$server_pid
fi

wm_pid=""
if command -v openbox >/dev/null 2>&1; then
    openbox >/dev/null 2>&1 &
    wm_pid=$!
    # Ready once it has announced itself on the root window (a loaded machine
    # may take many seconds; windows mapped before that would go unframed,
    # and the window-manager atoms a JUCE window looks up would not exist).
    wm_ready=0
    wm_wait_end=$((SECONDS + 120))
    while [ "$SECONDS" -lt "$wm_wait_end" ]; do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
            wm_ready=1
            break
        fi
        sleep 0.05
    done
    [ "$wm_ready" -eq 1 ] || echo "with-display.sh: the window manager did not announce itself within 120 s" >&2
fi

status=0
"$@" || status=$?

[ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
[ -n "$nested_pid" ] && kill "$nested_pid" 2>/dev/null || true
kill "$xvfb_pid" 2>/dev/null || true
wait 2>/dev/null || true
exit $status
