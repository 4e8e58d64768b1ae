#!/bin/sh
# What Windows reads from the files of the zip before any of their code
# runs, read back from the built files: the executable's manifest, its icon
# with a 256 px image, and the French version information of the executable
# and of its window module.
#
# windows_resources.sh PROGRAM_DIR VERSION
set -eu
program_dir=$1 version=$2
. "$(dirname "$0")/../support/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 143' HUP INT TERM

for file in tempolift.exe libtempolift_gui.dll; do
    x86_64-w64-mingw32-windres -i "$program_dir/$file" -O rc >"$work/$file.rc" 2>"$work/windres.err" ||
        fail "$file: no resources to read: $(cat "$work/windres.err")"
    grep -q 'BLOCK "040C04B0"' "$work/$file.rc" || fail "$file: no version information in French"
    grep -q "VALUE \"ProductVersion\", \"$version\"" "$work/$file.rc" || fail "$file: not version $version"
    grep -q 'VALUE "Translation", 0x40c, 1200' "$work/$file.rc" || fail "$file: its translation is not French"
done

# windres writes the manifest as quoted lines with doubled quotes.
manifest=$(sed -n '/RT_MANIFEST/,/^END/p' "$work/tempolift.exe.rc" | sed 's/^ *"//; s/\\n"$//; s/""/"/g')
for setting in \
    '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' \
    '>PerMonitorV2</dpiAwareness>' \
    '>true/pm</dpiAware>' \
    '>UTF-8</activeCodePage>' \
    '>true</longPathAware>' \
    '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>'; do
    case "$manifest" in
    *"$setting"*) ;;
    *) fail "the manifest lacks $setting" ;;
    esac
done

# The group Qt's windows plugin looks for; a width of 0 stands for 256.
sed -n '/"IDI_ICON1" 14/,/^END/p' "$work/tempolift.exe.rc" | grep -q '"\\000\\000\\000\\000", 1, 32' ||
    fail "the executable has no icon IDI_ICON1 with a 256 px image"

finish_checks "the manifest, the icon and the French version information are in place"
