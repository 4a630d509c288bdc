#!/usr/bin/env bash
# Runs a test program with a bound on its time, its whole output kept in a
# log. A run that passes shows its summary; one that fails shows what failed
# and the end of its log; one that passes the bound is stopped and names the
# test it was in, so a hang fails the run at once instead of holding it.
#
#   tools/run-bounded.sh <seconds> <log> command...
set -uo pipefail

limit="$1"
log="$2"
shift 2
mkdir -p "$(dirname "$log")"

timeout --kill-after=30 "$limit" "$@" > "$log" 2>&1
status=$?

if [ "$status" -eq 0 ]; then
    grep -E '^\[==========\] [0-9]+ tests? from|^\[  PASSED  \]|^\[  SKIPPED \] [0-9]+ tests?,' "$log"
    exit 0
fi

echo "== $(basename "$1") FAILED (exit $status); its whole output: $log"

if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "== stopped after ${limit} s, in: $(grep -E '^\[ RUN +\]' "$log" | tail -n 1)"
fi

grep -E '^\[  (FAILED|HUNG) +\]|WARNING: ThreadSanitizer|ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:' "$log" | head -n 40
echo "== the end of its output:"
tail -n 150 "$log"
exit "$status"
