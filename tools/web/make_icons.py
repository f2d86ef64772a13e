#!/usr/bin/env python3
"""Draws the page's icons (the body over a bounce block on the night sky) as PNG files.

Drawn here rather than kept as binaries, so a change of colours is a change of this file. The shapes
keep inside the middle 80 % circle, which is what a launcher's mask may leave of a maskable icon.

Usage: make_icons.py OUT_DIR   (writes icon-192.png, icon-512.png, favicon.png at 48 x 48)
"""

import math
import os
import struct
import sys
import zlib

SKY = (0x14, 0x1A, 0x3C)
BLOCK = (0x3F, 0xB0, 0xF0)
BLOCK_EDGE = (0x1F, 0x7C, 0xC4)
BODY = (0xF4, 0xF1, 0xEA)
EYE = (0x22, 0x22, 0x33)
STAR = (0xFF, 0xC8, 0x3D)
SAMPLES = 4  # per pixel and axis, for smooth edges


def inside_rounded_rect(x, y, left, top, right, bottom, radius):
    if x < left or x > right or y < top or y > bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def inside_star(x, y, cx, cy, outer, inner):
    """A five-pointed star: an even-odd test on its outline."""
    points = []
    for k in range(10):
        angle = -math.pi / 2 + k * math.pi / 5
        r = outer if k % 2 == 0 else inner
        points.append((cx + r * math.cos(angle), cy + r * math.sin(angle)))
    hit = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def colour_at(x, y):
    """The icon's colour at (x, y) in units of the icon's side (0..1, y down)."""
    if (x - 0.5) ** 2 + (y - 0.47) ** 2 <= 0.15 ** 2:
        for ex in (0.445, 0.555):
            if (x - ex) ** 2 + (y - 0.45) ** 2 <= 0.028 ** 2:
                return EYE
        return BODY
    if inside_rounded_rect(x, y, 0.24, 0.66, 0.76, 0.76, 0.045):
        return BLOCK if y < 0.735 else BLOCK_EDGE
    if inside_star(x, y, 0.74, 0.27, 0.075, 0.032):
        return STAR
    return SKY


# Where anything but the sky is drawn (left, top, right, bottom): the other pixels need no samples.
SHAPES = [(0.35, 0.32, 0.65, 0.62), (0.24, 0.66, 0.76, 0.76), (0.665, 0.195, 0.815, 0.345)]


def draw(size):
    rows = []
    for py in range(size):
        row = bytearray([0])  # filter: none
        for px in range(size):
            x0, y0, x1, y1 = px / size, py / size, (px + 1) / size, (py + 1) / size
            if not any(x1 >= l and x0 <= r and y1 >= t and y0 <= b for l, t, r, b in SHAPES):
                row.extend(SKY)
                continue
            total = [0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size)
                    for i in range(3):
                        total[i] += c[i]
            row.extend(round(t / (SAMPLES * SAMPLES)) for t in total)
        rows.append(bytes(row))
    return png(size, size, b"".join(rows))


def png(width, height, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, size in (("icon-192.png", 192), ("icon-512.png", 512), ("favicon.png", 48)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(draw(size))
    return 0


if __name__ == "__main__":
    sys.exit(main())
