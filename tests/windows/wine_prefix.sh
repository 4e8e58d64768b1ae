#!/bin/sh
# Starts and stops the wine that runs the Windows build in the tests: a prefix
# of its own, made once (the slow part), and a wineserver kept running so that
# each of the many short runs starts at once.
#
# wine_prefix.sh start|stop PREFIX [plain]
#
# plain: the prefix as wine makes it, without the font substitutes below,
# as a user's plain prefix is.
set -eu

action=$1
export WINEPREFIX="$2"
export WINEDEBUG=-all
# No Mono or Gecko to offer, and no menu entries written into the home folder.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"

# Ends the prefix's server. Debian's wine keeps the server's socket in a
# folder wine-XXXXXX that it makes in the temporary folder ($TMPDIR) and
# names in the prefix, and leaves it there when the server ends: it goes too,
# once its name is one wine gives.
stop_server() {
    server_dir=$(cat "$WINEPREFIX/wineserver" 2>/dev/null || true)
    wineserver --kill >/dev/null 2>&1 || true
    case "$server_dir" in
    wine-[A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9])
        rm -rf "${TMPDIR:-/tmp}/$server_dir"
        ;;
    esac
}

case "$action" in
start)
    [ ! -d "$WINEPREFIX" ] || stop_server
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX" "${TMPDIR:-/tmp}"
    # Wine's own processes outlive the commands that start them, holding
    # their standard streams: they are all started here, on /dev/null, so
    # that none of them holds a test's output open later.
    wineboot --init >"$WINEPREFIX.log" 2>&1 </dev/null || { cat "$WINEPREFIX.log" >&2; exit 1; }
    # Windows' interface fonts are not here; without a substitute, wine
    # resolves them to a serif font of the host. A sans-serif one shows the
    # window as Windows would.
    [ "${3:-}" = plain ] ||
    for font in "MS Shell Dlg" "MS Shell Dlg 2" "Tahoma" "Segoe UI"; do
        wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
            /v "$font" /t REG_SZ /d "DejaVu Sans" /f >>"$WINEPREFIX.log" 2>&1 </dev/null
    done
    # The prefix itself keeps winemenubuilder off, for any program started
    # without the variable above.
    wine reg add 'HKCU\Software\Wine\DllOverrides' /v winemenubuilder.exe /t REG_SZ /d "" /f \
        >>"$WINEPREFIX.log" 2>&1 </dev/null
    # Making the prefix restarts the server; the persistent one comes after.
    wineserver --wait
    wineserver --persistent >/dev/null 2>&1 </dev/null
    wineboot >/dev/null 2>&1 </dev/null
    ;;
stop)
    stop_server
    rm -rf "$WINEPREFIX" "$WINEPREFIX.log"
    ;;
*)
    echo "usage: wine_prefix.sh start|stop PREFIX" >&2
    exit 2
    ;;
esac
