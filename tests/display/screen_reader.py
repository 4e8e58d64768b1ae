#!/usr/bin/python3
"""Reads the window as a screen reader does, over AT-SPI (pyatspi).

screen_reader.py read NAME SECONDS
    Waits up to SECONDS for an application named NAME on the accessibility
    bus, then prints what it finds, one fact a line:
        frame: TITLE                  each top-level window (dialog: TITLE for a message box or a view)
        image: NAME                   each picture
        span: VALUE MINIMUM MAXIMUM   each spin box
        table: NAME, R×C, chosen rows: ROWS   each table: its size, the rows chosen
        scroll bar: NAME              each scroll bar
        focused: ROLE: NAME           each object in the focused state
        unnamed: ROLE in ROLE: NAME   each object without a name, and its parent
        repeated: ROLE: NAME          each name a second object of that role has
        ancestor's name: ROLE: NAME   an object named as one of its ancestors is

screen_reader.py focus NAME SECONDS ROLE: NAME
    Waits up to SECONDS until the object with that role and name has the
    focus.

screen_reader.py click NAME SECONDS ROLE: NAME
    Clicks (xdotool) the middle of the object with that role and name, as
    the pointer would, where the screen reader says it stands.

screen_reader.py keys NAME SECONDS KEY...
    Presses each key (xdotool) in turn and prints what gained the focus
    then, as a screen reader announces it (a table cell as its whole row),
    and the table rows it was told were chosen or left (by their first
    cells):
        KEY -> ROLE: NAME
          chosen: NAME
          left: NAME

screen_reader.py heard SPEECH_LOG SECONDS PHRASE
    Waits up to SECONDS until a screen reader has said PHRASE, as the
    speech server's log holds it (speech-dispatcher's, at log level 5,
    which holds every message it is given).

screen_reader.py spoken NAME SECONDS SPEECH_LOG TRANSCRIPT STEP...
    Does each STEP in turn, as a user of a screen reader running beside
    (Orca) does, and writes into TRANSCRIPT what the screen reader said
    after each, with what gained the focus then as AT-SPI told it:
        STEP -> ROLE: NAME
          said: PHRASE
    A STEP is a key (xdotool's name) or type:TEXT, and KEY=PHRASE checks
    that PHRASE is said after the key. The steps fail, with the faults on
    standard error, when after one
      - the window does not answer within a second a screen reader's
        questions: where it is, and the word at the end of the focused text
        (which Qt 6.4's own line edit never answered, spinning instead); the
        steps stop there,
      - more than a screenful of cells (64) are told to be chosen or left;
        the steps stop there too,
      - a phrase is said twice, or once more after its heading ("1.000000"
        after "ratio 1.000000"), for one key,
      - the PHRASE asked for is not said."""
import html
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib


def application(name, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    sys.exit(f"no application named {name} on the accessibility bus")


def walk(node, above=()):
    """Each object under node, depth first, with the names of those above it."""
    for child in node:
        if child is not None:
            yield child, above
            yield from walk(child, above + (child.name,))


def read(app):
    for window in app:
        print(f"{window.getRoleName()}: {window.name}")
    seen = set()
    # A screen reader announces the names above an object as the context of
    # what gains the focus: an object named as one of them is heard twice.
    for node, above in walk(app):
        role = node.getRoleName()
        if role == "image":
            print(f"image: {node.name}")
        elif role == "spin button":
            value = node.queryValue()
            print(f"span: {value.currentValue:g} {value.minimumValue:g} {value.maximumValue:g}")
        elif role == "table":
            table = node.queryTable()
            chosen = " ".join(str(row) for row in table.getSelectedRows()) or "none"
            print(f"table: {node.name}, {table.nRows}×{table.nColumns}, chosen rows: {chosen}")
        elif role == "scroll bar":
            print(f"scroll bar: {node.name}")
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            print(f"focused: {role}: {node.name}")
        if not node.name:
            print(f"unnamed: {role} in {node.parent.getRoleName()}: {node.parent.name}")
        elif (role, node.name) in seen:
            print(f"repeated: {role}: {node.name}")
        elif node.name in above:
            print(f"ancestor's name: {role}: {node.name}")
        seen.add((role, node.name))


def focus(app, wanted, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for node, _ in walk(app):
            if (f"{node.getRoleName()}: {node.name}" == wanted
                    and node.getState().contains(pyatspi.STATE_FOCUSED)):
                return
        time.sleep(0.1)
    sys.exit(f"{wanted} did not gain the focus")


def click(app, wanted, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for node, _ in walk(app):
            if f"{node.getRoleName()}: {node.name}" == wanted:
                box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2),
                                "click", "1"], check=True)
                return
        time.sleep(0.1)
    sys.exit(f"no {wanted} to click")


