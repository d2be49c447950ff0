#!/usr/bin/env python3
# Writes a SIDE x SIDE PNG of bands of colour: large in pixels, small on disk.
import struct, sys, zlib
path, side = sys.argv[1], int(sys.argv[2])
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
z = zlib.compressobj(9)
parts = []
for y in range(side):
    c = (y * 255 // side, 128, 255 - y * 255 // side)
    parts.append(z.compress(b'\0' + bytes(c) * side))
parts.append(z.flush())
with open(path, 'wb') as f:
    f.write(b'\x89PNG\r\n\x1a\n')
    f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', side, side, 8, 2, 0, 0, 0)))
    f.write(chunk(b'IDAT', b''.join(parts)))
    f.write(chunk(b'IEND', b''))
