#!/bin/sh
# The Windows program's window under wine ($WINE, in the prefix $WINEPREFIX),
# on an X server of our own: its entries show their text (in field_text, the
# entries' colour alone) whatever fonts the prefix has, and it carries the
# program's icon. Pictures of the window, its "Copié" box and the context menu of
# "Base BPM" are kept for the eye.
#
# windows_window.sh PROGRAM_DIR X11_WINDOW_TOOL ICON_PNG SCREENSHOT_PREFIX
set -eu
exe=$1/tempolift.exe tool=$2 icon=$3 shots=$4
title="BPM ↔ Demi-tons + Delta"
display_dir="$(dirname "$0")/../display"
. "$display_dir/on_xvfb.sh"
. "$(dirname "$0")/../support/checks.sh"

"$WINE" "$exe" >"$work/window.out" 2>"$work/window.err" &
app_pid=$!
"$tool" wait "$title" 120 >/dev/null 2>"$work/tool.err" ||
    { fail "the window did not appear: $(cat "$work/tool.err"); stderr: $(cat "$work/window.err")"; exit 1; }
sleep 2  # let the first paint land before the screenshot
"$tool" shot "$shots-window.png" "$title" || { fail "no screenshot"; exit 1; }
# "128", "12", "128" and "170": a few hundred pixels in the entries' colour.
entry_text=$("$tool" pixels "$shots-window.png" "$(colour field_text)")
[ "$entry_text" -gt 20 ] || fail "the entries show no text ($entry_text pixels of it)"
"$tool" icon "$title" "$icon" >/dev/null || fail "the window does not carry the program's icon"

# Wine gives the window the keyboard. Base BPM, span, Calculer, table, then
# "Copier le tableau": its box.
xdotool key --delay 100 Tab Tab Tab Tab Return
if "$tool" wait "Copié" 20 >/dev/null 2>&1; then
    sleep 1
    "$tool" shot "$shots-copied.png" || fail "no screenshot of the box"
    xdotool key Return
else
    fail "no \"Copié\" box"
fi
sleep 0.5
# Back to "Base BPM", and its menu (Shift+F10).
xdotool key --delay 100 shift+Tab shift+Tab shift+Tab shift+Tab shift+F10
sleep 1
"$tool" shot "$shots-menu.png" || fail "no screenshot of the menu"
xdotool key Escape
sleep 0.5
close_and_check "$tool" "$title"
finish_checks "the window showed its entries and its icon; pictures in $shots-*.png"
