#!/bin/sh
# The same commit makes the same Windows packages, byte for byte: the build
# that make windows made is made again, from the same sources and the same
# Qt for Windows but in another folder, and its zip and installer compared.
#
# windows_reproducible.sh CMAKE SOURCE_DIR FIRST_BUILD_DIR SECOND_BUILD_DIR VERSION
set -eu
cmake=$1 source=$2 first=$3 second=$4 version=$5
. "$(dirname "$0")/../support/checks.sh"

# Already built by make windows: this only prints its folder.
TEMPOLIFT_WINDOWS_QT=$("$source/packaging/build-qt-windows.sh")
export TEMPOLIFT_WINDOWS_QT
rm -rf "$second"
log="$second.log"
{
    "$cmake" --preset mingw -S "$source" -B "$second" &&
        "$cmake" --build "$second" -j 2 --target all windows_packages
} >"$log" 2>&1 || { tail -n 40 "$log" >&2; exit 1; }

for package in "tempolift-$version-win64.zip" "tempolift-$version-win64-setup.exe"; do
    cmp "$first/$package" "$second/$package" >/dev/null 2>&1 || fail "$package differs between the two builds (make windows makes the first from the sources as they are now)"
done
# Where they differ, the files within show why.
for file in tempolift.exe libtempolift_gui.dll; do
    cmp "$first/package/tempolift-$version-win64/$file" "$second/package/tempolift-$version-win64/$file" ||
        fail "$file differs between the two builds"
done
finish_checks "two builds of one commit made the same zip and installer"
