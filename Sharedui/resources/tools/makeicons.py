#!/usr/bin/env python3
# Draws the kit's indicator images and the busy spinner animation. Run from this folder; writes
# into ../icons. Standard library only, so the pictures can be remade anywhere.
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "icons")


def png(name, size, pixel):
    """pixel(x, y) -> (r, g, b, a); writes an 8-bit RGBA PNG."""
    rows = b""
    for y in range(size):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def box(fill, edge, tick):
    def pixel(x, y):
        inside = 6 <= x < 24 and 6 <= y < 24
        border = inside and (x in (6, 23) or y in (6, 23))
        if tick and inside and not border:
            # a check mark: two strokes meeting low in the box
            if abs((y - 15) - (x - 9)) <= 1 and 9 <= x <= 13 or abs((y - 19) + (x - 13)) <= 1 and 13 <= x <= 20:
                return tick
        if border:
            return edge
        if inside:
            return fill
        return (0, 0, 0, 0)

    return pixel


def ring(fill, edge, dot):
    def pixel(x, y):
        r = math.hypot(x - 14.5, y - 14.5)
        if dot and r <= 4:
            return dot
        if 8 <= r <= 9:
            return edge
        if r < 8:
            return fill
        return (0, 0, 0, 0)

    return pixel


def chevron(up):
    def pixel(x, y):
        yy = 15 - y if up else y
        if 6 <= yy <= 9 and abs(x - 7.5) <= yy - 5 and abs(x - 7.5) >= yy - 8:
            return (207, 207, 207, 255)
        return (0, 0, 0, 0)

    return pixel


def gif_spinner(name, size=40, frames=7, delay_cs=7):
    # Palette index 0 is transparent, 1..8 grey levels from dim to bright.
    palette = [(0, 0, 0)] + [(60 + i * 24, 60 + i * 24, 60 + i * 24) for i in range(8)]
    palette += [(0, 0, 0)] * (256 - len(palette))
    dots = 7
    out = bytearray(b"GIF89a" + struct.pack("<HHBBB", size, size, 0xF7, 0, 0))
    for r, g, b in palette:
        out += bytes((r, g, b))
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop forever
    for frame in range(frames):
        pixels = bytearray(size * size)
        for d in range(dots):
            ang = 2 * math.pi * d / dots - math.pi / 2
            cx, cy = size / 2 + 13 * math.cos(ang), size / 2 + 13 * math.sin(ang)
            level = 1 + ((d - frame) % dots)  # the brightest dot walks round
            for y in range(size):
                for x in range(size):
                    if math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= 3.5:
                        pixels[y * size + x] = level
        out += b"\x21\xF9\x04" + struct.pack("<BHBB", 0x09, delay_cs, 0, 0)
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, size, size, 0)
        out += b"\x08" + blocks(lzw_plain(pixels, 8))
    out += b"\x3B"
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(out)


def lzw_plain(data, min_size):
    # Literal codes only, with a clear code before the table would widen the codes.
    clear, end, width = 1 << min_size, (1 << min_size) + 1, min_size + 1
    codes = [clear]
    for i, value in enumerate(data):
        if i and i % 250 == 0:
            codes.append(clear)
        codes.append(value)
    codes.append(end)
    bits, nbits, packed = 0, 0, bytearray()
    for code in codes:
        bits |= code << nbits
        nbits += width
        while nbits >= 8:
            packed.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        packed.append(bits & 0xFF)
    return bytes(packed)


def blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        part = data[i:i + 255]
        out += bytes((len(part),)) + part
    return bytes(out + b"\x00")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    white, grey, blue = (255, 255, 255, 255), (120, 120, 120, 255), (33, 75, 152, 255)
    dim, dark = (90, 90, 90, 255), (20, 21, 24, 255)
    png("checkbox_active.png", 30, box(blue, blue, white))
    png("checkbox_inactive.png", 30, box(dark, grey, None))
    png("checkbox_disabled_active.png", 30, box(dim, dim, grey))
    png("checkbox_disabled_inactive.png", 30, box(dark, dim, None))
    png("radiobutton_active.png", 30, ring(dark, blue, white))
    png("radiobutton_inactive.png", 30, ring(dark, grey, None))
    png("radiobutton_disabled.png", 30, ring(dark, dim, None))
    png("chevron_down.png", 16, chevron(False))
    png("chevron_up.png", 16, chevron(True))
    gif_spinner("spinner.gif")
