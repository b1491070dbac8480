#!/usr/bin/python3
"""Measurements on screenshots of the page's form (#Form1, its top-left
corner at pixel 0, 0), for the browser checks.

  shots.py contrast FOCUSED.png UNFOCUSED.png
      FOCUSED as loaded: txtAX has the focus and its 0 selected; UNFOCUSED
      the same after Tab moved the focus to txtAY. Measures the parts the
      desktop window is held to (tests/desktop/contrast.py, whose formula
      and minimums these are) and the focus indicator: what changes around
      txtAX when it loses the focus, against the page. Exit 1 when one
      falls short.
  shots.py sharpness ONE.png TWO.png
      the form at device pixel ratio 1 and 2. Exit 1 unless, in each region
      measured, TWO shrunk to half agrees with ONE, closer than with ONE
      moved by a pixel, and TWO holds finer detail than ONE enlarged.
"""

import os
import sys
from collections import Counter

from PIL import Image, ImageChops, ImageStat

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "desktop"))
from contrast import MINIMUMS, Shot, hex_colour, measure, places, ratio  # noqa: E402

DESCRIPTION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "ui",
                           "form_description.h")

# What shows a control's focus, as for its bounds.
FOCUS_MINIMUM = 3.0
# How far outside the box a focus ring may be drawn, in pixels.
FOCUS_REACH = 6


class PageShot(Shot):
    def selection(self, place):
        """As on the desktop, but the text's colour is the one farthest from
        the selection's however few pixels have it: Chromium smooths the thin
        strokes of a small selected 0 so that no colour of it repeats."""
        highlight, _ = super().selection(place)
        x0, y0, x1, y1 = self.interior(place)
        spots = [(i, j) for i in range(x0, x1) for j in range(y0, y1) if self.pixels[i, j] == highlight]
        top, bottom = min(j for _, j in spots), max(j for _, j in spots)
        columns = {i for i, _ in spots}
        colours = {self.pixels[i, j] for i in columns for j in range(top, bottom + 1)}
        return highlight, max(colours, key=lambda c: ratio(c, highlight))


def focus_indicator(focused, unfocused, place):
    """The colour the focus adds around the box: of the pixels that differ
    between the two shots in a band from FOCUS_REACH outside the box's edges
    to 3 pixels inside them (the text and its selection are further in), the
    most common in the focused shot."""
    x, y, w, h = place
    changed = Counter()
    for j in range(max(y - FOCUS_REACH, 0), min(y + h + FOCUS_REACH, focused.picture.height)):
        for i in range(max(x - FOCUS_REACH, 0), min(x + w + FOCUS_REACH, focused.picture.width)):
            inside = x + 3 <= i < x + w - 3 and y + 3 <= j < y + h - 3
            if not inside and focused.pixels[i, j] != unfocused.pixels[i, j]:
                changed[focused.pixels[i, j]] += 1
    return changed.most_common(1)[0][0] if changed else None


def contrast(focused_path, unfocused_path):
    focused, unfocused = PageShot(focused_path), PageShot(unfocused_path)
    controls = places(DESCRIPTION)
    failed = False
    print(f"  page {hex_colour(focused.window)}")
    print(f"  {'part':<19} {'against':<15} {'ratio':>6} {'minimum':>8}  colours")

    def report(part, against, measured, minimum, colours):
        nonlocal failed
        short = measured < minimum
        failed |= short
        print(f"  {part:<19} {against:<15} {measured:6.2f} {minimum:8.1f}  {colours}"
              + ("  TOO LOW" if short else ""))

    for part, control, against, minimum in MINIMUMS:
        measured, colours = measure(focused, controls[control], part, against)
        report(part, against, measured, minimum, colours)
    indicator = focus_indicator(focused, unfocused, controls["txtAX"])
    if indicator is None:
        print("  focus indicator: nothing around txtAX changes when it loses the focus  TOO LOW")
        failed = True
    else:
        report("focus indicator", "window", ratio(indicator, focused.window), FOCUS_MINIMUM,
               f"{hex_colour(indicator)} on {hex_colour(focused.window)}")
    return 1 if failed else 0


# Regions of the form compared at both ratios: the picture, a caption's text,
# and a box with its border and text; each with a margin for its edges.
SHARP_REGIONS = ("Image1", "Label1", "txtZarvel")
MARGIN = 2
# TWO shrunk to half may differ from ONE by this much, on average, in grey
# levels (0-255): the same shapes, their smoothed edges placed a little
# differently at each size, and the picture may be drawn for each size.
MOST_DIFFERENCE = 16
# How much more detail than ONE enlarged TWO must hold.
LEAST_DETAIL_GAIN = 1.5


def grey(picture, area):
    return picture.crop(area).convert("L")


def detail(picture):
    """The detail finer than two pixels: the root mean square of what is
    lost when the picture is shrunk to half and enlarged again. A picture
    that is itself only enlarged from half the size has little."""
    half = picture.resize((picture.width // 2, picture.height // 2), Image.BOX)
    again = half.resize(picture.size, Image.BILINEAR)
    return ImageStat.Stat(ImageChops.difference(picture, again)).rms[0]


def sharpness(one_path, two_path):
    one, two = Image.open(one_path), Image.open(two_path)
    if two.size != (one.width * 2, one.height * 2):
        print(f"  TWO is {two.size}, not twice ONE's {one.size}")
        return 1
    controls = places(DESCRIPTION)
    failed = False
    print(f"  {'region':<10} {'difference':>10} {'moved by 1':>10} {'most':>5} {'detail 2x':>9} "
          f"{'1x enlarged':>11} {'gain':>5} {'least':>5}")
    for name in SHARP_REGIONS:
        x, y, w, h = controls[name]
        area = (max(x - MARGIN, 0), max(y - MARGIN, 0),
                min(x + w + MARGIN, one.width), min(y + h + MARGIN, one.height))
        small = grey(one, area)
        large = grey(two, tuple(2 * c for c in area))
        shrunk = large.resize(small.size, Image.BOX)
        difference = ImageStat.Stat(ImageChops.difference(shrunk, small)).mean[0]
        # The same place: ONE a pixel off in any direction agrees less.
        moved = min(ImageStat.Stat(ImageChops.difference(
                        shrunk, grey(one, (area[0] + dx, area[1] + dy, area[2] + dx, area[3] + dy)))).mean[0]
                    for dx in (-1, 0, 1) for dy in (-1, 0, 1) if (dx, dy) != (0, 0))
        fine = detail(large)
        enlarged = detail(small.resize(large.size, Image.BILINEAR))
        gain = fine / enlarged if enlarged > 0 else float("inf")
        verdicts = [verdict for verdict, wrong in (("NOT THE SAME", difference > min(MOST_DIFFERENCE, moved)),
                                                   ("NOT SHARP", gain < LEAST_DETAIL_GAIN)) if wrong]
        failed |= bool(verdicts)
        print(f"  {name:<10} {difference:10.1f} {moved:10.1f} {MOST_DIFFERENCE:5} {fine:9.1f} {enlarged:11.1f} "
              f"{gain:5.1f} {LEAST_DETAIL_GAIN:5.1f}" + "".join(f"  {verdict}" for verdict in verdicts))
    return 1 if failed else 0


def main():
    commands = {"contrast": contrast, "sharpness": sharpness}
    if len(sys.argv) != 4 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    sys.exit(commands[sys.argv[1]](*sys.argv[2:]))


if __name__ == "__main__":
    main()
