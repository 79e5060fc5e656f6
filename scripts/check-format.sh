#!/usr/bin/env bash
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
