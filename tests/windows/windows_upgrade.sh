#!/bin/sh
# The installer over an installed copy, under wine ($WINE, in the prefix
# $WINEPREFIX), on an X server of our own. The installed copy stands for
# the previous version: every file of it is changed, and its uninstall entry
# names 0.1.0.
# - While another program holds tempolift.exe open with read sharing (a
#   virus scanner, an indexer), the installer changes nothing, run silently
#   (status 2) or by a user (the French prompt, then Cancel: status 2).
# - A write that fails halfway (a file-size limit, as a full disk does):
#   status 2, and the files it had replaced are back.
# - Let go, the upgrade replaces every file, and the version read back from
#   the files, the uninstall entry and tempolift.exe --version is this one.
# - One installed copy: an install into another folder removes the first
#   copy (and changes nothing while that copy cannot go); an upgrade without
#   a folder goes into the installed copy's; the uninstaller of a stray copy
#   leaves the entry and the shortcut that are another folder's.
# Every refusal compares the folder's files with their hashes, the uninstall
# entry and the Start-menu entry with what they were.
#
# windows_upgrade.sh SETUP_EXE VERSION WINDOWS_TEST_TOOL X11_WINDOW_TOOL PROGRAM_DIR SCREENSHOT
#   PROGRAM_DIR  the program unpacked from the zip, whose files the installer installs
set -eu
setup=$1 version=$2 tool=$3 x11_tool=$4 program_dir=$5 shot=$6
display_dir="$(dirname "$0")/../display"
. "$display_dir/on_xvfb.sh"
. "$(dirname "$0")/../support/checks.sh"
. "$(dirname "$0")/installed_layout.sh"
title="Installation de tempolift $version"
other_dir=$(unix_path 'C:\tl')
setup_pid=""
trap '[ -z "$setup_pid" ] || kill "$setup_pid" 2>/dev/null; cleanup' EXIT

# What a refused or failed install may not change, as text: the names and
# hashes of the files in FOLDER, the uninstall entry, the Start-menu entry.
state() {
    ls -A "$1" 2>&1
    (cd "$1" && sha256sum -- *) 2>&1
    "$WINE" reg query "$key" 2>&1
    sha256sum <"$shortcut" 2>&1
}
unchanged() {
    state "$1" >"$work/state.now"
    cmp -s "$work/state.before" "$work/state.now" ||
        fail "$2 changed the installed copy: $(diff "$work/state.before" "$work/state.now" | head -n 20)"
}
# A value of the uninstall entry, as reg writes it (DWORDs in hexadecimal, 0x...).
entry_value() {
    "$WINE" reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z]* *//p"
}
setup_status() {
    status=0
    "$WINE" "$setup" "$@" >"$work/setup.log" 2>&1 || status=$?
    echo "$status"
}
# Another program holds the Windows file $1 open for reading, sharing it for
# reading only, until release.
hold() {
    "$WINE" "$tool" hold "$1" >"$work/hold.out" 2>&1 &
    app_pid=$!
    for _ in $(seq 600); do
        grep -q held "$work/hold.out" && return 0
        sleep 0.1
    done
    fail "$1 could not be held open: $(cat "$work/hold.out")"
    exit 1
}
release() {
    "$WINE" "$tool" release
    wait "$app_pid" || fail "the program that held a file failed: $(cat "$work/hold.out")"
    app_pid=""
}
# Waits for the uninstaller's copy to delete the folder $1.
wait_gone() {
    for _ in $(seq 300); do
        [ -e "$1" ] || return 0
        sleep 0.1
    done
    fail "$2: $1 is still there: $(ls -A "$1")"
}

# A prefix others' tests use too: nothing of tempolift in it to begin with.
"$WINE" reg delete "$key" /f >/dev/null 2>&1 || true
rm -rf "$install_dir" "$other_dir" "$shortcut"

[ "$(setup_status /S)" = 0 ] || { fail "the first install failed: $(cat "$work/setup.log")"; exit 1; }
for file in $installed_files; do
    printf 'version précédente' >>"$install_dir/$file"
done
"$WINE" reg add "$key" /v DisplayVersion /t REG_SZ /d 0.1.0 /f >/dev/null 2>&1
"$WINE" reg add "$key" /v EstimatedSize /t REG_DWORD /d 1 /f >/dev/null 2>&1
state "$install_dir" >"$work/state.before"

hold 'C:\Program Files\tempolift\tempolift.exe'
status=$(setup_status /S)
[ "$status" = 2 ] || fail "silent, with tempolift.exe held open: status $status, not 2"
unchanged "$install_dir" "silent, with tempolift.exe held open, the installer"

# A user: "J'accepte", "Installer", then the prompt, and Cancel.
"$WINE" "$setup" >"$work/setup-user.log" 2>&1 &
setup_pid=$!
prompt='C:\Program Files\tempolift\tempolift.exe est ouvert par un autre programme. Fermez-le, puis cliquez sur Réessayer.'
if "$WINE" "$tool" press "$title" 1 120 &&
    "$WINE" "$tool" wait "$title" "Choisissez le dossier dans lequel installer tempolift $version." 60 &&
    "$WINE" "$tool" press "$title" 1 60 &&
    "$WINE" "$tool" wait "$title" "$prompt" 60; then
    "$x11_tool" shot "$shot" || fail "no picture of the prompt"
    unchanged "$install_dir" "by a user, with tempolift.exe held open, the installer before its prompt's answer"
    # 2: the prompt's Cancel, then the page's, once it says that nothing changed.
    "$WINE" "$tool" press "$title" 2 10 &&
        "$WINE" "$tool" wait "$title" "L’installation n’a rien changé." 60 &&
        "$WINE" "$tool" press "$title" 2 10 ||
        fail "the installer, cancelled by a user, did not say that nothing changed"
