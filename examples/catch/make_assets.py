#!/usr/bin/env python3
"""Draws the pictures and the sound of the Catch example (standard library only).

Run it again after changing it; the files it writes are committed.
"""
import math
import os
import struct
import wave
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, width, height, pixel, alpha=True):
    """pixel(x, y) -> (r, g, b, a); a is dropped for an RGB file."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r, g, b, a = pixel(x, y)
            rows += bytes((r, g, b, a) if alpha else (r, g, b))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(HERE, path), "wb") as f:
        f.write(data)


CLEAR = (0, 0, 0, 0)


def basket(x, y):
    # A woven basket, wider at the top; the corners stay see-through.
    inset = y // 4
    if y < 3 or x < inset or x > 31 - inset:
        return CLEAR
    if y == 3:
        return (120, 70, 30, 255)
    weave = (x + y) % 4 < 2
    return (170, 110, 50, 255) if weave else (140, 85, 35, 255)


def fruit(frame):
    def pixel(x, y):
        x -= 16 * frame
        if 7 <= x <= 8 and 1 <= y <= 3:
            return (90, 60, 20, 255)  # stalk
        if 9 <= x <= 11 and 1 <= y <= 2:
            return (40, 160, 40, 255)  # leaf
        dx, dy = x - 7.5, y - 9.0
        if dx * dx + dy * dy > 36:
            return CLEAR
        shine = (4, 6) if frame == 0 else (5, 7)
        if (x, y) in ((shine[0], shine[1]), (shine[0] + 1, shine[1])):
            return (255, 220, 220, 255)
        return (210, 30, 40, 255)
    return pixel


def rock(x, y):
    dx, dy = (x - 7.5) / 7.5, (y - 8.5) / 6.5
    if dx * dx + dy * dy > 1:
        return CLEAR
    grey = 100 + ((x * 7 + y * 13) % 5) * 12
    return (grey, grey, grey + 8, 255)


def sky(x, y):
    # A tile of sky: darker at the top, with a little cloud.
    blue = 200 + y
    cloud = (x - 20) ** 2 + 3 * (y - 12) ** 2 < 30
    return (240, 245, 255, 255) if cloud else (110 + y, 170 + y // 2, min(blue, 255), 255)


def ground(x, y):
    # Grass on top of earth, for a row of tiles along the bottom of the room.
    if y < 3:
        return (60, 150 + (x * 5) % 30, 50, 255)
    return (120 + (x * 3 + y * 7) % 20, 80, 40, 255)


# A 5 x 7 block font, just the letters the title screen needs.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    " ": ["00000"] * 7,
}


def text_pixels(text, left, top, size):
    """The set of pixels covered by text in the block font, each dot size x size."""
    cells = set()
    for i, ch in enumerate(text):
        for row, bits in enumerate(FONT[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    for dy in range(size):
                        for dx in range(size):
                            cells.add((left + (i * 6 + col) * size + dx, top + row * size + dy))
    return cells


TITLE = text_pixels("CATCH", 160 - 29 * 4 // 2, 60, 4)
PROMPT = text_pixels("PRESS ANY KEY", 160 - 77 * 2 // 2, 170, 2)


def title(x, y):
    # The title screen: the name, a basket under a falling apple, and what to press.
    if (x, y) in TITLE:
        return (255, 210, 60, 255)
    if (x, y) in PROMPT:
        return (230, 230, 240, 255)
    if 120 <= y < 136 and 144 <= x < 176:
        return basket(x - 144, y - 120)[:3] + (255,) if basket(x - 144, y - 120)[3] else (32, 48, 96, 255)
    if 96 <= y < 112 and 152 <= x < 168:
        r = fruit(0)(x - 152, y - 96)
        if r[3]:
            return r
    return (32, 48, 96, 255)


def write_wav(path):
    rate = 11025
    frames = bytearray()
    n = int(rate * 0.09)
    for i in range(n):
        t = i / rate
        freq = 660 + 2400 * t  # a short rising chirp
        level = 1.0 - i / n
        frames.append(int(128 + 90 * level * math.sin(2 * math.pi * freq * t)))
    with wave.open(os.path.join(HERE, path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


write_png("sprites/spr_basket.png", 32, 16, basket)
write_png("sprites/spr_fruit.png", 32, 16, lambda x, y: fruit(x // 16)(x, y))
write_png("sprites/spr_rock.png", 16, 16, rock)
write_png("backgrounds/bg_sky.png", 32, 32, sky, alpha=False)
write_png("backgrounds/bg_ground.png", 32, 8, ground, alpha=False)
write_png("backgrounds/bg_title.png", 320, 240, title, alpha=False)
write_wav("sounds/snd_catch.wav")
