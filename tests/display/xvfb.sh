# Sourced by the tests that need an X server of their own (Xvfb).
#
# start_xvfb WORK   starts a server on a free display, its screen
#                   $xvfb_screen (1024x768x24 unless set); once it accepts
#                   clients, sets xvfb_display (":N") and xvfb_pid
# stop_xvfb         stops it, even a stopped (SIGSTOP) one, and waits for it
#
# -displayfd: the server picks a display number nobody uses and writes it
# once it is ready, so no number is guessed and nothing is polled.
# -noreset: by default an X server resets when its last client leaves, and
# refuses the clients that connect meanwhile, such as a test's next step.

xvfb_pid=""
xvfb_display=""

start_xvfb() {
    : >"$1/xvfb.display"
    Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1024x768x24}" -nolisten tcp -noreset 3>"$1/xvfb.display" 2>"$1/xvfb.log" &
    xvfb_pid=$!
    # The number arrives once the server listens; a server that fails ends.
    while [ ! -s "$1/xvfb.display" ] && kill -0 "$xvfb_pid" 2>/dev/null; do
        sleep 0.05
    done
    if [ ! -s "$1/xvfb.display" ]; then
        echo "FAIL: Xvfb did not start: $(cat "$1/xvfb.log")" >&2
        xvfb_pid=""
        return 1
    fi
    xvfb_display=":$(cat "$1/xvfb.display")"
}

stop_xvfb() {
    if [ -n "$xvfb_pid" ]; then
        kill -CONT "$xvfb_pid" 2>/dev/null || true
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    xvfb_pid=""
}
