#!/usr/bin/env python3
"""Writes a contact sheet of the game's moments for a person to look at: the menu, the run before and
after the first apple row, the fruit changer, the wall standing and breaking, the pick-up showcase, and
the menu at the large phone size. Each moment is a screenshot of gobblerun (SDL's offscreen driver, no
display needed) at a fixed frame of the first run's script; the sheet lays them out in rows at half size.

    tools/contact_sheet.py [--game build/debug/gobblerun] [--out contact_sheet.png] [--keep DIR]
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# (name, scene, scripted, frames, width, height)
MOMENTS = [
    ("menu", "game", True, 30, 540, 960),
    ("changer", "game", True, 130, 540, 960),
    ("run", "game", True, 200, 540, 960),
    ("grown", "game", True, 560, 540, 960),
    ("wall breaking", "game", True, 640, 540, 960),
    ("swerve", "game", True, 900, 540, 960),
    ("showcase", "showcase", False, 2, 540, 960),
    ("menu 1080", "game", True, 30, 1080, 1920),
]
CELL_W, CELL_H = 270, 480
COLUMNS = 4
GAP = 8


def read_png(path):
    """RGBA rows of an 8-bit RGB or RGBA PNG (what the game writes)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat = 8, b""
    width = height = channels = 0
    while pos < len(data):
        (n,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(f"{path}: only 8-bit RGB or RGBA is read")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                c = prev[x - channels] if x >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if channels == 4 else
                    b"".join(bytes(line[k:k + 3]) + b"\xff" for k in range(0, stride, 3)))
        prev = line
    return width, height, rows


def shrink(width, height, rows, out_w, out_h):
    """Nearest-pixel scaling into an out_w x out_h RGB tile."""
    tile = []
    for y in range(out_h):
        src = rows[y * height // out_h]
        tile.append(b"".join(src[(x * width // out_w) * 4:(x * width // out_w) * 4 + 3] for x in range(out_w)))
    return tile


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def shoot(game, folder, index, moment):
    name, scene, scripted, frames, width, height = moment
    shot = os.path.join(folder, f"{index:02d}.png")
    cmd = [game, "--content", os.path.join(ROOT, "data"), "--scene", scene, "--frames", str(frames),
           "--width", str(width), "--height", str(height), "--screenshot", shot,
           "--data", os.path.join(folder, f"save{index}")]
    if scripted:
        cmd += ["--script", os.path.join(ROOT, "data", "scripts", "first_run.txt")]
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    result = subprocess.run(cmd, env=env, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{name}: gobblerun failed ({result.returncode})\n{result.stdout}{result.stderr}")
    return shot


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "debug", "gobblerun"))
    parser.add_argument("--out", default="contact_sheet.png")
    parser.add_argument("--keep", help="a folder to keep the full-size screenshots in")
    args = parser.parse_args()
    folder = args.keep or tempfile.mkdtemp(prefix="gobble-sheet-")
    os.makedirs(folder, exist_ok=True)
    tiles = []
    for i, moment in enumerate(MOMENTS):
        shot = shoot(args.game, folder, i, moment)
        w, h, rows = read_png(shot)
        tiles.append(shrink(w, h, rows, CELL_W, CELL_H))
        print(f"{moment[0]:>14}: {shot}")
    line_count = (len(tiles) + COLUMNS - 1) // COLUMNS
    sheet_w = COLUMNS * CELL_W + (COLUMNS + 1) * GAP
    sheet_h = line_count * CELL_H + (line_count + 1) * GAP
    background = b"\x22\x30\x4f"
    sheet = [bytearray(background * sheet_w) for _ in range(sheet_h)]
    for k, tile in enumerate(tiles):
        x0 = GAP + (k % COLUMNS) * (CELL_W + GAP)
        y0 = GAP + (k // COLUMNS) * (CELL_H + GAP)
        for y, row in enumerate(tile):
            sheet[y0 + y][x0 * 3:(x0 + CELL_W) * 3] = row
    write_png(args.out, sheet_w, sheet_h, [bytes(r) for r in sheet])
    print(f"contact sheet: {args.out} ({sheet_w} x {sheet_h}), in order: " + ", ".join(m[0] for m in MOMENTS))


if __name__ == "__main__":
    main()
