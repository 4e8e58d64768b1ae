# Sourced by the scripts that drive the real window, once $tool names
# x11_window_tool: starts an X server of our own and exports its DISPLAY,
# makes a scratch folder $work, and cleans both up on exit, with the program
# whose process id is in $app_pid. fail MESSAGE ends the script.
work=$(mktemp -d)
app_pid=""
xvfb_pid=""
fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits for the server to remove its socket, or the next one to take the same
# display number could lose its socket to this one's exit.
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# A display number of our own, far above the usual ones: low numbers may be
# taken, or come and go, in other sessions on the same machine. The server
# counts as started once a client can connect to it. -noreset: by default an
# X server resets when its last client leaves, and refuses the clients that
# connect meanwhile, such as the next step of a script.
number=$(( 100 + $$ % 700 ))
for attempt in 1 2 3 4 5; do
    Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp -noreset 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        DISPLAY=":$number" "$tool" count probe >/dev/null 2>&1 && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    DISPLAY=":$number" "$tool" count probe >/dev/null 2>&1 && break
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
    number=$((number + 1))
done
[ -n "$xvfb_pid" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=":$number"
export DISPLAY
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
