#!/usr/bin/env python3
"""Lays the screens the screens scenario wrote side by side in one PNG.

    docs/screens-montage.py <folder of shots> <out.png> [columns] [scale]

Each shot is shrunk by `scale` (3: a 1280x800 screen becomes 426x266, each
pixel the mean of a 3x3 block) and put in reading order by file name,
`columns` to a row (4), on a grey sheet with a gap between them. Needs
only Python's zlib: it reads 8-bit non-interlaced PNGs (grey, RGB, RGBA or
palette, as the program and most tools write) and writes an RGB PNG.
"""
import os
import struct
import sys
import zlib

GAP = 6
SHEET = (0x70, 0x70, 0x70)


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(path + ': not a PNG')
    pos, idat, palette = 8, b'', None
    width = height = ctype = 0
    while pos < len(data):
        n, = struct.unpack('>I', data[pos:pos + 4])
        tag, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if tag == b'IHDR':
            width, height, depth, ctype, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or interlace:
                raise ValueError(path + ': only 8-bit non-interlaced PNGs')
        elif tag == b'PLTE':
            palette = body
        elif tag == b'IDAT':
            idat += body
    bpp = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    raw, stride = zlib.decompress(idat), width * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    rgb = []
    for line in rows:
        if ctype == 2:
            rgb.append(bytes(line))
        elif ctype == 6:
            out = bytearray(width * 3)
            out[0::3], out[1::3], out[2::3] = line[0::4], line[1::4], line[2::4]
            rgb.append(bytes(out))
        elif ctype in (0, 4):
            grey = line[0::bpp]
            rgb.append(bytes(v for g in grey for v in (g, g, g)))
        else:
            rgb.append(b''.join(palette[v * 3:v * 3 + 3] for v in line))
    return width, height, rgb


def write_png(path, width, height, rows):
    def chunk(tag, body):
        return struct.pack('>I', len(body)) + tag + body + struct.pack('>I', zlib.crc32(tag + body) & 0xFFFFFFFF)
    raw = b''.join(b'\x00' + bytes(r) for r in rows)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def shrink(width, height, rows, scale):
    w, h = width // scale, height // scale
    out = []
    n = scale * scale
    for y in range(h):
        sums = [0] * (w * 3)
        for dy in range(scale):
            src = rows[y * scale + dy]
            for x in range(w):
                base = x * scale * 3
                for dx in range(scale):
                    o = base + dx * 3
                    sums[x * 3] += src[o]
                    sums[x * 3 + 1] += src[o + 1]
                    sums[x * 3 + 2] += src[o + 2]
        out.append(bytes(s // n for s in sums))
    return w, h, out


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    folder, target = sys.argv[1], sys.argv[2]
    columns = int(sys.argv[3]) if len(sys.argv) > 3 else 4
    scale = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    names = sorted(n for n in os.listdir(folder) if n.lower().endswith('.png'))
    if not names:
        sys.exit(folder + ': no PNG files')
    shots = [shrink(*read_png(os.path.join(folder, n)), scale) for n in names]
    cell_w = max(s[0] for s in shots)
    cell_h = max(s[1] for s in shots)
    rows_of_cells = (len(shots) + columns - 1) // columns
    width = columns * cell_w + (columns + 1) * GAP
    height = rows_of_cells * cell_h + (rows_of_cells + 1) * GAP
    sheet = [bytearray(bytes(SHEET) * width) for _ in range(height)]
    for i, (w, h, rows) in enumerate(shots):
        left = GAP + (i % columns) * (cell_w + GAP)
        top = GAP + (i // columns) * (cell_h + GAP)
        for y in range(h):
            sheet[top + y][left * 3:(left + w) * 3] = rows[y]
    write_png(target, width, height, sheet)
    print('%s: %d screens from %s, in this order: %s' % (target, len(names), folder, ', '.join(names)))


if __name__ == '__main__':
    main()
