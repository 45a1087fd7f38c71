#!/usr/bin/env python3
"""Draws the question box's sample background for the default device.

The default device's registry points the question box at this picture
(HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Shell\\Ziz\\:QuestionBox, "BKBitmapFile"), and
the box draws it at its bottom-right corner, leaving out the magenta of "BKBitmapTransparent".
Run it again and commit the output after changing the drawing:

    python3 device/draw_question_box.py

Only the standard library is used: the PNG is written with zlib and struct. The file lies
in the device's root (root/Windows), so this script stays outside that folder.
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.join(HERE, "root", "Windows", "questionbox.png")

WIDTH, HEIGHT = 64, 64
MASK = (0xFF, 0x00, 0xFF)      # left out when drawn
PALE = (0xDD, 0xE6, 0xF5)      # pale enough for the question's text to stay readable
RIM = (0xA9, 0xBC, 0xE0)
MARK = (0x7F, 0x98, 0xCC)


def draw():
    pixels = [[MASK] * WIDTH for _ in range(HEIGHT)]
    cx, cy, radius = 40, 40, 30
    for y in range(HEIGHT):
        for x in range(WIDTH):
            d2 = (x - cx) ** 2 + (y - cy) ** 2
            if d2 <= radius * radius:
                pixels[y][x] = RIM if d2 >= (radius - 3) ** 2 else PALE
    # A question mark: an arc, a stem and a dot.
    for y in range(HEIGHT):
        for x in range(WIDTH):
            d2 = (x - cx) ** 2 + (y - 30) ** 2
            if 7 * 7 <= d2 <= 11 * 11 and (y <= 30 or x >= cx):
                pixels[y][x] = MARK
    for y in range(38, 46):
        for x in range(cx - 2, cx + 2):
            pixels[y][x] = MARK
    for y in range(50, 55):
        for x in range(cx - 2, cx + 3):
            pixels[y][x] = MARK
    return pixels


def encode(pixels):
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b in row:
            raw += bytes((r, g, b))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main():
    with open(OUTPUT, "wb") as out:
        out.write(encode(draw()))


if __name__ == "__main__":
    main()
