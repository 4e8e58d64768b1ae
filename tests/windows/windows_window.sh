#!/bin/sh
# The Windows program's window under wine ($WINE, in the prefix $WINEPREFIX),
# on an X server of our own with a desktop's screen (1280x1024): its entries
# show their text (in field_text, the entries' colour alone) whatever fonts
# the prefix has, it carries the program's icon, and it opens in the middle
# of the screen at scales 1 and 1.5 (LogPixels 96 and 144). "Copier le
# tableau" puts the table on Windows' clipboard as its text and in Windows'
# HTML format, as a pasting program reads them (windows_test_tool). Pictures
# of the window, its "Copié" box, the context menu of "Base BPM" and the
# screen at 1.5 are kept for the eye.
#
# windows_window.sh PROGRAM_DIR X11_WINDOW_TOOL ICON_PNG SCREENSHOT_PREFIX WINDOWS_TEST_TOOL GOLDEN_DIR
set -eu
exe=$1/tempolift.exe tool=$2 icon=$3 shots=$4 test_tool=$5 golden=$6
title="BPM ↔ Demi-tons + Delta"
xvfb_screen=1280x1024x24
display_dir="$(dirname "$0")/../display"
. "$display_dir/on_xvfb.sh"
. "$(dirname "$0")/../support/checks.sh"

# Fails unless the window, SIZE (WxH) at the scale SCALE, stands whole on the
# screen with its middle within 10 pixels times the scale of the screen's: a
# frame narrower or shorter than the window assumes for its place moves it
# that little.
check_centred() {
    size=$1 scale=$2
    # Wine names its windows in compound text, where "↔" is not the title's
    # UTF-8: the rest of the title finds it.
    window=$(xdotool search --onlyvisible --name "Demi-tons . Delta\$" | head -n 1)
    place=$(xdotool getwindowgeometry --shell "$window")
    X=$(echo "$place" | sed -n 's/^X=//p') Y=$(echo "$place" | sed -n 's/^Y=//p')
    off_x=$((X + ${size%x*} / 2 - 640)) off_y=$((Y + ${size#*x} / 2 - 512))
    near=$(awk -v s="$scale" 'BEGIN { printf "%d", 10 * s }')
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + ${size%x*})) -le 1280 ] && [ $((Y + ${size#*x})) -le 1024 ] &&
        [ "${off_x#-}" -le "$near" ] && [ "${off_y#-}" -le "$near" ] ||
        fail "at scale $scale the window ($size) opens at ($X,$Y), not in the middle of the 1280x1024 screen"
}

"$WINE" "$exe" >"$work/window.out" 2>"$work/window.err" &
app_pid=$!
size=$("$tool" wait "$title" 120 2>"$work/tool.err") ||
    { fail "the window did not appear: $(cat "$work/tool.err"); stderr: $(cat "$work/window.err")"; exit 1; }
check_centred "$size" 1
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
# The text as Linux copies it, its lines ended as Windows ends them; the
# HTML a document whose fragment is the table, every number cell with its
# value for the sheets.
if "$WINE" "$test_tool" clipboard text >"$work/copied.txt" 2>"$work/clipboard.err"; then
    printf '%s' "$(cat "$golden/table_128_span12.txt")" | sed 's/$/\r/' | head -c -1 >"$work/expected.txt"
    cmp -s "$work/copied.txt" "$work/expected.txt" || fail "the clipboard's text differs: $(head -c 200 "$work/copied.txt")"
else
    fail "no text on the clipboard: $(cat "$work/clipboard.err")"
fi
if "$WINE" "$test_tool" clipboard "HTML Format" >"$work/copied.html" 2>"$work/clipboard.err"; then
    /usr/bin/python3 - "$work/copied.html" <<'PYTHON' || fail "the clipboard's HTML format is not the table: $(head -c 400 "$work/copied.html")"
import re
import sys

data = open(sys.argv[1], "rb").read()
offsets = dict(re.findall(rb"^(StartHTML|EndHTML|StartFragment|EndFragment):(\d+)\r?$", data, re.M))
html = data[int(offsets[b"StartHTML"]):int(offsets[b"EndHTML"])]
fragment = data[int(offsets[b"StartFragment"]):int(offsets[b"EndFragment"])]
assert data.startswith(b"Version:"), data[:40]
assert html.startswith(b"<html") and html.rstrip().endswith(b"</html>"), html[:40]
assert fragment.startswith(b"<table>") and fragment.endswith(b"</table>"), fragment[:40]
assert fragment.count(b"<th>") == 4 and fragment.count(b"<td sdval=") == 100, fragment[:400]
assert b'<td sdval="0.500000" sdnum="1033;" x:num="0.500000"' in fragment
assert b'<td sdval="-0.5000" sdnum="1033;1033;0.00%" x:num="-0.5000"' in fragment
PYTHON
else
    fail "no HTML on the clipboard: $(cat "$work/clipboard.err")"
fi
sleep 0.5
# Back to "Base BPM", and its menu (Shift+F10).
xdotool key --delay 100 shift+Tab shift+Tab shift+Tab shift+Tab shift+F10
sleep 1
"$tool" shot "$shots-menu.png" || fail "no screenshot of the menu"
xdotool key Escape
sleep 0.5
close_and_check "$tool" "$title"

# At 1.5, where the window takes nearly the screen's height.
"$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
"$WINE" "$exe" >"$work/window.out" 2>"$work/window.err" &
app_pid=$!
size=$("$tool" wait "$title" 120 2>"$work/tool.err") ||
    { fail "at scale 1.5 the window did not appear: $(cat "$work/tool.err")"; exit 1; }
[ "${size%x*}" = 930 ] || fail "at scale 1.5 the window is $size, not 930 pixels wide"
check_centred "$size" 1.5
sleep 2
"$tool" shot "$shots-scaled.png" || fail "no screenshot at scale 1.5"
close_and_check "$tool" "$title"
finish_checks "the window showed its entries and its icon, in the middle of the screen; pictures in $shots-*.png"
