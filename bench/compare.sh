#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Load + save of a tree file side by side: the floor (treefloor: the file read into (level,
# text) pairs and written back), treebench write (the program's load and plain writer),
# treebench save (the load and the real Save: temporary file, flush, backup, rename) and the
# tree-file peer hnb (import, export as text), on generated outlines of 100,000, 1,000,000 and
# 10,000,000 items. One hyperfine call per size times them all; the ratios are to the floor of
# that call. Peak memory comes from one more run of each under /usr/bin/time.
#
#   bash bench/compare.sh                    # all three sizes
#   SIZES="1000000" RUNS=20 bash bench/compare.sh
#
# Needs hyperfine, python3 and /usr/bin/time; hnb is left out when it is not installed
# (apt-get install hnb). Builds treebench and treefloor in build/ first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset default >/dev/null
cmake --build --preset default --target treebench treefloor >/dev/null
bin=$root/build/bench
sizes=${SIZES:-"100000 1000000 10000000"}
work=$(mktemp -d /tmp/parvelin-compare.XXXXXX)
trap 'rm -rf "$work"' EXIT

peer=()
if command -v hnb >/dev/null; then
    peer=(-n hnb "hnb -rc /dev/null -a $work/in.tre -e 'go root' 'export_ascii $work/hnb.out'")
else
    echo "hnb is not installed: the peer is left out (apt-get install hnb)" >&2
fi

for n in $sizes; do
    "$bin/treebench" gen "$n" "$work/in.tre"
    runs=${RUNS:-$((n >= 10000000 ? 3 : 10))}
    echo "== $n items, $(stat -c %s "$work/in.tre") bytes, $runs runs each, $(uptime | sed 's/.*load/load/')"
    hyperfine -N --style basic --warmup 1 --runs "$runs" --export-json "$work/times.json" \
        -n floor "$bin/treefloor $work/in.tre $work/floor.tre" \
        -n "treebench write" "$bin/treebench write $work/in.tre $work/write.tre" \
        -n "treebench save" "$bin/treebench save $work/in.tre $work/save.tre" \
        "${peer[@]}" >/dev/null
    for out in floor write save; do cmp "$work/in.tre" "$work/$out.tre"; done
    rm -f "$work"/save.BAK
    # Peak memory (maximum resident set) of one more run of each.
    : >"$work/peaks"
    for cmd in "floor:$bin/treefloor $work/in.tre $work/floor.tre" \
        "treebench write:$bin/treebench write $work/in.tre $work/write.tre" \
        "treebench save:$bin/treebench save $work/in.tre $work/save.tre"; do
        /usr/bin/time -f "${cmd%%:*}:%M" -a -o "$work/peaks" ${cmd#*:} >/dev/null
    done
    if [ ${#peer[@]} -gt 0 ]; then
        /usr/bin/time -f "hnb:%M" -a -o "$work/peaks" \
            hnb -rc /dev/null -a "$work/in.tre" -e 'go root' "export_ascii $work/hnb.out" >/dev/null
    fi
    python3 - "$work/times.json" "$work/peaks" "$(stat -c %s "$work/in.tre")" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
peaks = dict(line.strip().rsplit(":", 1) for line in open(sys.argv[2]) if ":" in line)
size = int(sys.argv[3])
floor = next(r for r in results if r["command"] == "floor")
fcpu = floor["user"] + floor["system"]
print(f"{'command':16} {'wall median':>11} {'cpu mean':>9} {'user':>7} {'sys':>7} "
      f"{'wall/floor':>10} {'cpu/floor':>9} {'peak MiB':>9} {'peak/file':>9}")
for r in results:
    cpu = r["user"] + r["system"]
    peak = int(peaks.get(r["command"], 0)) / 1024
    print(f"{r['command']:16} {r['median']*1000:9.1f}ms {cpu*1000:7.1f}ms {r['user']*1000:5.1f}ms "
          f"{r['system']*1000:5.1f}ms {r['median']/floor['median']:10.2f} {cpu/fcpu:9.2f} "
          f"{peak:9.1f} {peak*1048576/size:9.2f}")
PY
done
