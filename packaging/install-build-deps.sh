#!/bin/sh
# Installs the Debian packages of the named sets, and only those that are
# missing, so a set-up machine pays nothing. Every set brings `run` along,
# since every command builds first.
#
#   install-build-deps.sh SET...
#
#   run      build and run the program
#   test     the whole test suite (brings `windows` and `web` along: the
#            suite runs the Windows build under wine and the web page in
#            headless Chromium), and the French and English locales it needs
#   package  build the Debian package and check it
#   bench    the benchmarks (brings `web` along: the page is timed too)
#   windows  cross-build for 64-bit Windows and run the result under wine
#   web      build the web page: the core compiled to WebAssembly
#   screenshots  drive the real window for the README's pictures
set -eu

usage() {
    echo "usage: install-build-deps.sh run|test|package|bench|windows|web|screenshots..." >&2
    exit 2
}
[ $# -gt 0 ] || usage

packages=""
test_locales=""
add_set() {
    case "$1" in
    run)
        # The compiler, CMake and Ninja; Qt's widgets for the window, xcb for
        # the display probe. Qt's CMake files look for xkbcommon and print
        # "Could NOT find XKB" without it, which reads like a failure. Qt's
        # Wayland plugin, so that a Wayland session gets a window of its own
        # rather than one through XWayland, or none where there is no XWayland.
        packages="$packages g++ cmake ninja-build qt6-base-dev libxcb1-dev libxkbcommon-dev qt6-wayland"
        # Fontconfig's headers: the window tells it, as Qt uses it, to write
        # no font cache.
        packages="$packages libfontconfig-dev"
        # Qt's own French for what it draws itself: the entries' and the
        # report's context menus, the message boxes' buttons.
        packages="$packages qt6-translations-l10n"
        ;;
    test)
        # GoogleTest; Xvfb and a headless weston for the tests of the real
        # window on X11 and on Wayland, with libweston's headers for the
        # tests' weston module that closes windows; clang with its sanitizer and
        # libFuzzer runtimes; the package's checks: dpkg-shlibdeps (and file,
        # which it needs), gzip for the changelog and the manual page, man to
        # format the page, the validators of the desktop entry and of the
        # metainfo, lintian.
        packages="$packages libgtest-dev xvfb weston libweston-10-dev clang-14 libclang-rt-14-dev"
        # The window as a screen reader sees it: an AT-SPI client, the
        # accessibility bus and a session bus to find it on; and as Orca
        # reads it aloud (speech-dispatcher comes with it), under a window
        # manager, openbox, as on a desktop.
        packages="$packages python3-pyatspi at-spi2-core dbus-daemon orca openbox"
        # xdotool types into the real window, clicks it and closes it, on
        # Xvfb and under wine alike.
        packages="$packages xdotool"
        # dbus-launch, as on a desktop: with it, a window or a browser that
        # would autolaunch a session bus through libdbus or GLib does, and
        # the tests catch it (window_process_faults.sh, and the check after
        # every ctest run, tests/machine_unchanged.sh).
        packages="$packages dbus-x11"
        packages="$packages dpkg-dev file gzip man-db desktop-file-utils appstream lintian"
        # The French locale, with its decimal comma, for the
        # locale-independence tests, and the English one beside it: the
        # copies are pasted into the spreadsheets in both.
        packages="$packages locales"
        test_locales="fr_FR en_US"
        # The spreadsheets musicians paste the table into, run headful:
        # LibreOffice Calc, read back over UNO (python3-uno), and Gnumeric.
        packages="$packages libreoffice-calc python3-uno gnumeric"
        # The web page in a real browser: headless Chromium driven through
        # its driver by Selenium, with Debian's Python that Selenium is for;
        # and in the two other engines its users have: Firefox ESR (driven
        # through its built-in Marionette, Debian having no geckodriver) and
        # WebKit, the engine of Safari, through WebKitGTK's own driver on an
        # Xvfb display.
        packages="$packages chromium chromium-driver python3-selenium firefox-esr webkit2gtk-driver xvfb"
        # npm installs the page's audits, Lighthouse and axe-core, into the
        # build tree; a Node.js that brings its own npm needs no other.
        command -v npm >/dev/null 2>&1 || packages="$packages npm"
        add_set windows
        add_set web
        ;;
    package)
        # dpkg-shlibdeps and file for the dependencies, gzip for the
        # changelog and the manual page, lintian to check the package.
        packages="$packages dpkg-dev file gzip lintian"
        ;;
    bench)
        # Google Benchmark; Xvfb, where the window is timed; the web page,
        # timed in headless Chromium.
        packages="$packages libbenchmark-dev xvfb chromium chromium-driver python3-selenium"
        add_set web
        ;;
    windows)
        # mingw-w64 and wine to run its output (64-bit only: no i386 needed);
        # NSIS for the installer; dpkg-source for Qt's source package; Xvfb
        # and a font for wine's window.
        packages="$packages g++-mingw-w64-x86-64-posix wine wine64 nsis dpkg-dev xvfb fonts-dejavu-core"
        # Qt's French, carried inside the Windows window module.
        packages="$packages qt6-translations-l10n"
        ;;
    web)
        # Emscripten compiles the core to WebAssembly (it brings clang, lld,
        # binaryen and Node.js, which also runs the core in the tests);
        # terser takes the comments and long names out of the page's scripts.
        packages="$packages emscripten terser"
        ;;
    screenshots)
        # Xvfb to show the window, xdotool to type into it.
        packages="$packages xvfb xdotool"
        ;;
    *)
        echo "install-build-deps: no package set '$1'" >&2
        usage
        ;;
    esac
}
add_set run
for set in "$@"; do
    add_set "$set"
