#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   bash scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET ...]     (default 300 s, every target)
# Seeds come from fuzz/corpus/<name>/ and the test fixtures; new inputs found are kept in
# build-fuzz/corpus/<name>/, crashes in build-fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
seconds=${1:-300}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=($(sed -n 's/^parvelin_fuzzer(\(.*\))$/\1/p' fuzz/CMakeLists.txt))
CXX=clang++ CC=clang cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPARVELIN_FUZZ=ON -DPARVELIN_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "${targets[@]}"
mkdir -p build-fuzz/crashes
for t in "${targets[@]}"; do
    name=${t#fuzz_}
    mkdir -p "build-fuzz/corpus/$name"
    seeds=("fuzz/corpus/$name")
    [ -d "tests/fixtures/$name" ] && seeds+=("tests/fixtures/$name")
    echo "== $t for ${seconds}s"
    "build-fuzz/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="build-fuzz/crashes/$t-" "build-fuzz/corpus/$name" "${seeds[@]}" \
        2>&1 | grep -E '^(stat::|#[0-9]+.*DONE|==|SUMMARY|property)' || true
done
