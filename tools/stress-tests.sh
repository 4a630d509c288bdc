#!/usr/bin/env bash
# Runs every test program of a built tree many times, a few at once, beside
# busy loops that keep the cores loaded: the way to find tests that pass on an
# idle machine and fail on a loaded two-core one. Each run gets a display of
# its own and a bound (a hang is stopped and named); the logs of failed runs
# are kept.
#
#   tools/stress-tests.sh <tree> <rounds>
#
#   STRESS_JOBS       programs running at once (default 4)
#   STRESS_BURNERS    busy loops beside them (default 1)
#   STRESS_PROGRAMS   the programs (default: the tree's tests/*_tests and
#                     tools/host_session_tests)
#   STRESS_LIMIT      bound of one run in seconds (default 1500)
set -uo pipefail
cd "$(dirname "$0")/.."

tree="$1"
rounds="$2"
jobs="${STRESS_JOBS:-4}"
burners="${STRESS_BURNERS:-1}"
limit="${STRESS_LIMIT:-1500}"
logs="$tree/stress-logs"

if [ -n "${STRESS_PROGRAMS:-}" ]; then
    read -r -a programs <<< "$STRESS_PROGRAMS"
else
    programs=("$tree"/tests/*_tests)
    [ -x "$tree/tools/host_session_tests" ] && programs+=("$tree/tools/host_session_tests")
fi

rm -rf "$logs"
mkdir -p "$logs"

burner_pids=()
for _ in $(seq 1 "$burners"); do
    sh -c 'while :; do :; done' &
    burner_pids+=($!)
done
trap 'kill "${burner_pids[@]}" 2>/dev/null' EXIT

# One line per run: "<round> <program> [two-displays]", taken by the workers
# in turn. The main window's tests on two displays side by side run as a
# program of their own (on one display they are skipped).
runs="$logs/runs"
for round in $(seq 1 "$rounds"); do
    for program in "${programs[@]}"; do
        echo "$round $program"
        [ "$(basename "$program")" = "mainwindow_tests" ] && echo "$round $program two-displays"
    done
done > "$runs"

run_one()
{
    local round="$1" program="$2" displays="${3:-}"
    local name="$(basename "$program")${displays:+-$displays}"
    local log="$logs/$name-$round.log"
    local started=$SECONDS home
    local display=(--private "$program")
    [ -n "$displays" ] && display=(--two-displays "$program" --gtest_filter='OnTwoDisplays.*')
    home="$(mktemp -d)"   # a settings folder of the run's own
    HOME="$home" tools/run-bounded.sh "$limit" "$log" tools/with-display.sh "${display[@]}" > "$log.summary" 2>&1
    local status=$?
    rm -rf "$home"
    if [ "$status" -eq 0 ]; then
        echo "ok     round $round $name ($((SECONDS - started)) s)"
        rm -f "$log" "$log.summary"
    else
        echo "FAILED round $round $name (exit $status, $((SECONDS - started)) s): $log"
        grep -E '^\[  (FAILED|HUNG) +\]|stopped after' "$log.summary" | sort -u | sed 's/^/         /'
    fi
}
export -f run_one
export logs limit

xargs -P "$jobs" -L 1 bash -c 'run_one "$@"' _ < "$runs" | tee "$logs/results"

passed=$(grep -c '^ok ' "$logs/results")
failed=$(grep -c '^FAILED ' "$logs/results")
echo "== $rounds rounds of ${#programs[@]} programs, $jobs at once beside $burners busy loops: $passed runs passed, $failed failed"
[ "$failed" -eq 0 ]
