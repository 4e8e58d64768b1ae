#!/bin/sh
# Builds the Debian package, unpacks it into a temporary root as dpkg would
# install it, and checks what a user gets from it: the packaged executable's
# report, the desktop entry, the AppStream metainfo, the icon, the manual page
# and the header image.
#
# package_test.sh CPACK BUILD_DIR GOLDEN_DELTA SOURCE_DIR [WINDOW_MODULE]
# WINDOW_MODULE is the module's path under the prefix, when the build has one.
set -eu

cpack=$1
build_dir=$2
golden_delta=$3
source_dir=$4
window_module=${5:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! "$cpack" --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack could not build the package" >&2
    exit 1
fi
deb=$(echo "$work"/out/tempolift_*.deb)
[ -f "$deb" ] || { echo "FAIL: no tempolift_*.deb" >&2; exit 1; }
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# dpkg-shlibdeps computed the dependencies of the packaged binaries.
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in
    *libc6*) ;;
    *) fail "Depends lacks libc6: '$depends'" ;;
esac
version=$(dpkg-deb -f "$deb" Version)

root=$work/root
dpkg -x "$deb" "$root"
exe=$root/usr/bin/tempolift

# The packaged program computes the same report as the build, without a display.
if ! env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$exe" 128 170 --delta >"$work/delta.txt"; then
    fail "the packaged tempolift 128 170 --delta failed"
elif ! cmp -s "$work/delta.txt" "$golden_delta"; then
    fail "the packaged tempolift 128 170 --delta differs from $golden_delta"
    diff "$golden_delta" "$work/delta.txt" >&2 || true
fi

# One desktop entry, named by the application's id, which names the metainfo too.
set -- "$root"/usr/share/applications/*.desktop
desktop=$1
app_id=$(basename "$desktop" .desktop)
if [ $# -ne 1 ] || [ ! -f "$desktop" ]; then
    fail "the package should hold one desktop entry, not: $*"
else
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
    exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    [ -x "$root/usr/bin/$exec_name" ] || fail "the desktop entry runs '$exec_name', which the package lacks"
    icon=$(sed -n 's/^Icon=//p' "$desktop")
    [ -f "$root/usr/share/icons/hicolor/128x128/apps/$icon.png" ] ||
        fail "the desktop entry's icon '$icon' is not in the package's hicolor theme"
fi

metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
if [ ! -f "$metainfo" ]; then
    fail "no metainfo $app_id.metainfo.xml"
else
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
    newest_release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
    [ "$newest_release" = "$version" ] ||
        fail "the metainfo's newest release is '$newest_release', the package is $version"
fi

man_page=$root/usr/share/man/man1/tempolift.1.gz
if [ ! -f "$man_page" ]; then
    fail "no manual page tempolift.1.gz"
else
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$man_page" 2>&1 >/dev/null) ||
        fail "man cannot format the manual page"
    [ -z "$warnings" ] || fail "man warns about the manual page: $warnings"
fi

# The header image is optional; once the sources have it, the package must too.
header_image=$source_dir/resources/tempolift.png
if [ -f "$header_image" ]; then
    cmp -s "$header_image" "$root/usr/share/tempolift/tempolift.png" ||
        fail "the package lacks the header image usr/share/tempolift/tempolift.png"
fi

if [ -n "$window_module" ]; then
    [ -f "$root/usr/$window_module" ] || fail "the package lacks the window module usr/$window_module"
    # The packaged executable must find its module relative to itself: with a
    # platform Qt cannot open, a loaded module says so in one line and exits 1,
    # while a module not found would print the usage text instead.
    QT_QPA_PLATFORM=no-such-platform "$root/usr/bin/tempolift" >"$work/module.out" 2>"$work/module.err" &&
        fail "the packaged executable did not reach its window module: $(cat "$work/module.out")"
    grep -q "^tempolift : impossible d’ouvrir la fenêtre" "$work/module.err" ||
        fail "the packaged window module did not start Qt: $(cat "$work/module.err")"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "the package passed every check"
