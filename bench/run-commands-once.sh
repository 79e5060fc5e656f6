#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the command forms of the benchmark programs once on a small generated outline, so the
# test suite fails when one of them crashes or writes a wrong file. Usage: run-commands-once.sh
# BENCH_BIN_DIR (the build's bench folder). Times nothing.
set -euo pipefail
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export QT_QPA_PLATFORM=offscreen

"$bin/treebench" gen 2000 "$dir/in.tre"
"$bin/treebench" load "$dir/in.tre"
"$bin/treebench" write "$dir/in.tre" "$dir/written.tre"
cmp "$dir/in.tre" "$dir/written.tre"
# The second save replaces the file and keeps the first as its backup.
"$bin/treebench" save "$dir/in.tre" "$dir/saved.tre"
"$bin/treebench" save "$dir/in.tre" "$dir/saved.tre"
cmp "$dir/in.tre" "$dir/saved.tre"
cmp "$dir/in.tre" "$dir/saved.BAK"
"$bin/sortbench" "$dir/in.tre" 1
"$bin/printbench" layout 2000
"$bin/printbench" pdf 300 "$dir/out.pdf"
"$bin/printbench" pdffloor 300 "$dir/floor.pdf"
test -s "$dir/floor.pdf"
test -s "$dir/out.pdf"
"$bin/treefloor" "$dir/in.tre" "$dir/floor.tre"
cmp "$dir/in.tre" "$dir/floor.tre"
