#!/bin/sh
# The real window on a real X server (Xvfb): it opens at its size and title,
# a screenshot is kept, closing it ends the program with status 0 and nothing
# on standard error; with the same display the comparison, the one from a
# loop's tempo, and the table asked for with --table, print into a file and a
# pipe and open no window; with a display that names no server, the table
# prints.
set -eu
exe=$1 tool=$2 golden=$3 shot=$4
title="BPM ↔ Demi-tons + Delta"
. "$(dirname "$0")/on_xvfb.sh"

"$exe" >"$work/window.out" 2>"$work/window.err" &
app_pid=$!
size=$("$tool" wait "$title" 30 2>"$work/tool.err") ||
    fail "the window did not appear: $(cat "$work/tool.err"); program stderr: $(cat "$work/window.err"); display $DISPLAY; Xvfb: $(cat "$work/xvfb.log")"
[ "$size" = "620x700" ] || fail "window is $size, not 620x700"
sleep 1  # let the first paint land before the screenshot
"$tool" shot "$shot" || fail "no screenshot"
"$tool" close "$title"
for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "closing the window did not end the program"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status after the window closed"
[ -s "$work/window.err" ] && fail "the window wrote on standard error: $(cat "$work/window.err")"

timeout 20 "$exe" 128 170 --delta >"$work/delta.out" || fail "the comparison did not end by itself"
cmp -s "$work/delta.out" "$golden/delta_128_170.txt" || fail "comparison report differs with a display"
[ "$("$tool" count "$title")" = 0 ] || fail "the comparison left a window"
timeout 20 "$exe" --loop 330750@44100 4m 170 >"$work/loop.out" || fail "the loop's comparison did not end by itself"
cmp -s "$work/loop.out" "$golden/delta_128_170.txt" || fail "the loop's comparison differs with a display"
[ "$("$tool" count "$title")" = 0 ] || fail "the loop's comparison left a window"

timeout 20 "$exe" --table 128 12 >"$work/table.out" || fail "tempolift --table 128 12 did not end by itself"
cmp -s "$work/table.out" "$golden/table_128_span12.txt" || fail "the table asked for with --table differs with a display"
head=$(timeout 20 "$exe" --table 128 12 | head -3) || fail "tempolift --table 128 12 | head -3 did not end by itself"
[ "$head" = "$(head -3 "$golden/table_128_span12.txt")" ] || fail "tempolift --table 128 12 | head -3 gave: $head"
[ "$("$tool" count "$title")" = 0 ] || fail "--table left a window"

# The same display name, with no server behind it any more.
stop_xvfb
timeout 20 "$exe" 128 >"$work/table.out" 2>"$work/table.err" ||
    fail "tempolift 128 failed on a display with no server"
cmp -s "$work/table.out" "$golden/table_128_span12.txt" || fail "table differs on a display with no server"
[ -s "$work/table.err" ] && fail "unexpected stderr: $(cat "$work/table.err")"
echo "window smoke test passed; screenshot in $shot"