def reading(node):
    """An object as a screen reader reads it when it gains the focus: a table
    cell as its whole row, cell by cell (as Orca reads a row it moves to)."""
    if node.getRoleName() != "table cell":
        return node.name
    table = node.parent.queryTable()
    row = table.getRowAtIndex(node.getIndexInParent())
    return ", ".join(table.getAccessibleAt(row, column).name for column in range(table.nColumns))


def keys(app, pressed):
    gained = []
    rows = []

    def on_focus(event):
        if event.detail1:
            gained.append(f"{event.source.getRoleName()}: {reading(event.source)}")

    def on_choice(event):
        cell = event.source
        if cell.getRoleName() != "table cell":
            return
        # The table places the cell: its own count of its children.
        if cell.parent.queryTable().getColumnAtIndex(cell.getIndexInParent()) == 0:
            rows.append(f"  {'chosen' if event.detail1 else 'left'}: {reading(cell)}")

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    pyatspi.Registry.registerEventListener(on_choice, "object:state-changed:selected")
    pump(0.5)
    for key in pressed:
        gained.clear()
        rows.clear()
        subprocess.run(["xdotool", "key", key], check=True)
        pump(1.0)
        print(f"{key} -> {gained[-1] if gained else '(nothing)'}")
        for row in rows:
            print(row)


