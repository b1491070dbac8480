#!/usr/bin/python3
"""Reads the committed art back and checks what Windows, Qt and the Linux
desktop expect of each file. Usage: check_art.py SOURCE_DIR"""

import filecmp
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

SOURCE = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
RESOURCES = SOURCE / "resources"
ICO = RESOURCES / "zarvel-calc.ico"
PICTURE = RESOURCES / "image1.png"
PICTURE_BITMAP = RESOURCES / "image1.bmp"  # the same picture for the Windows program
DESKTOP_ID = "net.zarvel.ZarvelCalc"
ICON_SIZES = (16, 32, 48)

# (width, height, bits per pixel, palette size), in the icon's own order.
EXPECTED_ICO_IMAGES = [
    (32, 32, 4, 16),
    (16, 16, 4, 16),
    (48, 48, 4, 16),
    (32, 32, 8, 256),
    (48, 48, 8, 256),
    (16, 16, 8, 256),
]


def desktop_icon(size):
    return RESOURCES / "icons" / "hicolor" / f"{size}x{size}" / "apps" / f"{DESKTOP_ID}.png"


def corners(image):
    right, bottom = image.width - 1, image.height - 1
    return [image.getpixel(xy) for xy in ((0, 0), (right, 0), (0, bottom), (right, bottom))]


def drawn_share(image, is_drawn):
    pixels = list(image.getdata())
    return sum(1 for pixel in pixels if is_drawn(pixel)) / len(pixels)


class WindowsIcon(unittest.TestCase):
    def test_holds_the_six_images_in_order(self):
        listing = subprocess.run(["icotool", "--list", str(ICO)], check=True,
                                 capture_output=True, text=True).stdout
        entry = re.compile(r"--icon --index=\d+ --width=(\d+) --height=(\d+) "
                           r"--bit-depth=(\d+) --palette-size=(\d+)")
        images = [tuple(int(n) for n in entry.fullmatch(line).groups())
                  for line in listing.splitlines()]
        self.assertEqual(images, EXPECTED_ICO_IMAGES)

    def test_every_image_shows_the_chip_on_a_transparent_ground(self):
        with tempfile.TemporaryDirectory() as work:
            subprocess.run(["icotool", "--extract", "--output", work, str(ICO)], check=True)
            extracted = sorted(pathlib.Path(work).glob("*.png"))
            self.assertEqual(len(extracted), len(EXPECTED_ICO_IMAGES))
            for png in extracted:
                with self.subTest(image=png.name):
                    with Image.open(png) as stored:
                        image = stored.convert("RGBA")
                    self.assertEqual([alpha for *_, alpha in corners(image)], [0] * 4)
                    opaque = drawn_share(image, lambda pixel: pixel[3] == 255)
                    self.assertGreater(opaque, 0.3)


class WindowPicture(unittest.TestCase):
    def test_is_32x32_rgb_without_alpha(self):
        with Image.open(PICTURE) as image:
            self.assertEqual(image.format, "PNG")
            self.assertEqual(image.size, (32, 32))
            self.assertEqual(image.mode, "RGB")
            self.assertNotIn("transparency", image.info)

    def test_bitmap_is_the_same_picture_in_24_bit(self):
        with Image.open(PICTURE_BITMAP) as bitmap, Image.open(PICTURE) as picture:
            self.assertEqual(bitmap.format, "BMP")
            self.assertEqual(bitmap.mode, "RGB")
            self.assertEqual(list(bitmap.getdata()), list(picture.convert("RGB").getdata()))

    def test_shows_the_chip_on_the_grey_ground(self):
        with Image.open(PICTURE) as stored:
            image = stored.convert("RGB")
        ground = (191, 191, 191)
        self.assertEqual(corners(image), [ground] * 4)
        self.assertGreater(drawn_share(image, lambda pixel: pixel != ground), 0.3)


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


class Reproducible(unittest.TestCase):
    def test_make_art_writes_the_committed_files(self):
        committed = [ICO, PICTURE, PICTURE_BITMAP] + [desktop_icon(size) for size in ICON_SIZES]
        with tempfile.TemporaryDirectory() as work:
            subprocess.run([str(SOURCE / "tools" / "make-art"), work], check=True)
            for path in committed:
                with self.subTest(file=str(path.relative_to(RESOURCES))):
                    regenerated = pathlib.Path(work) / path.relative_to(RESOURCES)
                    self.assertTrue(filecmp.cmp(path, regenerated, shallow=False),
                                    "run tools/make-art and commit what it writes")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
