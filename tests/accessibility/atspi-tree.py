"""Prints what a screen reader finds of a program over AT-SPI: one line per
object of its windows, "role: name", indented by depth, with " (focused)"
after the object that has the focus.

Usage: atspi-tree.py APPLICATION-NAME
"""

import sys

from atspi_objects import Atspi, application, children


def show(node, depth):
    focused = node.get_state_set().contains(Atspi.StateType.FOCUSED)
    print(f"{'  ' * depth}{node.get_role_name()}: {node.get_name()}{' (focused)' if focused else ''}")
    for child in children(node):
        show(child, depth + 1)


def main():
    name = sys.argv[1]
    app = application(name)
    if app is None:
        print(f"no application named {name!r} on the accessibility bus", file=sys.stderr)
        return 1
    for window in children(app):
        show(window, 0)
    return 0


if __name__ == "__main__":
    sys.exit(main())
