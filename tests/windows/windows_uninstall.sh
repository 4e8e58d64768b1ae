#!/bin/sh
# The uninstaller under wine ($WINE, in the prefix $WINEPREFIX) where it can
# go wrong, on an X server of our own:
# - another program holds the window module open, reading it and sharing it
#   for reading only, as a virus scanner or an indexer does: a silent
#   uninstall ends with status 2 and changes nothing, the uninstall entry and
#   the Start-menu entry included; once the file is let go, it removes all;
# - a user answers "Oui", then reads "Désinstallation terminée" for longer
#   than the 30 s its copy in the temporary folder used to wait before giving
#   up, and clicks "Fermer": nothing is left behind.
#
# windows_uninstall.sh SETUP_EXE VERSION WINDOWS_TEST_TOOL
set -eu
setup=$1 version=$2 tool=$3
display_dir="$(dirname "$0")/../display"
. "$display_dir/on_xvfb.sh"
. "$(dirname "$0")/../support/checks.sh"
. "$(dirname "$0")/installed_layout.sh"
title="Désinstallation de tempolift $version"

install() {
    "$WINE" "$setup" /S >"$work/setup.log" 2>&1 || { fail "the installer failed: $(cat "$work/setup.log")"; exit 1; }
}

install
"$WINE" "$tool" hold 'C:\Program Files\tempolift\libtempolift_gui.dll' >"$work/hold.out" 2>&1 &
app_pid=$!
for _ in $(seq 600); do
    grep -q held "$work/hold.out" && break
    sleep 0.1
done
grep -q held "$work/hold.out" || { fail "the module could not be held open: $(cat "$work/hold.out")"; exit 1; }
status=0
"$WINE" "$install_dir/uninstall.exe" /S >"$work/uninstall-held.log" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "the uninstaller, with the window module held open: status $status, not 2"
for file in $installed_files; do
    [ -f "$install_dir/$file" ] || fail "the uninstaller, with the window module held open, deleted $file"
done
[ -e "$shortcut" ] || fail "the uninstaller, with the window module held open, deleted the Start-menu entry"
"$WINE" reg query "$key" >/dev/null 2>&1 ||
    fail "the uninstaller, with the window module held open, deleted the uninstall entry"
"$WINE" "$tool" release
wait "$app_pid" || fail "the program that held the module failed: $(cat "$work/hold.out")"
app_pid=""
"$WINE" "$install_dir/uninstall.exe" /S >"$work/uninstall.log" 2>&1 || fail "the uninstaller failed once the module was let go"
all_gone "once the module was let go"

install
"$WINE" "$install_dir/uninstall.exe" >"$work/uninstall-open.log" 2>&1 &
app_pid=$!
# 6: the question's "Oui"; 1: "Fermer" once all is done.
"$WINE" "$tool" press "$title" 6 120 || { fail "no question before the uninstall"; exit 1; }
"$WINE" "$tool" wait "$title" "Désinstallation terminée" 120 || { fail "the uninstall did not end"; exit 1; }
sleep 35  # the user's time on the last page: the case under test, not a wait for anything
"$WINE" "$tool" press "$title" 1 10 || fail "no \"Fermer\" on the last page"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the uninstaller, closed from its last page: status $status, not 0"
all_gone "closed after 35 s on its last page"

finish_checks "the uninstaller changed nothing while its module was held open, and left nothing once closed late"
