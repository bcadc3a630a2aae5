#!/usr/bin/env python3
"""Draws the game's icon: data/icons/lanecat.svg and the hicolor PNG sizes beside it (192 and
512 are the web app manifest's).

One description of the shapes feeds both outputs, so the SVG and the PNGs always agree. The
PNGs are rasterised here with 4x4 supersampling (standard library only) and kept in the tree:
    tools/make-icons.py          # rewrites data/icons/
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "icons")
SIZES = [16, 32, 48, 64, 128, 256, 192, 512]

# Shapes in a 256 x 256 box, painted in order: (kind, colour, geometry).
SHAPES = [
    ("rrect", "#4CAF50", (8, 8, 240, 240, 52)),          # grass tile
    ("rect", "#5D6770", (8, 150, 240, 50)),              # a road lane across it
    ("rect", "#F2F2F2", (28, 172, 40, 6)),
    ("rect", "#F2F2F2", (108, 172, 40, 6)),
    ("rect", "#F2F2F2", (188, 172, 40, 6)),
    ("poly", "#F5A623", [(62, 118), (74, 34), (120, 84)]),    # ears
    ("poly", "#F5A623", [(194, 118), (182, 34), (136, 84)]),
    ("poly", "#FFD9A0", [(76, 100), (82, 56), (108, 86)]),
    ("poly", "#FFD9A0", [(180, 100), (174, 56), (148, 86)]),
    ("circle", "#F5A623", (128, 136, 72)),               # face
    ("circle", "#2B2B2B", (100, 128, 11)),               # eyes
    ("circle", "#2B2B2B", (156, 128, 11)),
    ("circle", "#FFFFFF", (104, 124, 4)),
    ("circle", "#FFFFFF", (160, 124, 4)),
    ("poly", "#E8667A", [(118, 152), (138, 152), (128, 163)]),  # nose
]


def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def inside(kind, g, x, y):
    if kind == "rect":
        gx, gy, w, h = g
        return gx <= x < gx + w and gy <= y < gy + h
    if kind == "rrect":
        gx, gy, w, h, r = g
        cx = min(max(x, gx + r), gx + w - r)
        cy = min(max(y, gy + r), gy + h - r)
        return gx <= x < gx + w and gy <= y < gy + h and (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "circle":
        cx, cy, r = g
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "poly":
        sign = None
        for (ax, ay), (bx, by) in zip(g, g[1:] + g[:1]):
            c = (bx - ax) * (y - ay) - (by - ay) * (x - ax)
            if c != 0:
                if sign is None:
                    sign = c > 0
                elif sign != (c > 0):
                    return False
        return True
    raise ValueError(kind)


def png(size):
    sub = 4
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(sub):
                for sx in range(sub):
                    x = (px + (sx + 0.5) / sub) * 256 / size
                    y = (py + (sy + 0.5) / sub) * 256 / size
                    colour = None
                    for kind, c, g in SHAPES:
                        if inside(kind, g, x, y):
                            colour = c
                    if colour:
                        r, gg, b = rgb(colour)
                        acc[0] += r
                        acc[1] += gg
                        acc[2] += b
                        acc[3] += 1
            n = sub * sub
            a = acc[3]
            row += bytes([round(acc[0] / a) if a else 0, round(acc[1] / a) if a else 0,
                          round(acc[2] / a) if a else 0, round(255 * a / n)])
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", raw) + chunk(b"IEND", b""))


def svg():
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">']
    for kind, c, g in SHAPES:
        if kind == "rect":
            out.append('  <rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (*g, c))
        elif kind == "rrect":
            out.append('  <rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>' % (*g, c))
        elif kind == "circle":
            out.append('  <circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (*g, c))
        else:
            pts = " ".join("%g,%g" % p for p in g)
            out.append('  <polygon points="%s" fill="%s"/>' % (pts, c))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    os.makedirs(ROOT, exist_ok=True)
    with open(os.path.join(ROOT, "lanecat.svg"), "w") as f:
        f.write(svg())
    for size in SIZES:
        os.makedirs(os.path.join(ROOT, str(size)), exist_ok=True)
        with open(os.path.join(ROOT, str(size), "lanecat.png"), "wb") as f:
            f.write(png(size))


if __name__ == "__main__":
    main()
