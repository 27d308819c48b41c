#!/usr/bin/env python3
# Writes tiny.png beside this script: a 3 by 2 RGBA image whose pixels the
# bitmap-resource tests check (top row red, green, blue; bottom row white,
# black, and a fully transparent pixel).
import os
import struct
import zlib

ROWS = [
    [(255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255)],
    [(255, 255, 255, 255), (0, 0, 0, 255), (0, 0, 0, 0)],
]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    width, height = len(ROWS[0]), len(ROWS)
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in ROWS)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tiny.png")
    with open(out, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
