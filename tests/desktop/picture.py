#!/usr/bin/python3
"""Measurements on screenshots for the desktop tests.

  picture.py box SCREEN.png RRGGBB       where the window is on a plain
                                         background: prints x y width height
  picture.py same A.png B.png X Y W H    exit 0 when the two pictures agree
                                         in that rectangle
  picture.py blocks WINDOW.png           prints the percentage of the 2x2
                                         blocks where the picture changes
                                         that are of one colour: near 100 for
                                         a picture enlarged from half the size
  picture.py margins WINDOW.png          prints the left, top, right and
                                         bottom margins of the window's plain
                                         colour around what is drawn on it
  picture.py tones WINDOW.png            prints the relative luminance of the
                                         window's most common colour (its
                                         background) and of its text
"""

import sys

from PIL import Image, ImageChops


def box(path, background):
    picture = Image.open(path).convert("RGB")
    width, height = picture.size
    pixels = picture.load()
    plain = tuple(int(background[i:i + 2], 16) for i in (0, 2, 4))
    # Rows and columns the window crosses; the pointer is too small to count.
    rows = [y for y in range(height)
            if sum(pixels[x, y] != plain for x in range(0, width, 2)) > 40]
    columns = [x for x in range(width)
               if sum(pixels[x, y] != plain for y in range(0, height, 2)) > 40]
    if not rows or not columns:
        sys.exit("no window on the screen")
    print(columns[0], rows[0], columns[-1] - columns[0] + 1, rows[-1] - rows[0] + 1)


def same(first, second, x, y, w, h):
    area = (x, y, x + w, y + h)
    a = Image.open(first).convert("RGB").crop(area)
    b = Image.open(second).convert("RGB").crop(area)
    sys.exit(0 if a.tobytes() == b.tobytes() else 1)


def blocks(path):
    picture = Image.open(path).convert("RGB")
    pixels = picture.load()
    width, height = picture.width // 2 * 2, picture.height // 2 * 2

    def block(x, y):
        return (pixels[x, y], pixels[x + 1, y], pixels[x, y + 1], pixels[x + 1, y + 1])

    # Blocks that differ from the next one to the right or below: edges of
    # text, boxes and the picture, where enlarging shows.
    changing = uniform = 0
    for y in range(0, height - 2, 2):
        for x in range(0, width - 2, 2):
            here = block(x, y)
            if here == block(x + 2, y) and here == block(x, y + 2):
                continue
            changing += 1
            uniform += len(set(here)) == 1
    if changing == 0:
        sys.exit("a plain picture")
    print(round(100 * uniform / changing))


def margins(path):
    picture = Image.open(path).convert("RGB")
    plain = max(picture.getcolors(picture.width * picture.height))[1]
    mask = Image.new("RGB", picture.size, plain)
    drawn = ImageChops.difference(picture, mask).getbbox()
    if drawn is None:
        sys.exit("a plain picture")
    left, top, right, bottom = drawn
    print(left, top, picture.width - right, picture.height - bottom)


def luminance(colour):
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = colour[:3]
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def tones(path):
    picture = Image.open(path).convert("RGB")
    counts = sorted(picture.getcolors(picture.width * picture.height), reverse=True)
    background = luminance(counts[0][1])
    # Text: the colour farthest from the background among those drawn often
    # enough to be glyphs rather than anti-aliasing.
    common = [colour for count, colour in counts if count >= 8]
    text = max((luminance(c) for c in common), key=lambda l: abs(l - background))
    print(f"{background:.4f} {text:.4f}")


if __name__ == "__main__":
    command, *arguments = sys.argv[1:]
    if command == "box":
        box(*arguments)
    elif command == "same":
        same(arguments[0], arguments[1], *map(int, arguments[2:]))
    elif command == "blocks":
        blocks(*arguments)
    elif command == "margins":
        margins(*arguments)
    elif command == "tones":
        tones(*arguments)
    else:
        sys.exit(__doc__)
