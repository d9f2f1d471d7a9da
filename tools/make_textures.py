#!/usr/bin/env python3
"""Draws the game's procedural textures into assets/Textures/ as PNG files.

    tools/make_textures.py            write every texture
    tools/make_textures.py --check    exit 1 when a file differs from what would be written
"""
import math
import struct
import sys
import zlib
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "assets" / "Textures"


def png(width, height, pixel):
    """PNG bytes of an RGBA image; pixel(x, y) gives (r, g, b, a) in 0-255, y downwards."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
            chunk(b"IEND", b""))


def smoothstep(e0, e1, v):
    t = min(max((v - e0) / (e1 - e0), 0.0), 1.0)
    return t * t * (3 - 2 * t)


def ring(size=128, inner=0.78, outer=0.96, soft=0.05):
    """A white ring with soft edges and a faint glow inside, for the fever circle."""
    def pixel(x, y):
        r = math.hypot((x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1)
        band = smoothstep(inner - soft, inner, r) * (1 - smoothstep(outer, outer + soft, r))
        glow = 0.25 * smoothstep(0.2, inner, r) * (1 - smoothstep(inner, outer, r))
        return (255, 255, 255, round(255 * min(1.0, band + glow)))
    return png(size, size, pixel)


def checker(columns=16, rows=2, cell=16):
    """Black and white squares for the finish line."""
    def pixel(x, y):
        light = (x // cell + y // cell) % 2 == 0
        v = 244 if light else 29
        return (v, v, v, 255)
    return png(columns * cell, rows * cell, pixel)


TEXTURES = {"FeverRing.png": ring, "FinishChecker.png": checker}


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    OUT.mkdir(parents=True, exist_ok=True)
    for name, draw in TEXTURES.items():
        data = draw()
        path = OUT / name
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(name)
        else:
            path.write_bytes(data)
    if stale:
        print("stale textures (run tools/make_textures.py): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
