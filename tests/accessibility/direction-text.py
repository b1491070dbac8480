#!/usr/bin/python3
"""Prints the text of a program's output box, the object named "Direction",
as AT-SPI gives it to a screen reader.

Usage: direction-text.py APPLICATION-NAME
"""

import sys

from atspi_objects import Atspi, application, find


def main():
    app = application(sys.argv[1])
    output = find(app, "Direction", Atspi.Role.TEXT) if app is not None else None
    if output is None:
        sys.exit(f"no output box of {sys.argv[1]!r} on the accessibility bus")
    print(Atspi.Text.get_text(output, 0, Atspi.Text.get_character_count(output)))


if __name__ == "__main__":
    main()
