#!/usr/bin/env python3
"""Draws the program's icon at any size, sharp at that size: for the web
app's 512-pixel icon, which browsers want at least 144 pixels wide to offer
installing the page, and which phones show large.

    draw_icon.py COLOURS SIZE DESTINATION [maskable]

The drawing is the one of packaging/icons/tempolift.png, measured on its
128-pixel grid: a dark rounded square, four light bars rising to the right
and a red arrow, in the colours of the fields, the text and the base row
of the colour list COLOURS (resources/colours.txt). Edges are smoothed by the share of each pixel the shape
covers, found on a 4 by 4 grid of points inside the pixel where an edge
crosses it.

A maskable icon, which a phone cuts to its own shape (a circle, a rounded
square), fills the whole square with the square's colour, and draws the
bars and the arrow smaller around their middle, inside the circle of 80 %
of the width that every such shape keeps.
"""
import struct
import sys
import zlib

GRID = 128
SQUARE = (4, 4, 124, 124, 22)  # left, top, right, bottom, corner radius
BARS = [(20, 86), (40, 74), (60, 60), (80, 44)]  # left, top; 15 wide, down to 107
BAR_WIDTH, BASELINE = 15, 107
SHAFT = (100, 37, 115, 107)
HEAD = ((107.5, 15.5), (96, 37), (120, 37))  # apex, base left, base right
# Each shape's colour in the list.
COLOUR_NAMES = {"square": "field", "bar": "text", "arrow": "base_row"}
SAMPLES = [(i + 0.5) / 4 for i in range(4)]


def in_square(x, y):
    left, top, right, bottom, radius = SQUARE
    if not (left <= x < right and top <= y < bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def in_bar(x, y):
    return BASELINE > y and any(left <= x < left + BAR_WIDTH and y >= top for left, top in BARS)


def in_arrow(x, y):
    if SHAFT[0] <= x < SHAFT[2] and SHAFT[1] <= y < SHAFT[3]:
        return True
    (ax, ay), (lx, ly), (rx, ry) = HEAD
    if not (ay <= y <= ly):
        return False
    share = (y - ay) / (ly - ay)
    return ax + (lx - ax) * share <= x <= ax + (rx - ax) * share


SHAPES = [("square", in_square), ("bar", in_bar), ("arrow", in_arrow)]

# The bars and the arrow, left, top, right, bottom, and the radius of the
# circle a maskable icon keeps.
DRAWING = (20, 15.5, 120, 107)
KEPT_RADIUS = 0.4 * GRID


def maskable_shapes():
    """The shapes of the maskable icon: the square's colour everywhere, the
    drawing scaled so that its corners fall inside the kept circle."""
    left, top, right, bottom = DRAWING
    centre_x, centre_y = (left + right) / 2, (top + bottom) / 2
    scale = KEPT_RADIUS / (((right - left) / 2) ** 2 + ((bottom - top) / 2) ** 2) ** 0.5

    def scaled(inside):
        return lambda x, y: inside(centre_x + (x - GRID / 2) / scale, centre_y + (y - GRID / 2) / scale)
    return [("square", lambda x, y: True), ("bar", scaled(in_bar)), ("arrow", scaled(in_arrow))]


def shape_colours(path):
    """Red, green and blue of each shape, from the colour list's lines of a
    name, a colour (#rgb or #rrggbb) and what it colours."""
    listed = {}
    with open(path, encoding="utf-8") as colours:
        for line in colours:
            if line[:1].isalpha():
                name, colour = line.split()[:2]
                digits = colour[1:] if len(colour) == 7 else "".join(digit * 2 for digit in colour[1:])
                listed[name] = tuple(int(digits[i:i + 2], 16) for i in (0, 2, 4))
    return {shape: listed[name] for shape, name in COLOUR_NAMES.items()}


def coverage(inside, x0, y0, step):
    """The share of the pixel at (x0, y0), step grid units wide, that a shape covers."""
    corners = [inside(x0 + dx * step, y0 + dy * step) for dx in (0, 0.999) for dy in (0, 0.999)]
    centre = inside(x0 + step / 2, y0 + step / 2)
    if all(corners) and centre:
        return 1.0
    hits = sum(inside(x0 + sx * step, y0 + sy * step) for sx in SAMPLES for sy in SAMPLES)
    return hits / 16


def pixel(x0, y0, step, colours, shapes):
    """Premultiplied red, green, blue and alpha of one pixel, the shapes laid in order."""
    red = green = blue = alpha = 0.0
    for name, inside in shapes:
        share = coverage(inside, x0, y0, step)
        if share:
            r, g, b = colours[name]
            red, green, blue = (r * share + red * (1 - share), g * share + green * (1 - share),
                                b * share + blue * (1 - share))
            alpha = share + alpha * (1 - share)
    return red, green, blue, alpha


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def main():
    colours, size, destination = shape_colours(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    shapes = maskable_shapes() if sys.argv[4:] == ["maskable"] else SHAPES
    step = GRID / size
    raw = bytearray()
    for row in range(size):
        raw.append(0)
        for column in range(size):
            red, green, blue, alpha = pixel(column * step, row * step, step, colours, shapes)
            if alpha:
                raw += bytes((round(red / alpha), round(green / alpha), round(blue / alpha), round(alpha * 255)))
            else:
                raw += bytes(4)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(destination, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
                  + chunk(b"IEND", b""))


if __name__ == "__main__":
    main()
