#!/usr/bin/env python3
# Draws GenericIcon.ico: one 32 x 32 image in 16 colours, a memory module with a bar chart.
import struct
import sys

SIZE = 32
# The standard 16-colour palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_GREEN, OLIVE, GREY, YELLOW, CYAN, WHITE = 0, 2, 3, 8, 11, 14, 15


def draw():
    """Colour index per pixel, row 0 at the top; None is transparent."""
    pixels = [[None] * SIZE for _ in range(SIZE)]

    def fill(x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                pixels[y][x] = colour

    fill(1, 6, 31, 24, BLACK)        # board outline
    fill(2, 7, 30, 23, DARK_GREEN)   # board
    for x in range(3, 29, 3):        # gold contacts along the lower edge
        if x == 15:                  # the key notch
            continue
        fill(x, 24, x + 2, 28, YELLOW)
        fill(x, 27, x + 2, 28, OLIVE)
    for i, height in enumerate((4, 7, 10, 13)):  # rising transfer speeds
        x = 5 + i * 6
        fill(x, 21 - height, x + 4, 21, CYAN)
        fill(x, 21 - height, x + 4, 22 - height, WHITE)
    fill(3, 21, 29, 22, GREY)        # chart base line
    return pixels


def ico_bytes(pixels):
    header = struct.pack('<HHH', 0, 1, 1)
    bitmap_info = struct.pack('<IiiHHIIiiII', 40, SIZE, 2 * SIZE, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE)
    colour_rows = []
    mask_rows = []
    for row in reversed(pixels):  # bitmaps are stored bottom-up
        nibbles = [0 if c is None else c for c in row]
        colour_rows.append(bytes((nibbles[x] << 4) | nibbles[x + 1] for x in range(0, SIZE, 2)))
        bits = 0
        for c in row:
            bits = (bits << 1) | (1 if c is None else 0)
        mask_rows.append(struct.pack('>I', bits))
    image = bitmap_info + palette + b''.join(colour_rows) + b''.join(mask_rows)
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return header + entry + image


if __name__ == '__main__':
    out = sys.argv[1] if len(sys.argv) > 1 else 'GenericIcon.ico'
    with open(out, 'wb') as f:
        f.write(ico_bytes(draw()))
