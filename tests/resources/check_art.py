#!/usr/bin/python3
"""Reads the committed art back and checks what Windows, Qt and the Linux
desktop expect of each file. Usage: check_art.py SOURCE_DIR"""

import filecmp
import os
import pathlib
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

from PIL import Image, ImageChops

SOURCE = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
RESOURCES = SOURCE / "resources"
ICO = RESOURCES / "zarvel-calc.ico"
DESKTOP_ID = "net.zarvel.ZarvelCalc"
SCALABLE_ICON = RESOURCES / "icons" / "hicolor" / "scalable" / "apps" / f"{DESKTOP_ID}.svg"
SCALABLE_ICON_SIZE = 256
PICTURE_GROUND = (191, 191, 191)


def read_art_sizes(path):
    """resources/art_sizes.txt, the sizes every file is drawn at: {key: [words of each line]}."""
    table = {}
    for line in path.read_text(encoding="utf-8").splitlines():
        words = line.split("#", 1)[0].split()
        if words:
            table.setdefault(words[0], []).append(words[1:])
    return table


ART_SIZES = read_art_sizes(RESOURCES / "art_sizes.txt")
ICON_SIZES = tuple(int(size) for size in ART_SIZES["desktop-icons"][0])

# The window's picture for each screen scale: (pixels, PNG for Qt, 24-bit BMP for Windows).
PICTURES = [(int(size), png, bmp) for size, png, bmp in ART_SIZES["picture"]]

# (width, height, bits per pixel, palette size), in the icon's own order: a
# palette image keeps every colour its depth allows.
PALETTE_SIZES = {4: 16, 8: 256, 32: 0}
EXPECTED_ICO_IMAGES = [(size, size, bits, PALETTE_SIZES[bits])
                       for size, bits in (tuple(int(n) for n in image.split(":"))
                                          for image in ART_SIZES["windows-icon"][0])]
ICO_PNG_SIZE = 256  # the one size stored as PNG rather than as a bitmap
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def desktop_icon(size):
    return RESOURCES / "icons" / "hicolor" / f"{size}x{size}" / "apps" / f"{DESKTOP_ID}.png"


def corners(image):
    right, bottom = image.width - 1, image.height - 1
    return [image.getpixel(xy) for xy in ((0, 0), (right, 0), (0, bottom), (right, bottom))]


def drawn_share(image, is_drawn):
    pixels = list(image.getdata())
    return sum(1 for pixel in pixels if is_drawn(pixel)) / len(pixels)


def has_soft_edges(image):
    return any(0 < alpha < 255 for alpha in image.getchannel("A").getdata())


def ico_entries(path):
    """(size, stored bytes) of each image, from the icon's directory."""
    data = path.read_bytes()
    _, _, count = struct.unpack_from("<HHH", data)
    entries = []
    for index in range(count):
        width, _, _, _, _, _, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * index)
        entries.append((width or 256, data[offset:offset + length]))
    return entries


class WindowsIcon(unittest.TestCase):
    def test_holds_the_images_in_order(self):
        listing = subprocess.run(["icotool", "--list", str(ICO)], check=True,
                                 capture_output=True, text=True).stdout
        entry = re.compile(r"--icon --index=\d+ --width=(\d+) --height=(\d+) "
                           r"--bit-depth=(\d+) --palette-size=(\d+)")
        images = [tuple(int(n) for n in entry.fullmatch(line).groups())
                  for line in listing.splitlines()]
        self.assertEqual(images, EXPECTED_ICO_IMAGES)

    def test_only_the_largest_image_is_stored_as_png(self):
        for size, stored in ico_entries(ICO):
            with self.subTest(size=size):
                self.assertEqual(stored.startswith(PNG_SIGNATURE), size == ICO_PNG_SIZE)

    def test_every_image_shows_the_chip_on_a_transparent_ground(self):
        with tempfile.TemporaryDirectory() as work:
            subprocess.run(["icotool", "--extract", "--output", work, str(ICO)], check=True)
            # icotool names them NAME_INDEX_WxHxBITS.png, counting from 1.
            extracted = {int(png.stem.split("_")[-2]): png for png in pathlib.Path(work).glob("*.png")}
            self.assertEqual(sorted(extracted), list(range(1, len(EXPECTED_ICO_IMAGES) + 1)))
            for index, (size, _, bits, _) in enumerate(EXPECTED_ICO_IMAGES, start=1):
                with self.subTest(size=size, bits=bits):
                    with Image.open(extracted[index]) as stored:
                        image = stored.convert("RGBA")
                    self.assertEqual(image.size, (size, size))
                    self.assertEqual([alpha for *_, alpha in corners(image)], [0] * 4)
                    self.assertGreater(drawn_share(image, lambda pixel: pixel[3] == 255), 0.3)
                    if bits != 32:
                        continue
                    self.assertTrue(has_soft_edges(image))
                    # The same drawing as the Linux icon wherever both have the size.
                    if size in ICON_SIZES:
                        with Image.open(desktop_icon(size)) as linux:
                            self.assertEqual(list(image.getdata()),
                                             list(linux.convert("RGBA").getdata()))


