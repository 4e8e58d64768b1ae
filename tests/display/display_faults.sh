#!/bin/sh
# What a user's machine can do to the program around its display, on real X
# servers (Xvfb): a closed standard output while a display answers, a server
# that has stopped answering, a server that dies under the window or while
# the program starts.
#
# display_faults.sh TEMPOLIFT X11_WINDOW_TOOL GOLDEN_DIR FAILING_EVENT_READER
set -eu
exe=$1 tool=$2 golden=$3 failing_reader=$4
title="BPM ↔ Demi-tons + Delta"
. "$(dirname "$0")/on_xvfb.sh"
. "$(dirname "$0")/../support/checks.sh"

# A closed standard output: the report's failure is seen, whatever the
# display probe opened meanwhile.
status=0
timeout 20 "$exe" 128 170 x --delta >&- 2>"$work/closed.err" || status=$?
[ "$status" -eq 1 ] || fail "closed output: status $status, not 1"
printf 'tempolift : impossible d’écrire sur la sortie standard : descripteur de fichier invalide\n' >"$work/closed.expected"
cmp -s "$work/closed.err" "$work/closed.expected" || fail "closed output: stderr is '$(cat "$work/closed.err")'"

# ends_as_display_lost CASE STDERR waits for the program started as
# app_pid, which must end as when its display is lost: status 1, the French
# line, Qt's own line under it, nothing else (no sanitizer report in the
# sanitizer build).
ends_as_display_lost() {
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq 1 ] || fail "$1: status $status, not 1; stderr: $(cat "$2")"
    head -n 1 "$2" | grep -qxF 'tempolift : la connexion à l’affichage est perdue' ||
        fail "$1: no French line first; stderr is '$(cat "$2")'"
    grep -q "connection broke" "$2" || fail "$1: stderr is '$(cat "$2")'"
    if grep -q "Sanitizer" "$2"; then
        fail "$1: $(cat "$2")"
    fi
}

# The server dies under the window, killed, terminated, or stopped then
# killed: with the window at rest, with a message box open, with the
# table's menu open, while a table of 12287 semitones each way is computed,
# and while that table is copied. The French line, Qt's own line under it,
# and status 1, nothing else (no sanitizer report in the sanitizer build).
# windows_shown N waits until the program shows N windows of its own (a
# menu has no title to wait for).
windows_shown() {
    tries=0
    until [ "$(DISPLAY=$xvfb_display xdotool search --onlyvisible --classname tempolift | wc -l)" -ge "$1" ]; do
        tries=$((tries + 1))
        [ "$tries" -lt 1000 ] || return 1
    done
}
in_progress() {
    # Focus on the banner puts the keyboard in "Base BPM"; Tab goes to the
    # span, Tab Tab Tab to the table.
    DISPLAY=$xvfb_display xdotool mousemove --window \
        "$(DISPLAY=$xvfb_display xdotool search --name "^$title\$" | head -1)" 310 20 click 1
    case "$1" in
    rest) ;;
    box) DISPLAY=$xvfb_display xdotool key ctrl+a
         DISPLAY=$xvfb_display xdotool type x
         DISPLAY=$xvfb_display xdotool key Return
         DISPLAY=$xvfb_display "$tool" wait "BPM invalide" 30 >/dev/null ;;
    menu) DISPLAY=$xvfb_display xdotool key Tab Tab Tab Menu
          windows_shown 2 ;;
    computation) DISPLAY=$xvfb_display xdotool key Tab ctrl+a
                 DISPLAY=$xvfb_display xdotool type 12287
                 DISPLAY=$xvfb_display xdotool key Return ;;
    copy) DISPLAY=$xvfb_display xdotool key Tab ctrl+a
          DISPLAY=$xvfb_display xdotool type 12287
          DISPLAY=$xvfb_display xdotool key Return Tab Tab ctrl+a ctrl+c ;;
    esac
}
stop_xvfb
for what in rest box menu computation copy; do
    for how in KILL TERM STOP; do
        case="$what, $how"
        start_xvfb "$work"
        DISPLAY=$xvfb_display "$exe" >"$work/died.out" 2>"$work/died.err" &
        app_pid=$!
        if DISPLAY=$xvfb_display "$tool" wait "$title" 30 >/dev/null 2>"$work/tool.err" && in_progress "$what"; then
            kill -"$how" "$xvfb_pid"
            [ "$how" = STOP ] && kill -KILL "$xvfb_pid"
            ends_as_display_lost "display died ($case)" "$work/died.err"
        else
            fail "$case: the window did not get there: $(cat "$work/tool.err"); stderr: $(cat "$work/died.err")"
        fi
        stop_xvfb
        if [ -n "$app_pid" ]; then
            wait "$app_pid" || true
            app_pid=""
        fi
    done
