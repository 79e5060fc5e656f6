#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the project's C++ sources are formatted as .clang-format says; lists every line
# that is not and ends with status 1.
#   bash scripts/check-format.sh          check
#   bash scripts/check-format.sh --fix    reformat the files in place
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(--dry-run -Werror)
[ "${1:-}" = --fix ] && mode=(-i)
find src tests bench fuzz tools -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
    sort -z | xargs -0 clang-format "${mode[@]}" ||
    { echo "not formatted; bash scripts/check-format.sh --fix reformats"; exit 1; }

# Every source and script carries the licence's SPDX line near its top.
missing=$(git ls-files -- '*.cpp' '*.h' '*.sh' '*.py' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' .ci/run |
    while read -r f; do head -3 "$f" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || echo "$f"; done)
if [ -n "$missing" ]; then
    printf 'no SPDX-License-Identifier line in its first three lines:\n%s\n' "$missing"
    exit 1
fi
