#!/bin/sh
# Pictures of the real window for the README (`make screenshots`), taken on an
# X server of our own (Xvfb) and driven from the keyboard with xdotool, as a
# user would:
#   window.png      the window as it opens, with the default inputs
#   copied.png      "Copier le tableau" pressed: the "Copié" box over the table
#   focus.png       the keyboard in the table: its focus line, the base row and
#                   the two below it chosen, the keyboard's row outlined
#   menu.png        the table's context menu, opened with the Menu key
#   comparison.png  a 174 BPM track brought to 128: its table over 5 semitones
#                   (every row in sight) and the settings that reach 128
#   instruments.png the same on every instrument ("Instruments", Alt+N)
#   loop.png        the loop's dialog over the window (Alt+O), with a break
#                   of 7.3 s that holds 16 beats
# The run fails when the window writes anything on standard error. The
# screen holds the view of the instruments whole.
set -eu
exe=$1 tool=$2 out=$3
title="BPM ↔ Demi-tons + Delta"
xvfb_screen=1280x1024x24
command -v xdotool >/dev/null || { echo "screenshots need xdotool (apt install xdotool)" >&2; exit 1; }
. "$(dirname "$0")/on_xvfb.sh"
mkdir -p "$out"

"$exe" >"$work/window.out" 2>"$work/window.err" &
app_pid=$!
"$tool" wait "$title" 30 >/dev/null || fail "the window did not appear: $(cat "$work/window.err")"
# Each step waits for the window to repaint before the next one.
settle() { sleep 0.5; }
keys() { xdotool key --delay 50 "$@"; settle; }
typed() { xdotool key ctrl+a; xdotool type --delay 50 "$1"; settle; }
shot() { "$tool" shot "$out/$1" "$title" || fail "no screenshot $1"; }

sleep 1
shot window.png

# No window manager gives the window the keyboard: a click on the banner
# does, and the focus starts in "Base BPM". Nor does one give it back when
# a message box closes: the same click again.
activate() { xdotool mousemove --window "$(xdotool search --name "^$title\$" | head -1)" 310 20 click 1; settle; }
activate

# Base BPM, span, Calculer, table, then "Copier le tableau"; Return presses it.
keys Tab Tab Tab Tab Return
"$tool" wait "Copié" 10 >/dev/null || fail "no \"Copié\" box"
settle
shot copied.png
keys Return
[ "$("$tool" count "Copié")" = 0 ] || fail "the \"Copié\" box stayed open"
activate

# Back into the table, on the base row, and two rows more chosen below it.
keys shift+Tab shift+Down shift+Down
shot focus.png
keys Menu
shot menu.png
keys Escape

# On to "Base BPM" for 174 (the comparison's start follows it), a span of
# 5 and Return there; then past Calculer, the table and "Copier le tableau"
# to "BPM cible" for 128, and "Calculer Δ".
keys shift+Tab shift+Tab shift+Tab
typed 174
keys Tab
typed 5
keys Return Tab Tab Tab Tab Tab
typed 128
keys Tab Return
shot comparison.png

keys alt+n
"$tool" wait "Réglages par instrument" 10 >/dev/null || fail "no view of the instruments"
settle
"$tool" shot "$out/instruments.png" "Réglages par instrument" || fail "no screenshot instruments.png"
keys Escape
activate

# A break of 7.3 s that holds 16 beats, from the loop's dialog (Alt+O):
# its length, then past the units to the beats.
keys alt+o
"$tool" wait "Tempo d’une boucle" 10 >/dev/null || fail "no loop dialog"
typed 7,3
keys Tab Tab
typed 16
shot loop.png
keys Return

close_and_check "$tool" "$title"
echo "screenshots in $out: window.png copied.png focus.png menu.png comparison.png instruments.png loop.png"
