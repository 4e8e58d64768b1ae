#!/usr/bin/env python3
"""Writes a PNG enlarged by a whole factor, each pixel repeated (no blur).

    scale_icon.py SOURCE FACTOR DESTINATION

For the web app's 512-pixel icon from the program's 128-pixel one, which
browsers want at least 144 pixels wide to offer installing the page. Takes
8-bit, non-interlaced PNGs of any colour type, as the program's icon is.
"""
import struct
import sys
import zlib

SAMPLES = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}  # samples per pixel by colour type


def chunks(data):
    position = 8
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        yield kind, data[position + 8:position + 8 + length]
        position += 12 + length


def unfiltered_rows(pixels, width, height, step):
    size = width * step
    rows, previous, position = [], bytearray(size), 0
    for _ in range(height):
        kind, row = pixels[position], bytearray(pixels[position + 1:position + 1 + size])
        position += 1 + size
        for i in range(size):
            left = row[i - step] if i >= step else 0
            up, up_left = previous[i], previous[i - step] if i >= step else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - up_left
                nearest = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - up_left), 2, up_left))[2]
                row[i] = (row[i] + nearest) & 255
        rows.append(bytes(row))
        previous = row
    return rows


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def main():
    source, factor, destination = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    data = open(source, "rb").read()
    parts = list(chunks(data))
    header = dict(parts)[b"IHDR"]
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", header)
    if depth != 8 or interlace != 0 or colour not in SAMPLES:
        sys.exit(f"scale_icon: {source}: only 8-bit, non-interlaced PNGs")
    step = SAMPLES[colour]
    pixels = zlib.decompress(b"".join(body for kind, body in parts if kind == b"IDAT"))
    enlarged = bytearray()
    for row in unfiltered_rows(pixels, width, height, step):
        wide = b"".join(row[i:i + step] * factor for i in range(0, len(row), step))
        enlarged += (b"\0" + wide) * factor
    kept = b"".join(chunk(kind, body) for kind, body in parts if kind in (b"PLTE", b"tRNS"))
    with open(destination, "wb") as out:
        out.write(data[:8] + chunk(b"IHDR", struct.pack(">IIBBBBB", width * factor, height * factor, 8, colour, 0, 0, 0))
                  + kept + chunk(b"IDAT", zlib.compress(bytes(enlarged), 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    main()
