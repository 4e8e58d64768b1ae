# Sourced by the scripts that drive the real window: starts an X server of
# our own and exports its DISPLAY, a session of our own (session.sh), makes a
# scratch folder $work, and cleans them up on exit, with the program whose
# process id is in $app_pid.
# fail MESSAGE ends the script. A script outside tests/display/ names that
# folder in $display_dir first.
#
# close_and_check TOOL TITLE closes the program's window as a window
# manager's button does, and fails unless the program then ended with status
# 0 and wrote nothing on its standard error, kept in $work/window.err.
#
# started_beside PID [SIGNAL] names another program the script started (a
# window manager, a screen reader): it is ended on exit too (by SIGNAL, TERM
# unless named), before the display and the session, and killed if it has
# not ended within 5 s.
. "${display_dir:-$(dirname "$0")}/xvfb.sh"
. "${display_dir:-$(dirname "$0")}/session.sh"
work=$(mktemp -d)
app_pid=""
fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
helpers=""
started_beside() { helpers="$1:${2:-TERM} $helpers"; }

# Until it has ended: a child that ended is a zombie (state Z) until waited for.
end_helper() {
    kill -s "$2" "$1" 2>/dev/null || return 0
    waited=0
    while [ "$waited" -lt 50 ] && ! ps -o stat= -p "$1" | grep -q '^Z' && kill -0 "$1" 2>/dev/null; do
        sleep 0.1
        waited=$((waited + 1))
    done
    kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    for helper in $helpers; do
        end_helper "${helper%:*}" "${helper#*:}"
    done
    stop_xvfb
    stop_session
    rm -rf "$work"
}
trap cleanup EXIT
# A signal ends the script through its exit, and so through the cleanup.
trap 'exit 143' HUP INT TERM

start_xvfb "$work" || exit 1
start_session "$work" || exit 1
DISPLAY=$xvfb_display
export DISPLAY
unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE

close_and_check() {
    "$1" close "$2"
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
    [ -s "$work/window.err" ] && fail "the window wrote on standard error: $(cat "$work/window.err")"
    return 0
}