def pump(seconds):
    """Handles the events AT-SPI brings for that long."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        time.sleep(0.02)


class SpeechLog:
    """What the speech server has been given to say, message by message."""

    MESSAGE = re.compile(rb"Queueing message \|(.*?)\| with priority", re.S)

    def __init__(self, path):
        self.path = path
        self.read_up_to = 0

    def new_messages(self):
        try:
            with open(self.path, "rb") as log:
                log.seek(self.read_up_to)
                data = log.read()
        except FileNotFoundError:
            return []
        messages = []
        read = 0
        for found in self.MESSAGE.finditer(data):
            # The screen reader marks words for the synthesizer (SSML).
            marked = found.group(1).decode("utf-8", "replace")
            messages.append(html.unescape(re.sub(r"<[^>]*>", "", marked)).strip())
            read = found.end()
        self.read_up_to += read
        return [message for message in messages if message]


def heard(log_path, seconds, phrase):
    speech = SpeechLog(log_path)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if any(phrase in message for message in speech.new_messages()):
            return
        time.sleep(0.1)
    sys.exit(f"the screen reader did not say «{phrase}» within {seconds:g} s")


def phrases(messages):
    """The messages cut at their pauses (a mark followed by a space)."""
    for message in messages:
        for phrase in re.split(r"(?<=[.,;:!?])\s+", message):
            phrase = phrase.strip().rstrip(".,;:")
            if phrase:
                yield phrase


def repeats(messages):
    said = list(phrases(messages))
    found = []
    for i, phrase in enumerate(said):
        others = said[:i] + said[i + 1:]
        if phrase in others or any(other.endswith(" " + phrase) for other in others):
            if phrase not in found:
                found.append(phrase)
    return found


def press(key):
    """A key, or type:TEXT, as a person presses them: a key's modifiers
    held a moment before it and after it (pressed at once, the screen reader
    may see the key without them)."""
    if key.startswith("type:"):
        command = ["type", "--delay", "80", key[len("type:"):]]
    else:
        *modifiers, last = key.split("+")
        command = ["keydown", *modifiers, "sleep", "0.05"] if modifiers else []
        command += ["key", last]
        command += ["sleep", "0.05", "keyup", *modifiers] if modifiers else []
    subprocess.run(["xdotool", *command], check=True)


def questions_for(app, focused):
    """The questions a screen reader asks after a key, which a frozen window
    never answers: where the window is, and for text that has the focus, the
    word at its end, which Qt 6.4's own line edit never answered, spinning
    instead. The interfaces are asked for now, while the window answers."""
    window = app[0].queryComponent()
    questions = [("where the window is", lambda: window.getExtents(pyatspi.DESKTOP_COORDS))]
    if focused is None:
        return questions
    try:
        text = focused.queryText()
    except NotImplementedError:
        return questions
    name = focused.name

    def word_at_end():
        end = text.characterCount
        text.getTextAtOffset(end, pyatspi.TEXT_BOUNDARY_WORD_START)
        text.getTextAtOffset(max(end - 1, 0), pyatspi.TEXT_BOUNDARY_WORD_START)

    return questions + [(f"the word at the end of «{name}»", word_at_end)]


def unanswered(questions):
    """None, or the question left unanswered for a second. An object gone
    since (a closed message box's button) answers at once that it is gone:
    that is no freeze."""
    for question, ask in questions:
        try:
            ask()
        except Exception as error:
            if "Did not receive a reply" in str(error) or "Timeout" in str(error):
                return f"no answer within a second to {question}: {error}"
    return None


def spoken(app, log_path, transcript_path, steps):
    speech = SpeechLog(log_path)
    gained = []
    told_choices = [0]

    def on_focus(event):
        if event.detail1:
            gained.append(event.source)

    def on_choice(event):
        told_choices[0] += 1

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    pyatspi.Registry.registerEventListener(on_choice, "object:state-changed:selected")
    # A screen reader's question unanswered for a second is a frozen window.
    Atspi.set_timeout(1000, 1000)
    faults = []

    def settle(wanted=""):
        """What is said until the screen reader has said what is wanted, if
        anything, and then been quiet for a while (a loaded machine may be
        slow to say it)."""
        said = []
        start = last = time.monotonic()
        while True:
            pump(0.05)
            messages = speech.new_messages()
            now = time.monotonic()
            if messages:
                said += messages
                last = now
            heard = not wanted or any(wanted in message for message in said)
            if (heard and now - start >= 0.3 and now - last >= 0.7) or now - start >= 8:
                return said

    with open(transcript_path, "w", encoding="utf-8") as transcript:
        def write(line):
            transcript.write(line + "\n")
            transcript.flush()

        write("(Orca starts, then the window opens)")
        for message in settle():
            write(f"  said: {message}")
        focused = gained[-1] if gained else next(
            (node for node, _ in walk(app) if node.getState().contains(pyatspi.STATE_FOCUSED)), None)
        questions = questions_for(app, focused)
        for step in steps:
            key, _, wanted = step.partition("=")
            gained.clear()
            told_choices[0] = 0
            press(key)
            said = settle(wanted)
            if gained:
                focused = gained[-1]
                try:
                    write(f"{key} -> {focused.getRoleName()}: {reading(focused)}")
                    questions = questions_for(app, focused)
                except Exception as error:
                    write(f"{key} -> ({error})")
            else:
                write(f"{key} -> (nothing)")
            for message in said:
                write(f"  said: {message}")
            if told_choices[0] > 64:
                faults.append(f"{key}: {told_choices[0]} events told of cells chosen or left")
                break
            frozen = unanswered(questions)
            if frozen:
                faults.append(f"{key}: {frozen}")
                break
            if not key.startswith("type:"):
                for phrase in repeats(said):
                    faults.append(f"{key}: «{phrase}» said twice")
            if wanted and not any(wanted in message for message in said):
                faults.append(f"{key}: «{wanted}» not said")
    if faults:
        sys.exit("\n".join(faults))


def main():
    if sys.argv[1] == "heard":
        heard(sys.argv[2], float(sys.argv[3]), sys.argv[4])
        return
    command, name, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
    app = application(name, seconds)
    if command == "read":
        read(app)
    elif command == "keys":
        keys(app, sys.argv[4:])
    elif command == "focus":
        focus(app, sys.argv[4], seconds)
    elif command == "click":
        click(app, sys.argv[4], seconds)
    elif command == "spoken":
        spoken(app, sys.argv[4], sys.argv[5], sys.argv[6:])
    else:
        sys.exit(f"unknown command {command}")


main()
