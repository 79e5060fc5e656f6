#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed program, end to end: packages the build as a .deb (cpack), unpacks it into a
# temporary root and runs the program from there under Xvfb with a window manager, started
# from an unrelated folder with an empty home. It must open a window, find its help (F1) and
# its sorter (Ctrl+L sorts the file named on the command line, Ctrl+S saves it), and write its
# settings to the configuration folder when it closes.
#   bash scripts/check-installed.sh [BUILD_DIR]      (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)

if [ "${PARVELIN_IN_X:-}" != 1 ]; then
    root=$(mktemp -d /tmp/parvelin-installed-XXXXXX)
    trap 'rm -rf "$root"' EXIT
    (cd "$build" && cpack -G DEB -B "$root/pkg" >/dev/null)
    deb=$(ls "$root"/pkg/parvelin_*.deb)
    depends=$(dpkg-deb -f "$deb" Depends)
    for lib in libqt6widgets6 libqt6printsupport6 qt6-qpa-plugins; do
        grep -q "$lib" <<<"$depends" || { echo "package does not depend on $lib: $depends"; exit 1; }
    done
    dpkg-deb -x "$deb" "$root/sysroot"
    # A display number searched from a random start: parallel runs do not race for :99.
    PARVELIN_IN_X=1 xvfb-run -a -n $((100 + RANDOM % 800)) -s '-screen 0 1280x1024x24' bash "$0" "$build" "$root"
    exit
fi

# ---- inside the X session ----------------------------------------------------------------
root=$2
wm=
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    wait 2>/dev/null || true
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    [ -s "$root/openbox.log" ] && sed 's/^/  openbox: /' "$root/openbox.log"
    echo "windows open:"
    xdotool search --onlyvisible --name . 2>/dev/null | while read -r w; do
        echo "  $(xdotool getwindowname "$w" 2>/dev/null)"
    done
    exit 1
}
# Polls for a visible window whose title matches; prints its id.
window() {
    local deadline=$((SECONDS + ${2:-20})) id
    while [ $SECONDS -lt $deadline ]; do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
# Polls until the command succeeds.
until_true() {
    local deadline=$((SECONDS + $1))
    shift
    while [ $SECONDS -lt $deadline ]; do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

home=$root/home
browse=$root/browse
mkdir -p "$home/notes" "$browse"
printf 'Pear\nApple\n\tSeed\nFig\n' >"$home/notes/fruit.tre"
sorted=$(printf 'Apple\n\tSeed\nFig\nPear\n')
cd "$browse"
unset XDG_CONFIG_HOME QT_QPA_PLATFORM
# The window manager must own the screen before the program maps its window: on a busy
# machine a window shown first cannot be activated ("_NET_ACTIVE_WINDOW" not supported). The
# display is waited for first, and a window manager that ended without taking the screen is
# started again.
until_true 20 xdpyinfo >/dev/null 2>&1 || fail "the display did not answer"
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
deadline=$((SECONDS + 30))
until wm_ready; do
    [ $SECONDS -lt $deadline ] || fail "the window manager did not start"
    if [ -z "$wm" ] || ! kill -0 "$wm" 2>/dev/null; then
        openbox >>"$root/openbox.log" 2>&1 &
        wm=$!
    fi
    sleep 0.1
done
HOME=$home "$root/sysroot/usr/bin/parvelin" "$home/notes/fruit.tre" &
app=$!

main=$(window '^Parvelin - ') || fail "the main window did not show"
echo "ok: main window \"$(xdotool getwindowname "$main")\""

xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers F1
help=$(window '^Parvelin Help$' 10) || fail "F1 did not open the help"
echo "ok: F1 opened \"$(xdotool getwindowname "$help")\""
xdotool windowactivate --sync "$help" key --clearmodifiers Escape
until_true 10 bash -c "! xdotool search --onlyvisible --name '^Parvelin Help\$' >/dev/null" ||
    fail "the help window did not close"

xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers ctrl+l
until_true 20 bash -c "xdotool search --onlyvisible --name '^Confirm\$' >/dev/null && exit 1;
    xdotool getactivewindow getwindowname | grep -q '^\*\?Parvelin - '" ||
    fail "sorting did not finish"
xdotool search --onlyvisible --name '^Confirm$' >/dev/null && fail "Ctrl+L did not find the sorter"
xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers ctrl+s
# Tree files end their lines with CR LF.
until_true 10 bash -c '[ "$(tr -d "\r" <"$0")" = "$1" ]' "$home/notes/fruit.tre" "$sorted" ||
    fail "the sorted outline was not saved: $(cat "$home/notes/fruit.tre")"
echo "ok: Ctrl+L sorted the outline with the installed sorter"

xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers ctrl+q
until_true 10 bash -c "! kill -0 $app 2>/dev/null" || fail "the program did not end"
wait "$app" || fail "the program ended with status $?"
app=
ini=$home/.config/parvelin/PARVELIN.INI
grep -q "LastFileLoaded=$home/notes/fruit.tre" "$ini" 2>/dev/null || fail "no settings in $ini"
[ ! -e "$browse/PARVELIN.INI" ] || fail "settings were written to the current directory"
echo "ok: settings written to $ini"
