#!/bin/sh
# Builds the Debian package, unpacks it into a temporary root as dpkg would
# install it, and checks what a user gets from it: the packaged executable's
# report and version, the desktop entry, the AppStream metainfo, the icon,
# the manual pages, the header image, the copyright and the changelog, the
# window's class under Xvfb; and what lintian says of it.
#
# package_test.sh CPACK BUILD_DIR GOLDEN_DELTA SOURCE_DIR [WINDOW_MODULE WINDOW_TOOL]
# WINDOW_MODULE is the module's path under the prefix, when the build has one;
# WINDOW_TOOL is tests/display/x11_window_tool.
set -eu

cpack=$1
build_dir=$2
golden_delta=$3
source_dir=$4
window_module=${5:-}
window_tool=${6:-}

. "$(dirname "$0")/display/xvfb.sh"
. "$(dirname "$0")/display/session.sh"
work=$(mktemp -d)
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    stop_xvfb
    stop_session
    rm -rf "$work"
}
trap cleanup EXIT
# A signal ends the script through its exit, and so through the cleanup.
trap 'exit 143' HUP INT TERM
start_session "$work" || exit 1
. "$(dirname "$0")/support/checks.sh"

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
# Qt's Wayland plugin and its French come along where apt installs what is
# recommended.
recommends=$(dpkg-deb -f "$deb" Recommends)
[ "$recommends" = "qt6-wayland, qt6-translations-l10n" ] ||
    fail "Recommends is '$recommends', not Qt's Wayland plugin and French"
version=$(dpkg-deb -f "$deb" Version)

# No error or warning, and none of the findings the package build avoids:
# binaries built without Debian's hardening, or stripped less than dh_strip does.
# lintian leaves its temporary files (mldbm-elf-*) behind: in $work, they go
# with it.
if ! TMPDIR="$work" lintian --fail-on none --display-info "$deb" >"$work/lintian.txt" 2>"$work/lintian.err"; then
    fail "lintian could not check the package: $(cat "$work/lintian.err")"
fi
cat "$work/lintian.txt"
if grep -E '^[EW]: |^I: [^ ]+ (hardening-|binary-has-unneeded-section)' "$work/lintian.txt" >"$work/lintian.bad"; then
    fail "lintian: $(cat "$work/lintian.bad")"
fi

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

# The package is the build that the program names.
version_line=$("$exe" --version | head -n 1)
[ "$version_line" = "tempolift $version" ] ||
    fail "the packaged tempolift --version says '$version_line', the package is $version"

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

# The English manual page as the default, the French one where man looks in
# a French session; each formats without a warning, in its own language, and
# names every option.
for page in "man1 NAME" "fr/man1 NOM"; do
    set -- $page
    man_page=$root/usr/share/man/$1/tempolift.1.gz
    if [ ! -f "$man_page" ]; then
        fail "no manual page $1/tempolift.1.gz"
        continue
    fi
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$man_page" 2>&1 >/dev/null) ||
        fail "man cannot format the manual page $1/tempolift.1.gz"
    [ -z "$warnings" ] || fail "man warns about the manual page $1/tempolift.1.gz: $warnings"
    LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$man_page" 2>/dev/null | col -b >"$work/page.txt"
    grep -qx "$2" "$work/page.txt" || fail "the manual page $1/tempolift.1.gz has no section $2"
    for option in --table --loop --delta --help --version; do
        grep -q -- "$option" "$work/page.txt" || fail "the manual page $1/tempolift.1.gz does not name $option"
    done
done

# The header image is optional; once the sources have it, the package must too.
header_image=$source_dir/resources/tempolift.png
if [ -f "$header_image" ]; then
    cmp -s "$header_image" "$root/usr/share/tempolift/tempolift.png" ||
        fail "the package lacks the header image usr/share/tempolift/tempolift.png"
fi

# The copyright file states LICENSE's terms, as a paragraph of the format.
copyright=$root/usr/share/doc/tempolift/copyright
sed -n '/^Permission/,$p' "$source_dir/LICENSE" >"$work/terms.expected"
sed -n '/^License: Expat$/,$p' "$copyright" | sed '1d; s/^ //; s/^\.$//' >"$work/terms.packaged"
cmp -s "$work/terms.expected" "$work/terms.packaged" ||
    fail "the copyright file's Expat terms differ from LICENSE: $(diff "$work/terms.expected" "$work/terms.packaged")"

changelog_version=$(gzip -dc "$root/usr/share/doc/tempolift/changelog.gz" | dpkg-parsechangelog -l - -S Version) ||
    fail "dpkg-parsechangelog cannot read the changelog"
[ "$changelog_version" = "$version" ] ||
    fail "the changelog's newest entry is '$changelog_version', the package is $version"

if [ -n "$window_module" ]; then
    [ -f "$root/usr/$window_module" ] || fail "the package lacks the window module usr/$window_module"
fi

# A desktop matches a window to its menu entry by the class part of WM_CLASS.
# The window also shows that the packaged executable found its module
# relative to itself: without it, it would print the usage text.
if [ -n "$window_tool" ]; then
    title="BPM ↔ Demi-tons + Delta"
    start_xvfb "$work" || exit 1
    export DISPLAY="$xvfb_display"
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE
    "$exe" >"$work/window.out" 2>"$work/window.err" &
    app_pid=$!
    if ! "$window_tool" wait "$title" 30 >/dev/null 2>"$work/tool.err"; then
        fail "the packaged window did not appear: $(cat "$work/tool.err") $(cat "$work/window.err")"
    else
        wm_class=$("$window_tool" wmclass "$title" | sed -n 2p)
        startup_wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
        [ -n "$wm_class" ] && [ "$wm_class" = "$startup_wm_class" ] ||
            fail "the window's WM_CLASS class is '$wm_class', the desktop entry's StartupWMClass '$startup_wm_class'"
        "$window_tool" close "$title"
        wait "$app_pid" || fail "the packaged window ended with status $? after closing"
        app_pid=""
    fi
fi

finish_checks "the package passed every check"
