#!/bin/sh
# The window as a screen reader reads it, through a real AT-SPI client
# (pyatspi) on the session bus and X server of the test's own (on_xvfb.sh),
# where the accessibility bus and its registry start on demand, with real
# keys (xdotool): a frame named by the window's title, the header image's
# name, the span box's value within its range; in the whole tree, walked in
# the order the eye reads the window, no object without a name, no two of
# one role and name, none named as an object above it; in the table, its
# rows and columns, the keyboard's row read whole on entry and after each
# key, each row chosen or left as it happens, the rows chosen, and
# "focused" only on what has the keyboard; a message box's sign named; the
# loop's dialog, its fields and units; the instruments' view, opened by the
# pointer, read as a dialog whose rows are read whole.
#
# screen_reader.sh TEMPOLIFT X11_WINDOW_TOOL
set -eu
exe=$1 tool=$2
title="BPM ↔ Demi-tons + Delta"
. "$(dirname "$0")/on_xvfb.sh"
reader=$(dirname "$0")/screen_reader.py
# As when a screen reader runs: Qt then speaks to the accessibility bus.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$exe" >"$work/window.out" 2>"$work/window.err" &
app_pid=$!
"$tool" wait "$title" 30 >/dev/null || fail "the window did not appear: $(cat "$work/window.err")"
read_window() { "$reader" read tempolift 30; }
keys() { "$reader" keys tempolift 30 "$@"; }
focused() { "$reader" focus tempolift 30 "$1" || fail "$1 did not gain the focus"; }
read_window >"$work/read.txt" || fail "the screen reader found nothing"
# No window manager gives the window the keyboard: a click on the banner does.
xdotool mousemove --window "$(xdotool search --name "^$title\$" | head -1)" 310 20 click 1
focused "text: Base BPM"
# Into the table, along it, and out; the span box, with text that is no
# number, then with one beyond the arrows' range.
keys Tab Tab Tab Down End Home Tab >>"$work/read.txt"
read_window | grep "^focused\|^table" >>"$work/read.txt"
keys alt+p a >>"$work/read.txt"
read_window | grep "^span" >>"$work/read.txt"
keys BackSpace 1 0 0 >/dev/null
read_window | grep "^span" >>"$work/read.txt"
# A base tempo of 0: the "BPM invalide" box and its sign.
keys alt+b 0 Return >/dev/null
focused "push button: OK"
read_window | grep -v "^span\|^image: Bannière\|^table\|^scroll bar" >>"$work/read.txt"
keys Return >/dev/null
# The loop's dialog, one key from the comparison panel: its fields and units by their names.
xdotool mousemove --window "$(xdotool search --name "^$title\$" | head -1)" 310 20 click 1
focused "text: Base BPM"
keys alt+o Tab Right Tab Tab >>"$work/read.txt"
read_window | grep -v "^span\|^image: Bannière\|^table\|^scroll bar" >>"$work/read.txt"
keys Escape >/dev/null

cat >"$work/expected.txt" <<TXT
frame: $title
image: Bannière tempolift
span: 12 1 48
table: Décalages, 25×4, chosen rows: none
scroll bar: Barre horizontale du résultat
scroll bar: Barre verticale du résultat
Tab -> spin button: Portée (± demi-tons)
Tab -> push button: Calculer
Tab -> table cell: Δ st 0, ratio 1.000000, pitch % 0.00%, BPM 128, ligne de base
  chosen: Δ st 0, ratio 1.000000, pitch % 0.00%, BPM 128, ligne de base
Down -> table cell: Δ st +1, ratio 1.059463, pitch % +5.95%, BPM 135.61
  chosen: Δ st +1, ratio 1.059463, pitch % +5.95%, BPM 135.61
  left: Δ st 0, ratio 1.000000, pitch % 0.00%, BPM 128, ligne de base
End -> table cell: Δ st +12, ratio 2.000000, pitch % +100.00%, BPM 256
  chosen: Δ st +12, ratio 2.000000, pitch % +100.00%, BPM 256
  left: Δ st +1, ratio 1.059463, pitch % +5.95%, BPM 135.61
