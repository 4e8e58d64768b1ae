#!/bin/sh
# The check that ends every ctest run (machine_unchanged.sh) on runs made up
# here: it fails on a process of its own run left running, a daemon that
# left its parent included, and on files left in the run's temporary
# folder, which it then removes; another run's processes and files, such as
# another clone's suite at the same time, are none of its concern.
#
# machine_check_test.sh MACHINE_UNCHANGED
set -eu
check_script=$1
. "$(dirname "$0")/support/checks.sh"
work=$(mktemp -d)
left_running=""
cleanup() {
    for pid in $left_running; do
        kill -KILL "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' HUP INT TERM

# The made-up runs have a home and font caches of their own: what other
# programs write into the machine's meanwhile is no concern of theirs.
mkdir "$work/home" "$work/font-caches"
export HOME="$work/home" TEMPOLIFT_FONT_CACHES="$work/font-caches"

# The made-up runs' marks are this test's own, so that the same test in
# another clone's suite at the same time is not taken for one of them.
this=this-$$ other=other-$$

# check CASE RUN EXPECTED_STATUS: the check of run RUN (its mark, and its
# temporary folder in $work), which must end with EXPECTED_STATUS.
check() {
    status=0
    TEMPOLIFT_TEST_RUN=$2 TMPDIR=$work/run-$2 sh "$check_script" check "$work/stamp" >"$work/check.out" 2>&1 || status=$?
    [ "$status" -eq "$3" ] || fail "$1: the check ended with $status, not $3: $(cat "$work/check.out")"
}
# daemon RUN: a process of run RUN that left its parent, as a daemon does.
daemon() {
    TEMPOLIFT_TEST_RUN=$1 setsid sleep 300 </dev/null >/dev/null 2>&1 &
    left_running="$left_running $!"
}

TEMPOLIFT_TEST_RUN=$this TMPDIR=$work/run-$this sh "$check_script" start "$work/stamp"
check "nothing left" "$this" 0

# Another run's session bus, which its own check will stop.
pid=$(TEMPOLIFT_TEST_RUN=$other dbus-daemon --session --fork --print-pid --address="unix:path=$work/other-bus" </dev/null)
left_running="$left_running $pid"
mkdir -p "$work/run-$other"
touch "$work/run-$other/tempolift-left"
check "another run's process and file" "$this" 0

daemon "$this"
check "a process of its own run" "$this" 1
grep -q "sleep 300" "$work/check.out" || fail "a process of its own run: not named: $(cat "$work/check.out")"
for pid in $left_running; do
    kill -KILL "$pid" 2>/dev/null || true
done

touch "$work/home/.written-by-a-test"
check "a file in the home folder" "$this" 1
grep -q "written-by-a-test" "$work/check.out" || fail "a file in the home folder: not named: $(cat "$work/check.out")"
rm "$work/home/.written-by-a-test"
touch "$work/font-caches/rewritten-le64.cache-8"
check "a font cache rewritten" "$this" 1
rm "$work/font-caches/rewritten-le64.cache-8"

mkdir -p "$work/run-$this/wine-AbC123"
check "a file in its temporary folder" "$this" 1
grep -q "wine-AbC123" "$work/check.out" || fail "a file in its temporary folder: not named: $(cat "$work/check.out")"
[ ! -e "$work/run-$this" ] || fail "a file in its temporary folder: the folder was not removed"

finish_checks "machine check: its own run's leftovers found, another run's left alone"
