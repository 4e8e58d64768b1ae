#!/bin/sh
# The window's size on the screens of a desktop (1280x1024) and of a small
# laptop (1024x600), at scales 1, 1.5 and 2 (QT_SCALE_FACTOR), each on an X
# server of our own (Xvfb): the window and a desktop's title bar and borders
# fit on the screen, and a message box keeps its sentence on one line, as
# wide at 1.5 and 2 as its text, scaled, asks; at scales 1 and 2, the
# keyboard brings the whole report in sight, its last line included (where
# the window scrolls, it follows the report's caret). Screenshots of each go
# to SHOTS when it is given.
#
# window_fit.sh TEMPOLIFT X11_WINDOW_TOOL [SHOTS]
set -eu
exe=$1 tool=$2 shots=${3:-}
title="BPM ↔ Demi-tons + Delta"
# Each screen on a server of its own: the script runs itself once for each.
if [ -z "${fit_screen:-}" ]; then
    status=0
    for screen in 1280x1024 1024x600; do
        fit_screen=$screen sh "$0" "$@" || status=1
    done
    exit "$status"
fi
screen=$fit_screen
screen_width=${screen%x*} screen_height=${screen#*x}
xvfb_screen=${screen}x24
. "$(dirname "$0")/on_xvfb.sh"
. "$(dirname "$0")/../support/checks.sh"

settle() { sleep 0.5; }
# The frame a desktop puts around a window, as the window assumes it:
# 8 pixels left, right and below, 40 above, times the scale.
frame_width() { awk -v s="$1" 'BEGIN { printf "%d", 16 * s + 0.5 }'; }
frame_height() { awk -v s="$1" 'BEGIN { printf "%d", 48 * s + 0.5 }'; }
scaled() { awk -v s="$1" -v n="$2" 'BEGIN { printf "%d", n * s + 0.5 }'; }

box_at_1=""
for scale in 1 1.5 2; do
    where="$screen at $scale"
    QT_SCALE_FACTOR=$scale "$exe" >"$work/window.out" 2>"$work/window.err" &
    app_pid=$!
    size=$("$tool" wait "$title" 30 2>"$work/tool.err") || { fail "$where: the window did not appear: $(cat "$work/tool.err")"; break; }
    width=${size%x*} height=${size#*x}
    [ $((width + $(frame_width $scale))) -le "$screen_width" ] ||
        fail "$where: the window is $width pixels wide, too wide with its frame"
    # (Qt rounds the screen's size in its own units up: a pixel more.)
    [ $((height + $(frame_height $scale))) -le $((screen_height + 1)) ] ||
        fail "$where: the window is $height pixels tall, too tall with its frame"
    settle
    [ -n "$shots" ] && "$tool" shot "$shots/fit-$screen-$scale.png" "$title"

    # A base tempo of 0: the "BPM invalide" box. No window manager gives
    # the window the keyboard: a click on the banner does.
    window=$(xdotool search --name "^$title\$" | head -1)
    xdotool mousemove --window "$window" "$(scaled $scale 100)" "$(scaled $scale 20)" click 1
    settle
    xdotool key ctrl+a
    xdotool type 0
    xdotool key Return
    box=$("$tool" wait "BPM invalide" 10 2>/dev/null) || { fail "$where: no \"BPM invalide\" box"; box=""; }
    settle
    [ -n "$shots" ] && [ -n "$box" ] && "$tool" shot "$shots/fit-$screen-$scale-box.png" "BPM invalide"
    if [ -n "$box" ]; then
        box_width=${box%x*} box_height=${box#*x}
        if [ "$scale" = 1 ]; then
            box_at_1=$box
        elif [ -n "$box_at_1" ]; then
            # One line, as at scale 1: as wide as the scale asks, no taller.
            [ "$box_width" -ge $(($(scaled $scale "${box_at_1%x*}") - 8)) ] ||
                fail "$where: the message box is $box_width pixels wide, its sentence wrapped ($box_at_1 at 1)"
            [ "$box_height" -le $(($(scaled $scale "${box_at_1#*x}") + 8)) ] ||
                fail "$where: the message box is $box_height pixels tall, its sentence wrapped ($box_at_1 at 1)"
        fi
        xdotool key Return
        settle
        # Back in "Base BPM" (the window given the keyboard again): ten
        # Tabs to the report, and to its end. Its focus line in sight above
        # and below it: as many rows of the focus colour as two lines of 2
        # pixels at that scale.
        if [ "$scale" != 1.5 ]; then
            xdotool mousemove --window "$window" "$(scaled $scale 100)" "$(scaled $scale 20)" click 1
            settle
            xdotool key --delay 60 Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab ctrl+End
            settle
            "$tool" shot "$work/report.png" "$title"
            [ -n "$shots" ] && cp "$work/report.png" "$shots/fit-$screen-$scale-report.png"
            rows=$("$tool" rows "$work/report.png" "#4da3ff")
            [ "$rows" -ge $((4 * scale)) ] ||
                fail "$where: the report's end is out of sight ($rows rows of its focus line in the window)"
        fi
    fi
    close_and_check "$tool" "$title"
done
finish_checks "the window and its message box fit at scales 1, 1.5 and 2 on $screen"
