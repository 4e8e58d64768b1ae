#!/bin/sh
# The same commit makes the same Windows packages, byte for byte, from any
# clone: the sources that make windows built are cloned afresh (with the
# changes not yet committed, if any), every file of the clone is given
# another time than the checkout's, and the clone is built as make windows
# builds, with the same Qt for Windows; its zip and installer are compared
# with the first build's.
#
# windows_reproducible.sh CMAKE SOURCE_DIR FIRST_BUILD_DIR CLONE_DIR VERSION
set -eu
cmake=$1 source=$2 first=$3 clone=$4 version=$5
. "$(dirname "$0")/../support/checks.sh"

# The Qt for Windows the first build was made with, as make windows gave
# it; without a first build there is nothing to compare, and no Qt is built.
TEMPOLIFT_WINDOWS_QT=$(sed -n 's/^CMAKE_PREFIX_PATH:[A-Z]*=//p' "$first/CMakeCache.txt" 2>/dev/null || true)
if [ -z "$TEMPOLIFT_WINDOWS_QT" ] || [ ! -d "$TEMPOLIFT_WINDOWS_QT" ]; then
    echo "FAIL: no Windows build in $first with its Qt for Windows (make windows makes it)" >&2
    exit 1
fi
export TEMPOLIFT_WINDOWS_QT
rm -rf "$clone"
log="$clone.log"
{
    git clone --quiet --no-checkout "$source" "$clone" &&
        git -C "$clone" checkout --quiet --detach "$(git -C "$source" rev-parse HEAD)" &&
        git -C "$source" diff --binary HEAD >"$clone.diff" &&
        { [ ! -s "$clone.diff" ] || git -C "$clone" apply --binary "$clone.diff"; } &&
        # 2001-09-09: no checkout's time.
        find "$clone" -path "$clone/.git" -prune -o -exec touch -h -d @1000000000 {} + &&
        (cd "$clone" && "$cmake" --workflow --preset mingw)
} >"$log" 2>&1 || { tail -n 40 "$log" >&2; exit 1; }

second=$clone/build-mingw
for package in "tempolift-$version-win64.zip" "tempolift-$version-win64-setup.exe"; do
    cmp "$first/$package" "$second/$package" >/dev/null 2>&1 ||
        fail "$package differs between the two clones (make windows makes the first from the sources as they are now)"
done
# Where they differ, the files within show why.
for file in tempolift.exe libtempolift_gui.dll; do
    cmp "$first/package/tempolift-$version-win64/$file" "$second/package/tempolift-$version-win64/$file" ||
        fail "$file differs between the two clones"
done
finish_checks "two clones of one commit, with other file times, made the same zip and installer"
