#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang (the fuzz preset, in build-fuzz/) and runs each for a
# bounded time.
#   bash scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET ...]     (default 300 s, every target)
# Seeds come from fuzz/corpus/<name>/ and the test fixtures; new inputs found are kept in
# build-fuzz/corpus/<name>/, crashes in build-fuzz/crashes/. Ends with status 1 when any target
# crashed or broke a property. `ctest --preset fuzz` runs every target for ten seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
seconds=${1:-300}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=($(sed -n 's/^parvelin_fuzzer(\(.*\))$/\1/p' fuzz/CMakeLists.txt))
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]}"
mkdir -p build-fuzz/crashes
failed=()
for t in "${targets[@]}"; do
    name=${t#fuzz_}
    mkdir -p "build-fuzz/corpus/$name"
    seeds=("fuzz/corpus/$name")
    [ -d "tests/fixtures/$name" ] && seeds+=("tests/fixtures/$name")
    echo "== $t for ${seconds}s"
    status=0
    "build-fuzz/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="build-fuzz/crashes/$t-" "build-fuzz/corpus/$name" "${seeds[@]}" \
        >"build-fuzz/$t.log" 2>&1 || status=$?
    grep -E '^(stat::|#[0-9]+.*DONE|==|SUMMARY|property)' "build-fuzz/$t.log" || true
    if [ "$status" -ne 0 ]; then
        echo "!! $t ended with status $status (log: build-fuzz/$t.log)"
        failed+=("$t")
    fi
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "failed: ${failed[*]}"
    exit 1
fi
