#!/bin/sh
# Installs the Debian packages that building, running and testing tempolift
# need, and only those that are missing, so a set-up machine pays nothing.
# Also generates the French locale that the locale-independence tests need,
# when the machine does not have it yet.
set -eu

packages="cmake ninja-build g++ libgtest-dev libbenchmark-dev"
# The window: Qt's widgets, xcb for the display probe, Xvfb for the smoke test.
packages="$packages qt6-base-dev libxcb1-dev xvfb"
# The Debian package and its checks: dpkg-shlibdeps, and file to find the
# binaries it reads; gzip for the manual page, man to check it; the desktop
# entry's and the metainfo's validators.
packages="$packages dpkg-dev file gzip man-db desktop-file-utils appstream"
# The 64-bit Windows build and wine to run it (64-bit only: no i386 needed).
packages="$packages g++-mingw-w64-x86-64-posix wine wine64"
# Fuzzing: clang with its sanitizer and libFuzzer runtimes.
packages="$packages clang-14 libclang-rt-14-dev"
# The French locale, with its decimal comma, for the locale-independence tests.
packages="$packages locales"
test_locale="fr_FR.UTF-8"

missing=""
for package in $packages; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    case "$status" in
        *" installed") ;;
        *) missing="$missing $package" ;;
    esac
done
# locale -a lists fr_FR.UTF-8 as "fr_FR.utf8".
has_locale() {
    locale -a 2>/dev/null | grep -qx "fr_FR.utf8"
}
needed="$missing"
has_locale || needed="$needed $test_locale"
[ -z "$needed" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "install-build-deps: missing$needed (run as root or install sudo)" >&2
    exit 1
fi
if [ -n "$missing" ]; then
    echo "install-build-deps: installing$missing"
    $as_root apt-get update -qq
    # shellcheck disable=SC2086
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
fi
if ! has_locale; then
    echo "install-build-deps: generating the locale $test_locale"
    $as_root localedef -i fr_FR -f UTF-8 "$test_locale"
fi
