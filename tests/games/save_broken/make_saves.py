#!/usr/bin/env python3
"""Writes the saved games that the save_broken case loads, encoded here by
hand from the file layout (independently of the runner's own writer): one
good save made for this game, and broken or foreign copies of it.

Run it again after changing the game's id, its rooms or the layout."""
import os
import struct

GAME_ID = 7103
ROOMS = 2  # rm_main, rm_loaded
OBJ_AFTER = 1


def i32(v):
    return struct.pack('<i', v)


def b(v):
    return i32(1 if v else 0)


def real(v):
    return struct.pack('<d', v)


def s(text):
    data = text.encode('latin-1')
    return i32(len(data)) + data


def variables():
    return i32(440) + i32(0)


def instance(iid, obj, x, y):
    out = i32(iid) + i32(-1)                       # id, sprite
    out += b''.join(real(v) for v in (0, -1, 1, 1, 1))  # image index/single/speed/scale/alpha
    out += i32(-1) + real(0) + b(False)            # mask, depth, precise
    out += b''.join(real(v) for v in (x, y, x, y, x, y, 0, 0, 0, 270, 0, 0, 0))
    out += b''.join(i32(-100000) for _ in range(4))  # bounding box
    out += b(True) + b(False) + b(False)           # visible, solid, persistent
    out += i32(obj)
    out += b''.join(i32(-1) for _ in range(8))     # alarms
    out += b(False)                                # removed
    out += i32(-1) + real(0) + real(1) + real(0)   # path
    out += i32(-1) + real(0) + real(1)             # time line
    out += s('') + variables()
    return out


def room_state(caption, width, height, speed, instances, tiles):
    out = i32(420) + s(caption) + i32(width) + i32(height) + i32(16) + i32(16) + i32(speed)
    out += b(False) + i32(0xC0C0C0) + b(True) + s('')
    out += i32(8)
    for _ in range(8):
        out += b(False) + b(False) + i32(-1) + real(0) + real(0) + b(True) + b(True)
        out += real(0) + real(0) + real(1)
    out += b(False) + i32(8)
    for _ in range(8):
        out += b(False) + b''.join(i32(v) for v in (0, 0, 640, 480, 0, 0, 32, 32, -1, -1, -1))
    out += i32(len(instances)) + b''.join(instances)
    out += i32(len(tiles))
    for tid in tiles:
        out += real(0) + real(0) + b''.join(i32(v) for v in (-1, 0, 0, 16, 16))
        out += real(0) + i32(tid) + real(1) + real(1) + real(1) + b(True)
    return out


def save(version=420, game_id=GAME_ID, room=1):
    out = i32(version) + i32(game_id) + i32(room)
    out += i32(0) + i32(0) + i32(40)               # transition kind, time, steps
    out += i32(321) + i32(4) + real(12.5)          # score, lives, health
    out += variables()
    out += b(False)                                # rm_main: no state
    out += b(True) + room_state('Loaded room', 200, 100, 30,
                                [instance(100050, OBJ_AFTER, 12.5, 7)], [10000005])
    return out


def main():
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'project', 'datafiles')
    good = save()
    files = {
        'hand_made.sav': good,
        'other_game.sav': save(game_id=9999),
        'old_version.sav': save(version=410),
        'truncated.sav': good[:len(good) // 2],
        'no_room_state.sav': save(room=0),
    }
    for name, data in files.items():
        with open(os.path.join(here, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
