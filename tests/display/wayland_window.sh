#!/bin/sh
# The real window on a headless weston, with no X display: Qt's Wayland
# plugin draws it natively, on the compositor WAYLAND_DISPLAY names or, in a
# Wayland session that names none, on wayland-0. The compositor closes it
# (weston_close_windows, on SIGUSR1) and the program ends with status 0.
# Where Qt has no Wayland plugin (hidden in a mount namespace, as root), the
# compositor does not count and the text reports print.
#
# wayland_window.sh TEMPOLIFT CLOSE_MODULE QT_PLATFORM_PLUGINS GOLDEN_DIR
# Exits 77, which ctest counts as skipped, without weston or the module.
set -eu
exe=$1 close_module=$2 qt_platforms=$3 golden=$4
title="BPM ↔ Demi-tons + Delta"
if ! command -v weston >/dev/null || [ ! -f "$close_module" ]; then
    echo "SKIP: weston or its module for the tests is missing (packaging/install-build-deps.sh test)"
    exit 77
fi
. "$(dirname "$0")/../support/checks.sh"
. "$(dirname "$0")/session.sh"
work=$(mktemp -d)
weston_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true
    stop_session
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# A signal ends the script through its exit, and so through the cleanup.
trap 'exit 143' HUP INT TERM
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE WAYLAND_DEBUG
# Qt's Wayland plugin sets up Mesa's EGL to learn whether it draws the
# window's decorations, and Mesa's driver is unloaded before LeakSanitizer
# reports what it keeps: only a whole unwinding of each allocation's stack
# names the libraries above the driver (tests/lsan_suppressions.txt).
if ldd "$exe" | grep -q libasan; then
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"
    export ASAN_OPTIONS
fi
# weston's sockets go to the session's runtime folder.
start_session "$work" || exit 1

# Starts weston on the socket $1 of $XDG_RUNTIME_DIR; ready once its shell is.
start_weston() {
    : >"$work/weston.log"
    weston --backend=headless-backend.so --socket="$1" --idle-time=0 --modules="$close_module" \
        --log="$work/weston.log" &
    weston_pid=$!
    tries=0
    until grep -q "launching '.*weston-desktop-shell'" "$work/weston.log"; do
        tries=$((tries + 1))
        if [ "$tries" -gt 200 ] || ! kill -0 "$weston_pid" 2>/dev/null; then
            echo "FAIL: weston did not start: $(cat "$work/weston.log")" >&2
            exit 1
        fi
        sleep 0.05
    done
}
stop_weston() {
    kill "$weston_pid" 2>/dev/null || true
    wait "$weston_pid" 2>/dev/null || true
    weston_pid=""
}

# window_opens_and_closes NAME VARIABLE=VALUE...: the window shows up on
# weston with its title and a drawn buffer (weston's list of views holds
# only windows it has drawn, and its module logs their titles as it closes
# them), closes when weston asks it to, and the program ends with status 0
# and nothing on its outputs.
window_opens_and_closes() {
    name=$1
    shift
    env "$@" "$exe" >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    # Asked until it goes: the first requests may come before weston has
    # drawn the window.
    tries=0
    while kill -0 "$app_pid" 2>/dev/null && [ "$tries" -lt 240 ]; do
        kill -USR1 "$weston_pid"
        sleep 0.25
        tries=$((tries + 1))
    done
    status=0
    kill -0 "$app_pid" 2>/dev/null && kill "$app_pid"
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail "$name: status $status; $(head -5 "$work/app.err")"
    grep -qF "closing the window \"$title\"" "$work/weston.log" || fail "$name: weston closed no window of that title"
    if [ -s "$work/app.out" ]; then
        fail "$name: standard output is '$(cat "$work/app.out")'"
    fi
    if [ -s "$work/app.err" ]; then
        fail "$name: standard error is '$(cat "$work/app.err")'"
    fi
}

start_weston wayland-test
window_opens_and_closes "WAYLAND_DISPLAY" WAYLAND_DISPLAY=wayland-test
stop_weston

start_weston wayland-0
window_opens_and_closes "a Wayland session" XDG_SESSION_TYPE=wayland
stop_weston

# Qt without its Wayland plugin: the platforms folder again, all but that.
if [ "$(id -u)" -ne 0 ] || ! command -v unshare >/dev/null; then
    echo "SKIP: hiding Qt's Wayland plugin needs root and unshare"
else
    start_weston wayland-test
    for args in "128" ""; do
        status=0
        # shellcheck disable=SC2086
        unshare -m sh -c '
            platforms=$1 copy=$2
            shift 2
            mkdir "$copy" && cp "$platforms"/* "$copy" && rm -f "$copy"/libqwayland*
            mount --bind "$copy" "$platforms" && exec "$@"' \
            sh "$qt_platforms" "$work/platforms" env WAYLAND_DISPLAY=wayland-test "$exe" $args \
            >"$work/app.out" 2>"$work/app.err" || status=$?
        expected=$golden/usage.txt
        [ -n "$args" ] && expected=$golden/table_128_span12.txt
        [ "$status" -eq 0 ] || fail "no Wayland plugin, '$args': status $status; stderr: $(cat "$work/app.err")"
        cmp -s "$work/app.out" "$expected" || fail "no Wayland plugin, '$args': not $(basename "$expected")"
        if [ -s "$work/app.err" ]; then
            fail "no Wayland plugin, '$args': stderr is '$(cat "$work/app.err")'"
        fi
        rm -rf "$work/platforms"
    done
    stop_weston
fi

finish_checks "Wayland window: opened and closed on weston"
