#!/bin/sh
# Whether a test run wrote into the home folder: tests may write into the
# build tree and the system's temporary folder only. ctest runs "start"
# before the tests and "check" after them (CTestCustom.cmake); check lists
# every path of $HOME made or changed since start. ~/.cache/tempolift is
# left out: make windows keeps Qt for Windows there, by design.
#
# home_unchanged.sh start|check STAMP_FILE
set -eu
action=$1 stamp=$2
case "$action" in
start)
    touch "$stamp"
    ;;
check)
    changed=$(find "$HOME" -path "${XDG_CACHE_HOME:-$HOME/.cache}/tempolift" -prune -o -cnewer "$stamp" -print 2>/dev/null |
        head -n 20)
    if [ -n "$changed" ]; then
        printf 'FAIL: the tests wrote into the home folder (%s):\n%s\n' "$HOME" "$changed" >&2
        exit 1
    fi
    echo "the tests wrote nothing into the home folder"
    ;;
*)
    echo "usage: home_unchanged.sh start|check STAMP_FILE" >&2
    exit 2
    ;;
esac
