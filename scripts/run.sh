#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Parvelin (installing what is missing) and starts it from its own folder, where
# the sorter (PARVSORT.X) and the help file (PARVELIN.HLP) stand beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target parvelin parvsort help_file
cd build/bin
exec ./parvelin "$@"
