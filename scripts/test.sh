#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything (installing what is missing) and runs every test. GUI tests run
# offscreen; no display is needed. Configure, build and test settings: CMakePresets.json.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default
# The core and its tests once more with the GUI switched off: they build and pass without Qt.
# This build uses the other compiler, whose warnings differ, and leaves out the SSE2 paths, so
# the portable word-at-a-time scans they stand in for are built and tested too.
cmake -S . -B build-core -G Ninja -DPARVELIN_GUI=OFF -DPARVELIN_BENCH=OFF \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-U__SSE2__ \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build-core --target core_tests
ctest --test-dir build-core -j2 --output-on-failure