Home -> table cell: Δ st -12, ratio 0.500000, pitch % -50.00%, BPM 64
  chosen: Δ st -12, ratio 0.500000, pitch % -50.00%, BPM 64
  left: Δ st +12, ratio 2.000000, pitch % +100.00%, BPM 256
Tab -> push button: Copier le tableau
table: Décalages, 25×4, chosen rows: 0
focused: push button: Copier le tableau
alt+p -> spin button: Portée (± demi-tons)
a -> (nothing)
span: 0 0 48
span: 100 1 100
frame: $title
alert: BPM invalide
image: Erreur
focused: push button: OK
alt+o -> text: Durée
Tab -> radio button: secondes
Right -> radio button: échantillons
Tab -> text: Fréquence (Hz)
Tab -> text: Contient
frame: $title
dialog: Tempo d’une boucle
focused: text: Contient
TXT
diff "$work/expected.txt" "$work/read.txt" >&2 || fail "the screen reader read otherwise"

# The pointer on "Instruments": the setting on every instrument, a dialog
# with its table of the command line's rows, the keyboard's row read whole,
# cell by cell (each value after its heading, an empty remark as none), the
# next one after Down; Escape closes it. Every object in it has a name.
# (Base BPM's 0 has followed into the start field: 128 there first.)
keys alt+d ctrl+a 1 2 8 >/dev/null
"$reader" click tempolift 30 "push button: Instruments"
env -u DISPLAY "$exe" --instruments 128 170 >"$work/instruments.txt"
readings=$(awk -F '\t' 'NR > 1 {
    split("Instrument|Plage du transpose|Pas du fine|Plage du fine|Transpose|Fine|BPM obtenu|Écart BPM|Écart cents|Remarque", heading, "|")
    line = ""
    for (i = 1; i <= NF; ++i) line = line (i == 1 ? "" : ", ") heading[i] " " ($i == "" ? "aucune" : $i)
    print line
}' "$work/instruments.txt")
first=$(printf '%s\n' "$readings" | sed -n 1p)
second=$(printf '%s\n' "$readings" | sed -n 2p)
first_cell="Instrument $(sed -n 2p "$work/instruments.txt" | cut -f1)"
focused "table cell: $first_cell"
# (The loop's dialog, made when first opened above, stays among the
# application's windows, hidden: the view is the dialog read here.)
read_window | grep "^dialog: Réglages\|^table: Instruments\|^focused\|^unnamed" >"$work/read.txt"
keys Down >>"$work/read.txt"
keys Escape >/dev/null
[ "$("$tool" count "Réglages par instrument")" = 0 ] || fail "Escape left the instruments' view open"
cat >"$work/expected.txt" <<TXT
dialog: Réglages par instrument
table: Instruments, $(($(wc -l <"$work/instruments.txt") - 1))×10, chosen rows: 0
focused: table: Instruments
focused: table cell: $first_cell
Down -> table cell: $second
  chosen: $second
  left: $first
TXT
diff "$work/expected.txt" "$work/read.txt" >&2 || fail "the screen reader read the instruments' view otherwise"
close_and_check "$tool" "$title"

# At scale 2 the window is taller than this screen and scrolls inside
# itself: the parts of its scroll area join the tree.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_SCALE_FACTOR=2 "$exe" >"$work/window.out" 2>"$work/window.err" &
app_pid=$!
"$tool" wait "$title" 30 >/dev/null || fail "the window did not appear at scale 2: $(cat "$work/window.err")"
read_window | grep "^frame\|^scroll bar\|^unnamed\|^repeated\|^ancestor" >"$work/read.txt"
cat >"$work/expected.txt" <<TXT
frame: $title
scroll bar: Barre horizontale du résultat
scroll bar: Barre verticale du résultat
scroll bar: Barre horizontale de la fenêtre
scroll bar: Barre verticale de la fenêtre
TXT
diff "$work/expected.txt" "$work/read.txt" >&2 || fail "the screen reader read the scrolling window otherwise"
close_and_check "$tool" "$title"
echo "the screen reader read the window, the table, the span box, a message box, the instruments' view and the window scrolled"
