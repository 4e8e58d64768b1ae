#!/usr/bin/python3
"""Reads the window as a screen reader does, over AT-SPI (pyatspi), and
prints what it found, one fact a line:

    frame: TITLE                  each top-level window
    image: NAME                   each picture
    span: VALUE MINIMUM MAXIMUM   each spin box

Waits up to SECONDS for an application named NAME on the accessibility bus.
screen_reader.py NAME SECONDS"""
import sys
import time

import pyatspi


def application(name, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    sys.exit(f"no application named {name} on the accessibility bus")


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def main():
    name, seconds = sys.argv[1], float(sys.argv[2])
    app = application(name, seconds)
    for window in app:
        print(f"{window.getRoleName()}: {window.name}")
    for node in walk(app):
        role = node.getRoleName()
        if role == "image":
            print(f"image: {node.name}")
        elif role == "spin button":
            value = node.queryValue()
            print(f"span: {value.currentValue:g} {value.minimumValue:g} {value.maximumValue:g}")


main()
