#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the naming style (.clang-tidy) over every source file the build compiles: the
# program, the tests, the benchmarks and the sort tool. Configures build-names/ for its
# compile commands only (no precompiled header, which clang cannot read from gcc); nothing is
# built. Fails listing each name that is off.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-names
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON >/dev/null
status=0
run-clang-tidy-14 -p "$dir" -quiet -j "$(nproc)" "^$PWD/(src|tests|bench|tools)/" \
    >"$dir/names.log" 2>&1 || status=$?
if sed "s/\x1b\[[0-9;]*m//g" "$dir/names.log" | grep -E "(warning|error):" | sort -u; then
    echo "check-names: names off the style above (full output: $dir/names.log)"
    exit 1
fi
if [ "$status" -ne 0 ]; then
    tail -20 "$dir/names.log"
    exit "$status"
fi
echo "check-names: every function, method and field follows the naming style"
