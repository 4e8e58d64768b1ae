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
    then, as a screen reader announces it, and the table rows it was told
    were chosen or left (by their first cells):
        KEY -> ROLE: NAME
          chosen: NAME
          left: NAME"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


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


def keys(app, pressed):
    gained = []
    rows = []

    def on_focus(event):
        if event.detail1:
            gained.append(f"{event.source.getRoleName()}: {event.source.name}")

    def on_choice(event):
        cell = event.source
        if cell.getRoleName() != "table cell":
            return
        # The table places the cell: its own count of its children.
        if cell.parent.queryTable().getColumnAtIndex(cell.getIndexInParent()) == 0:
            rows.append(f"  {'chosen' if event.detail1 else 'left'}: {cell.name}")

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    pyatspi.Registry.registerEventListener(on_choice, "object:state-changed:selected")
    context = GLib.MainContext.default()

    def pump(seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while context.iteration(False):
                pass
            time.sleep(0.02)

    pump(0.5)
    for key in pressed:
        gained.clear()
        rows.clear()
        subprocess.run(["xdotool", "key", key], check=True)
        pump(1.0)
        print(f"{key} -> {gained[-1] if gained else '(nothing)'}")
        for row in rows:
            print(row)


def main():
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
    else:
        sys.exit(f"unknown command {command}")


main()
