#!/usr/bin/env bash
# Checks who includes whom between the plug-in's areas:
#   engine/     includes nothing of editor/, librarian/ or mainwindow/, except
#               that the processor's createEditor includes the editor window;
#   editor/     includes nothing of librarian/ or mainwindow/;
#   librarian/  includes nothing of mainwindow/;
#   no area includes the tests' doubles (tests/common);
#   engine/     keeps every source in one of its rooms (plugin, model, midi,
#               files, ui), none loose beside them.
# Headers are included by name alone, so each name is looked up in the tree.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A area_of
for area in engine editor librarian mainwindow tests/common; do
    while IFS= read -r header; do
        area_of["$(basename "$header")"]="$area"
    done < <(find "$area" -name '*.h' 2>/dev/null)
done

forbidden_for() {
    case "$1" in
        engine)    echo "editor librarian mainwindow tests/common" ;;
        editor)    echo "librarian mainwindow tests/common" ;;
        librarian) echo "mainwindow tests/common" ;;
        mainwindow) echo "tests/common" ;;
    esac
}

failures=0
for area in engine editor librarian mainwindow; do
    [ -d "$area" ] || continue
    forbidden="$(forbidden_for "$area")"
    while IFS= read -r source; do
        while IFS= read -r included; do
            target="${area_of[$included]:-}"
            [ -n "$target" ] || continue
            for bad in $forbidden; do
                if [ "$target" = "$bad" ]; then
                    if [ "$source" = "engine/plugin/VarnixAudioProcessor.cpp" ] && [ "$included" = "VarnixAudioProcessorEditor.h" ]; then
                        continue
                    fi
                    echo "layout: $source includes $included ($target/)" >&2
                    failures=$((failures + 1))
                fi
            done
        done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$source" | xargs -r -n1 basename)
    done < <(find "$area" -name '*.h' -o -name '*.cpp')
done

# A newcomer finds a part of the engine by its room's name alone.
engine_rooms="plugin model midi files ui"
while IFS= read -r source; do
    room="${source#engine/}"
    room="${room%%/*}"
    case " $engine_rooms " in
        *" $room "*) ;;
        *) echo "layout: $source lies outside the engine's rooms ($engine_rooms)" >&2
           failures=$((failures + 1)) ;;
    esac
done < <(find engine -name '*.h' -o -name '*.cpp')

if [ "$failures" -gt 0 ]; then
    echo "layout: $failures include(s) or place(s) against the rules" >&2
    exit 1
fi
echo "layout: every include keeps the areas' rules, every engine source is in a room"
