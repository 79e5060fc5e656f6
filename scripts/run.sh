#!/usr/bin/env bash
# Builds Parvelin (installing what is missing) and starts it from its own folder, where
# the sorter (PARVSORT.X) and the help file (PARVELIN.HLP) stand beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target parvelin parvsort help_file
cd build/bin
exec ./parvelin "$@"