done

# The server dies while the program starts, at staggered moments: before the
# probe or while Qt opens the display (no usable display: the table prints),
# while the window is built or once it is up (a French line first, status
# 1). Qt 6.4 reads a
# reply it never checked when the server dies inside its screen set-up
# (QXcbScreen::updateColorSpaceAndEdid): that crash is caught, and ends with
# the French line too.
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
    1) head -n 1 "$work/dying.err" | grep -q '^tempolift : ' ||
           fail "server died after ${delay} s: no French line first; stderr is '$(cat "$work/dying.err")'" ;;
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

# A screen the server does not have: no usable display, so the table. Qt
# told to try Wayland first with no runtime folder: the window on X11, and
# Qt's complaint about the missing Wayland kept off standard error. (Qt then
# makes a runtime folder of its own in the temporary folder, and leaves it:
# here, in the scratch folder.)
start_xvfb "$work"
status=0
DISPLAY=$xvfb_display.5 timeout 20 "$exe" 128 >"$work/screen.out" 2>"$work/screen.err" || status=$?
[ "$status" -eq 0 ] || fail "no such screen: status $status, not 0; stderr: $(cat "$work/screen.err")"
cmp -s "$work/screen.out" "$golden/table_128_span12.txt" || fail "no such screen: the table did not print"
[ -s "$work/screen.err" ] && fail "no such screen: stderr is '$(cat "$work/screen.err")'"
DISPLAY=$xvfb_display QT_QPA_PLATFORM='wayland;xcb' XDG_RUNTIME_DIR= TMPDIR=$work "$exe" >/dev/null 2>"$work/quiet.err" &
app_pid=$!
if DISPLAY=$xvfb_display "$tool" wait "$title" 30 >/dev/null 2>"$work/tool.err"; then
    DISPLAY=$xvfb_display "$tool" close "$title"
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail "wayland then xcb: status $status, not 0"
    [ -s "$work/quiet.err" ] && fail "wayland then xcb: stderr is '$(cat "$work/quiet.err")'"
else
    fail "wayland then xcb: the window did not appear: $(cat "$work/tool.err"); stderr: $(cat "$work/quiet.err")"
fi

# A Qt older than the window module, which lacks a function the module
# calls only once the window is built (QWidget::show, renamed in a copy of
# the module): the module must not load at all, so the table prints, as
# with no module; never a window process that dies halfway.
mkdir "$work/older_qt"
cp "$exe" "$work/older_qt/tempolift"
module=$(dirname "$exe")/libtempolift_gui.so
perl -0777 -pe 's/\0_ZN7QWidget4showEv\0/\0_ZN7QWidget4shoxEv\0/g' "$module" >"$work/older_qt/libtempolift_gui.so"
cmp -s "$module" "$work/older_qt/libtempolift_gui.so" && fail "older Qt: QWidget::show not found in the module"
status=0
DISPLAY=$xvfb_display timeout 20 "$work/older_qt/tempolift" 128 >"$work/older.out" 2>"$work/older.err" || status=$?
[ "$status" -eq 0 ] || fail "older Qt: status $status, not 0; stderr: $(cat "$work/older.err")"
cmp -s "$work/older.out" "$golden/table_128_span12.txt" || fail "older Qt: the table did not print"
[ -s "$work/older.err" ] && fail "older Qt: stderr is '$(cat "$work/older.err")'"

# A module cut inside the last page its loader maps: the loader would read
# the rest of that page as zeros, and the window would run with part of its
# data blanked. It must not load, so the table prints, as with no module.
mkdir "$work/cut_module"
cp "$exe" "$work/cut_module/tempolift"
loaded_end=0
for segment_end in $(readelf -lW "$module" | awk '$1 == "LOAD" { print $2 "+" $5 }'); do
    [ $(($segment_end)) -gt "$loaded_end" ] && loaded_end=$(($segment_end))
