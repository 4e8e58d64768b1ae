#!/bin/sh
# The window as a screen reader reads it, through a real AT-SPI client
# (pyatspi) on the session bus and X server of the test's own (on_xvfb.sh),
# where the accessibility bus and its registry start on demand: a frame
# named by the window's title, the header image's name, and the span box's
# value and range.
#
# screen_reader.sh TEMPOLIFT X11_WINDOW_TOOL
set -eu
exe=$1 tool=$2
title="BPM ↔ Demi-tons + Delta"
. "$(dirname "$0")/on_xvfb.sh"
# As when a screen reader runs: Qt then speaks to the accessibility bus.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$exe" >"$work/window.out" 2>"$work/window.err" &
app_pid=$!
"$tool" wait "$title" 30 >/dev/null || fail "the window did not appear: $(cat "$work/window.err")"
"$(dirname "$0")/screen_reader.py" tempolift 30 >"$work/read.txt" || fail "the screen reader found nothing"
printf 'frame: %s\nimage: Bannière tempolift\nspan: 12 1 48\n' "$title" >"$work/expected.txt"
diff "$work/expected.txt" "$work/read.txt" >&2 || fail "the screen reader read otherwise"
"$tool" close "$title"
echo "the screen reader read the window, the image and the span box"
