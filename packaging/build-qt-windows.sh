#!/bin/sh
# Builds a static Qt 6 for 64-bit Windows (Core, Gui, Widgets, the windows
# platform plugin and the styles) from Debian's own qt6-base source package,
# cross-compiled with mingw-w64, and prints the folder it is installed in.
#
# Debian ships no Qt for Windows. The build takes some 25 minutes on two
# cores, so it goes into a cache outside the clone, shared by every clone on
# the machine and keyed on the Qt source version and this script's content:
# a second run with the cache in place only prints the folder. A run that
# failed or was stopped leaves its build folder beside the cache, and the
# next run goes on from where it stopped.
#
#   build-qt-windows.sh              print the installed Qt's folder, building it first if needed
#
# TEMPOLIFT_CACHE_DIR moves the cache (default: $XDG_CACHE_HOME/tempolift, or ~/.cache/tempolift).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
script="$here/build-qt-windows.sh"
toolchain="$here/windows-x86_64-mingw.cmake"

# The host Qt builds moc, rcc and uic for the cross build, so the Windows Qt
# must be the very same version: the source package of the installed one.
qt_source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev 2>/dev/null) || {
    echo "build-qt-windows: qt6-base-dev is not installed" >&2
    exit 1
}
script_key=$(cat "$script" "$toolchain" | sha256sum | cut -c1-12)
cache_root=${TEMPOLIFT_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tempolift}
prefix="$cache_root/qt6-windows-x86_64-$qt_source_version-$script_key"

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

echo "building Qt for Windows, about 25 minutes, once per machine (cache: $prefix)" >&2
mkdir -p "$cache_root"
# One build at a time per cache: a second clone waits for the first.
exec 9>"$cache_root/.qt6-windows.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work="$prefix.build"
# Build folders of other versions of Qt or of this script are of no more use.
for stale in "$cache_root"/qt6-windows-*.build; do
    [ "$stale" = "$work" ] || rm -rf "$stale"
done
mkdir -p "$work"

# The source package through apt, with a sources list of our own: the
# machine's apt configuration stays as it was.
fetch_source() {
    apt_dir="$work/apt"
    rm -rf "$apt_dir" "$work/qtbase"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
    # The machine's Debian archives, as source archives: one-line entries and
    # deb822 stanzas alike.
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        if [ -f "$list" ]; then
            sed -n 's/^deb \(.*debian\.org.*\)/deb-src \1/p' "$list"
        fi
    done >"$apt_dir/sources.list"
    for sources in /etc/apt/sources.list.d/*.sources; do
        if [ -f "$sources" ]; then
            awk -v RS= -v ORS='\n\n' '/URIs:[^\n]*debian\.org/' "$sources" | sed 's/^Types:.*/Types: deb-src/'
        fi
    done >"$apt_dir/sources.list.d/debian-src.sources"
    if [ ! -s "$apt_dir/sources.list" ] && [ ! -s "$apt_dir/sources.list.d/debian-src.sources" ]; then
        codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
        echo "deb-src http://deb.debian.org/debian $codename main" >"$apt_dir/sources.list"
    fi
    apt_options="-o Dir::Etc::SourceList=$apt_dir/sources.list
                 -o Dir::Etc::SourceParts=$apt_dir/sources.list.d
                 -o Dir::State::Lists=$apt_dir/lists
                 -o Dir::Cache=$apt_dir/cache
                 -o APT::Sandbox::User=root
                 -o Debug::NoLocking=true"
    # shellcheck disable=SC2086
    apt-get $apt_options -qq update >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; exit 1; }
    (
        cd "$work"
        # shellcheck disable=SC2086
        apt-get $apt_options -qq source --download-only "qt6-base=$qt_source_version" >>"$work/apt.log" 2>&1 &&
            dpkg-source -x qt6-base_*.dsc qtbase >>"$work/apt.log" 2>&1
    ) || { cat "$work/apt.log" >&2; exit 1; }
    touch "$work/qtbase/.unpacked"
}
[ -f "$work/qtbase/.unpacked" ] || fetch_source

# Only what the window needs, and Qt's bundled third-party libraries, so the
# program needs nothing from the machine it runs on. Debian's source lacks the
# wintab headers (tablet events, Direct2D); DirectWrite 3 needs Direct2D; the
# windows platform plugin of Qt 6.4 does not build with dynamic OpenGL left
# on while OpenGL is off.
off="sql network dbus testlib printsupport opengl dynamicgl concurrent xml vulkan zstd icu
     tabletevent direct2d directwrite3
     system_zlib system_png system_jpeg system_freetype system_harfbuzz system_pcre2 system_doubleconversion"
features=""
for feature in $off; do
    features="$features -DFEATURE_$feature=OFF"
done
# shellcheck disable=SC2086
cmake -S "$work/qtbase" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_gui=ON -DFEATURE_widgets=ON \
    $features >"$work/configure.log" 2>&1 || { tail -n 60 "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" >"$work/build.log" 2>&1 || { tail -n 60 "$work/build.log" >&2; exit 1; }
rm -rf "$prefix"
cmake --install "$work/build" >"$work/install.log" 2>&1 || { tail -n 60 "$work/install.log" >&2; exit 1; }
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
