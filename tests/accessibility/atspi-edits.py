"""Edits and reads a coordinate box of the program over AT-SPI, as dictation
and voice-control software do, and checks that the box rules hold: each edit
is what a paste over the range it names gives, every offset, however large
or small, is clamped to the text, and the output follows.

Usage: atspi-edits.py APPLICATION-NAME
Prints one line per check; exits 1 on the first that fails.
"""

import sys

from atspi_objects import Atspi, application, find

INT_MIN = -(2**31)
INT_MAX = 2**31 - 1


def text(node):
    return Atspi.Text.get_text(node, 0, -1)


def extents_of(rect):
    return (rect.x, rect.y, rect.width, rect.height)


def check(what, got, wanted):
    if got != wanted:
        print(f"FAIL: {what}: {got!r}, wanted {wanted!r}", file=sys.stderr)
        sys.exit(1)
    print(f"ok: {what}: {got!r}")


def main():
    # Generous: a sanitized build under load answers slowly, yet answers.
    Atspi.set_timeout(60000, 60000)
    app = application(sys.argv[1])
    if app is None:
        print(f"no application named {sys.argv[1]!r} on the accessibility bus", file=sys.stderr)
        return 1
    box = find(app, "Point B X", Atspi.Role.TEXT)
    output = find(app, "Direction", Atspi.Role.TEXT)
    if box is None or output is None:
        print("no box named Point B X or Direction", file=sys.stderr)
        return 1

    Atspi.EditableText.set_text_contents(box, "123456780")
    check("new contents over 0", text(box), "1234567")
    check("the output recomputed", text(output), "(1/0/0)")

    Atspi.EditableText.set_text_contents(box, "0")
    for position, wanted in ((100000, "07"), (INT_MAX, "07"), (INT_MIN, "70")):
        Atspi.EditableText.set_text_contents(box, "0")
        Atspi.EditableText.insert_text(box, position, "7", 1)
        check(f"inserting 7 at {position}", text(box), wanted)
    check("text from the smallest to the largest offset", Atspi.Text.get_text(box, INT_MIN, INT_MAX), "70")
    Atspi.Text.set_selection(box, 0, INT_MIN, INT_MAX)
    check("a selection from the smallest to the largest offset",
          (Atspi.Text.get_selection(box, 0).start_offset, Atspi.Text.get_selection(box, 0).end_offset), (0, 2))
    extents = Atspi.Text.get_character_extents(box, INT_MAX, Atspi.CoordType.SCREEN)
    check("the extents of a character past the end", (extents.width, extents.height), (0, 0))
    Atspi.EditableText.insert_text(box, 1, "12\n34", 5)
    check("a line break ends what goes in", text(box), "7120")
    # The length says how much of the text goes in; never more than there is.
    for length, wanted in ((1, "57120"), (3, "557120"), (INT_MAX, "5557120"), (-1, "5557120")):
        Atspi.EditableText.insert_text(box, 0, "5", length)
        check(f"inserting 5 of length {length}", text(box), wanted)

    # Any range answers at once, as the whole text's extents.
    whole = extents_of(Atspi.Text.get_range_extents(box, 0, -1, Atspi.CoordType.SCREEN))
    for start, end in ((0, 10**8), (0, INT_MAX), (INT_MIN, INT_MAX)):
        got = extents_of(Atspi.Text.get_range_extents(box, start, end, Atspi.CoordType.SCREEN))
        check(f"the extents of the range {start}..{end}", got, whole)

    family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"
    Atspi.EditableText.set_text_contents(box, family * 7)
    # Each joiner, the last first, at its UTF-16 offset (Qt counts those).
    for joiner in reversed([11 * member + unit for member in range(7) for unit in (2, 5, 8)]):
        Atspi.EditableText.delete_text(box, joiner, joiner + 1)
    check("deleting the joiners of a full box", text(box), family * 7)

    Atspi.EditableText.set_text_contents(box, "-3")
    check("the output recomputed", text(output), "(-1/0/0)")
    Atspi.EditableText.delete_text(box, INT_MIN, INT_MAX)
    check("deleting from the smallest to the largest offset", text(box), "")
    check("the output recomputed", text(output), "(0/0/0)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
