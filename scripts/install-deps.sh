#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package that building, testing and running Parvelin need.
# Idempotent and quiet when everything is already there.
set -euo pipefail

packages=(
    g++ cmake ninja-build ccache
    qt6-base-dev libgl-dev
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    libpugixml-dev libmd4c-dev pkgconf
    libgtest-dev libgmock-dev libbenchmark-dev hyperfine
    clang libclang-rt-14-dev clang-format clang-tidy
    xvfb xauth openbox xdotool xclip x11-utils imagemagick poppler-utils
    fonts-dejavu-core fonts-droid-fallback
    dpkg-dev file desktop-file-utils appstream shared-mime-info
    dbus at-spi2-core python3-pyatspi
    python3
    lintian
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
