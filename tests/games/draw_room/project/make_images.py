#!/usr/bin/env python3
# Draws the test pictures of the draw_* cases as 24-bit bitmap files
# (standard library only); colours are written 0xRRGGBB.
import struct, os

def bmp(path, rows):
    h, w = len(rows), len(rows[0])
    stride = (w * 3 + 3) & ~3
    data = b""
    for row in reversed(rows):
        line = b"".join(struct.pack("BBB", c & 255, (c >> 8) & 255, (c >> 16) & 255) for c in row)
        data += line + b"\0" * (stride - len(line))
    head = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 0, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(head + info + data)

here = os.path.dirname(os.path.abspath(__file__))
G, R, B, Y, W, K = 0x00FF00, 0xFF0000, 0x0000FF, 0xFFFF00, 0xFFFFFF, 0x000000  # 0xRRGGBB
# A ball on green (transparent), 4 x 4.
bmp(os.path.join(here, "images/ball.bmp"), [[G, R, R, G], [R, Y, R, R], [R, R, R, R], [G, R, R, G]])
# A block, solid blue with a white corner, 4 x 4.
bmp(os.path.join(here, "images/block.bmp"), [[W, B, B, B], [B, B, B, B], [B, B, B, B], [B, B, B, B]])
# A checker background, 6 x 4, for tiling and tiles.
bmp(os.path.join(here, "images/checker.bmp"),
    [[K if (x // 2 + y // 2) % 2 else W for x in range(6)] for y in range(4)])
