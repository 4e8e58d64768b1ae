#!/bin/sh
# The copies of the table pasted into the spreadsheets musicians use,
# LibreOffice Calc and Gnumeric, headful on an X server of our own, in a
# French and an English session (spreadsheets.py): every column must land
# as numbers, counted and summed by the sheets themselves. Pictures of the
# four sheets go to SHOTS.
#
# spreadsheet_paste.sh TEMPOLIFT X11_WINDOW_TOOL SHOTS
set -eu
exe=$1 tool=$2 shots=$3
title="BPM ↔ Demi-tons + Delta"
for program in soffice gnumeric; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed (the test set installs it)"; exit 77; }
done
/usr/bin/python3 -c "import uno" 2>/dev/null || { echo "SKIP: python3-uno is not installed"; exit 77; }
for locale in fr_FR.utf8 en_US.utf8; do
    locale -a | grep -qx "$locale" || { echo "SKIP: the locale $locale is not generated"; exit 77; }
done

xvfb_screen=1280x1024x24
. "$(dirname "$0")/on_xvfb.sh"
# The sheets' process groups, ended with the rest should the driver be killed.
trap 'while read -r group; do kill -KILL -- "-$group" 2>/dev/null || true; done <"$work/process-groups"; cleanup' EXIT
: >"$work/process-groups"

env -u DISPLAY "$exe" 128 >"$work/table.txt"
"$exe" >"$work/window.out" 2>"$work/window.err" &
app_pid=$!
"$tool" wait "$title" 30 >/dev/null || fail "the window did not appear: $(cat "$work/window.err")"
mkdir -p "$shots"
"$(dirname "$0")/spreadsheets.py" "$tool" "$work" "$work/table.txt" "$shots" || fail "the sheets read the copies otherwise"
close_and_check "$tool" "$title"
