#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer and runs it
# (the sanitizer preset in CMakePresets.json, in build-asan/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset sanitizer >/dev/null
cmake --build --preset sanitizer
ctest --preset sanitizer
