"""A program's objects as a screen reader finds them over AT-SPI, for the
tests' scripts."""

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402,F401  (the scripts take Atspi from here)


def children(node):
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            yield child


def application(name):
    """The application of that name on the accessibility bus, or None."""
    return next((app for app in children(Atspi.get_desktop(0)) if app.get_name() == name), None)


def find(node, name, role=None):
    """The first object below `node` (itself included) of that name and role."""
    if node.get_name() == name and (role is None or node.get_role() == role):
        return node
    for child in children(node):
        found = find(child, name, role)
        if found is not None:
            return found
    return None
