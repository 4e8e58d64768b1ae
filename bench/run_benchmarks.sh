#!/bin/sh
# Runs every benchmark of a build made with the bench preset, and the web
# page's of a site made by make web, and prints one table: each line a ratio
# of medians over interleaved runs of A and B. The programs' own details
# (Google Benchmark's report) go to a log file.
#   run_benchmarks.sh BUILD_DIR SITE_DIR
set -eu
build=$1
site=$2
bench="$build/bench"
log="$bench/details.log"
: >"$log"

run() {
    "$@" 2>>"$log" || { echo "run_benchmarks: $* failed; see $log" >&2; tail -n 20 "$log" >&2; exit 1; }
}

echo "tempolift benchmarks: A / B, each a ratio of medians over interleaved runs (A B A B ...)"
printf '%6s  %-7s %-7s %-23s %s\n' "A / B" "goal" "verdict" "medians A / B" "A  vs  B (setting, runs)"
run "$bench/process_bench"
run "$bench/refill_bench"
run "$bench/calc_bench"
run /usr/bin/python3 "$(dirname "$0")/web_page_bench.py" "$site"
echo "reproduce: make bench (details: $log)"
