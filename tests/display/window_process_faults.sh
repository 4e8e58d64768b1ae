#!/bin/sh
# What can befall the window's own process on a real X server (Xvfb), and
# what the program then says: signals, with SIGCHLD left ignored by the
# parent; a stop while it asks whether the display answers; system calls
# refused by a seccomp filter; the kernel taking it for want of memory; a
# choice of all rows with little memory left; a session bus that does not
# answer, or none.
#
# window_process_faults.sh TEMPOLIFT X11_WINDOW_TOOL GOLDEN_DIR REFUSE_SYSCALLS
set -eu
exe=$1 tool=$2 golden=$3 refuse=$4
title="BPM ↔ Demi-tons + Delta"
. "$(dirname "$0")/on_xvfb.sh"
. "$(dirname "$0")/../support/checks.sh"
sanitized=false
ldd "$exe" | grep -q libasan && sanitized=true

# window_pid: the window process of the program started as app_pid.
window_pid() {
    pgrep -P "$app_pid" | head -n 1
}
# ended CASE STATUS [STDERR]: waits for app_pid, which must end with STATUS
# (and STDERR exactly, "" for none) within 30 s: one that does not is
# killed, with its window process.
ended() {
    for _ in $(seq 300); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$app_pid" 2>/dev/null; then
        fail "$1: still running after 30 s"
        kill -KILL $(window_pid) "$app_pid" 2>/dev/null || true
    fi
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq "$2" ] || fail "$1: status $status, not $2; stderr: $(cat "$work/run.err")"
    [ $# -lt 3 ] || printf '%s' "$3" | cmp -s - "$work/run.err" || fail "$1: stderr is '$(cat "$work/run.err")'"
}
# shown CASE: waits for the window of app_pid; fails the case when none comes.
shown() {
    "$tool" wait "$title" 30 >/dev/null 2>"$work/tool.err" && return 0
    fail "$1: the window did not appear: $(cat "$work/tool.err"); stderr: $(cat "$work/run.err")"
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    return 1
}
# closed CASE: closes the window, which must end the program with status 0,
# nothing on standard error and no report.
closed() {
    "$tool" close "$title"
    ended "$1" 0 ""
    [ -s "$work/run.out" ] && fail "$1: a report printed: $(head -c 200 "$work/run.out")"
    return 0
}
# idle PID: waits until the process has used no CPU for half a second.
idle() {
    last="" tries=0
    while [ "$tries" -lt 120 ]; do
        ticks=$(awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat" 2>/dev/null) || return 0
        [ "$ticks" = "$last" ] && return 0
        last=$ticks tries=$((tries + 1))
        sleep 0.5
    done
}

# The window process killed by a signal, its parent having left SIGCHLD
# ignored (as perl or a service manager can): status 1 and the signal named
# in French, never a success. (A shell starts a background job with SIGINT
# and SIGQUIT ignored, which the window process would inherit.)
for case in "HUP:terminal déconnecté" "INT:interruption" "QUIT:sortie demandée" "TRAP:point d’arrêt de débogage" \
            "PIPE:tube rompu" "KILL:processus tué" "SEGV:erreur de segmentation" "TERM:processus terminé"; do
    signal=${case%%:*} line=${case#*:}
    if $sanitized && [ "$signal" = SEGV ]; then
        continue  # AddressSanitizer takes SIGSEGV for a report of its own
    fi
    perl -e '$SIG{CHLD} = "IGNORE"; $SIG{INT} = $SIG{QUIT} = "DEFAULT"; exec @ARGV' "$exe" 128 3 >"$work/run.out" 2>"$work/run.err" &
    app_pid=$!
    shown "SIG$signal" || continue
    kill -"$signal" "$(window_pid)"
    ended "SIG$signal, SIGCHLD ignored" 1 "tempolift : la fenêtre s’est arrêtée brutalement
$line
"
done

# Stopped (a debugger, SIGSTOP) just after it asked a server that had not
# answered yet, then held while the server answers: the time it was stopped
# does not count toward the probe's limit, and the window opens.
for run in 1 2 3; do
    kill -STOP "$xvfb_pid"
    "$exe" 128 >"$work/run.out" 2>"$work/run.err" &
    app_pid=$!
    # The probe's thread is the window process's second.
    until pid=$(window_pid) && [ "$(ls "/proc/$pid/task" 2>/dev/null | wc -l)" -ge 2 ]; do
        kill -0 "$app_pid" 2>/dev/null || break
    done
    kill -STOP "$pid" 2>/dev/null || true
    kill -CONT "$xvfb_pid"
    sleep 1
    kill -CONT "$pid" 2>/dev/null || true
    shown "stopped while probing ($run)" && closed "stopped while probing ($run)"
done

# prctl refused: the window process cannot be told to end with its parent,
# so there is none; the table prints, and nothing of the program stays.
"$refuse" prctl "$exe" 128 >"$work/run.out" 2>"$work/run.err" &
app_pid=$!
for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    [ "$("$tool" count "$title")" = 0 ] || break
    sleep 0.1
done
if [ "$("$tool" count "$title")" != 0 ]; then
    window=$(window_pid)
    kill -KILL "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    sleep 1
    kill -0 "$window" 2>/dev/null && fail "prctl refused: the window outlived its parent" && kill -KILL "$window"
else
    ended "prctl refused" 0 ""
    cmp -s "$work/run.out" "$golden/table_128_span12.txt" || fail "prctl refused: the table did not print"
fi

# A session bus that does not answer (its daemon stopped): the window opens
# all the same, without it, and closes as usual.
kill -STOP "$session_bus_pid"
"$exe" >"$work/run.out" 2>"$work/run.err" &
app_pid=$!
shown "a session bus that does not answer" && closed "a session bus that does not answer"
kill -CONT "$session_bus_pid"

# No session bus at all (none named, none in the runtime folder): none is
# autolaunched for the window, nothing is written into the home folder. What
# the program starts carries a mark in its environment.
mkdir "$work/home"
mkdir -m 700 "$work/runtime-without-bus"
mark="TEMPOLIFT_NO_BUS_CASE=$$"
env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$work/runtime-without-bus" HOME="$work/home" "$mark" "$exe" \
    >"$work/run.out" 2>"$work/run.err" &
app_pid=$!
shown "no session bus" && closed "no session bus"
for pid in $(pgrep -x 'dbus-launch|dbus-daemon'); do
    if grep -qzx "$mark" "/proc/$pid/environ" 2>/dev/null; then
        fail "no session bus: one was started: $(ps -o args= -p "$pid")"
        kill "$pid" 2>/dev/null || true
    fi
done
[ -z "$(find "$work/home" -mindepth 1 | head -n 3)" ] ||
    fail "no session bus: the home folder was written into: $(find "$work/home" -mindepth 1 | head -n 3)"

# Ctrl+A in the largest table (12287 semitones each way), the window
# process's address space limited to its size and 0 to 4 MiB more: the
# choice of all rows costs nothing per cell, and the window stays (4 MiB
# is room enough); should it fail, it says that the window stopped, never
# that it could not be opened. Once the limit is lifted, the window closes
# as usual.
in_window() {
    xdotool mousemove --window "$(xdotool search --name "^$title\$" | head -1)" 310 20 click 1
    xdotool "$@"
}
if $sanitized; then
    echo "SKIP: a choice of all rows under an address-space limit, under AddressSanitizer"
else
    for room in 0 512 1024 2048 4096; do
        case="Ctrl+A with $room KiB of room"
        "$exe" >"$work/run.out" 2>"$work/run.err" &
        app_pid=$!
        shown "$case" || continue
        in_window key Tab ctrl+a
        xdotool type 12287
        xdotool key Return
        pid=$(window_pid)
        idle "$pid"
        prlimit --pid "$pid" --as=$(($(cut -d ' ' -f 1 "/proc/$pid/statm") * $(getconf PAGESIZE) + room * 1024)):
        xdotool key Tab Tab ctrl+a
        idle "$pid"
        if kill -0 "$pid" 2>/dev/null; then
            prlimit --pid "$pid" --as=unlimited:
            closed "$case"
        else
            ended "$case" 1
            head -n 1 "$work/run.err" | grep -qxF "tempolift : la fenêtre s’est arrêtée" ||
                fail "$case: the window did not say it stopped: $(head -n 2 "$work/run.err")"
            [ "$room" -lt 4096 ] || fail "$case: the window did not stay: $(head -n 2 "$work/run.err")"
        fi
    done
fi

# The kernel ends the window process for want of memory (as root: a memory
# cgroup of the test's own, whose limit leaves little room once the window
# is up, then a table of 12287 semitones each way): memory is named.
memory_group="" limit_file="" usage_file=""
if [ "$(id -u)" -eq 0 ]; then
    v1=$(sed -n 's/^[0-9]*:memory:\(.*\)$/\1/p' /proc/self/cgroup)
    v2=$(sed -n 's/^0::\(.*\)$/\1/p' /proc/self/cgroup)
    if [ -n "$v1" ] && [ -w "/sys/fs/cgroup/memory$v1" ]; then
        memory_group=/sys/fs/cgroup/memory${v1%/}/tempolift-test-$$
        limit_file=memory.limit_in_bytes usage_file=memory.usage_in_bytes
    elif [ -n "$v2" ] && grep -qw memory "/sys/fs/cgroup${v2%/}/cgroup.subtree_control" 2>/dev/null; then
        memory_group=/sys/fs/cgroup${v2%/}/tempolift-test-$$
        limit_file=memory.max usage_file=memory.current
    fi
fi
if [ -z "$memory_group" ] || ! mkdir "$memory_group" 2>/dev/null; then
    echo "SKIP: the kernel ending the window for want of memory (no memory cgroup of our own here)"
else
    # Whatever is left in the group goes with it, on every way out.
    remove_memory_group() {
        for pid in $(cat "$memory_group/cgroup.procs" 2>/dev/null); do
            kill -KILL "$pid" 2>/dev/null || true
        done
        for _ in $(seq 50); do
            rmdir "$memory_group" 2>/dev/null && return 0
            sleep 0.1
        done
    }
    trap 'remove_memory_group; cleanup' EXIT
    sh -c 'echo $$ >"$1/cgroup.procs" && exec "$2"' sh "$memory_group" "$exe" >"$work/run.out" 2>"$work/run.err" &
    app_pid=$!
    if shown "killed for want of memory"; then
        idle "$(window_pid)"
        echo $(($(cat "$memory_group/$usage_file") + 4 * 1024 * 1024)) >"$memory_group/$limit_file"
        xdotool mousemove --window "$(xdotool search --name "^$title\$" | head -1)" 310 20 click 1
        xdotool key Tab ctrl+a
        xdotool type 12287
        xdotool key Return
        ended "killed for want of memory" 1 "tempolift : la fenêtre s’est arrêtée brutalement
processus tué faute de mémoire
"
    fi
    remove_memory_group
fi

finish_checks "window process faults: every case ended as expected"