class WindowPicture(unittest.TestCase):
    def test_each_scale_is_opaque_rgb_of_its_size(self):
        for size, png, _ in PICTURES:
            with self.subTest(picture=png):
                with Image.open(RESOURCES / png) as image:
                    self.assertEqual(image.format, "PNG")
                    self.assertEqual(image.size, (size, size))
                    self.assertEqual(image.mode, "RGB")
                    self.assertNotIn("transparency", image.info)

    def test_bitmap_is_the_same_picture_in_24_bit(self):
        for _, png, bmp in PICTURES:
            with self.subTest(picture=bmp):
                header = (RESOURCES / bmp).read_bytes()[:30]
                bits_per_pixel, = struct.unpack_from("<H", header, 28)
                self.assertEqual(bits_per_pixel, 24)
                with Image.open(RESOURCES / bmp) as bitmap, Image.open(RESOURCES / png) as picture:
                    self.assertEqual(bitmap.format, "BMP")
                    self.assertEqual(list(bitmap.getdata()),
                                     list(picture.convert("RGB").getdata()))

    def test_shows_the_chip_on_the_grey_ground(self):
        for _, png, _ in PICTURES:
            with self.subTest(picture=png):
                with Image.open(RESOURCES / png) as stored:
                    image = stored.convert("RGB")
                self.assertEqual(corners(image), [PICTURE_GROUND] * 4)
                self.assertGreater(drawn_share(image, lambda pixel: pixel != PICTURE_GROUND),
                                   0.3)


class DesktopIcons(unittest.TestCase):
    def test_each_size_is_rgba_with_a_transparent_ground(self):
        for size in ICON_SIZES:
            with self.subTest(size=size):
                with Image.open(desktop_icon(size)) as image:
                    image.load()
                self.assertEqual(image.size, (size, size))
                self.assertEqual(image.mode, "RGBA")
                self.assertEqual([alpha for *_, alpha in corners(image)], [0] * 4)
                self.assertGreater(drawn_share(image, lambda pixel: pixel[3] == 255), 0.3)
                self.assertTrue(has_soft_edges(image))

    def test_scalable_icon_covers_what_the_largest_bitmap_covers(self):
        svg_ns = "{http://www.w3.org/2000/svg}"
        root = ElementTree.parse(SCALABLE_ICON).getroot()
        self.assertEqual(root.tag, f"{svg_ns}svg")
        self.assertEqual(root.get("viewBox"), f"0 0 {SCALABLE_ICON_SIZE} {SCALABLE_ICON_SIZE}")
        self.assertEqual((root.get("width"), root.get("height")), (str(SCALABLE_ICON_SIZE),) * 2)

        # The rim is every face stroked wide: its extent is the drawing's.
        rim = root.find(f"{svg_ns}g")
        half_stroke = float(rim.get("stroke-width")) / 2
        points = [tuple(float(v) for v in point.split(","))
                  for polygon in rim.iter(f"{svg_ns}polygon")
                  for point in polygon.get("points").split()]
        self.assertGreater(len(points), 0)
        xs, ys = [x for x, _ in points], [y for _, y in points]
        extent = (min(xs) - half_stroke, min(ys) - half_stroke,
                  max(xs) + half_stroke, max(ys) + half_stroke)
        with Image.open(desktop_icon(SCALABLE_ICON_SIZE)) as bitmap:
            drawn = bitmap.getchannel("A").getbbox()
        for svg_edge, bitmap_edge in zip(extent, drawn):
            self.assertAlmostEqual(svg_edge, bitmap_edge, delta=1.0)


