#!/bin/sh
# The setting on every instrument, with real keys (xdotool) and the real
# clipboard, on an X server of our own (Xvfb), on a desktop's screen and a
# laptop's: Alt+N opens it from the comparison panel for what the fields
# hold, whatever filled them; its copy (the button, or Ctrl+A and Ctrl+C in
# its table) is the command line's table byte for byte; Escape closes it and
# the window is as it was. Its pictures go to SHOTS: instruments-SCREEN.png,
# and the window under it, window-SCREEN.png.
#
# instruments_view.sh TEMPOLIFT X11_WINDOW_TOOL SHOTS
set -eu
exe=$1 tool=$2 shots=$3
title="BPM ↔ Demi-tons + Delta"
view="Réglages par instrument"
# Each screen on a server of its own: the script runs itself once for each.
if [ -z "${view_screen:-}" ]; then
    status=0
    for screen in 1600x900 1024x768; do
        view_screen=$screen sh "$0" "$@" || status=1
    done
    exit "$status"
fi
screen=$view_screen
xvfb_screen=${screen}x24
. "$(dirname "$0")/on_xvfb.sh"
. "$(dirname "$0")/../support/checks.sh"
mkdir -p "$shots"

settle() { sleep 0.5; }
keys() { xdotool key --delay 50 "$@"; settle; }
typed() { xdotool key ctrl+a; xdotool type --delay 50 "$1"; settle; }
# No window manager gives a window the keyboard, nor gives it back when a
# box closes: a click does.
activate() { xdotool mousemove --window "$(xdotool search --name "^$1\$" | head -1)" "$2" "$3" click 1; settle; }
# The command line's table, without the line feed after its last line, as
# the clipboard holds it.
expect_copied() {
    env -u DISPLAY "$exe" --instruments "$1" "$2" >"$work/printed.txt"
    "$tool" clipboard >"$work/copied.txt" 2>"$work/clipboard.err" || true
    printf '%s' "$(cat "$work/printed.txt")" | cmp -s - "$work/copied.txt" ||
        fail "$screen: $3 copied: $(head -c 300 "$work/copied.txt")"
}

"$exe" >"$work/window.out" 2>"$work/window.err" &
app_pid=$!
opening=$("$tool" wait "$title" 30 2>"$work/tool.err") || { fail "the window did not appear: $(cat "$work/tool.err")"; exit 1; }
activate "$title" 310 20

# Alt+N from the table's field: the view of 128 -> 170, the keyboard in its
# table; its copy button (Alt+T) copies the table and says so.
keys alt+n
"$tool" wait "$view" 10 >/dev/null || { fail "$screen: Alt+N opened no view"; exit 1; }
settle
"$tool" shot "$shots/instruments-$screen.png" "$view" || fail "$screen: no picture of the view"
"$tool" shot "$shots/window-$screen.png" || fail "$screen: no picture of the screen"
keys alt+t
"$tool" wait "Copié" 10 >/dev/null || fail "$screen: no \"Copié\" box"
keys Return
expect_copied 128 170 "the copy button"
activate "$view" 20 10
keys Escape
[ "$("$tool" count "$view")" = 0 ] || fail "$screen: Escape left the view open"

# A target typed into the comparison's field, not computed: the view
# follows the field; Ctrl+A and Ctrl+C in its table copy it whole.
activate "$title" 310 20
keys alt+i
typed 420
keys alt+n
"$tool" wait "$view" 10 >/dev/null || { fail "$screen: Alt+N opened no view the second time"; exit 1; }
keys ctrl+a ctrl+c
expect_copied 128 420 "Ctrl+A and Ctrl+C"
keys Escape
[ "$("$tool" count "$view")" = 0 ] || fail "$screen: Escape left the view open"
# The window as it opened.
[ "$("$tool" wait "$title" 5)" = "$opening" ] || fail "$screen: the window's size changed"

close_and_check "$tool" "$title"
finish_checks "$screen: the view of every instrument opened, copied and closed as a user would"
