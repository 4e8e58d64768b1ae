#!/bin/sh
# The whole keyboard task through Orca itself, the screen reader of a blind
# musician's Linux desktop, with the window under a window manager
# (openbox) on an X server of the test's own: what Orca says after each key,
# as speech-dispatcher is given it (its dummy output module, into its log),
# beside what AT-SPI tells of the focus (screen_reader.py spoken). It fails
# when the window leaves a screen reader's question unanswered for a second,
# when a key brings more than a screenful of events for chosen cells, when a
# phrase is said twice for one key, and when an expected phrase is not said:
# the field's tempo read right, the table's row once, a menu heard as it
# opens, the count of rows a choice of all of them holds.
#
# Orca, speech-dispatcher, their settings and logs, the session bus and the
# accessibility bus it starts all live in the test's scratch folder and end
# with it. What Orca said is kept in TRANSCRIPT.
#
# screen_reader_orca.sh TEMPOLIFT X11_WINDOW_TOOL TRANSCRIPT
set -eu
exe=$1 tool=$2 transcript=$3
title="BPM ↔ Demi-tons + Delta"
# Orca refuses to start beside another Orca of the same user, which would
# not be this test's.
if pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "SKIP: an Orca of this user is running already"
    exit 77
fi
. "$(dirname "$0")/on_xvfb.sh"
reader=$(dirname "$0")/screen_reader.py

# What Orca and speech-dispatcher would keep in the home folder stays here.
HOME=$work/home
XDG_CONFIG_HOME=$HOME/.config
XDG_DATA_HOME=$HOME/.local/share
GSETTINGS_BACKEND=memory
export HOME XDG_CONFIG_HOME XDG_DATA_HOME GSETTINGS_BACKEND
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$work/speech" "$work/orca"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
started_beside $!

# speech-dispatcher with its dummy module alone, whose sound goes nowhere
# (libao's null driver), and every message it is given in its log. Orca
# reaches it at its socket here and never starts one of its own.
echo "default_driver=null" >"$HOME/.libao"
cat >"$work/speech/speechd.conf" <<EOF
LogLevel 5
LogDir "$work/speech"
AudioOutputMethod "libao"
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
EOF
speech_log=$work/speech/speech-dispatcher.log
speech-dispatcher --run-single --timeout 0 --config-dir "$work/speech" --log-dir "$work/speech" \
    --socket-path "$XDG_RUNTIME_DIR/speechd.sock" --pid-file "$work/speech/pid" >"$work/speech/out" 2>&1 &
started_beside $!
SPEECHD_ADDRESS=unix_socket:$XDG_RUNTIME_DIR/speechd.sock
SPEECHD_CMD=$work/speech/no-autospawn
export SPEECHD_ADDRESS SPEECHD_CMD

# Orca with its default settings, speaking English; the window is started
# once Orca has turned accessibility on, as on a desktop where Orca starts
# with the session (Qt reads that setting when it starts).
# Orca at rest waits inside its event loop, deaf to SIGTERM: it is killed,
# having nothing to save.
LC_ALL=C.UTF-8 orca --user-prefs "$work/orca" >"$work/orca.out" 2>&1 &
started_beside $! KILL
"$reader" heard "$speech_log" 30 "Screen reader on." || fail "Orca did not start: $(cat "$work/orca.out")"

"$exe" >"$work/window.out" 2>"$work/window.err" &
app_pid=$!
"$tool" wait "$title" 30 >/dev/null || fail "the window did not appear: $(cat "$work/window.err")"

# Launch, the fields (a word move in each), the span box, the table (moves,
# a choice of all rows, its menu), a copy and its message, the comparison
# and its report, the instruments' view, an error's message; then a table
# of 24575 rows chosen whole.
status=0
"$reader" spoken tempolift 30 "$speech_log" "$transcript" \
    "ctrl+Left=128" "ctrl+Right=128" \
    "Tab=Portée (± demi-tons)" "Up=13" "Down=12" \
    "Tab=Calculer" \
    "Tab=Δ st 0" "Down=Δ st +1" "End=Δ st +12" "Home=Δ st -12" "shift+Down=Δ st -11" \
    "ctrl+a=25 lignes choisies" \
    "Menu=Copier les lignes choisies" "Down=Copier le tableau" "Escape=Δ st -11" \
    "Tab=Copier le tableau" "Return=Tableau copié dans le presse-papiers (tabulé)." "Return=Copier le tableau" \
    "Tab=BPM de départ" "Tab=BPM cible" "type:150" "Return" \
    "Tab=Calculer Δ" "Tab=Boucle…" "Return=Tempo d’une boucle" "Escape=Boucle…" \
    "Tab=Instruments" "Return=Instrument Renoise" "Down=Instrument Ableton" "Escape=Instruments" \
    "Tab=Résultat" "Down" "Down" "ctrl+End" "Up=BPM obtenu" \
    "alt+b=Base BPM" "type:0" "Return=Entre un BPM positif (ex: 128 ou 172.5)." "Return=Base BPM" \
    "type:174" "alt+p=Portée" "type:12287" "Return" "Tab" "Tab=Δ st 0" \
    "ctrl+a=24575 lignes choisies" "Down=Δ st +1" || status=$?
if [ "$status" -ne 0 ]; then
    cat "$transcript" >&2
    fail "what Orca said fell short (the transcript above)"
fi
close_and_check "$tool" "$title"
echo "Orca read the whole keyboard task (its words in $transcript)"