# How far tools/make-art's drawing may differ from the committed one: Pillow's antialiasing and
# palette choices move by a few levels between its versions (Pillow 11 against the 9 the art was
# made with: at most 4 levels, at 6 to 16 pixels of an image), and in the icon's 4- and 8-bit
# images, whose transparency is one bit, an edge pixel can fall the other way (one pixel of
# 2,304 seen). So: every channel of every pixel within PIXEL_TOLERANCE levels (of 255), but for
# at most OUTLIER_SHARE of an image's pixels (and at least one); a changed drawing moves whole
# shapes, far more than that.
PIXEL_TOLERANCE = 8
OUTLIER_SHARE = 0.005


def icotool_listing(path):
    return subprocess.run(["icotool", "--list", str(path)], check=True,
                          capture_output=True, text=True).stdout


def drawn_images(path, work):
    """The images a file holds, as RGBA, in the file's order."""
    if path.suffix != ".ico":
        with Image.open(path) as image:
            return [image.convert("RGBA")]
    extracted = pathlib.Path(work) / f"{path.stem}-{abs(hash(path))}"
    extracted.mkdir()
    subprocess.run(["icotool", "--extract", "--output", str(extracted), str(path)], check=True)
    images = []
    for png in sorted(extracted.glob("*.png"), key=lambda png: int(png.stem.split("_")[-2])):
        with Image.open(png) as image:
            images.append(image.convert("RGBA"))
    return images


def pixels_beyond_tolerance(first, second):
    """How many pixels of two images of one size differ by more than PIXEL_TOLERANCE in a channel."""
    return sum(1 for pixel in ImageChops.difference(first, second).getdata()
               if max(pixel) > PIXEL_TOLERANCE)


class Reproducible(unittest.TestCase):
    def test_make_art_writes_the_committed_files(self):
        expected = ({ICO, SCALABLE_ICON} | {desktop_icon(size) for size in ICON_SIZES}
                    | {RESOURCES / name for _, png, bmp in PICTURES for name in (png, bmp)})
        with tempfile.TemporaryDirectory() as work:
            subprocess.run([str(SOURCE / "tools" / "make-art"), work], check=True)
            written = {RESOURCES / pathlib.Path(directory, name).relative_to(work)
                       for directory, _, names in os.walk(work) for name in names}
            self.assertEqual(written, expected)
            for path in sorted(written):
                with self.subTest(file=str(path.relative_to(RESOURCES))):
                    regenerated = pathlib.Path(work) / path.relative_to(RESOURCES)
                    self.assertTrue(path.exists(), "run tools/make-art and commit what it writes")
                    if path.suffix == ".svg":  # text, written by make-art itself
                        self.assertTrue(filecmp.cmp(path, regenerated, shallow=False),
                                        "run tools/make-art and commit what it writes")
                        continue
                    if path.suffix == ".ico":  # the same images at the same depths
                        self.assertEqual(icotool_listing(regenerated), icotool_listing(path))
                    committed, drawn = drawn_images(path, work), drawn_images(regenerated, work)
                    self.assertEqual([image.size for image in drawn], [image.size for image in committed])
                    for index, (old, new) in enumerate(zip(committed, drawn)):
                        outliers = pixels_beyond_tolerance(old, new)
                        allowed = max(1, int(OUTLIER_SHARE * old.width * old.height))
                        self.assertLessEqual(
                            outliers, allowed,
                            f"image {index}: {outliers} pixels differ by more than "
                            f"{PIXEL_TOLERANCE} levels: run tools/make-art and commit what it writes")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