else
    fail "by a user, with tempolift.exe held open: no prompt to close it"
    kill "$setup_pid" 2>/dev/null || true
fi
status=0
wait "$setup_pid" || status=$?
setup_pid=""
[ "$status" = 2 ] || fail "by a user, with tempolift.exe held open, cancelled: status $status, not 2"
unchanged "$install_dir" "by a user, with tempolift.exe held open, the installer"
release

# The window module, the second file, cannot be written whole.
status=0
(trap '' XFSZ && ulimit -f 8192 && "$WINE" "$setup" /S) >"$work/setup-full.log" 2>&1 || status=$?
[ "$status" = 2 ] || fail "a write failing halfway: status $status, not 2"
unchanged "$install_dir" "a write failing halfway, the installer"

[ "$(setup_status /S)" = 0 ] || fail "the upgrade failed once tempolift.exe was let go: $(cat "$work/setup.log")"
for file in $installed_files; do
    [ "$file" = uninstall.exe ] && continue
    cmp -s "$program_dir/$file" "$install_dir/$file" || fail "upgraded: $file is not the new one"
done
grep -q "version précédente" "$install_dir/uninstall.exe" && fail "upgraded: uninstall.exe is not the new one"
[ -e "$install_dir/ancienne-version" ] && fail "upgraded: the previous files are left in ancienne-version"
size_kib=$(entry_value EstimatedSize)
[ $((${size_kib:-0})) -gt 1 ] || fail "upgraded: the uninstall entry keeps the previous size"

# One version everywhere: the files' version information (the numbers and
# the text), the uninstall entry, and what the program says.
said=$("$WINE" "$install_dir/tempolift.exe" --version 2>&1 | head -n 1)
[ "$said" = "tempolift $version" ] || fail "tempolift.exe --version says '$said', not 'tempolift $version'"
numbers=$(echo "$version" | sed 's/\./, /g')
for file in tempolift.exe libtempolift_gui.dll uninstall.exe; do
    resources=$(x86_64-w64-mingw32-windres -i "$install_dir/$file" -O rc 2>/dev/null) || true
    for line in " FILEVERSION $numbers" " PRODUCTVERSION $numbers" "VALUE \"FileVersion\", \"$version\"" \
        "VALUE \"ProductVersion\", \"$version\""; do
        echo "$resources" | grep -qF "$line" || fail "$file: no '$line' in its version information"
    done
done
entry_value DisplayVersion | grep -qxF "$version" ||
    fail "the uninstall entry does not name version $version"

# Another folder: the copy in Program Files goes, by its uninstaller.
[ "$(setup_status /S '/D=C:\tl')" = 0 ] || fail "the install into C:\\tl failed: $(cat "$work/setup.log")"
wait_gone "$install_dir" "installed into C:\\tl"
for file in $installed_files; do
    [ -f "$other_dir/$file" ] || fail "installed into C:\\tl: $file is missing"
done
entry_value InstallLocation | grep -qxF 'C:\tl' ||
    fail "installed into C:\\tl: the uninstall entry names another folder"
# The program it starts, as the shortcut's ANSI path (its icon's is UTF-16).
strings "$shortcut" 2>/dev/null | grep -qxF 'C:\tl\tempolift.exe' ||
    fail "installed into C:\\tl: the Start-menu entry starts another program"

# Without a folder, the upgrade goes where the installed copy is.
[ "$(setup_status /S)" = 0 ] || fail "the upgrade in C:\\tl failed: $(cat "$work/setup.log")"
[ -e "$install_dir" ] && fail "an upgrade without a folder installed into Program Files, not C:\\tl"

# A copy that cannot go: nothing of the install elsewhere stays.
state "$other_dir" >"$work/state.before"
hold 'C:\tl\tempolift.png'
status=$(setup_status /S '/D=C:\autre')
[ "$status" = 2 ] || fail "into C:\\autre, with C:\\tl's tempolift.png held open: status $status, not 2"
[ -e "$(unix_path 'C:\autre')" ] && fail "into C:\\autre, with C:\\tl's tempolift.png held open: C:\\autre was left"
unchanged "$other_dir" "into C:\\autre, with C:\\tl's tempolift.png held open, the installer"
release

# The uninstaller of a stray copy takes its own files only.
copy_dir=$(unix_path 'C:\copie')
cp -R "$other_dir" "$copy_dir"
"$WINE" 'C:\copie\uninstall.exe' /S >"$work/uninstall-copy.log" 2>&1 || fail "the stray copy's uninstaller failed"
wait_gone "$copy_dir" "the stray copy's uninstaller"
unchanged "$other_dir" "the stray copy's uninstaller"

"$WINE" 'C:\tl\uninstall.exe' /S >"$work/uninstall.log" 2>&1 || fail "the uninstaller in C:\\tl failed"
install_dir=$other_dir
all_gone "uninstalled from C:\\tl"

finish_checks "the installer replaced all or nothing, into one folder, and the version $version is the same everywhere"
