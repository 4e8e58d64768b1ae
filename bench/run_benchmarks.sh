#!/bin/sh
# Runs every benchmark of a build made with the bench preset, the web page's
# of a site made by make web, and prints one table: each line a ratio of
# medians over interleaved runs of A and B. The programs' own details (Google
# Benchmark's report) go to a log file. Given the Windows build of make
# windows too, with its bare window built, the Windows program's window is
# timed under wine, in a prefix of the bench's own.
#   run_benchmarks.sh BUILD_DIR SITE_DIR [WINDOWS_BUILD_DIR]
set -eu
build=$1
site=$2
windows_build=${3:-}
bench="$build/bench"
log="$bench/details.log"
: >"$log"

if [ -n "$windows_build" ]; then
    wine_prefix_script="$(dirname "$0")/../tests/windows/wine_prefix.sh"
    WINEPREFIX="$(cd "$build" && pwd)/wine-prefix"
    TEMPOLIFT_BENCH_WINE=$(command -v wine)
    TEMPOLIFT_BENCH_WINDOWS_EXE=$(ls "$windows_build"/package/tempolift-*-win64/tempolift.exe)
    TEMPOLIFT_BENCH_WINDOWS_BARE_WINDOW="$windows_build/bench/bare_window.exe"
    export WINEPREFIX TEMPOLIFT_BENCH_WINE TEMPOLIFT_BENCH_WINDOWS_EXE TEMPOLIFT_BENCH_WINDOWS_BARE_WINDOW
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
    # Mesa, under wine's graphics, keeps a shader cache in ~/.cache.
    export XDG_CACHE_HOME="$WINEPREFIX-cache"
    trap 'sh "$wine_prefix_script" stop "$WINEPREFIX"' EXIT
    sh "$wine_prefix_script" start "$WINEPREFIX"
fi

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
