#!/bin/sh
# The table with real keys (xdotool) and the real clipboard, on an X server of
# our own (Xvfb): every key that moves the keyboard's row chooses it, Ctrl
# held or not, even when it lands on the row it left, so Ctrl+C copies what
# is highlighted; Shift extends the choice, from the row the last key chose;
# the Menu key opens the table's menu on its first item, which copies the
# chosen rows; and the red base row shows in each of its states.
#
# table_keys.sh TEMPOLIFT X11_WINDOW_TOOL
set -eu
exe=$1 tool=$2
title="BPM ↔ Demi-tons + Delta"
. "$(dirname "$0")/on_xvfb.sh"
. "$(dirname "$0")/../support/checks.sh"

"$exe" >"$work/window.out" 2>"$work/window.err" &
app_pid=$!
"$tool" wait "$title" 30 >/dev/null 2>"$work/tool.err" || { fail "the window did not appear: $(cat "$work/tool.err")"; exit 1; }

settle() { sleep 0.4; }
keys() { xdotool key --delay 40 "$@"; settle; }
copied() { "$tool" clipboard 2>/dev/null; }
shot() { "$tool" shot "$work/shot.png" "$title" || { fail "no screenshot"; exit 1; }; }
pixels() { shot; "$tool" pixels "$work/shot.png" "$1"; }

# The table's rows as the terminal prints them, under the same header line:
# line 1 is the header, line N+2 the row N (0 for -12 ... 24 for +12).
env -u DISPLAY "$exe" 128 >"$work/report.txt"
rows() {
    sed -n 1p "$work/report.txt"
    for row in "$@"; do sed -n "$((row + 2))p" "$work/report.txt"; done
}
every_row() {
    count=$(($(wc -l <"$work/report.txt") - 1))
    rows $(seq 0 $((count - 1)))
}
expect_copied() {
    what=$1
    shift
    expected=$(rows "$@")
    [ "$(copied)" = "$expected" ] || fail "$what copied: $(copied | head -c 200)"
}

sleep 1
red_at_rest=$(pixels "$(colour base_row)")
[ "$(pixels "$(colour resting_base_row)")" = 0 ] || fail "the lighter red shows at rest"
# No window manager gives the window the keyboard: a click on the banner
# does, and the keyboard starts in "Base BPM". Span, Calculer, the table.
xdotool mousemove --window "$(xdotool search --name "^$title\$" | head -1)" 310 20 click 1
settle
keys Tab Tab Tab
# The base row, chosen on entry: filled with its red.
red_chosen=$(pixels "$(colour base_row)")
[ "$red_chosen" -gt $((red_at_rest + 2000)) ] || fail "the chosen base row is not filled with red ($red_at_rest, then $red_chosen pixels)"
keys ctrl+c
expect_copied "the base row, chosen on entry," 12

keys ctrl+End ctrl+c
expect_copied "Ctrl+End then Ctrl+C" 24
keys ctrl+Home ctrl+c
expect_copied "Ctrl+Home then Ctrl+C" 0
keys ctrl+Down ctrl+Down ctrl+c
expect_copied "Ctrl+Down twice then Ctrl+C" 2
keys ctrl+Next ctrl+c
row=$(copied | sed -n 2p | cut -f1)
[ "$row" != "-10" ] && [ "$(copied | wc -l)" = 1 ] || fail "Ctrl+Page Down chose no single row further down: $(copied | head -c 200)"
keys End shift+Up shift+Up shift+Up ctrl+c
expect_copied "End, Shift+Up three times, then Ctrl+C" 21 22 23 24

# The Menu key: the table's menu, over the table, open on its first item,
# which copies the chosen rows.
keys Home
field_pixels=$(pixels "$(colour field)")
keys Menu
menu_pixels=$(pixels "$(colour field)")
[ "$menu_pixels" -gt $((field_pixels + 5000)) ] || fail "the Menu key opened no menu ($field_pixels, then $menu_pixels pixels of the menu's colour)"
keys Return
expect_copied "the menu's first item" 0
[ "$(pixels "$(colour field)")" -lt $((field_pixels + 1000)) ] || fail "the menu stayed open"

# The keyboard leaves the table: the base row, chosen again, keeps a red
# that reads on the grey.
keys ctrl+Home
for _ in 1 2 3 4 5 6 7 8 9 10 11 12; do xdotool key --delay 20 Down; done
settle
keys Tab
# (Its light red is in no other state, nor anywhere else in the window.)
lighter_red=$(pixels "$(colour resting_base_row)")
[ "$lighter_red" -gt 20 ] || fail "the base row, chosen without the keyboard, lost its red ($lighter_red pixels)"

# A key that lands on the row it started from still chooses it alone, and
# Shift then extends the choice from it: in 174 BPM ± 5 (-5 to +5), End on
# the last row, then Shift+Home; Home and Up on the first row, after Ctrl+A.
env -u DISPLAY "$exe" 174 5 >"$work/report.txt"
keys alt+b
xdotool type 174
keys alt+p
xdotool type 5
keys Return Tab Tab
keys ctrl+Home shift+ctrl+End ctrl+c
expect_copied "Ctrl+Home, Shift+Ctrl+End, then Ctrl+C" 0 1 2 3 4 5 6 7 8 9 10
keys End ctrl+c
expect_copied "End on the last row, then Ctrl+C" 10
keys shift+Home ctrl+c
[ "$(copied)" = "$(every_row)" ] || fail "Shift+Home from the last row copied: $(copied | head -c 200)"
keys ctrl+a Home ctrl+c
expect_copied "Ctrl+A, Home on the first row, then Ctrl+C" 0
keys ctrl+a Up ctrl+c
expect_copied "Ctrl+A, Up on the first row, then Ctrl+C" 0
keys shift+Down ctrl+c
expect_copied "Shift+Down then Ctrl+C" 0 1

close_and_check "$tool" "$title"
finish_checks "table keys: every key chose what it moved to, and Ctrl+C and the menu copied it"
