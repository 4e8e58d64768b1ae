#!/bin/sh
# What a user's machine can do to the program around its display, on real X
# servers (Xvfb): a closed standard output while a display answers, a server
# that has stopped answering, a server that dies under the window or while
# the program starts.
#
# display_faults.sh TEMPOLIFT X11_WINDOW_TOOL GOLDEN_DIR
set -eu
exe=$1 tool=$2 golden=$3
title="BPM ↔ Demi-tons + Delta"
. "$(dirname "$0")/on_xvfb.sh"
. "$(dirname "$0")/../support/checks.sh"

# A closed standard output: the report's failure is seen, whatever the
# display probe opened meanwhile.
status=0
timeout 20 "$exe" 128 170 x --delta >&- 2>"$work/closed.err" || status=$?
[ "$status" -eq 1 ] || fail "closed output: status $status, not 1"
printf 'tempolift: impossible d’écrire sur la sortie standard : descripteur de fichier invalide\n' >"$work/closed.expected"
cmp -s "$work/closed.err" "$work/closed.expected" || fail "closed output: stderr is '$(cat "$work/closed.err")'"

# The server dies under the window: Qt's own line and status 1, nothing else
# (no sanitizer report in the sanitizer build).
"$exe" >"$work/died.out" 2>"$work/died.err" &
app_pid=$!
if "$tool" wait "$title" 30 >/dev/null 2>"$work/tool.err"; then
    stop_xvfb
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq 1 ] || fail "display died: status $status, not 1; stderr: $(cat "$work/died.err")"
    grep -q "connection broke" "$work/died.err" || fail "display died: stderr is '$(cat "$work/died.err")'"
    grep -q "Sanitizer" "$work/died.err" && fail "display died: $(cat "$work/died.err")"
else
    fail "the window did not appear: $(cat "$work/tool.err"); stderr: $(cat "$work/died.err")"
fi
stop_xvfb

# The server dies while the program starts, at staggered moments: before the
# probe (the table prints), while Qt opens the display or builds the window
# (the French line and status 1; after Xlib's English line when the
# connection broke inside XOpenDisplay, before Qt takes Xlib's errors over),
# or once the window is up (Qt's own line last, status 1). Qt 6.4 reads a
# reply it never checked when the server dies inside its screen set-up
# (QXcbScreen::updateColorSpaceAndEdid): that crash is caught, and ends with
# the French line too.
printf 'tempolift : impossible d’ouvrir la fenêtre\n' >"$work/french.expected"
for delay in 0.04 0.06 0.08 0.09 0.10 0.11 0.12 0.13 0.14 0.15 0.16 0.17 0.18 0.19 0.20 \
             0.21 0.22 0.23 0.24 0.25 0.26 0.28 0.30 0.35 0.40; do
    start_xvfb "$work"
    status=0
    DISPLAY=$xvfb_display timeout 20 "$exe" 128 >"$work/dying.out" 2>"$work/dying.err" &
    app_pid=$!
    sleep "$delay"
    kill -KILL "$xvfb_pid"
    wait "$app_pid" || status=$?
    app_pid=""
    stop_xvfb
    case "$status" in
    0) cmp -s "$work/dying.out" "$golden/table_128_span12.txt" ||
           fail "server died after ${delay} s: status 0 without the table" ;;
    1) grep -qxF -f "$work/french.expected" "$work/dying.err" || tail -n 1 "$work/dying.err" | grep -q '^The X11 connection broke' ||
           fail "server died after ${delay} s: stderr is '$(cat "$work/dying.err")'" ;;
    *) fail "server died after ${delay} s: status $status; stderr: $(cat "$work/dying.err")" ;;
    esac
done

# A server that accepts connections but never answers: the probe gives up
# and the table prints (timeout only keeps a hang from stalling the suite),
# whether xcb is Qt's own choice or named, in any case.
start_xvfb "$work"
kill -STOP "$xvfb_pid"
for platform in "" xcb XCB; do
    status=0
    DISPLAY=$xvfb_display QT_QPA_PLATFORM=$platform timeout 20 "$exe" 128 >"$work/stopped.out" 2>"$work/stopped.err" ||
        status=$?
    [ "$status" -eq 0 ] || fail "stopped server, '$platform': status $status, not 0; stderr: $(cat "$work/stopped.err")"
    cmp -s "$work/stopped.out" "$golden/table_128_span12.txt" || fail "stopped server, '$platform': the table did not print"
    if [ -s "$work/stopped.err" ]; then
        fail "stopped server, '$platform': stderr is '$(cat "$work/stopped.err")'"
    fi
done
stop_xvfb

finish_checks "display faults: every case ended as expected"
