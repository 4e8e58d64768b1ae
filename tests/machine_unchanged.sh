#!/bin/sh
# Whether a test run left anything on the machine: tests may write into the
# build tree and the system's temporary folder only, and end what they
# start. ctest runs "start" before the tests and "check" after them
# (CTestCustom.cmake), which also gives the run a mark of its own,
# TEMPOLIFT_TEST_RUN, that every process of the run inherits, and a
# temporary folder of its own, TMPDIR: another run on the machine at the
# same time (another clone's suite) has its own of both, and is no concern
# of this check. check fails on
# - every path of $HOME made or changed since start (~/.cache/tempolift
#   aside: make windows keeps Qt for Windows there, by design);
# - every file of the machine's font caches made or changed since start: a
#   program run as root rewrites them there, and under a memory limit
#   rewrites them empty, for every program on the machine;
# - every process of this run still running: a session bus or an X server
#   a test did not stop, a browser and its helpers, a daemon autolaunched
#   for a test's window;
# - everything left in the run's temporary folder (a test's scratch folder,
#   wine's server folder, lintian's), which it then removes.
#
# machine_unchanged.sh start|check STAMP_FILE
set -eu
action=$1 stamp=$2
# The machine's font caches; the check's own test points it at a folder of
# its own, as it gives it a home of its own.
font_caches=${TEMPOLIFT_FONT_CACHES:-/var/cache/fontconfig}
mark=${TEMPOLIFT_TEST_RUN:-}

# This script's own ancestors (ctest, make) and helpers carry the mark too.
ancestors=" "
pid=$$
while [ "$pid" -gt 1 ]; do
    ancestors="$ancestors$pid "
    pid=$(awk '{ sub(/.*\) /, ""); print $2 }' "/proc/$pid/stat" 2>/dev/null) || break
done
descends_from_here() {
    up=$1
    while [ "$up" -gt 1 ]; do
        [ "$up" = $$ ] && return 0
        up=$(awk '{ sub(/.*\) /, ""); print $2 }' "/proc/$up/stat" 2>/dev/null) || return 1
    done
    return 1
}

# The processes of this run still running: their process id and command.
run_processes() {
    [ -n "$mark" ] || return 0
    for environ in $(grep -lzx "TEMPOLIFT_TEST_RUN=$mark" /proc/[0-9]*/environ 2>/dev/null); do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        case "$ancestors" in *" $pid "*) continue ;; esac
        descends_from_here "$pid" && continue
        # Gone meanwhile, it has no command any more.
        command=$({ tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null | cut -c 1-160)
        if [ -n "$command" ]; then
            echo "$pid $command"
        fi
    done
}

case "$action" in
start)
    touch "$stamp"
    [ -z "${TMPDIR:-}" ] || [ -z "$mark" ] || mkdir -p "$TMPDIR"
    ;;
check)
    status=0
    changed=$(find "$HOME" -path "${XDG_CACHE_HOME:-$HOME/.cache}/tempolift" -prune -o -cnewer "$stamp" -print 2>/dev/null |
        head -n 20)
    if [ -n "$changed" ]; then
        printf 'FAIL: the tests wrote into the home folder (%s):\n%s\n' "$HOME" "$changed" >&2
        status=1
    fi
    changed=$(find "$font_caches" -cnewer "$stamp" -print 2>/dev/null | head -n 20)
    if [ -n "$changed" ]; then
        printf 'FAIL: the tests rewrote the machine'\''s font caches (%s):\n%s\n' "$font_caches" "$changed" >&2
        status=1
    fi
    # What a test stopped takes a moment to go, and what it started with it.
    tries=0
    while [ -n "$(run_processes)" ] && [ "$tries" -lt 50 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    left=$(run_processes)
    if [ -n "$left" ]; then
        printf 'FAIL: the tests left processes running:\n%s\n' "$left" >&2
        status=1
    fi
    if [ -n "$mark" ] && [ -d "${TMPDIR:-}" ]; then
        left=$(find "$TMPDIR" -mindepth 1 -maxdepth 2 | head -n 20)
        if [ -n "$left" ]; then
            printf 'FAIL: the tests left files in the temporary folder:\n%s\n' "$left" >&2
            status=1
        fi
        rm -rf "$TMPDIR"
    fi
    [ "$status" -eq 0 ] || exit 1
    echo "the tests left nothing behind: home folder, font caches, processes and temporary folder as they were"
    ;;
*)
    echo "usage: machine_unchanged.sh start|check STAMP_FILE" >&2
    exit 2
    ;;
esac
