# Sourced by the scripts that drive the real window: starts an X server of
# our own and exports its DISPLAY, makes a scratch folder $work, and cleans
# both up on exit, with the program whose process id is in $app_pid.
# fail MESSAGE ends the script. A script outside tests/display/ names that
# folder in $display_dir first.
. "${display_dir:-$(dirname "$0")}/xvfb.sh"
work=$(mktemp -d)
app_pid=""
fail() { echo "FAIL: $*" >&2; exit 1; }

cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" || exit 1
DISPLAY=$xvfb_display
export DISPLAY
unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE
