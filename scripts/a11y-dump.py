#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints what a screen reader sees of the running Parvelin: its accessible tree over AT-SPI,
the outline's first rows with their states, and the outline's table interface."""
import sys
import time

import pyatspi


def find_app(name, timeout=20):
    deadline = time.time() + timeout
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name and app.name.lower() == name:
                return app
        time.sleep(0.2)
    sys.exit("no accessible application named " + name)


def states(acc):
    wanted = ("focused", "selected", "expandable", "expanded", "collapsed", "showing")
    s = acc.getState()
    return ",".join(n for n in wanted if s.contains(getattr(pyatspi, "STATE_" + n.upper())))


def dump(acc, depth=0, rows=6):
    role = acc.getRoleName()
    line = "  " * depth + f"[{role}] \"{acc.name}\""
    if acc.description:
        line += f" ({acc.description})"
    st = states(acc)
    if st:
        line += f" {{{st}}}"
    print(line)
    count = acc.childCount
    limit = rows if role in ("tree", "tree table", "table") else count
    for i in range(min(count, limit)):
        child = acc.getChildAtIndex(i)
        if child is not None:
            dump(child, depth + 1, rows)
    if count > limit:
        print("  " * (depth + 1) + f"... {count - limit} more rows")


app = find_app(sys.argv[1] if len(sys.argv) > 1 else "parvelin")
for window in app:
    dump(window)
    tree = pyatspi.findDescendant(window, lambda a: a.getRoleName() in ("tree", "tree table"))
    if tree is not None:
        t = tree.queryTable()
        print(f"table interface of \"{tree.name}\": {t.nRows} rows x {t.nColumns} column,"
              f" selected rows {list(t.getSelectedRows())}")
