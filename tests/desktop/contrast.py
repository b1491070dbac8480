#!/usr/bin/python3
"""Contrast ratios of the window's parts, computed from a screenshot of it.

  contrast.py WINDOW.png FORM_DESCRIPTION.h

WINDOW.png is the window's client area as shown just after start: the first
box has the focus and its 0 selected. The controls' places come from the
window description. Prints each measured ratio next to its minimum and exits
1 when one falls short.
"""

import re
import sys
from collections import Counter

from PIL import Image

from picture import luminance

# What each part must reach against what it stands on: 3:1 for what shows a
# control's bounds or its focus, 4.5:1 for text of this size.
# part                  control     against           minimum
MINIMUMS = [
    ("box border",         "txtAY",     "window",         3.0),
    ("box border",         "txtAY",     "box background", 3.0),
    ("focused box border", "txtAX",     "window",         3.0),
    ("focused box border", "txtAX",     "box background", 3.0),
    ("caption text",       "Label1",    "window",         4.5),
    ("version text",       "Label5",    "window",         4.5),
    ("box text",           "txtZarvel", "box background", 4.5),
    ("selected text",      "txtAX",     "selection",      4.5),
]

# Pixels left out at each end of a box's side: its rounded corners.
CORNER = 4


def ratio(first, second):
    a, b = luminance(first), luminance(second)
    return (max(a, b) + 0.05) / (min(a, b) + 0.05)


def places(description):
    """Each control's rectangle in pixels at 96 dots per inch, by name."""
    def pixels(twips):
        return (twips * 96 + 720) // 1440

    found = {}
    pattern = re.compile(r'\{Control::\w+,\s*"(\w+)",\s*(-?\d+),\s*ControlKind::\w+,\s*'
                         r'\{(\d+),\s*(\d+),\s*(\d+),\s*(\d+)\}')
    with open(description, encoding="utf-8") as source:
        for name, index, *twips in pattern.findall(source.read()):
            key = name if index == "-1" else f"{name}_{index}"
            found[key] = tuple(pixels(int(t)) for t in twips)
    return found


class Shot:
    def __init__(self, path):
        self.picture = Image.open(path).convert("RGB")
        self.pixels = self.picture.load()
        self.window = self.common((0, 0, self.picture.width, self.picture.height))[0][1]

    def common(self, area):
        part = self.picture.crop(area)
        return sorted(part.getcolors(part.width * part.height), reverse=True)

    def line(self, points):
        """The colour most of a line of pixels has."""
        return Counter(self.pixels[p] for p in points).most_common(1)[0][0]

    def interior(self, place):
        x, y, w, h = place
        return (x + 3, y + 3, x + w - 3, y + h - 3)

    def box_background(self, place):
        return self.common(self.interior(place))[0][1]

    def border(self, place):
        """Each side's colour: of its two outermost lines of pixels, the one
        that stands out most from the window."""
        x, y, w, h = place
        xs = range(x + CORNER, x + w - CORNER)
        ys = range(y + CORNER, y + h - CORNER)
        sides = []
        for lines in (
            [[(i, y + d) for i in xs] for d in (0, 1)],
            [[(i, y + h - 1 - d) for i in xs] for d in (0, 1)],
            [[(x + d, j) for j in ys] for d in (0, 1)],
            [[(x + w - 1 - d, j) for j in ys] for d in (0, 1)],
        ):
            colours = [self.line(points) for points in lines]
            sides.append(max(colours, key=lambda c: ratio(c, self.window)))
        return sides

    def ink(self, area, background, least=4):
        """The text's colour: of the colours drawn often enough to be glyphs
        rather than their smoothed edges, the farthest from the background."""
        colours = [colour for count, colour in self.common(area) if count >= least]
        return max(colours, key=lambda c: ratio(c, background))

    def selection(self, place):
        """The selection's colour and its text's: the selection is what
        covers most of the box's inside after the box's own background."""
        base = self.box_background(place)
        inside = self.interior(place)
        highlight = next(colour for _, colour in self.common(inside) if colour != base)
        spots = [(i, j) for i in range(inside[0], inside[2]) for j in range(inside[1], inside[3])
                 if self.pixels[i, j] == highlight]
        top, bottom = min(j for _, j in spots), max(j for _, j in spots)
        # Only columns the selection shows in: the text cursor, a line that
        # blinks at the selection's end, hides it where it is drawn.
        columns = {i for i, _ in spots}
        counts = Counter(self.pixels[i, j] for i in columns for j in range(top, bottom + 1))
        text = max((c for c, n in counts.items() if n >= 3), key=lambda c: ratio(c, highlight))
        return highlight, text


def measure(shot, place, part, against):
    x, y, w, h = place
    if part.endswith("text"):
        if against == "selection":
            background, text = shot.selection(place)
            return ratio(background, text), f"{hex_colour(text)} on {hex_colour(background)}"
        area = (max(x - 2, 0), max(y - 2, 0), x + w + 2, y + h + 2)
        if against == "box background":
            area = shot.interior(place)
        background = shot.window if against == "window" else shot.box_background(place)
        text = shot.ink(area, background)
        return ratio(background, text), f"{hex_colour(text)} on {hex_colour(background)}"
    background = shot.window if against == "window" else shot.box_background(place)
    sides = shot.border(place)
    weakest = min(sides, key=lambda c: ratio(c, background))
    return ratio(weakest, background), f"{hex_colour(weakest)} on {hex_colour(background)}"


def hex_colour(colour):
    return "#%02x%02x%02x" % colour


def main():
    shot_path, description = sys.argv[1:]
    shot = Shot(shot_path)
    controls = places(description)
    failed = False
    print(f"  {'part':<19} {'against':<15} {'ratio':>6} {'minimum':>8}  colours")
    for part, control, against, minimum in MINIMUMS:
        measured, colours = measure(shot, controls[control], part, against)
        short = measured < minimum
        failed |= short
        print(f"  {part:<19} {against:<15} {measured:6.2f} {minimum:8.1f}  {colours}"
              + ("  TOO LOW" if short else ""))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
