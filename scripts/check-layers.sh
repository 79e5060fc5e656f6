#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the include graph of src/: the core includes no Qt and nothing above it, the GUI
# nothing from the application, and neither files nor folders include each other round a
# circle. The tests keep the same line: those under tests/core and tests/tools include no Qt
# and nothing of the GUI or the application (core_tests builds with the GUI switched off).
# Prints the folder graph; exits non-zero on the first rule broken.
set -euo pipefail
cd "$(dirname "$0")/../src"

layer() {  # core < gui < app
    case "$1" in core/*) echo 0 ;; gui/*) echo 1 ;; app/*) echo 2 ;; *) echo 9 ;; esac
}

status=0
files_edges=$(mktemp)
folder_edges=$(mktemp)
trap 'rm -f "$files_edges" "$folder_edges"' EXIT

while IFS= read -r file; do
    from_dir=$(dirname "$file")
    while IFS= read -r inc; do
        [ -n "$inc" ] || continue
        [ -e "$inc" ] || continue  # not one of ours
        if [ "$(layer "$inc")" -gt "$(layer "$file")" ]; then
            echo "layer broken: $file includes $inc" >&2
            status=1
        fi
        echo "$file $inc" >>"$files_edges"
        to_dir=$(dirname "$inc")
        [ "$from_dir" != "$to_dir" ] && echo "$from_dir $to_dir" >>"$folder_edges"
    done < <(sed -n 's/^#include "\(.*\)"/\1/p' "$file")
    case "$file" in
        core/*)
            if grep -q '^#include <Q' "$file"; then
                echo "Qt in the core: $file" >&2
                status=1
            fi
            ;;
    esac
done < <(find core gui app -name '*.h' -o -name '*.cpp' | sort)

# Core tests: core sources and the shared helpers that need no Qt.
while IFS= read -r file; do
    while IFS= read -r inc; do
        case "$inc" in
            gui/* | app/* | support/Gui* | support/ViewTest* | support/FileTest*)
                echo "GUI in a core test: tests/$file includes $inc" >&2
                status=1
                ;;
        esac
    done < <(sed -n 's/^#include "\(.*\)"/\1/p' "../tests/$file")
    if grep -q '^#include <Q' "../tests/$file"; then
        echo "Qt in a core test: tests/$file" >&2
        status=1
    fi
done < <(cd ../tests && find core tools -name '*.h' -o -name '*.cpp' | sort)

# tsort reports a loop for any circle, two files including each other included.
for graph in "$files_edges" "$folder_edges"; do
    if ! tsort "$graph" >/dev/null 2>"$graph.err"; then
        cat "$graph.err" >&2
        status=1
    fi
    rm -f "$graph.err"
done

echo "Folder include graph (includer -> included):"
sort -u "$folder_edges" | awk '{print "  " $1 " -> " $2}'
[ "$status" -eq 0 ] && echo "No include runs up a layer; no circle among files or folders."
exit "$status"
