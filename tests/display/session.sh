# Sourced by the tests that start the window: a desktop session of the
# test's own, so that nothing the window or the libraries under it start or
# write reaches the machine or the home folder.
#
# start_session WORK  a runtime folder and a cache folder inside WORK
#                     (XDG_RUNTIME_DIR, XDG_CACHE_HOME), a fontconfig
#                     cache inside WORK (FONTCONFIG_FILE), and a D-Bus
#                     session bus (DBUS_SESSION_BUS_ADDRESS), all exported
# stop_session        stops the bus and what it started, and waits for it
#
# Without a session bus, Qt's accessibility bridge asks libdbus for one, and
# libdbus autolaunches a daemon for the X display that outlives the test and
# writes its address into ~/.dbus. Run as root, fontconfig writes the caches
# it rebuilds into /var/cache/fontconfig; under an address-space limit it
# cannot map the machine's caches nor open the fonts, and would store empty
# caches there for every program on the machine. Its own cache folder, first
# in the list, is where it writes; it still reads the machine's caches.

session_bus_pid=""

start_session() {
    mkdir -m 700 "$1/runtime"
    mkdir -p "$1/cache/fontconfig"
    XDG_RUNTIME_DIR=$1/runtime
    XDG_CACHE_HOME=$1/cache
    cat >"$1/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>$1/cache/fontconfig</cachedir>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
</fontconfig>
EOF
    FONTCONFIG_FILE=$1/fonts.conf
    export XDG_RUNTIME_DIR XDG_CACHE_HOME FONTCONFIG_FILE
    : >"$1/bus.address"
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$1/runtime/bus" \
        --print-address=4 4>"$1/bus.address" </dev/null >/dev/null 2>"$1/bus.log" &
    session_bus_pid=$!
    # The address arrives once the bus listens; a bus that fails ends.
    while [ ! -s "$1/bus.address" ] && kill -0 "$session_bus_pid" 2>/dev/null; do
        sleep 0.05
    done
    if [ ! -s "$1/bus.address" ]; then
        echo "FAIL: the session bus did not start: $(cat "$1/bus.log")" >&2
        session_bus_pid=""
        return 1
    fi
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$1/bus.address")
    export DBUS_SESSION_BUS_ADDRESS
}

# The services the bus started (the accessibility bus and its registry) end
# when it does.
stop_session() {
    if [ -n "$session_bus_pid" ]; then
        kill "$session_bus_pid" 2>/dev/null || true
        wait "$session_bus_pid" 2>/dev/null || true
    fi
    session_bus_pid=""
}
