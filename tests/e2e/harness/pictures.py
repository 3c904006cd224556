"""Pictures: screenshots of the X server, the headless host's PNG shots, and what the tests look
for in them (the plims, the arrow pointer)."""

import functools
import json
import os
import subprocess
import sys

from harness.session import HANG

# The arrow (shape 1) from its top-left pixel, which lies at (x - 1, y + 1) for the pointer at
# (x, y): 'B' black, 'W' white, '.' the screen shows through.
ARROW = [
    ".BB.............",
    ".BWB............",
    ".BWWB...........",
    ".BWWWB..........",
    ".BWWWWB.........",
    ".BWWWWWB........",
    ".BWWWWWWB.......",
    ".BWWWWWWWB......",
    ".BWWWWWWWWB.....",
    ".BWWWWWWWWWB....",
    ".BWWWWWWBBBBB...",
    ".BWBBBWWB.......",
    ".BBB.BWWB.......",
    ".B....BWWB......",
    "......BWWB......",
    ".......BBB......",
]
ARROW_RGB = {"B": (0, 0, 0), "W": (255, 255, 255)}

PLIM_RGB = (255, 85, 85)  # colour 12
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


class Image:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.rgb[i:i + 3])

    def row(self, y):
        return self.rgb[3 * y * self.width:3 * (y + 1) * self.width]

    def save(self, path):
        """As a binary PPM, for a look at a failure."""
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (self.width, self.height) + self.rgb)

    def crop(self, left, top, width, height):
        rows = []
        for y in range(height):
            start = 3 * ((top + y) * self.width + left)
            rows.append(self.rgb[start:start + 3 * width])
        return Image(width, height, b"".join(rows))


def framed(image, box):
    """Whether the image shows a banner's white frame around a black border at box (left, top,
    width, height)."""
    left, top, width, height = box
    right, bottom = left + width - 1, top + height - 1
    frame = ([(x, y) for x in range(left, right + 1) for y in (top, bottom)] +
             [(x, y) for y in range(top, bottom + 1) for x in (left, right)])
    inner = ([(x, y) for x in range(left + 1, right) for y in (top + 1, bottom - 1)] +
             [(x, y) for y in range(top + 1, bottom) for x in (left + 1, right - 1)])
    return (all(image.pixel(x, y) == WHITE for x, y in frame) and
            all(image.pixel(x, y) == BLACK for x, y in inner))


def centred_banner(image):
    """The box (left, top, width, height) of the banner centred on the screen, whatever its
    lines; None when none is shown."""
    middle = image.width // 2
    for top in range(image.height // 2):
        if image.pixel(middle, top) != WHITE or image.pixel(middle, top + 1) != BLACK:
            continue
        left = middle
        while left > 0 and image.pixel(left - 1, top) == WHITE:
            left -= 1
        box = (left, top, image.width - 2 * left, image.height - 2 * top)
        if framed(image, box):
            return box
    return None


def parse_ppm(data):
    """Binary PPM images, one after the other, as ImageMagick writes them."""
    images = []
    at = 0
    while at < len(data):
        fields = []
        while len(fields) < 4:
            while data[at:at + 1].isspace():
                at += 1
            if data[at:at + 1] == b"#":
                at = data.index(b"\n", at)
                continue
            end = at
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[at:end])
            at = end
        at += 1
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError(f"not an 8-bit binary PPM: {fields}")
        width, height = int(fields[1]), int(fields[2])
        images.append(Image(width, height, data[at:at + 3 * width * height]))
        at += 3 * width * height
    return images


def screenshot(env):
    """The whole screen of the X server that env names."""
    data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=env,
                          check=True, capture_output=True, timeout=HANG).stdout
    return parse_ppm(data)[0]


def with_cursor(image, cursor):
    """`image` of the whole screen with `cursor` (an XClient Cursor) drawn over it where it is, as
    the X server shows it: a screenshot leaves the cursor out."""
    rgb = bytearray(image.rgb)
    for row in range(cursor.height):
        for column in range(cursor.width):
            argb = cursor.pixels[row * cursor.width + column]
            alpha = argb >> 24
            x, y = cursor.x - cursor.hot_x + column, cursor.y - cursor.hot_y + row
            if not alpha or not (0 <= x < image.width and 0 <= y < image.height):
                continue
            i = 3 * (y * image.width + x)
            for channel, shift in enumerate((16, 8, 0)):
                rgb[i + channel] = min(255, ((argb >> shift) & 0xFF) +
                                       rgb[i + channel] * (255 - alpha) // 255)
    return Image(image.width, image.height, bytes(rgb))


def read_pngs(paths):
    if not paths:
        return []
    data = subprocess.run(["convert", *paths, "-depth", "8", "ppm:-"], check=True,
                          capture_output=True, timeout=HANG).stdout
    return parse_ppm(data)


def differing_pixels(a, b):
    if (a.width, a.height) != (b.width, b.height):
        return a.width * a.height
    count = 0
    for y in range(a.height):
        ra, rb = a.row(y), b.row(y)
        if ra != rb:
            count += sum(1 for i in range(0, len(ra), 3) if ra[i:i + 3] != rb[i:i + 3])
    return count


def arrow_pixels_wrong(image, x, y):
    """How many of the arrow's black and white pixels are not there, for the pointer at
    (x, y)."""
    wrong = 0
    for row, line in enumerate(ARROW):
        for column, mark in enumerate(line):
            expected = ARROW_RGB.get(mark)
            if expected and image.pixel(x - 1 + column, y + 1 + row) != expected:
                wrong += 1
    return wrong


@functools.cache
def test_points():
    """Each hole's plim test point, in screen pixels, row by row: hole k at test_points()[k - 1].
    The build writes them from the game's hole table into tests/screen_points.json beside the
    program under test, which every test script takes as its first argument."""
    build = os.path.dirname(os.path.abspath(sys.argv[1]))
    with open(os.path.join(build, "tests", "screen_points.json")) as f:
        return [tuple(point) for point in json.load(f)["test_points"]]


def plims_on(image):
    """The holes (1 to 12) that show a plim."""
    return [k for k, point in enumerate(test_points(), 1) if image.pixel(*point) == PLIM_RGB]
