#!/usr/bin/env python3
"""Writes the launcher's icon: a 32x32 and a 16x16 image, 4 bits per pixel, 16-colour palette,
1-bit mask. The picture is a blue globe with a white arrow pointing out of it, drawn here so
that no binary file has to be kept."""
import struct
import sys

# Standard 16-colour palette, stored as blue, green, red, reserved.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]  # (red, green, blue)
DARK_BLUE, GREEN, BLUE, WHITE, BLACK = 4, 2, 12, 15, 0


def picture(size):
    """Returns rows top to bottom of palette indices, None where transparent."""
    c = (size - 1) / 2.0
    r = size / 2.0 - 0.5
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x - c, y - c
            d2 = dx * dx + dy * dy
            if d2 > r * r:
                row.append(None)
            elif d2 > (r - 1.2) ** 2:
                row.append(DARK_BLUE)
            else:
                # Land in green bands, sea in blue.
                row.append(GREEN if (int((x + 2 * y) * 8 / size) % 3 == 0) else BLUE)
        rows.append(row)
    # A white arrow from the centre towards the upper right corner, with a black outline.
    s = size / 32.0
    def put(px, py, colour):
        if 0 <= px < size and 0 <= py < size:
            rows[py][px] = colour
    for i in range(int(6 * s), int(14 * s) + 1):
        for w in range(-int(1 * s) - 1, int(1 * s) + 2):
            colour = BLACK if abs(w) > int(1 * s) else WHITE
            put(int(c) + i + w, int(c) - i, colour)
    tip = (int(c) + int(14 * s), int(c) - int(14 * s))
    for k in range(int(6 * s) + 1):
        put(tip[0] - k, tip[1], WHITE)
        put(tip[0], tip[1] + k, WHITE)
    return rows


def image(size):
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    rows = picture(size)
    xor = bytearray()
    mask = bytearray()
    mask_stride = ((size + 31) // 32) * 4
    for row in reversed(rows):  # bottom-up
        for x in range(0, size, 2):
            hi = row[x] or 0
            lo = row[x + 1] or 0
            xor.append((hi << 4) | lo)
        bits = bytearray(mask_stride)
        for x, value in enumerate(row):
            if value is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + palette + bytes(xor) + bytes(mask)


def main(path):
    images = [image(32), image(16)]
    assert [len(i) for i in images] == [744, 296]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip((32, 16), images):
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1])