done

# One query for all: dpkg-query fails for the packages it has never heard of,
# and lists the others.
# shellcheck disable=SC2086
installed=" $(dpkg-query -W -f='${Package}:${Status} ' $packages 2>/dev/null || true)"
missing=""
for package in $packages; do
    case "$installed" in *" $package:install ok installed "*) continue ;; esac
    case "$missing " in *" $package "*) continue ;; esac
    missing="$missing $package"
done
# locale -a lists fr_FR.UTF-8 as "fr_FR.utf8".
missing_locales=""
for test_locale in $test_locales; do
    locale -a 2>/dev/null | grep -qx "$test_locale.utf8" || missing_locales="$missing_locales $test_locale"
done
needed="$missing"
for test_locale in $missing_locales; do
    needed="$needed $test_locale.UTF-8"
done
[ -z "$needed" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "install-build-deps: missing$needed (run as root or install sudo)" >&2
    exit 1
fi

# Another apt or dpkg at work (another set-up, an upgrade) is waited for, up to
# half an hour. apt-get update takes the lock of the package lists without
# waiting, so it is tried again while that lock is held.
lock_seconds=1800
apt_get="$as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=$lock_seconds"
update_lists() {
    errors=$(mktemp)
    waited=0
    until $apt_get -qq update 2>"$errors"; do
        if ! grep -q "Could not get lock" "$errors" || [ "$waited" -ge "$lock_seconds" ]; then
            cat "$errors" >&2
            rm -f "$errors"
            return 1
        fi
        [ "$waited" -gt 0 ] || echo "install-build-deps: waiting for another apt to release the package lists"
        sleep 5
        waited=$((waited + 5))
    done
    cat "$errors" >&2
    rm -f "$errors"
}

if [ -n "$missing" ]; then
    echo "install-build-deps: installing$missing"
    update_lists
    # shellcheck disable=SC2086
    $apt_get install -y -qq --no-install-recommends $missing
fi
for test_locale in $missing_locales; do
    echo "install-build-deps: generating the locale $test_locale.UTF-8"
    $as_root localedef -i "$test_locale" -f UTF-8 "$test_locale.UTF-8"
done
