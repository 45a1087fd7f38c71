#!/usr/bin/env python3
"""Draws the program's pictures and writes them as PNG files beside this script.

Both translations share these pictures. The build embeds the PNG files, so run this
script again and commit its output after changing a drawing:

    python3 resources/common/draw_bitmaps.py

Only the standard library is used: the PNG files are written with zlib and struct.
With --check the script writes nothing and fails when a committed file no longer shows
what its drawing draws (the comparison is of the decoded pixels, so another zlib build
compressing differently does not matter).
"""

import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# The labels of the header and the information line erase to this colour, so the skin
# bitmaps keep it flat wherever a label lies.
SKIN = 0xC0C0C0
MASK = 0xFF00FF          # left out when bitmap 129 is drawn
INK = 0x404040
TRANSPARENT = None       # an RGBA pixel with alpha 0


class Canvas:
    def __init__(self, width, height, fill):
        self.width = width
        self.height = height
        self.pixels = [[fill] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, left, top, right, bottom, colour):
        """Fills [left, right) x [top, bottom)."""
        for y in range(top, bottom):
            for x in range(left, right):
                self.put(x, y, colour)

    def frame(self, left, top, right, bottom, colour):
        for x in range(left, right):
            self.put(x, top, colour)
            self.put(x, bottom - 1, colour)
        for y in range(top, bottom):
            self.put(left, y, colour)
            self.put(right - 1, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.put(x0, y0, colour)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def disc(self, cx, cy, radius, colour):
        for y in range(self.height):
            for x in range(self.width):
                if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
                    self.put(x, y, colour)

    def glyph(self, x, y, rows, colour):
        for dy, row in enumerate(rows):
            for dx, cell in enumerate(row):
                if cell == "#":
                    self.put(x + dx, y + dy, colour)

    def text(self, x, y, word, colour):
        for letter in word:
            self.glyph(x, y, FONT[letter], colour)
            x += 4


# A 3 x 5 pixel font for the attribute marks of the information line.
FONT = {
    "R": ["##.", "#.#", "##.", "#.#", "#.#"],
    "H": ["#.#", "#.#", "###", "#.#", "#.#"],
    "S": [".##", "#..", ".#.", "..#", "##."],
    "O": [".#.", "#.#", "#.#", "#.#", ".#."],
    "M": ["#.#", "###", "#.#", "#.#", "#.#"],
}


def encode_png(canvas, alpha):
    """Returns (header, raw rows, PNG bytes) for 8-bit RGB, or RGBA when alpha is set;
    None pixels become transparent."""
    raw = bytearray()
    for row in canvas.pixels:
        raw.append(0)  # filter: none
        for colour in row:
            if colour is None:
                raw += b"\x00\x00\x00\x00"
                continue
            raw += bytes(((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF))
            if alpha:
                raw.append(0xFF)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6 if alpha else 2, 0, 0, 0)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
           chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
    return header, bytes(raw), png


def write_png(path, canvas, alpha):
    with open(path, "wb") as out:
        out.write(encode_png(canvas, alpha)[2])


def read_png(path):
    """Returns (header, raw rows) of a PNG file as this script writes them."""
    with open(path, "rb") as f:
        data = f.read()
    at, header, idat = 8, None, b""
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    return header, zlib.decompress(idat)


def skin_strip(edges):
    """176 x 20: flat label colour with a raised edge above and a shadow below; edges
    gives (row, colour) pairs and must stay clear of the rows the labels cover."""
    canvas = Canvas(176, 20, SKIN)
    for y, colour in edges:
        canvas.rect(0, y, 176, y + 1, colour)
    return canvas


def folder(canvas, x, y, width, height, body, edge):
    """A folder with its tab on the top left, filling width x height from (x, y)."""
    tab = max(4, width * 2 // 5)
    canvas.rect(x + 1, y, x + tab, y + 2, body)
    canvas.line(x + 1, y, x + tab - 1, y, edge)
    canvas.rect(x, y + 2, x + width, y + height, body)
    canvas.frame(x, y + 2, x + width, y + height, edge)
    canvas.put(x, y + 1, edge)
    canvas.put(x + tab, y + 1, edge)


def page(canvas, x, y, width, height, corner, background):
    """A white sheet with a folded top-right corner cut back to the background."""
    canvas.rect(x, y, x + width, y + height, 0xFFFFFF)
    canvas.frame(x, y, x + width, y + height, INK)
    right = x + width - 1
    for i in range(corner):
        for j in range(corner - i):
            canvas.put(right - j, y + i, background)
    canvas.line(right - corner, y, right, y + corner, INK)
    canvas.line(right - corner, y, right - corner, y + corner, INK)
    canvas.line(right - corner, y + corner, right, y + corner, INK)


def zipper(canvas, x, top, bottom):
    """Teeth down two columns from top to bottom, with a pull tab at the end."""
    for y in range(top, bottom):
        canvas.put(x, y, INK if y % 2 == 0 else 0xD0D0D0)
        canvas.put(x + 1, y, 0xD0D0D0 if y % 2 == 0 else INK)
    canvas.rect(x - 1, bottom, x + 3, bottom + 3, 0x707070)
    canvas.frame(x - 1, bottom, x + 3, bottom + 3, 0x202020)


def header_background():
    """Bitmap 124. Small marks sit in the gaps before the folder, file and byte totals."""
    # The header labels cover rows 2 to 17.
    canvas = skin_strip(((0, 0xF0F0F0), (1, 0xDCDCDC), (18, 0xA8A8A8), (19, 0x808080)))
    # The folder mark is narrow: the caption label before it takes x 2 to 28.
    folder(canvas, 30, 6, 10, 9, 0xF0C040, 0x806020)
    page(canvas, 68, 4, 9, 12, 3, SKIN)
    for y in (8, 10, 12):
        canvas.line(70, y, 74, y, 0x909090)
    # A stack of three discs stands for the byte total.
    for top in (11, 8, 5):
        canvas.rect(107, top, 118, top + 3, 0x6080B0)
        canvas.line(107, top, 117, top, 0xA0C0E0)
        canvas.line(107, top + 2, 117, top + 2, 0x304870)
    return canvas


def info_background():
    """Bitmap 125. A groove divides the texts from the four attribute indicators."""
    # The two rows of text cover rows 1 to 18.
    canvas = skin_strip(((0, 0xE8E8E8), (19, 0x888888)))
    canvas.line(117, 3, 117, 16, 0x909090)
    canvas.line(118, 3, 118, 16, 0xE8E8E8)
    canvas.text(124, 3, "R", INK)     # read-only, indicator at 129, 2
    canvas.text(156, 3, "H", INK)     # hidden, indicator at 161, 2
    canvas.text(124, 13, "S", INK)    # system, indicator at 129, 12
    canvas.text(149, 13, "ROM", INK)  # in ROM, indicator at 161, 12
    return canvas


def info_icon():
    """Bitmap 126: an information mark on the label colour."""
    canvas = Canvas(16, 16, SKIN)
    canvas.disc(7.5, 7.5, 7.4, 0x103070)
    canvas.disc(7.5, 7.5, 6.4, 0x2868C8)
    canvas.rect(7, 3, 9, 5, 0xFFFFFF)
    canvas.rect(7, 6, 9, 13, 0xFFFFFF)
    canvas.rect(6, 6, 7, 7, 0xFFFFFF)
    canvas.rect(6, 12, 10, 13, 0xFFFFFF)
    return canvas


def indicator(filled):
    """Bitmaps 127 (attribute set) and 128 (attribute clear), 8 x 7."""
    canvas = Canvas(8, 7, SKIN)
    if filled:
        canvas.rect(0, 0, 8, 7, 0x28A028)
        canvas.frame(0, 0, 8, 7, 0x203020)
        canvas.line(1, 1, 6, 1, 0x70E070)
    else:
        canvas.rect(0, 0, 8, 7, 0xE0E0E0)
        canvas.frame(0, 0, 8, 7, 0x787878)
    return canvas


def transfer_icons():
    """Bitmap 129: image 0 infrared, image 1 Bluetooth, on the mask colour."""
    canvas = Canvas(32, 16, MASK)
    # Infrared: a small device whose window sends out three arcs.
    canvas.rect(0, 4, 5, 12, 0x404040)
    canvas.rect(4, 6, 6, 10, 0xE02020)
    cx, cy = 5.0, 7.5
    for radius in (4.0, 7.0, 10.0):
        for y in range(16):
            for x in range(6, 16):
                dx, dy = x - cx, y - cy
                if abs(math.hypot(dx, dy) - radius) < 0.6 and abs(math.atan2(dy, dx)) < 0.85:
                    canvas.put(x, y, 0xD01818)
    # Bluetooth: the rune in white on a blue oval.
    for y in range(16):
        for x in range(16, 32):
            if ((x - 23.5) / 6.2) ** 2 + ((y - 7.5) / 7.6) ** 2 <= 1.0:
                canvas.put(x, y, 0x1F5FBF)
    white = 0xFFFFFF
    canvas.line(23, 2, 23, 13, white)
    canvas.line(23, 2, 26, 5, white)
    canvas.line(26, 5, 20, 10, white)
    canvas.line(23, 13, 26, 10, white)
    canvas.line(26, 10, 20, 5, white)
    return canvas


def archive():
    """Bitmap 130: an archive file, a sheet with a zipper, on a transparent background."""
    canvas = Canvas(16, 16, TRANSPARENT)
    page(canvas, 2, 0, 12, 16, 4, TRANSPARENT)
    zipper(canvas, 7, 1, 9)
    return canvas


def program_icon():
    """Icon 123: a zipped folder; the ".zip" association shows it for archives too."""
    canvas = Canvas(16, 16, TRANSPARENT)
    folder(canvas, 0, 1, 16, 14, 0xF0C040, 0x806020)
    canvas.line(1, 4, 14, 4, 0xF8E090)
    zipper(canvas, 7, 4, 10)
    return canvas


PICTURES = [
    ("bitmap124_header_background.png", header_background, False),
    ("bitmap125_info_background.png", info_background, False),
    ("bitmap126_info_icon.png", info_icon, False),
    ("bitmap127_indicator_set.png", lambda: indicator(True), False),
    ("bitmap128_indicator_clear.png", lambda: indicator(False), False),
    ("bitmap129_transfer_icons.png", transfer_icons, False),
    ("bitmap130_archive.png", archive, True),
    ("icon123_program.png", program_icon, True),
]


def main():
    if sys.argv[1:] == ["--check"]:
        stale = [name for name, draw, alpha in PICTURES
                 if read_png(os.path.join(HERE, name)) != encode_png(draw(), alpha)[:2]]
        for name in stale:
            print(f"{name} differs from its drawing; run {sys.argv[0]} and commit the result")
        sys.exit(1 if stale else 0)
    out_dir = sys.argv[1] if len(sys.argv) > 1 else HERE
    for name, draw, alpha in PICTURES:
        write_png(os.path.join(out_dir, name), draw(), alpha)


if __name__ == "__main__":
    main()
