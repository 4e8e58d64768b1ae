#!/bin/sh
# Builds a static Qt 6 for 64-bit Windows (Core, Gui, Widgets, the windows
# platform plugin and the styles) from Debian's own qt6-base source package,
# cross-compiled with mingw-w64, and prints the folder it is installed in.
#
# Debian ships no Qt for Windows. The build is long (docs/windows.md), so it
# goes into a cache outside the clone, shared by every clone on the machine
# and keyed on the Qt source version, the compiler and the build options: a
# second run with the cache in place only prints the folder. A run that failed
# or was stopped leaves its build folder beside the cache, and the next run
# goes on from where it stopped. Meanwhile it tells on standard error which
# step it is at, and how far the compilation has gone (in place on a terminal,
# a line a minute elsewhere); a run that finds another one building waits for
# it, and says so.
#
#   build-qt-windows.sh              print the installed Qt's folder, building it first if needed
#
# TEMPOLIFT_CACHE_DIR moves the cache (default: $XDG_CACHE_HOME/tempolift, or ~/.cache/tempolift).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
toolchain="$here/windows-x86_64-mingw.cmake"

# The host Qt builds moc, rcc and uic for the cross build, so the Windows Qt
# must be the very same version: the source package of the installed one.
qt_source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev 2>/dev/null) || {
    echo "build-qt-windows: qt6-base-dev is not installed" >&2
    exit 1
}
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
configure_options="-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DFEATURE_gui=ON -DFEATURE_widgets=ON $features"

# The cache is keyed on what the built Qt is made of: its source, the
# compiler, the toolchain file and the options. Everything else in this
# script (fetching, progress) can change without building Qt again.
compiler_version=$(x86_64-w64-mingw32-g++-posix --version 2>/dev/null | head -n 1)
build_key=$(printf '%s\n' "$qt_source_version" "$compiler_version" "$configure_options" | cat - "$toolchain" |
    sha256sum | cut -c1-12)
cache_root=${TEMPOLIFT_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tempolift}
prefix="$cache_root/qt6-windows-x86_64-$qt_source_version-$build_key"

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work="$prefix.build"
started=$(date +%s)
say() { echo "build-qt-windows: $*" >&2; }
minutes_seconds() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

# Tells how far the Ninja build writing LOG has gone, while COMMAND... succeeds:
# steps done of all, and the time since this run started.
watch_build() {
    log=$1 doing=$2
    shift 2
    last_line=-60
    while "$@"; do
        elapsed=$(($(date +%s) - started))
        steps=$(tail -c 2000 "$log" 2>/dev/null | grep -o '^\[[0-9]*/[0-9]*\]' | tail -n 1 | tr -d '[]')
        status="$doing: ${steps:-no} steps done, $(minutes_seconds "$elapsed") elapsed"
        if [ -t 2 ]; then
            printf '\r%s ' "$status" >&2
        elif [ $((elapsed - last_line)) -ge 60 ]; then
            echo "$status" >&2
            last_line=$elapsed
        fi
        sleep 2
    done
    if [ -t 2 ]; then
        printf '\n' >&2
    fi
}

mkdir -p "$cache_root"
# One build at a time per cache: a second clone waits for the first, which
# may be at its compilation (its log's steps) or still before it.
exec 9>"$cache_root/.qt6-windows.lock"
locked_by_another() { ! flock -n 9; }
if locked_by_another; then
    say "another run is building Qt for Windows into $prefix; waiting for it"
    watch_build "$work/build.log" "waiting for the other build" locked_by_another
fi
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi
say "building Qt for Windows, once per machine: 30 to 60 minutes on two cores (cache: $prefix)"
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
    # The machine's own archives, as source archives, so that a mirror or a
    # proxy it is set up with serves this too: one-line entries and deb822
    # stanzas alike.
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        if [ -f "$list" ]; then
            sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list"
        fi
    done >"$apt_dir/sources.list"
    for sources in /etc/apt/sources.list.d/*.sources; do
        if [ -f "$sources" ]; then
            # Field names and yes/no values in any case, as apt reads them.
            awk -v RS= -v ORS='\n\n' '{ stanza = tolower($0) }
                stanza ~ /(^|\n)types:[^\n]*deb/ && stanza !~ /(^|\n)enabled:[[:space:]]*(no|false)[[:space:]]*(\n|$)/' "$sources" |
                sed 's/^types:.*/Types: deb-src/I'
        fi
    done >"$apt_dir/sources.list.d/machine-src.sources"
    if [ ! -s "$apt_dir/sources.list" ] && [ ! -s "$apt_dir/sources.list.d/machine-src.sources" ]; then
        echo "build-qt-windows: apt has no archive configured to fetch qt6-base's source from" >&2
        exit 1
    fi
    # Each option one word, whatever spaces the cache's path holds.
    set -- -o "Dir::Etc::SourceList=$apt_dir/sources.list" \
        -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d" \
        -o "Dir::State::Lists=$apt_dir/lists" \
        -o "Dir::Cache=$apt_dir/cache" \
        -o Debug::NoLocking=true
    # Run as root, apt downloads as its own unprivileged user, which must be
    # able to write where the files go; the cache under root's home is out
    # of its reach, so the downloads go through a folder of their own.
    download_dir=$work
    if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then
        download_dir=$(mktemp -d)
        mkdir -p "$download_dir/lists/partial" "$download_dir/archives/partial"
        chown -R _apt "$download_dir"
        set -- "$@" -o "Dir::State::Lists=$download_dir/lists" -o "Dir::Cache::Archives=$download_dir/archives"
    fi
    # An archive that publishes no sources (many third-party ones) fails its
    # part of the update, and apt then ends with a failure for all of them;
    # the source download below says whether the one that matters answered,
    # and the log shows why when it did not.
    apt-get "$@" -qq update >"$work/apt.log" 2>&1 || true
    (
        cd "$download_dir"
        apt-get "$@" -qq source --download-only "qt6-base=$qt_source_version" >>"$work/apt.log" 2>&1 &&
            dpkg-source -x qt6-base_*.dsc "$work/qtbase" >>"$work/apt.log" 2>&1
    ) || fetched=false
    [ "$download_dir" = "$work" ] || rm -rf "$download_dir"
    if [ "${fetched:-true}" = false ]; then
        cat "$work/apt.log" >&2
        exit 1
    fi
    touch "$work/qtbase/.unpacked"
}
if [ ! -f "$work/qtbase/.unpacked" ]; then
    say "fetching the source of qt6-base $qt_source_version"
    fetch_source
fi

say "configuring"
# shellcheck disable=SC2086
cmake -S "$work/qtbase" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    $configure_options >"$work/configure.log" 2>&1 || { tail -n 60 "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" >"$work/build.log" 2>&1 &
build_pid=$!
watch_build "$work/build.log" "compiling" kill -0 "$build_pid"
wait "$build_pid" || { tail -n 60 "$work/build.log" >&2; exit 1; }
say "installing"
rm -rf "$prefix"
cmake --install "$work/build" >"$work/install.log" 2>&1 || { tail -n 60 "$work/install.log" >&2; exit 1; }
touch "$prefix/.complete"
rm -rf "$work"
say "Qt for Windows built in $(minutes_seconds $(($(date +%s) - started)))"
echo "$prefix"
