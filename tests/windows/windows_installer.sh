#!/bin/sh
# The Windows installer under wine ($WINE, in the prefix $WINEPREFIX), as a
# user or an administrator's script runs it (/S, silent): it puts the
# program, its Start-menu entry and its uninstall entry in place, the
# installed program works, and its uninstaller takes every trace away. While
# the installed program's window is open (on an X server of our own), both
# refuse with status 2 and change nothing. Every installed file bears the
# time of the last commit (SOURCE_DATE_EPOCH when it is set), so that an
# upgrade's files are never older than those they replace.
#
# windows_installer.sh SETUP_EXE VERSION GOLDEN_DIR X11_WINDOW_TOOL SOURCE_DIR
set -eu
setup=$1 version=$2 golden=$3 tool=$4 source=$5
title="BPM ↔ Demi-tons + Delta"
display_dir="$(dirname "$0")/../display"
. "$display_dir/on_xvfb.sh"
. "$(dirname "$0")/../support/checks.sh"
. "$(dirname "$0")/installed_layout.sh"

"$WINE" "$setup" /S >"$work/setup.log" 2>&1 || fail "the installer failed: $(cat "$work/setup.log")"
for file in $installed_files; do
    [ -f "$install_dir/$file" ] || fail "not installed: $file"
done
# The installer keeps file dates in steps of 2 seconds, as a zip does.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$source" log -1 --format=%ct)}
for file in $installed_files; do
    date=$(stat -c %Y "$install_dir/$file" 2>/dev/null) || continue
    [ $((date / 2)) -eq $((epoch / 2)) ] ||
        fail "$file installed with the date $(date -u -d "@$date"), not the last commit's, $(date -u -d "@$epoch")"
done
[ -f "$shortcut" ] || fail "no Start-menu entry"
strings -el "$shortcut" | grep -q "Calculateur exact de tempo" || fail "the Start-menu entry has no description"
"$WINE" reg query "$key" /v DisplayVersion 2>/dev/null | grep -q "$version" ||
    fail "no uninstall entry for version $version"
# The list of programs shows the size, in KiB, of what was installed.
size_kib=$("$WINE" reg query "$key" /v EstimatedSize 2>/dev/null | sed -n 's/.*REG_DWORD[[:space:]]*0x\([0-9a-f]*\).*/\1/p')
installed_kib=$(du -sk "$install_dir" | cut -f1)
[ -n "$size_kib" ] && [ $((0x$size_kib)) -gt $((installed_kib / 2)) ] ||
    fail "estimated size '$size_kib' (hex KiB) for $installed_kib KiB installed"

# Explorer shows the executable's icon and version.
resources=$(x86_64-w64-mingw32-windres -i "$install_dir/tempolift.exe" -O rc 2>/dev/null) || true
echo "$resources" | grep -q "RT_GROUP_ICON" || fail "the executable carries no icon"
echo "$resources" | grep -q "VALUE \"ProductVersion\", \"$version\"" || fail "the executable carries no version $version"

"$WINE" "$install_dir/tempolift.exe" 128 170 --delta >"$work/delta.out" 2>&1 || fail "the installed program failed"
cmp -s "$work/delta.out" "$golden/delta_128_170.txt" || fail "the installed program's report differs"

# With the program open, neither the installer nor the uninstaller may
# touch it. The shortcut removed and the version changed beforehand show
# whether the installer went ahead anyway.
"$WINE" "$install_dir/tempolift.exe" >"$work/window.out" 2>&1 &
app_pid=$!
if "$tool" wait "$title" 120 >/dev/null 2>"$work/tool.err"; then
    rm "$shortcut"
    "$WINE" reg add "$key" /v DisplayVersion /t REG_SZ /d 0.0.0-test /f >/dev/null 2>&1
    status=0
    "$WINE" "$setup" /S >"$work/setup-running.log" 2>&1 || status=$?
    [ "$status" -eq 2 ] || fail "the installer, with tempolift open: status $status, not 2"
    [ -e "$shortcut" ] && fail "the installer, with tempolift open, made its shortcut"
    "$WINE" reg query "$key" /v DisplayVersion 2>/dev/null | grep -q "0.0.0-test" ||
        fail "the installer, with tempolift open, wrote its uninstall entry"

    status=0
    "$WINE" "$install_dir/uninstall.exe" /S >"$work/uninstall-running.log" 2>&1 || status=$?
    [ "$status" -eq 2 ] || fail "the uninstaller, with tempolift open: status $status, not 2"
    sleep 1  # what an uninstaller that went ahead would have deleted by now
    for file in $installed_files; do
        [ -f "$install_dir/$file" ] || fail "the uninstaller, with tempolift open, deleted $file"
    done
    "$WINE" reg query "$key" >/dev/null 2>&1 || fail "the uninstaller, with tempolift open, deleted the uninstall entry"
    "$tool" close "$title"
    wait "$app_pid" || true
    app_pid=""
else
    fail "the installed program's window did not appear: $(cat "$work/tool.err"); $(cat "$work/window.out")"
fi
# Closed, the program is installed again over itself, whole.
"$WINE" "$setup" /S >"$work/setup-again.log" 2>&1 || fail "the installer failed once tempolift was closed"
[ -f "$shortcut" ] || fail "installed again: no Start-menu entry"
"$WINE" reg query "$key" /v DisplayVersion 2>/dev/null | grep -q "$version" ||
    fail "installed again: no uninstall entry for version $version"

"$WINE" "$install_dir/uninstall.exe" /S >"$work/uninstall.log" 2>&1 || fail "the uninstaller failed"
all_gone "uninstalled"

finish_checks "the installer installed, ran and uninstalled tempolift $version"
