#!/usr/bin/env bash
# Random host play in Ardour 7 without a plug-in window: many seeds of
# tools/ardour/ardour-play.lua, each in its own session and HOME, and a
# summary. A run agrees when Ardour's 618 controls of the sound equal the
# sound being edited in the saved session's state chunk and the saved slot
# of the current program equals it too. Told apart: whether they hold the
# sound the steps make (known unless programs change through "Program No.").
#
#   tools/ardour/run.sh [options]
#     --build DIR        build tree with the bundle and ardour_play_grid (build)
#     --bundle PATH      the Tollvane.vst3 to play instead of the build tree's
#     --seeds A-B        seeds A to B (1-30)
#     --variants LIST    comma-separated, of:
#                          nowait     no wait between steps, 10 % program changes
#                          waits      0-10 ms between steps, 10 % program changes
#                          programs   0-10 ms between steps, 30 % program changes
#                          number     0-10 ms between steps, 10 % program changes
#                                     through the "Program No." parameter
#                        (nowait,waits)
#     --steps N          steps per run (300)
#     --jobs N           runs at once (2)
#     --out DIR          where sessions, logs and the summary go
#                        (a new folder under /tmp)
#     --keep             keep the sessions of passing runs too
#
# Installs Ardour 7 when it is missing (tools/ardour/setup.sh). Exits 0 when
# every run agreed.
set -euo pipefail
cd "$(dirname "$0")/../.."
tree="$PWD"

build=build
bundle=""
seeds=1-30
variants=nowait,waits
steps=300
jobs=2
out=""
keep=0

while [ $# -gt 0 ]; do
    case "$1" in
        --build) build="$2"; shift 2 ;;
        --bundle) bundle="$2"; shift 2 ;;
        --seeds) seeds="$2"; shift 2 ;;
        --variants) variants="$2"; shift 2 ;;
        --steps) steps="$2"; shift 2 ;;
        --jobs) jobs="$2"; shift 2 ;;
        --out) out="$2"; shift 2 ;;
        --keep) keep=1; shift ;;
        # Internal: one run, started by this script below.
        --one) shift; one=1; break ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done

variant_arguments() {
    case "$1" in
        nowait)   echo "waitMs=0 programShare=0.1 via=preset" ;;
        waits)    echo "waitMs=10 programShare=0.1 via=preset" ;;
        programs) echo "waitMs=10 programShare=0.3 via=preset" ;;
        number)   echo "waitMs=10 programShare=0.1 via=number" ;;
        *) return 1 ;;
    esac
}

# One run: its own HOME with the bundle in ~/.vst3, scanned there, then the
# session script. Arguments: out variant seed.
if [ "${one:-0}" -eq 1 ]; then
    run_out="$1"; variant="$2"; seed="$3"
    dir="$run_out/$variant-$seed"
    rm -rf "$dir"
    mkdir -p "$dir/home/.vst3"
    export HOME="$dir/home"
    ln -s "$run_out/Tollvane.vst3" "$HOME/.vst3/Tollvane.vst3"

    LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -q "$HOME/.vst3/Tollvane.vst3" \
        >"$dir/scan.log" 2>&1 || { echo "RESULT seed=$seed error=scan_failed" >"$dir/result"; exit 0; }

    # shellcheck disable=SC2046
    timeout 600 ardour7-lua "$tree/tools/ardour/ardour-play.lua" grid="$run_out/grid.lua" \
        session="$dir/session" seed="$seed" steps="$steps" trace="$dir/steps.log" \
        $(variant_arguments "$variant") >"$dir/ardour.log" 2>&1 || true

    grep '^RESULT ' "$dir/ardour.log" | tail -1 >"$dir/result" || true
    [ -s "$dir/result" ] || echo "RESULT seed=$seed error=no_result" >"$dir/result"

    if grep -q ' ok=1 ' "$dir/result" && [ "${P12_ARDOUR_KEEP:-0}" -eq 0 ]; then
        rm -rf "$dir/session" "$dir/home"
    fi
    exit 0
fi

tools/ardour/setup.sh >/dev/null

[ -n "$bundle" ] || bundle="$build/Tollvane_artefacts/Release/VST3/Tollvane.vst3"
[ -d "$bundle" ] || bundle="$(find "$build/Tollvane_artefacts" -maxdepth 3 -name Tollvane.vst3 -type d | head -1)"
[ -n "$bundle" ] && [ -d "$bundle" ] || { echo "no Tollvane.vst3 in $build: build it first" >&2; exit 2; }
[ -x "$build/tools/ardour_play_grid" ] || { echo "no $build/tools/ardour_play_grid: build it first" >&2; exit 2; }

[ -n "$out" ] || out="$(mktemp -d /tmp/ardour-play.XXXXXX)"
mkdir -p "$out"
out="$(realpath "$out")"

# A copy of the bundle: a rebuild meanwhile changes no run.
rm -rf "$out/Tollvane.vst3"
cp -a "$bundle" "$out/Tollvane.vst3"
"$build/tools/ardour_play_grid" >"$out/grid.lua"

first="${seeds%-*}"
last="${seeds#*-}"
IFS=, read -r -a variant_list <<<"$variants"
for variant in "${variant_list[@]}"; do
    variant_arguments "$variant" >/dev/null || { echo "unknown variant $variant" >&2; exit 2; }
done

echo "Ardour play: seeds $first-$last, variants $variants, $steps steps, in $out"

# Ardour and the plug-in want a display, though no window opens.
runs_file="$out/runs"
: >"$runs_file"
for variant in "${variant_list[@]}"; do
    for seed in $(seq "$first" "$last"); do
        echo "$variant $seed" >>"$runs_file"
    done
done

export P12_ARDOUR_KEEP="$keep"
tools/with-display.sh bash -c '
    xargs -P "$1" -L 1 bash -c "nice \"\$0\" --steps \"\$1\" --one \"\$2\" \"\$3\" \"\$4\"" "$2" "$3" "$4" <"$5"
' _ "$jobs" "$tree/tools/ardour/run.sh" "$steps" "$out" "$runs_file"

failed=0
{
    for variant in "${variant_list[@]}"; do
        passed=0; total=0; failing=""; steps_made=0; steps_known=0
        for seed in $(seq "$first" "$last"); do
            result="$(cat "$out/$variant-$seed/result")"
            total=$((total + 1))
            if [[ "$result" == *" ok=1 "* ]]; then
                passed=$((passed + 1))
            else
                failing="$failing $seed"
            fi
            [[ "$result" == *" steps=-"* ]] || steps_known=$((steps_known + 1))
            [[ "$result" != *" steps=1 "* ]] || steps_made=$((steps_made + 1))
            echo "$variant ${result#RESULT }"
        done
        echo "SUMMARY $variant: $passed of $total runs agree${failing:+; disagree:$failing}; the sound the steps make in $steps_made of $steps_known"
        [ "$passed" -eq "$total" ] || failed=1
    done
} | tee "$out/summary.txt"

grep -q "disagree:" "$out/summary.txt" && failed=1
echo "Logs: $out"
exit $failed
