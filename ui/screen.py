"""What the screen shows, for the tests in a desktop session: a window's
client area as the X server has it (its place and size in device pixels) and
its pixels, and the rows of text on the window's teal, found by their colour.
Nothing here asks the accessibility bus, whose extents Qt gives in logical
pixels under scaling."""

import re
import subprocess

import gi
import numpy

gi.require_version("Gdk", "3.0")
from gi.repository import Gdk  # noqa: E402

TEAL = numpy.array([0, 128, 128])


def client_area(window):
    """(left, top, width, height) of an X window on the root, in device pixels."""
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    value = lambda key: int(re.search(key + r":\s+(-?\d+)", info).group(1))
    return value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")


def pixels(area):
    """The screen's pixels in the area, an array of rows of (red, green, blue)."""
    left, top, width, height = area
    picture = Gdk.pixbuf_get_from_window(Gdk.get_default_root_window(), left, top, width, height)
    channels, stride = picture.get_n_channels(), picture.get_rowstride()
    data = numpy.frombuffer(picture.get_pixels(), dtype=numpy.uint8)
    data = numpy.pad(data, (0, stride * height - data.size))  # the last row is not padded
    return data.reshape(height, stride)[:, : width * channels].reshape(height, width, channels)[:, :, :3].astype(int)


def on_teal(image, colour, tolerance=12):
    """Where the pixels are the window's teal, the colour or the shades
    between them, as text in that colour on the teal is drawn."""
    colour = numpy.array(colour)
    span = colour - TEAL
    # How far along from teal to the colour each pixel is, by its largest change.
    axis = int(numpy.argmax(numpy.abs(span)))
    share = numpy.clip((image[:, :, axis] - TEAL[axis]) / span[axis], 0.0, 1.0)
    expected = TEAL + share[:, :, None] * span
    return numpy.all(numpy.abs(image - expected) <= tolerance, axis=2)


def text_in(image, colour):
    """Where the pixels are at least half way from teal to the colour."""
    colour = numpy.array(colour)
    return on_teal(image, colour) & (numpy.abs(image - colour).max(axis=2) <= 128)


def runs(flags, gap):
    """The runs of true values of a row of flags, as (first, last) pairs,
    closer runs than `gap` falses taken together."""
    found = []
    for index in numpy.flatnonzero(flags):
        if found and index - found[-1][1] - 1 <= gap:
            found[-1][1] = int(index)
        else:
            found.append([int(index), int(index)])
    return [tuple(run) for run in found]


# The designed distance from a result's caption to its value (lefts 528 and
# 768), in pixels at 100 %.
CAPTION_TO_VALUE = 240


def result_rows(image, scale):
    """The rows of yellow text that hold a caption and a value at the
    designed distance, each (top, bottom, caption's start, value's end)."""
    yellow = text_in(image, (255, 255, 0))
    found = []
    for top, bottom in runs(yellow.any(axis=1), gap=int(2 * scale)):
        texts = runs(yellow[top:bottom + 1].any(axis=0), gap=int(8 * scale))
        if len(texts) >= 2 and abs(texts[-1][0] - texts[0][0] - CAPTION_TO_VALUE * scale) <= 3 * scale + 2:
            found.append((top, bottom, texts[0][0], texts[-1][1]))
    return found
