#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Faults and kills against the built saver and recovery store (build/tests/core_tests, its
# disabled FaultRun children); builds nothing. Needs root for the small file systems and
# another user's files (the kill rounds run without).
#   bash scripts/fault-run.sh [KILLS_PER_WAY]   (default 20)
# Kills the child with SIGKILL at random moments while it saves a large outline over and
# over (the usual save, Save As, and the in-place save forced by a fault hook), fills a small
# disk, exhausts its inodes, and checks every time: the file holds the old or the new
# outline, the .BAK is whole (one of the versions) and no more readable than the document,
# and nothing else is left in the folder once the next save has run.
# Then the recovery copies: kills while the store writes copies over and over (through
# nameless and through named temporary files) and while a document is changed with its copy
# kept; after each, every copy is whole, every description whole, folders 0700 and files
# 0600, the listing at start offers and loads every copy, and after the next copy no partial
# or hidden file is left. Another user's copies, descriptions and folders in the state folder
# are never offered or used, and a full disk or no free inode while copies are written keeps
# the copy before whole.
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

tiny() {  # tiny DIR OPTIONS: a small file system (root only)
    mkdir -p "$1" && mount -t tmpfs -o "$2" tmpfs "$1" && mounts+=("$1")
}
room() {  # the size of a file system holding the document and the backup, and margin KB
    echo $((($(stat -c %s "$work/A.tre") + $(stat -c %s "$work/OLDER.tre")) / 1024 + $1))k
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

# 4. Recovery copies. Each round keeps the copies in a fresh state folder REC; the children
# are the store writing copies over and over, a document being changed with its copy kept, and
# the listing the program makes at start.
recovery() {  # recovery TEST REC [VAR=VALUE...]: runs a child in the foreground
    local test=$1 rec=$2
    shift 2
    env PARVELIN_FAULT_RECOVERY="$rec" "$@" "$child" --gtest_also_run_disabled_tests \
        --gtest_filter="FaultRun.DISABLED_$test" 2>&1 | grep -v '^\[\|^Running main\|^Note: \|^$' \
        >"$work/child.out"
}
copies() {  # copies REC WAY COUNT [VAR=VALUE...]: COUNT copies alternating A and B
    recovery CopyOverAndOver "$1" PARVELIN_FAULT_SOURCES="$work/A.tre:$work/B.tre" \
        PARVELIN_FAULT_WAY="$2" PARVELIN_FAULT_SAVES="$3" "${@:4}"
}
listCopies() {  # the copies offered at start, in $work/listing
    recovery ListCopies "$1"
    cp "$work/child.out" "$work/listing"
}
infoOf() {  # the description of a copy of FILE as it is now
    local nsec
    nsec=$(stat -c %y "$1" | sed 's/^[^.]*\.\([0-9]*\).*/\1/' | sed 's/^0*//')
    printf 'parvelin recovery 1\npath=%s\nfile=%s %s\n' "$1" "$(stat -c '%d %i %s %Y' "$1")" \
        "${nsec:-0}"
}
copiesAre() {  # copiesAre REC FILE...: every copy in REC is byte for byte one of the files
    local c
    for c in "$1"/*.tre; do [ -e "$c" ] || continue; isOneOf "$c" "${@:2}" || return 1; done
}
editedCopies() {  # every copy is the document with its edits: all lines, its end as it was
    local c n want
    want=$(wc -l <"$work/A.tre")
    for c in "$1"/*.tre; do
        [ -e "$c" ] || continue
        n=$(wc -l <"$c")
        [ "$n" -eq "$want" ] || [ "$n" -eq $((want + 1)) ] || return 1
        [ "$(tail -c 40 "$c")" = "$(tail -c 40 "$work/A.tre")" ] || return 1
    done
}
infosAre() {  # infosAre REC FILE...: every description is whole and describes one of the files
    local i f ok
    for i in "$1"/*.info; do
        [ -e "$i" ] || continue
        ok=1
        for f in "${@:2}"; do cmp -s "$i" <(infoOf "$f") && ok=0; done
        [ $ok -eq 0 ] || return 1
    done
}
privateModes() {  # the folder and its parent 0700, every file in it 0600 (no folder yet: none)
    local f
    if [ ! -e "$1" ]; then  # killed before it was made
        [ ! -e "$(dirname "$1")" ] || [ "$(stat -c %a "$(dirname "$1")")" = 700 ]
        return
    fi
    [ "$(stat -c %a "$1")" = 700 ] && [ "$(stat -c %a "$(dirname "$1")")" = 700 ] || return 1
    for f in "$1"/* "$1"/.[!.]*; do
        [ -e "$f" ] || [ -L "$f" ] || continue
        [ "$(stat -c %a "$f")" = 600 ] || return 1
    done
}
onlyCopies() {  # only copies, descriptions and locks: no partial or hidden file left
    ! ls -A "$1" | grep -vE '^[0-9]+-[A-Za-z0-9]+(-[0-9]+\.(tre|info)|\.lock)$'
}
listedWhole() {  # the listing offers every copy of the folder, each loaded, and no problem
    ! grep -qv '^offered ' "$work/listing" &&
        [ "$(grep -c '^offered ' "$work/listing")" -eq "$(ls "$1" | grep -c '\.tre$')" ] ||
        { ls -lA "$1" && cat "$work/listing" && return 1; }
}
offeredAreTheUsers() {  # every copy offered, and its description, belongs to the user
    local copy
    while read -r _ copy _; do
        [ "$(stat -c %u "$copy")" = "$(id -u)" ] || return 1
        [ ! -e "${copy%.tre}.info" ] || [ "$(stat -c %u "${copy%.tre}.info")" = "$(id -u)" ] ||
            return 1
    done < <(grep '^offered ' "$work/listing")
}
not() { ! "$@"; }
killDuring() {  # killDuring TEST REC [VAR=VALUE...]: starts a child, kills it at a random moment
    env PARVELIN_FAULT_RECOVERY="$2" "${@:3}" "$child" --gtest_also_run_disabled_tests \
        --gtest_filter="FaultRun.DISABLED_$1" >/dev/null 2>&1 &
    local pid=$!
    sleep "0.$(printf '%03d' $((RANDOM % 900 + 50)))"
    kill -9 "$pid" 2>/dev/null && killed=$((killed + 1))
    wait "$pid" 2>/dev/null
}
afterAKill() {  # afterAKill NAME REC WHOLE-CHECK...: the checks after a killed copy
    local name=$1 rec=$2
    ls "$rec" 2>/dev/null | grep -q '\.tre$' && leftCopies=$((leftCopies + 1))
    check "$name: the copies are whole" "${@:3}"
    check "$name: the descriptions are whole" infosAre "$rec" "$work/A.tre" "$work/B.tre" "$d/n.tre"
    check "$name: folders 0700, files 0600" privateModes "$rec"
    listCopies "$rec"
    check "$name: each copy is offered and loads" listedWhole "$rec"
    copies "$rec" nameless 1
    check "$name: the next copy is written" grep -qx copied "$work/child.out"
    check "$name: then no partial or hidden file" onlyCopies "$rec"
    check "$name: then folders 0700, files 0600" privateModes "$rec"
}

leftCopies=0  # kills after which a copy was there to check
# 4a. Kills while the store writes copies (through nameless files, and through named ones as
# on a file system without them), and 4b. while a document is being changed.
for way in nameless named edit; do
    for ((k = 0; k < kills; k++)); do
        d="$work/rec-kill"
        rm -rf "$d" && mkdir "$d" && cp "$work/A.tre" "$d/n.tre"
        rec="$d/state/parvelin/recovery"
        if [ $way = edit ]; then
            killDuring EditOverAndOver "$rec" PARVELIN_FAULT_FILE="$d/n.tre" \
                PARVELIN_FAULT_SAVES=0
            afterAKill "edit kill $k" "$rec" editedCopies "$rec"
        else
            killDuring CopyOverAndOver "$rec" PARVELIN_FAULT_SOURCES="$work/A.tre:$work/B.tre" \
                PARVELIN_FAULT_WAY=$way PARVELIN_FAULT_SAVES=0
            afterAKill "$way copy kill $k" "$rec" copiesAre "$rec" "$work/A.tre" "$work/B.tre"
        fi
    done
done

echo "recovery kills that left a copy to check: $leftCopies"

if [ "$(id -u)" -eq 0 ]; then
    # 4c. Another user's files in the state folder: a copy and a description of another
    # user's, a copy that is a link of another user's, beside one of the user's own.
    other=65534
    d="$work/rec-others"
    rm -rf "$d" && mkdir "$d" && printf 'victim\r\n' >"$d/victim.tre"
    rec="$d/state/parvelin/recovery"
    copies "$rec" nameless 1
    printf 'planted\r\n' >"$rec/1-planted-1.tre"
    printf 'parvelin recovery 1\npath=%s\n' "$d/victim.tre" >"$rec/1-planted-1.info"
    cp "$rec/1-planted-1.tre" "$rec/2-theirinfo-1.tre"
    cp "$rec/1-planted-1.info" "$rec/2-theirinfo-1.info"
    cp "$rec/1-planted-1.tre" "$rec/3-theircopy-1.tre"
    cp "$rec/1-planted-1.info" "$rec/3-theircopy-1.info"
    ln -s "$d/victim.tre" "$rec/4-link-1.tre"
    cp "$rec/1-planted-1.info" "$rec/4-link-1.info"
    chown "$other:$other" "$rec/1-planted-1.tre" "$rec/1-planted-1.info" \
        "$rec/2-theirinfo-1.info" "$rec/3-theircopy-1.tre"
    chown -h "$other:$other" "$rec/4-link-1.tre"
    listCopies "$rec"
    check "others' copies: every copy offered is the user's" offeredAreTheUsers
    check "others' copies: the user's own is offered" [ "$(grep -c '^offered ' "$work/listing")" -eq 1 ]
    check "others' copies: none of theirs is offered" not grep -q 'planted\|their\|link' "$work/listing"
    check "others' copies: the file they name is untouched" cmp -s "$d/victim.tre" <(printf 'victim\r\n')

    # Folders: recovery/ or parvelin/ a link to another user's 0777 folder, or another user's
    # folder: refused, nothing offered from it or written to it, its mode left. A folder of
    # the user's open to others: tightened to 0700.
    for place in recovery-link recovery-theirs state-link state-theirs; do
        d="$work/rec-$place"
        rm -rf "$d" && mkdir -p "$d/state" "$d/foreign"
        printf 'planted\r\n' >"$d/foreign/1-planted-1.tre"
        printf 'parvelin recovery 1\npath=%s\n' "$d/victim.tre" >"$d/foreign/1-planted-1.info"
        chown -R "$other:$other" "$d/foreign" && chmod 777 "$d/foreign"
        case $place in
        recovery-*) mkdir -m 700 "$d/state/parvelin" && folder="$d/state/parvelin/recovery" ;;
        state-*) folder="$d/state/parvelin" ;;
        esac
        if [ "${place#*-}" = link ]; then ln -s "$d/foreign" "$folder"; else mv "$d/foreign" "$folder"; fi
        target=$(readlink -f "$folder")
        names=$(ls -A "$target" | sort)
        rec="$d/state/parvelin/recovery"
        listCopies "$rec"
        check "$place: nothing offered" not grep -q '^offered ' "$work/listing"
        check "$place: refused" grep -q 'is a symbolic link\|belongs to another user' "$work/listing"
        copies "$rec" nameless 1
        check "$place: no copy written" not grep -qx copied "$work/child.out"
        check "$place: nothing written there" sameNames "$target" "$names"
        check "$place: its mode left" [ "$(stat -c %a "$target")" = 777 ]
    done
    d="$work/rec-open"
    rm -rf "$d" && mkdir -p -m 755 "$d/state/parvelin/recovery" && chmod 755 "$d/state/parvelin"
    rec="$d/state/parvelin/recovery"
    (umask 022 && copies "$rec" nameless 1)
    check "a folder open to others: tightened, copies 0600" privateModes "$rec"
    listCopies "$rec"
    check "a folder open to others: its copy offered" listedWhole "$rec"

    # 4d. A full disk and no free inode while copies are written: the copy before stays whole,
    # its description whole, and no partial file is left.
    for fault in disk inodes; do
        for way in nameless named; do
            d="$work/rec-$fault-$way"
            if [ $fault = disk ]; then opts="size=$(room 1024)"; else opts="nr_inodes=64,size=64m"; fi
            tiny "$d" "$opts" || { fail "cannot mount $d"; continue; }
            rec="$d/parvelin/recovery"
            copies "$rec" $way 4 PARVELIN_FAULT_FILL=$fault
            check "$fault $way: the first copy written" [ "$(head -n 1 "$work/child.out")" = copied ]
            check "$fault $way: the later ones refused" \
                [ "$(grep -c 'No space left on device' "$work/child.out")" -eq 3 ]
            check "$fault $way: the copy before stays whole" copiesAre "$rec" "$work/A.tre"
            check "$fault $way: its description whole" infosAre "$rec" "$work/A.tre" "$work/B.tre"
            check "$fault $way: no partial file" onlyCopies "$rec"
            check "$fault $way: folders 0700, files 0600" privateModes "$rec"
        done
    done
fi

echo "kills: $killed, checks: $checks, passed: $passed, failed: $((checks - passed))"
[ "$checks" -eq "$passed" ]
