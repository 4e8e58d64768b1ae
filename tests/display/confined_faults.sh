#!/bin/sh
# The program under limits that only root can set, with a real X server
# (Xvfb) answering: no thread for the display probe (RLIMIT_NPROC, as a user
# with no other process), little address space, no /dev/null (a mount
# namespace with an empty /dev). Each ends with a report or a French line,
# never an abort. And the machine's font caches, which the window under an
# address-space limit must leave as they are.
#
# confined_faults.sh TEMPOLIFT WINDOW_MODULE GOLDEN_DIR X11_WINDOW_TOOL
# Exits 77, which ctest counts as skipped, where the limits cannot be set.
set -eu
exe=$1 module=$2 golden=$3 tool=$4
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: setting these limits needs root"
    exit 77
fi
for needed in prlimit setpriv unshare mount; do
    if ! command -v "$needed" >/dev/null; then
        echo "SKIP: $needed is missing"
        exit 77
    fi
done
. "$(dirname "$0")/on_xvfb.sh"
. "$(dirname "$0")/../support/checks.sh"
# AddressSanitizer reserves terabytes of address space up front.
sanitized=false
ldd "$exe" | grep -q libasan && sanitized=true

# expect NAME STATUS OUTPUT STDERR: the last run's outcome, from
# $work/run.out (the file OUTPUT holds it) and $work/run.err.
expect() {
    [ "$run_status" -eq "$2" ] || fail "$1: status $run_status, not $2; stderr: $(cat "$work/run.err")"
    cmp -s "$work/run.out" "$3" || fail "$1: the output is not $3"
    printf '%s' "$4" | cmp -s - "$work/run.err" || fail "$1: stderr is '$(cat "$work/run.err")'"
}
run() {
    run_status=0
    timeout 20 "$@" >"$work/run.out" 2>"$work/run.err" || run_status=$?
}

# A copy that a user of its own may run, wherever the build tree lies.
chmod 755 "$work"
cp "$exe" "$module" "$work/"
program=$work/$(basename "$exe")
# A user id that runs nothing else, so one process is all it may have.
uid=$((3000000 + $$))
# LeakSanitizer needs a thread of its own to stop the program and look.
confined="env ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0
    prlimit --nproc=1 setpriv --reuid=$uid --regid=$uid --clear-groups"

# No thread can be made for the probe: it counts as no display.
run $confined "$program" 128 170 x --delta
expect "one process, a table" 0 "$golden/table_128_span170.txt" ""
run $confined "$program"
expect "one process, no arguments" 0 "$golden/usage.txt" ""

# Little address space: the probe's thread cannot get its stack, or Qt
# cannot load; whichever, the table (no display) or the comparison (a
# display) prints, and never a window, since --delta stands fourth.
if $sanitized; then
    echo "SKIP: little address space, under AddressSanitizer"
else
    for kib in 40000 60000 80000 100000 150000 200000; do
        run sh -c 'ulimit -v "$0" && exec "$@"' "$kib" "$program" 128 170 x --delta
        if cmp -s "$work/run.out" "$golden/delta_128_170.txt"; then
            expect "$kib KiB of address space" 0 "$golden/delta_128_170.txt" ""
        else
            expect "$kib KiB of address space" 0 "$golden/table_128_span170.txt" ""
        fi
    done
fi

# No /dev/null and standard output closed: the descriptor stays taken, by
# something that reaches nobody, and writing the report fails as it should,
# instead of going into the X connection.
run unshare -m sh -c 'mount -t tmpfs none /dev && exec "$0" 128 170 x --delta >&-' "$program"
expect "no /dev/null, output closed" 1 /dev/null \
    "tempolift : impossible d’écrire sur la sortie standard : descripteur de fichier invalide
"
# The window run as root under address-space limits, in fine steps over the
# 3 MiB below the lowest that opens it, where fontconfig runs out of memory
# halfway: it must write no font cache, neither in the machine's folder nor
# in the user's, which every other program reads. As a user runs it: no
# FONTCONFIG_FILE, a home of its own; in a mount namespace of its own whose
# /var/cache/fontconfig is a copy of the machine's, so that a failure cannot
# reach the machine.
if $sanitized; then
    echo "SKIP: the font caches under address-space limits, under AddressSanitizer"
else
    cp -a /var/cache/fontconfig "$work/font-caches"
    touch "$work/font-caches/.tempolift-test-copy"
    cp -a "$work/font-caches" "$work/font-caches.before"
    cat >"$work/font_sweep.sh" <<'SWEEP'
set -eu
work=$1 exe=$2 tool=$3 title=$4
mount --bind "$work/font-caches" /var/cache/fontconfig
# Nothing runs unless the machine's caches are out of reach.
[ -e /var/cache/fontconfig/.tempolift-test-copy ] || { echo "FAIL: the font caches are not the copy" >&2; exit 1; }
opened() {
    rm -rf "$work/home"
    mkdir "$work/home"
    env -u FONTCONFIG_FILE -u XDG_CACHE_HOME HOME="$work/home" \
        timeout 60 sh -c 'ulimit -v "$0" && exec "$1" 128' "$1" "$exe" >/dev/null 2>&1 &
    pid=$!
    window=false
    while kill -0 "$pid" 2>/dev/null; do
        if [ "$("$tool" count "$title")" != 0 ] && "$tool" wait "$title" 5 >/dev/null 2>&1; then
            "$tool" close "$title" || true
            window=true
            break
        fi
        sleep 0.02
    done
    wait "$pid" || true
    if ! diff -r "$work/font-caches.before" /var/cache/fontconfig >/dev/null ||
        [ -n "$(find "$work/home" -path "*fontconfig*" -type f)" ]; then
        echo "FAIL: $1 KiB: the window wrote font caches: $(diff -rq "$work/font-caches.before" /var/cache/fontconfig | head -n 3)$(find "$work/home" -path "*fontconfig*" -type f | head -n 3)" >&2
        find /var/cache/fontconfig -mindepth 1 -delete
        cp -a "$work/font-caches.before/." /var/cache/fontconfig/
        echo failed >>"$work/font-failures"
    fi
    $window
}
lowest=""
for kib in $(seq 86000 1000 112000); do
    if opened "$kib"; then
        lowest=$kib
        break
    fi
done
[ -n "$lowest" ] || { echo "FAIL: no limit up to 112000 KiB opened the window" >&2; exit 1; }
for kib in $(seq $((lowest - 3000)) 50 "$lowest"); do
    opened "$kib" || true
done
echo "font caches: limits from $((lowest - 3000)) to $lowest KiB, $(wc -l <"$work/font-failures" 2>/dev/null || echo 0) runs wrote caches"
[ ! -s "$work/font-failures" ]
SWEEP
    unshare -m sh "$work/font_sweep.sh" "$work" "$exe" "$tool" "BPM ↔ Demi-tons + Delta" ||
        fail "font caches: the window wrote caches other programs read"
fi

finish_checks "confined faults: every case ended as expected"
