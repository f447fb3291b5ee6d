"""Screenshots as pixels: an RGB picture read from ImageMagick's PPM output,
the chart's three colours, and comparisons of screen regions."""

from processes import run, tool
from report import Failure

WHITE = (255, 255, 255)
GREY = (128, 128, 128)
BLACK = (0, 0, 0)
COLOUR_NAMES = {WHITE: "white", GREY: "grey", BLACK: "black"}


def colour_name(rgb):
    return COLOUR_NAMES.get(tuple(rgb), "rgb" + str(tuple(rgb)))


class Image:
    """An RGB picture read from a binary PPM (P6, maxval 255)."""

    def __init__(self, width, height, rgb, path=None):
        self.width, self.height, self.rgb, self.path = width, height, rgb, path

    @classmethod
    def from_ppm(cls, data, path=None):
        fields, pos = [], 0
        while len(fields) < 4:
            while pos < len(data) and data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos) + 1
                continue
            start = pos
            while pos < len(data) and not data[pos:pos + 1].isspace():
                pos += 1
            fields.append(data[start:pos])
        magic, width, height, maxval = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
        if magic != b"P6" or maxval != 255:
            raise Failure(f"unexpected PPM header {fields!r}")
        pixels = data[pos + 1:pos + 1 + width * height * 3]
        if len(pixels) != width * height * 3:
            raise Failure(f"PPM data too short: {len(pixels)} bytes for {width}x{height}")
        return cls(width, height, pixels, path)

    @classmethod
    def from_png(cls, path, sample=1):
        """The picture in a PNG file; with sample=n, one pixel of each n x n block of it (a picture of
        whole n x n blocks read back at 1/n of its size)."""
        resize = ["-sample", f"{100 / sample:g}%"] if sample != 1 else []
        res = run([tool("convert"), path, *resize, "ppm:-"], timeout=30)
        return cls.from_ppm(res.stdout, path)

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise Failure(f"pixel ({x},{y}) is outside the {self.width}x{self.height} screenshot")
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def region(self, x, y, width, height):
        """Raw RGB bytes of a rectangle, row by row."""
        if x < 0 or y < 0 or x + width > self.width or y + height > self.height:
            raise Failure(f"region {width}x{height}+{x}+{y} is outside the screenshot")
        return b"".join(self.rgb[((y + r) * self.width + x) * 3:((y + r) * self.width + x + width) * 3]
                        for r in range(height))


def diff_regions(a, b, width, limit=5):
    """Count of differing pixels between two equal-sized regions, and the first few as (x, y)."""
    diffs = [i // 3 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]]
    return len(diffs), [(i % width, i // width) for i in diffs[:limit]]
