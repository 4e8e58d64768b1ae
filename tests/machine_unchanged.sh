#!/bin/sh
# Whether a test run left anything on the machine: tests may write into the
# build tree and the system's temporary folder only. ctest runs "start"
# before the tests and "check" after them (CTestCustom.cmake); check fails
# on
# - every path of $HOME made or changed since start (~/.cache/tempolift
#   aside: make windows keeps Qt for Windows there, by design);
# - every file of the machine's font caches made or changed since start: a
#   program run as root rewrites them there, and under a memory limit
#   rewrites them empty, for every program on the machine;
# - a session bus, or an accessibility bus, started since start and still
#   running: every test that starts the window brings a bus of its own
#   (tests/display/session.sh) and stops it; one that finds none gets a
#   daemon autolaunched by libdbus, which stays.
#
# machine_unchanged.sh start|check STAMP_FILE
set -eu
action=$1 stamp=$2
font_caches=/var/cache/fontconfig
session_daemons="dbus-daemon dbus-launch at-spi-bus-launcher at-spi2-registryd"

# The session daemons started since STAMP was made: their process id, age
# in seconds and command.
daemons_started_since_stamp() {
    age=$(($(date +%s) - $(stat -c %Y "$stamp")))
    ps -eo pid=,etimes=,args= | awk -v age="$age" -v names=" $session_daemons " '
        { program = $3; sub(/.*\//, "", program) }
        $2 <= age && index(names, " " program " ") { print }'
}

case "$action" in
start)
    touch "$stamp"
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
    # A bus that a test stopped takes its services along within moments.
    tries=0
    while [ -n "$(daemons_started_since_stamp)" ] && [ "$tries" -lt 50 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    left=$(daemons_started_since_stamp)
    if [ -n "$left" ]; then
        printf 'FAIL: the tests left session daemons running:\n%s\n' "$left" >&2
        status=1
    fi
    [ "$status" -eq 0 ] || exit 1
    echo "the tests left nothing behind: home folder, font caches and session daemons as they were"
    ;;
*)
    echo "usage: machine_unchanged.sh start|check STAMP_FILE" >&2
    exit 2
    ;;
esac
