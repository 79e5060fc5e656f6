#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts Parvelin under Xvfb with an AT-SPI bus (as a desktop with a screen reader has) and
# prints its accessible tree as a screen reader receives it (scripts/a11y-dump.py).
#   bash scripts/a11y-tree.sh [BUILD_DIR] [TREE_FILE]
# It selects the first item, expands it (Enter) and moves down one row before the dump.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
file=${2:-}
if [ "${PARVELIN_IN_X:-}" != 1 ]; then
    PARVELIN_IN_X=1 exec xvfb-run -a -n $((100 + RANDOM % 800)) -s '-screen 0 1280x1024x24' dbus-run-session -- bash "$0" "$@"
fi
home=$(mktemp -d /tmp/parvelin-a11y-XXXXXX)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$home"' EXIT
openbox >/dev/null 2>&1 &
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
sleep 1
unset QT_QPA_PLATFORM
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 GTK_MODULES=gail:atk-bridge
if [ -z "$file" ]; then
    file=$home/groceries.tre
    printf 'Groceries\n\tBread\n\tFruit\n\t\tApples\n\t\tPears\nWork\n\tReport\nHome & garden\n' >"$file"
fi
HOME=$home XDG_CONFIG_HOME=$home/config "$build/bin/parvelin" "$file" >/dev/null 2>&1 &
for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Parvelin - ' >/dev/null 2>&1 && break
    sleep 0.1
done
win=$(xdotool search --onlyvisible --name '^Parvelin - ' | head -n1)
xdotool windowactivate --sync "$win" key --clearmodifiers Home Return Down
sleep 0.5
/usr/bin/python3 "$here/a11y-dump.py" parvelin  # the system Python holds pyatspi
