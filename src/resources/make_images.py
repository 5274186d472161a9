#!/usr/bin/env python3
"""Draws Pellow's three logos and its icon, our own designs, as Windows files.

    make_images.py OUTPUT_DIR

logo101.bmp  35 x 35, 24 bits per pixel    a glossy ball with a ring
logo102.bmp  48 x 39, 256 colours           a five-pointed star
logo103.bmp  38 x 38, 256 colours, RLE8     a faceted diamond
pellow.ico   32 x 32 and 16 x 16, 32 bits   the ball

Pure black (0, 0, 0) is the transparent colour around each shape, so no pixel
inside a shape is ever pure black: dark shades stop at (8, 8, 8).
"""
import math
import os
import struct
import sys

BLACK = (0, 0, 0)


def shade(rgb, f):
    """rgb scaled by f, never pure black."""
    r, g, b = (max(8, min(255, int(round(c * f)))) for c in rgb)
    return (r, g, b)


def ball(w, h):
    """A lit sphere with a ring around its middle."""
    px = []
    cx, cy, rad = (w - 1) / 2, (h - 1) / 2, min(w, h) / 2 - 0.5
    for y in range(h):
        row = []
        for x in range(w):
            dx, dy = (x - cx) / rad, (y - cy) / rad
            d = dx * dx + dy * dy
            if d > 1:
                row.append(BLACK)
                continue
            z = math.sqrt(1 - d)
            light = max(0.0, (-0.4 * dx - 0.5 * dy + 0.77 * z))
            base = (40, 110, 230) if abs(dy + 0.15 * dx) > 0.16 else (250, 190, 40)
            c = shade(base, 0.35 + 0.75 * light)
            if light > 0.93:
                c = (250, 250, 250)
            row.append(c)
        px.append(row)
    return px


def star(w, h):
    """A five-pointed star with a darker rim."""
    cx, cy = (w - 1) / 2, (h - 1) / 2 + 1.5
    outer, inner = min(w, h * 1.15) / 2 - 0.5, min(w, h * 1.15) / 5
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = outer if i % 2 == 0 else inner
        pts.append((cx + r * math.cos(a) * w / (h * 1.15), cy + r * math.sin(a)))

    def inside(x, y):
        n, c = len(pts), False
        for i in range(n):
            (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
                c = not c
        return c

    px = []
    for y in range(h):
        row = []
        for x in range(w):
            if not inside(x + 0.5, y + 0.5):
                row.append(BLACK)
                continue
            rim = not all(inside(x + 0.5 + ox, y + 0.5 + oy) for ox, oy in ((1.2, 0), (-1.2, 0), (0, 1.2), (0, -1.2)))
            t = y / h
            row.append((200, 40, 40) if rim else shade((255, 220, 60), 1.05 - 0.35 * t))
        px.append(row)
    return px


def diamond(w, h):
    """A cut gem: four facets of green shades."""
    cx, cy = (w - 1) / 2, (h - 1) / 2
    px = []
    for y in range(h):
        row = []
        for x in range(w):
            dx, dy = (x - cx) / (w / 2), (y - cy) / (h / 2)
            if abs(dx) + abs(dy) > 1:
                row.append(BLACK)
                continue
            if abs(dx) + abs(dy) > 0.86:
                row.append((20, 90, 40))
            elif dx < 0 and dy < 0:
                row.append((170, 250, 190))
            elif dx >= 0 and dy < 0:
                row.append((60, 200, 110))
            elif dx < 0:
                row.append((40, 150, 80))
            else:
                row.append((30, 110, 60))
        px.append(row)
    return px


def file_header(info_and_data):
    return b"BM" + struct.pack("<IHHI", 14 + len(info_and_data), 0, 0, 0)


def info_header(w, h, bpp, compression=0, image_size=0, colours=0):
    return struct.pack("<IiiHHIIiiII", 40, w, h, 1, bpp, compression, image_size, 2835, 2835, colours, 0)


def bmp24(px):
    h, w = len(px), len(px[0])
    stride = (w * 3 + 3) & ~3
    data = b""
    for row in reversed(px):
        line = b"".join(struct.pack("BBB", b, g, r) for r, g, b in row)
        data += line + b"\0" * (stride - len(line))
    body = info_header(w, h, 24, 0, len(data)) + data
    return file_header(body)[:10] + struct.pack("<I", 54) + body


def palette_of(px):
    colours = [BLACK]  # index 0 is the transparent colour
    for row in px:
        for c in row:
            if c not in colours:
                colours.append(c)
    assert len(colours) <= 256
    return colours + [(128, 128, 128)] * (256 - len(colours))


def rle8_row(indices):
    out, i = b"", 0
    while i < len(indices):
        j = i
        while j < len(indices) and indices[j] == indices[i] and j - i < 255:
            j += 1
        out += bytes([j - i, indices[i]])
        i = j
    return out + b"\0\0"  # end of line


def bmp8(px, rle=False):
    h, w = len(px), len(px[0])
    pal = palette_of(px)
    index = {c: i for i, c in enumerate(pal) if c not in pal[:i]}
    rows = [[index[c] for c in row] for row in reversed(px)]
    if rle:
        data = b"".join(rle8_row(r) for r in rows)[:-2] + b"\0\1"  # end of bitmap
        compression = 1
    else:
        stride = (w + 3) & ~3
        data = b"".join(bytes(r) + b"\0" * (stride - w) for r in rows)
        compression = 0
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in pal)
    body = info_header(w, h, 8, compression, len(data), 256) + palette + data
    return file_header(body)[:10] + struct.pack("<I", 14 + 40 + len(palette)) + body


def icon(sizes):
    images = []
    for s in sizes:
        px = ball(s, s)
        xor = b"".join(
            struct.pack("BBBB", b, g, r, 0 if (r, g, b) == BLACK else 255) for row in reversed(px) for r, g, b in row)
        mask_stride = ((s + 31) // 32) * 4
        mask = b""
        for row in reversed(px):
            bits = 0
            line = bytearray(mask_stride)
            for x, c in enumerate(row):
                if c == BLACK:
                    line[x // 8] |= 0x80 >> (x % 8)
            mask += bytes(line)
        images.append((s, info_header(s, s * 2, 32) + xor + mask))
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b"", b""
    for s, blob in images:
        entries += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(blob), offset + len(blobs))
        blobs += blob
    return head + entries + blobs


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    files = {
        "logo101.bmp": bmp24(ball(35, 35)),
        "logo102.bmp": bmp8(star(48, 39)),
        "logo103.bmp": bmp8(diamond(38, 38), rle=True),
        "pellow.ico": icon([32, 16]),
    }
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
