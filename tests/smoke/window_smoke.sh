#!/bin/sh
# The real window on a real X server (Xvfb): it opens at its size and title,
# a screenshot is kept, closing it ends the program with status 0; with the
# same display the comparison prints and opens no window; with a display that
# names no server, the table prints.
set -eu
exe=$1 tool=$2 golden=$3 shot=$4
title="BPM ↔ Demi-tons + Delta"
work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    # Wait for the server to remove its socket, or the next one to take the
    # same display number could lose its socket to this one's exit.
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A display number of our own, far above the usual ones: low numbers may be
# taken, or come and go, in other sessions on the same machine. The server
# counts as started once a client can connect to it. -noreset: by default an
# X server resets when its last client leaves, and refuses the clients that
# connect meanwhile, such as the next step of this test.
number=$(( 100 + $$ % 700 ))
for attempt in 1 2 3 4 5; do
    Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp -noreset 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        DISPLAY=":$number" "$tool" count "$title" >/dev/null 2>&1 && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    DISPLAY=":$number" "$tool" count "$title" >/dev/null 2>&1 && break
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
    number=$((number + 1))
done
[ -n "$xvfb_pid" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=":$number"
export DISPLAY
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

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

timeout 20 "$exe" 128 170 --delta >"$work/delta.out" || fail "the comparison did not end by itself"
cmp -s "$work/delta.out" "$golden/delta_128_170.txt" || fail "comparison report differs with a display"
[ "$("$tool" count "$title")" = 0 ] || fail "the comparison left a window"

# A display number far from any server.
DISPLAY=":$((number + 37))" timeout 20 "$exe" 128 >"$work/table.out" 2>"$work/table.err" ||
    fail "tempolift 128 failed on a display with no server"
cmp -s "$work/table.out" "$golden/table_128_span12.txt" || fail "table differs on a display with no server"
[ -s "$work/table.err" ] && fail "unexpected stderr: $(cat "$work/table.err")"
echo "window smoke test passed; screenshot in $shot"
