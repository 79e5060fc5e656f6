#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a build folder (cpack) and checks it with lintian, which must
# report nothing at error or warning level. Prints lintian's full report, informational tags
# included.
#   bash scripts/check-package.sh [BUILD_DIR]      (default: build-release)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build-release}" && pwd)
out=$(mktemp -d /tmp/parvelin-package-XXXXXX)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/parvelin_*.deb)
echo "lintian $(basename "$deb")"
lintian --info --display-info --fail-on error,warning "$deb"
echo "ok: lintian reports no errors or warnings"
