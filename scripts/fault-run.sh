#!/usr/bin/env bash
# Faults and kills against the built saver (build/tests/core_tests, its disabled
# FaultRun.DISABLED_SaveOverAndOver child); builds nothing. Needs root for the small file
# systems (the kill rounds run without).
#   bash scripts/fault-run.sh [KILLS_PER_WAY]   (default 20)
# Kills the child with SIGKILL at random moments while it saves a large outline over and
# over (the usual save, Save As, and the in-place save forced by a fault hook), fills a small
# disk, exhausts its inodes, and checks every time: the file holds the old or the new
# outline, the .BAK is whole (one of the versions) and no more readable than the document,
# and nothing else is left in the folder once the next save has run.
set -u
kills=${1:-20}
here=$(cd "$(dirname "$0")/.." && pwd)
child=${PARVELIN_BUILD:-$here/build}/tests/core_tests
[ -x "$child" ] || { echo "no $child: build first (cmake --build --preset default)"; exit 2; }
work=$(mktemp -d /tmp/parvelin-fault-XXXXXX)
mounts=()
cleanup() {
    for m in "${mounts[@]}"; do umount -l "$m" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

checks=0 passed=0 killed=0
fail() { echo "FAIL: $*"; }
check() {  # check DESCRIPTION COMMAND...
    checks=$((checks + 1))
    if "${@:2}"; then passed=$((passed + 1)); else fail "$1"; fi
}

# Three versions of the outline: OLDER in the .BAK, A and B saved in turn.
items=${PARVELIN_FAULT_ITEMS:-150000}
awk -v n="$items" 'BEGIN { for (i = 0; i < n; i++) printf "A item %d\r\n\tchild %d\r\n", i, i }' >"$work/A.tre"
awk -v n="$items" 'BEGIN { for (i = 0; i < n; i++) printf "B entry %d\r\n", i }' >"$work/B.tre"
printf 'older\r\n' >"$work/OLDER.tre"

save() {  # save DIR WAY COUNT: runs the child in the foreground
    PARVELIN_FAULT_FILE="$1/n.tre" PARVELIN_FAULT_SOURCES="$work/B.tre:$work/A.tre" \
        PARVELIN_FAULT_SAVES="$3" PARVELIN_FAULT_WAY="$2" \
        "$child" --gtest_also_run_disabled_tests --gtest_filter=FaultRun.DISABLED_SaveOverAndOver \
        >"$work/child.out" 2>&1
}
isOneOf() {  # isOneOf FILE CANDIDATE...
    local f=$1 c
    shift
    for c in "$@"; do cmp -s "$f" "$c" && return 0; done
    return 1
}
noMoreReadable() {  # a backup the save wrote has no mode bit the document lacks
    local doc bak
    cmp -s "$2" "$work/OLDER.tre" && return 0  # the older backup, untouched
    doc=$((8#$(stat -c %a "$1"))) bak=$((8#$(stat -c %a "$2")))
    [ $((bak & ~doc)) -eq 0 ]
}
useAllInodes() {  # useAllInodes DIR: empty files until no inode is left
    local i=0
    while : 2>/dev/null >"$1/inode$i"; do i=$((i + 1)); done
}
sameNames() {  # sameNames DIR LISTING: the folder holds the names it held before
    [ "$(ls -A "$1" | sort)" = "$2" ]
}
onlyTheFiles() {  # onlyTheFiles DIR NAME...: the folder holds exactly these names
    local want have
    want=$(printf '%s\n' "${@:2}" | sort)
    have=$(ls -A "$1" | sort)
    [ "$want" = "$have" ]
}
fresh() {  # fresh DIR: the document (0600, A) and an older, more readable backup (0644)
    cp "$work/A.tre" "$1/n.tre" && chmod 600 "$1/n.tre"
    cp "$work/OLDER.tre" "$1/n.BAK" && chmod 644 "$1/n.BAK"
}

# 1. Kills at random moments during saves, for each way of saving.
for way in save saveas inplace; do
    for ((k = 0; k < kills; k++)); do
        d="$work/kill"
        rm -rf "$d" && mkdir "$d" && fresh "$d"
        PARVELIN_FAULT_FILE="$d/n.tre" PARVELIN_FAULT_SOURCES="$work/B.tre:$work/A.tre" \
            PARVELIN_FAULT_SAVES=0 PARVELIN_FAULT_WAY=$way \
            "$child" --gtest_also_run_disabled_tests \
            --gtest_filter=FaultRun.DISABLED_SaveOverAndOver >/dev/null 2>&1 &
        pid=$!
        sleep "0.$(printf '%03d' $((RANDOM % 900 + 50)))"
        kill -9 "$pid" 2>/dev/null && killed=$((killed + 1))
        wait "$pid" 2>/dev/null
        check "$way kill $k: the file is old or new" isOneOf "$d/n.tre" "$work/A.tre" "$work/B.tre"
        check "$way kill $k: the .BAK is whole" isOneOf "$d/n.BAK" "$work/OLDER.tre" "$work/A.tre" "$work/B.tre"
        check "$way kill $k: the .BAK is no more readable" noMoreReadable "$d/n.tre" "$d/n.BAK"
        save "$d" save 1
        check "$way kill $k: the next save leaves nothing else" onlyTheFiles "$d" n.tre n.BAK
    done
done

# 2. A full disk and 3. no free inode (root only: they mount small file systems).
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped the full disk and inode rounds: mounting needs root"
else
    tiny() {  # tiny DIR OPTIONS
        mkdir -p "$1" && mount -t tmpfs -o "$2" tmpfs "$1" && mounts+=("$1")
    }
    room() {  # the size of a file system holding the document and the backup, and margin KB
        echo $((($(stat -c %s "$work/A.tre") + $(stat -c %s "$work/OLDER.tre")) / 1024 + $1))k
    }
    # Full disk: each way of saving is refused and leaves the file and .BAK as they were.
    for way in save saveas inplace; do
        d="$work/full-$way"
        tiny "$d" "size=$(room 64)" || { fail "cannot mount $d"; continue; }
        fresh "$d"
        cp -p "$d/n.tre" "$work/before.tre" && cp -p "$d/n.BAK" "$work/before.BAK"
        head -c $((64 * 1024 * 1024)) /dev/zero >"$d/filler" 2>/dev/null
        save "$d" $way 1
        check "full disk, $way: refused" grep -qv '^saved$' "$work/child.out"
        check "full disk, $way: the file as it was" cmp -s "$d/n.tre" "$work/before.tre"
        check "full disk, $way: the .BAK as it was" cmp -s "$d/n.BAK" "$work/before.BAK"
        check "full disk, $way: nothing else" onlyTheFiles "$d" n.tre n.BAK filler
    done
    # No free inode, room enough: saved in place, the .BAK the old file, no more readable.
    d="$work/inodes"
    tiny "$d" nr_inodes=16,size=256m && {
        fresh "$d"
        useAllInodes "$d"
        names=$(ls -A "$d" | sort)
        save "$d" save 1
        check "no inode: saved" grep -qx saved "$work/child.out"
        check "no inode: the file is new" cmp -s "$d/n.tre" "$work/B.tre"
        check "no inode: the .BAK is the old file" cmp -s "$d/n.BAK" "$work/A.tre"
        check "no inode: the .BAK is no more readable" noMoreReadable "$d/n.tre" "$d/n.BAK"
        check "no inode: nothing else" sameNames "$d" "$names"
        # Kills during in-place saves on it.
        for ((k = 0; k < kills; k++)); do
            PARVELIN_FAULT_FILE="$d/n.tre" PARVELIN_FAULT_SOURCES="$work/B.tre:$work/A.tre" \
                PARVELIN_FAULT_SAVES=0 PARVELIN_FAULT_WAY=save \
                "$child" --gtest_also_run_disabled_tests \
                --gtest_filter=FaultRun.DISABLED_SaveOverAndOver >/dev/null 2>&1 &
            pid=$!
            sleep "0.$(printf '%03d' $((RANDOM % 900 + 50)))"
            kill -9 "$pid" 2>/dev/null && killed=$((killed + 1))
            wait "$pid" 2>/dev/null
            check "no inode kill $k: the file is old or new" isOneOf "$d/n.tre" "$work/A.tre" "$work/B.tre"
            check "no inode kill $k: the .BAK is whole" isOneOf "$d/n.BAK" "$work/A.tre" "$work/B.tre"
            check "no inode kill $k: the .BAK is no more readable" noMoreReadable "$d/n.tre" "$d/n.BAK"
            check "no inode kill $k: nothing else" sameNames "$d" "$names"
            # The next round starts from whole files.
            cp "$work/A.tre" "$d/n.tre" && cp "$work/B.tre" "$d/n.BAK"
        done
    }
    # No free inode and too little room: refused, the file and the .BAK as they were.
    d="$work/inodes-full"
    tiny "$d" "nr_inodes=16,size=$(room 64)" && {
        fresh "$d"
        cp -p "$d/n.tre" "$work/before.tre" && cp -p "$d/n.BAK" "$work/before.BAK"
        head -c $(($(stat -c %s "$d/n.tre") / 2)) /dev/zero >"$d/filler" 2>/dev/null
        useAllInodes "$d"
        names=$(ls -A "$d" | sort)
        save "$d" save 1
        check "no inode, full: refused" grep -qv '^saved$' "$work/child.out"
        check "no inode, full: the file as it was" cmp -s "$d/n.tre" "$work/before.tre"
        check "no inode, full: the .BAK as it was" cmp -s "$d/n.BAK" "$work/before.BAK"
        check "no inode, full: nothing else" sameNames "$d" "$names"
    }
fi

echo "kills: $killed, checks: $checks, passed: $passed, failed: $((checks - passed))"
[ "$checks" -eq "$passed" ]
