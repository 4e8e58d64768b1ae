#!/bin/sh
# The Windows installer under wine ($WINE, in the prefix $WINEPREFIX), as a
# user or an administrator's script runs it (/S, silent): it puts the
# program, its Start-menu entry and its uninstall entry in place, the
# installed program works, and its uninstaller takes every trace away.
#
# windows_installer.sh SETUP_EXE VERSION GOLDEN_DIR
set -eu
setup=$1 version=$2 golden=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../support/checks.sh"
unix_path() { "$WINE" winepath -u "$1" 2>/dev/null; }
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\tempolift'

install_dir=$(unix_path 'C:\Program Files\tempolift')
shortcut=$(unix_path 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\tempolift.lnk')

"$WINE" "$setup" /S >"$work/setup.log" 2>&1 || fail "the installer failed: $(cat "$work/setup.log")"
for file in tempolift.exe libtempolift_gui.dll tempolift.png LICENSE.txt uninstall.exe; do
    [ -f "$install_dir/$file" ] || fail "not installed: $file"
done
[ -f "$shortcut" ] || fail "no Start-menu entry"
"$WINE" reg query "$key" /v DisplayVersion 2>/dev/null | grep -q "$version" ||
    fail "no uninstall entry for version $version"

# Explorer shows the executable's icon and version.
resources=$(x86_64-w64-mingw32-windres -i "$install_dir/tempolift.exe" -O rc 2>/dev/null) || true
echo "$resources" | grep -q "RT_GROUP_ICON" || fail "the executable carries no icon"
echo "$resources" | grep -q "VALUE \"ProductVersion\", \"$version\"" || fail "the executable carries no version $version"

"$WINE" "$install_dir/tempolift.exe" 128 170 --delta >"$work/delta.out" 2>&1 || fail "the installed program failed"
cmp -s "$work/delta.out" "$golden/delta_128_170.txt" || fail "the installed program's report differs"

# The uninstaller copies itself away to delete its own file, and returns
# before that copy is done: wait for the folder to go.
"$WINE" "$install_dir/uninstall.exe" /S >"$work/uninstall.log" 2>&1 || fail "the uninstaller failed"
for _ in $(seq 300); do
    [ -e "$install_dir" ] || break
    sleep 0.1
done
[ -e "$install_dir" ] && fail "left behind: $(ls -A "$install_dir")"
[ -e "$shortcut" ] && fail "left behind: the Start-menu entry"
"$WINE" reg query "$key" >/dev/null 2>&1 && fail "left behind: the uninstall entry"

finish_checks "the installer installed, ran and uninstalled tempolift $version"