done
head -c $((loaded_end - 16)) "$module" >"$work/cut_module/libtempolift_gui.so"
status=0
DISPLAY=$xvfb_display timeout 20 "$work/cut_module/tempolift" 128 >"$work/cut.out" 2>"$work/cut.err" || status=$?
[ "$status" -eq 0 ] || fail "module cut in its last page: status $status, not 0; stderr: $(cat "$work/cut.err")"
cmp -s "$work/cut.out" "$golden/table_128_span12.txt" || fail "module cut in its last page: the table did not print"
[ -s "$work/cut.err" ] && fail "module cut in its last page: stderr is '$(cat "$work/cut.err")'"
stop_xvfb

# Qt's X event reader out of memory once the window is up: libxcb marks
# the connection broken and goes on waiting, so the window would stay up,
# deaf to every event, its close request included. It ends as when the
# display is lost: the French line, Qt's own, status 1.
if ldd "$exe" | grep -q libasan; then
    echo "SKIP: an event reader out of memory, under AddressSanitizer"
else
    start_xvfb "$work"
    DISPLAY=$xvfb_display LD_PRELOAD=$failing_reader timeout 20 "$exe" >"$work/reader.out" 2>"$work/reader.err" &
    app_pid=$!
    if DISPLAY=$xvfb_display "$tool" wait "$title" 30 >/dev/null 2>"$work/tool.err"; then
        kill -USR1 "$(DISPLAY=$xvfb_display xdotool search --onlyvisible --classname tempolift getwindowpid)"
        DISPLAY=$xvfb_display "$tool" close "$title"
        ends_as_display_lost "event reader out of memory" "$work/reader.err"
    else
        fail "event reader out of memory: the window did not appear: $(cat "$work/tool.err"); stderr: $(cat "$work/reader.err")"
    fi
    stop_xvfb
fi

# The window under address-space limits around what it needs to open: the
# table (no usable display), the window (closed here), or a French line and
# status 1; never a signal, an English line alone, or a hang. Around the
# lowest limit that opens the window, Qt and the X library can wait for ever
# on a reply that a failed allocation lost, now and then, while the window
# starts or once it is closed: the band below it is swept in fine steps,
# twice each. Fontconfig writes its cache into the session's
# scratch folder (session.sh), so that a run that fails halfway cannot leave
# the machine's cache empty.
opened=0 failed=0 reported=0
under_limit() {
    kib=$1
    DISPLAY=$xvfb_display timeout 60 sh -c 'ulimit -v "$0" && exec "$@"' "$kib" "$exe" 128 >"$work/limit.out" 2>"$work/limit.err" &
    app_pid=$!
    window=false
    while kill -0 "$app_pid" 2>/dev/null; do
        if DISPLAY=$xvfb_display "$tool" wait "$title" 1 >/dev/null 2>&1; then
            DISPLAY=$xvfb_display "$tool" close "$title" || true
            opened=$((opened + 1))
            window=true
            break
        fi
    done
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
    case "$status" in
    0) if [ -s "$work/limit.out" ]; then
           reported=$((reported + 1))
           cmp -s "$work/limit.out" "$golden/table_128_span12.txt" || fail "$kib KiB: status 0, and not the table"
       fi
       [ -s "$work/limit.err" ] && fail "$kib KiB: status 0, stderr is '$(cat "$work/limit.err")'" ;;
    1) failed=$((failed + 1))
       head -n 1 "$work/limit.err" | grep -q '^tempolift : ' ||
           fail "$kib KiB: no French line first; stderr is '$(cat "$work/limit.err")'" ;;
    124) fail "$kib KiB: still running after 60 s (window shown and closed: $window); stderr: $(cat "$work/limit.err")" ;;
    *) fail "$kib KiB: status $status; stderr: $(cat "$work/limit.err")" ;;
    esac
    [ "$status" -eq 0 ] && $window
}
if ldd "$exe" | grep -q libasan; then
    echo "SKIP: address-space limits, under AddressSanitizer"
else
    start_xvfb "$work"
    lowest=""
    for kib in $(seq 88000 1000 112000); do
        if under_limit "$kib" && [ -z "$lowest" ]; then
            lowest=$kib
        fi
    done
    if [ -n "$lowest" ]; then
        for kib in $(seq $((lowest - 1000)) 50 "$lowest"); do
            under_limit "$kib" || true
            under_limit "$kib" || true
        done
    else
        fail "no limit up to 112000 KiB opened the window"
    fi
    stop_xvfb
    echo "address-space limits: $reported tables, $opened windows, $failed French failures"
fi

finish_checks "display faults: every case ended as expected"
