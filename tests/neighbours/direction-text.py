#!/usr/bin/python3
"""Prints the text of a program's output box, the object named "Direction",
as AT-SPI gives it to a screen reader.

Usage: direction-text.py APPLICATION-NAME
"""

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def children(node):
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            yield child


def find(node, name):
    if node.get_name() == name:
        return node
    for child in children(node):
        found = find(child, name)
        if found is not None:
            return found
    return None


def main():
    apps = [app for app in children(Atspi.get_desktop(0)) if app.get_name() == sys.argv[1]]
    output = find(apps[0], "Direction") if apps else None
    if output is None:
        sys.exit(f"no output box of {sys.argv[1]!r} on the accessibility bus")
    print(Atspi.Text.get_text(output, 0, Atspi.Text.get_character_count(output)))


if __name__ == "__main__":
    main()
