#!/bin/sh
# The Windows program as unpacked from its zip, under wine ($WINE, in the
# prefix $WINEPREFIX): its window on an X server of our own, the reports it
# prints with its window at hand (the comparison, the table of --table), and
# the pipe and disk faults of its text reports (from the executable without
# its module, where the table prints without --table).
#
# windows_program.sh PROGRAM_DIR TEXT_ONLY_DIR X11_WINDOW_TOOL GOLDEN_DIR SCREENSHOT
set -eu
program_dir=$1 text_only_dir=$2 tool=$3 golden=$4 shot=$5
exe=$program_dir/tempolift.exe
text_exe=$text_only_dir/tempolift.exe
title="BPM ↔ Demi-tons + Delta"
display_dir="$(dirname "$0")/../display"
. "$display_dir/on_xvfb.sh"
. "$(dirname "$0")/../support/checks.sh"

# A reader that leaves early ends the program quietly, as on Linux.
{
    status=0
    "$WINE" "$text_exe" 128 12287 2>"$work/pipe.err" || status=$?
    echo "$status" >"$work/pipe.status"
} | head -n 1 >/dev/null
[ "$(cat "$work/pipe.status")" = 141 ] || fail "reader gone: status $(cat "$work/pipe.status"), not 141"
[ -s "$work/pipe.err" ] && fail "reader gone: stderr is '$(cat "$work/pipe.err")'"

# A full disk is still reported.
status=0
"$WINE" "$text_exe" 128 >/dev/full 2>"$work/full.err" || status=$?
[ "$status" -eq 1 ] || fail "full disk: status $status, not 1"
grep -q "^tempolift : impossible d’écrire sur la sortie standard : " "$work/full.err" ||
    fail "full disk: stderr is '$(cat "$work/full.err")'"

# With its window at hand, the comparison still prints and opens nothing.
"$WINE" "$exe" 128 170 --delta >"$work/delta.out" 2>"$work/delta.err" || fail "the comparison failed"
cmp -s "$work/delta.out" "$golden/delta_128_170.txt" || fail "the comparison differs: $(cat "$work/delta.out")"
[ "$("$tool" count "$title")" = 0 ] || fail "the comparison left a window"
# So does the table asked for with --table, into a file and a pipe.
"$WINE" "$exe" --table 128 12 >"$work/table.out" 2>"$work/table.err" || fail "tempolift.exe --table 128 12 failed"
cmp -s "$work/table.out" "$golden/table_128_span12.txt" || fail "the table of --table differs: $(head -c 200 "$work/table.out")"
head=$("$WINE" "$exe" --table 128 12 2>/dev/null | head -n 3)
[ "$head" = "$(head -n 3 "$golden/table_128_span12.txt")" ] || fail "tempolift.exe --table 128 12 | head -n 3 gave: $head"
[ "$("$tool" count "$title")" = 0 ] || fail "--table left a window"

# The window: its module loads beside the executable, and it opens without a
# display variable of its own to probe.
"$WINE" "$exe" >"$work/window.out" 2>"$work/window.err" &
app_pid=$!
if "$tool" wait "$title" 120 >"$work/size" 2>"$work/tool.err"; then
    sleep 2  # let the first paint land before the screenshot
    "$tool" shot "$shot" "$title" || fail "no screenshot"
    "$tool" close "$title"
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail "the window closed with status $status; stderr: $(cat "$work/window.err")"
    [ -s "$work/window.out" ] && fail "the window wrote on standard output: $(cat "$work/window.out")"
else
    fail "the window did not appear: $(cat "$work/tool.err"); stderr: $(cat "$work/window.err")"
fi

# Started as from Explorer or the Start menu, the program gets a console of
# its own from the system, and lets it go as the window opens: no console
# window stays behind (the console's window bears the program's path).
console_title=$("$WINE" winepath -w "$exe" 2>/dev/null)
"$WINE" start /unix "$exe" >/dev/null 2>&1
if "$tool" wait "$title" 120 >/dev/null 2>"$work/tool.err"; then
    for _ in $(seq 100); do
        [ "$("$tool" count "$console_title")" = 0 ] && break
        sleep 0.1
    done
    [ "$("$tool" count "$console_title")" = 0 ] || fail "a console window stayed behind the window"
    "$tool" close "$title"
else
    fail "started as from Explorer, the window did not appear: $(cat "$work/tool.err")"
fi

finish_checks "the Windows program passed; screenshot in $shot"
