#!/bin/sh
# Runs each named fuzz target of build-fuzz/ for SECONDS seconds, starting from
# its committed seeds (tests/fuzz/corpus/NAME) and keeping what it finds in
# build-fuzz/corpus/NAME. An input that crashes a target or breaks one of its
# invariants is saved in build-fuzz/crashes/ and fails the run; each target's
# whole log stays in build-fuzz/logs/.
# Usage: tests/fuzz/run.sh SECONDS NAME...
set -eu
seconds=$1
shift
cd "$(dirname "$0")/../.."
mkdir -p build-fuzz/crashes build-fuzz/logs

status=0
for name in "$@"; do
    mkdir -p "build-fuzz/corpus/$name"
    log="build-fuzz/logs/$name.log"
    if ./build-fuzz/"${name}_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="build-fuzz/crashes/$name-" \
        "build-fuzz/corpus/$name" "tests/fuzz/corpus/$name" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
        echo "fuzz $name: $runs runs in $took s, no crash"
    else
        echo "fuzz $name: FAILED (whole log in $log)" >&2
        tail -n 40 "$log" >&2
        status=1
    fi
done
exit $status
