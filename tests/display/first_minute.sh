#!/bin/sh
# The window's first minute with real keys (xdotool), on the screen of a
# small laptop (Xvfb, 1024x600): it opens within the screen with the
# program's icon; a tempo typed at once replaces 128; the red base row is in
# sight at start and after a refill, wherever the table was scrolled; Ctrl+A
# and Ctrl+C in the table copy its rows under the clipboard's header line.
#
# first_minute.sh TEMPOLIFT X11_WINDOW_TOOL
set -eu
exe=$1 tool=$2
title="BPM ↔ Demi-tons + Delta"
xvfb_screen=1024x600x24
. "$(dirname "$0")/on_xvfb.sh"
. "$(dirname "$0")/../support/checks.sh"
base_row_colour=$(colour base_row)

"$exe" >"$work/window.out" 2>"$work/window.err" &
app_pid=$!
size=$("$tool" wait "$title" 30 2>"$work/tool.err") || { fail "the window did not appear: $(cat "$work/tool.err")"; exit 1; }
height=${size#*x}
# A window manager's title bar and borders fit above and below it.
[ "$height" -le 552 ] || fail "on a 600-pixel screen the window opens $height pixels tall"
"$tool" icon "$title" "$(dirname "$0")/../../packaging/icons/tempolift.png" >/dev/null ||
    fail "the window does not carry the program's icon"

settle() { sleep 0.5; }
keys() { xdotool key --delay 50 "$@"; settle; }
typed() { xdotool type --delay 50 "$1"; settle; }
# The pixels of the base row's red in the window: the banner's logo has some
# too, so the count is compared with one where the base row is out of sight.
red_pixels() {
    "$tool" shot "$work/shot.png" "$title" || { fail "no screenshot"; exit 1; }
    "$tool" pixels "$work/shot.png" "$base_row_colour"
}

sleep 1
red_at_start=$(red_pixels)

# No window manager gives the window the keyboard: a click on the banner does.
xdotool mousemove --window "$(xdotool search --name "^$title\$" | head -1)" 310 20 click 1
settle
typed 140
keys Return
# Span, Calculer, then the table: all its rows, copied.
keys Tab Tab Tab ctrl+a ctrl+c
"$tool" clipboard >"$work/copied.txt" 2>"$work/clipboard.err"
env -u DISPLAY "$exe" 140 >"$work/report.txt"
printf '%s' "$(cat "$work/report.txt")" | cmp -s - "$work/copied.txt" ||
    fail "Ctrl+A, Ctrl+C after typing 140 copied: $(head -c 300 "$work/copied.txt")"

# A long table scrolled to its end, then a short one: the base row is back.
keys shift+Tab shift+Tab
typed 100
keys Return Tab Tab ctrl+End
red_without_base_row=$(red_pixels)
keys shift+Tab shift+Tab
typed 12
keys Return
red_after_refill=$(red_pixels)
[ "$red_at_start" -gt $((red_without_base_row + 20)) ] || fail "at start the red base row is out of sight"
[ "$red_after_refill" -gt $((red_without_base_row + 20)) ] || fail "after a refill the red base row is out of sight"

close_and_check "$tool" "$title"
finish_checks "first minute: typed, copied and scrolled as a user would"
