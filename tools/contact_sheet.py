#!/usr/bin/env python3
"""Writes a contact sheet of the game's moments for a person to look at: every screen around the run (the
start card, the menu as a first and as a returning player with a hat and the bonus level next, the run's
heads-up display, pause, a failure mid-count, the result while its claim is held back, missions, settings,
shop, chests and help) and the run's own moments (the fruit changer, growing, a wall breaking, a swerve, the
pick-up showcase). Each moment is a screenshot of gobblerun (SDL's offscreen driver, no display needed) at
a fixed frame of a script, from a save made for it, at both phone sizes side by side; the sheet lays them
out at a quarter and an eighth of their size. The result needs the first level played to its boss, so
the sheet takes a few minutes.

    tools/contact_sheet.py [--game build/debug/gobblerun] [--out contact_sheet.png] [--keep DIR] [--only NAME]
"""
import argparse
import concurrent.futures
import os
import shutil
import sqlite3
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCRIPTS = os.path.join(ROOT, "data", "scripts")

# A returning player's save: every tutorial seen, so no popup stops a scripted run.
SEEN = {f"DialogueAlreadyShown{i}": 1 for i in range(1, 11)}


def closing(first, last, *panels):
    """Presses that close the desktop's advert stand-ins every half second from `first` to `last` s."""
    lines, t = [], first
    while t <= last:
        lines += [f"{t:g} press AdCanvas/{p}/Close" for p in panels]
        t += 0.5
    return lines


def script(name):
    with open(os.path.join(SCRIPTS, name), encoding="utf-8") as f:
        return f.read().splitlines()


# (name, scene, script lines or None, frames, save values); each moment is shot at every size of SIZES.
MOMENTS = [
    ("start", "start", None, 50, {}),
    ("menu", "game", None, 30, {}),
    ("menu, hat, bonus next", "game", None, 30, dict(SEEN, Level=7, BonusLevelCount=0, HAT=1, Coins=12000)),
    ("run", "game", script("first_run.txt"), 200, {}),
    ("pause", "game", ["1 press Canvas/Menu/StartButton", "3 press Canvas/InGame/Pause"] + closing(3.2, 5, "Inter"),
     360, dict(SEEN)),
    ("failed, counting", "game", script("scenario_death.txt") + closing(28, 36, "Inter"), 1880, dict(SEEN)),
    ("result, claim held", "game", script("boss_fight.txt") + closing(72, 100, "Inter", "BigNative"), 4920,
     dict(SEEN)),
    ("missions", "game", ["0.5 press Canvas/Menu/MissionsButton"], 60,
     dict(Coins=3000, M_FruitCount=3, M_WallCount=4)),
    ("settings", "game", ["0.5 press Canvas/Menu/SettingsButton"], 60, {}),
    ("shop", "game", ["0.5 press Canvas/Menu/ShopButton"], 60, dict(Coins=3000)),
    ("chests", "game", None, 60, dict(Keys=3)),
    ("help", "game", ["0.5 press Canvas/Menu/HelpButton"], 60, {}),
    ("changer", "game", script("first_run.txt"), 130, {}),
    ("grown", "game", script("first_run.txt"), 560, {}),
    ("wall breaking", "game", script("first_run.txt"), 640, {}),
    ("swerve", "game", script("first_run.txt"), 900, {}),
    ("showcase", "showcase", None, 2, {}),
]
SIZES = [(540, 960), (1080, 1920)]
CELL_W, CELL_H = 270, 480
COLUMNS = 6
GAP = 8
# Shots taken at once (the machine is shared).
JOBS = 3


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


def write_save(folder, values):
    """A fresh preference store holding `values` (whole numbers), as the game writes one."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    db = sqlite3.connect(os.path.join(folder, "prefs.db"))
    db.executescript("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK "
                     "(type IN ('int', 'float', 'string')), value) WITHOUT ROWID; "
                     "PRAGMA application_id=1196584528; PRAGMA user_version=1;")
    db.executemany("INSERT INTO prefs VALUES (?, 'int', ?)", sorted(values.items()))
    db.commit()
    db.close()


def shoot(game, folder, index, moment, size):
    name, scene, lines, frames, save = moment
    width, height = size
    tag = f"{index:02d}_{width}"
    shot = os.path.join(folder, f"{tag}.png")
    data = os.path.join(folder, f"save{tag}")
    write_save(data, save)
    cmd = [game, "--content", os.path.join(ROOT, "data"), "--scene", scene, "--frames", str(frames),
           "--width", str(width), "--height", str(height), "--screenshot", shot, "--data", data]
    if lines is not None:
        path = os.path.join(folder, f"{tag}.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        cmd += ["--script", path]
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    result = subprocess.run(cmd, env=env, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{name} at {width}x{height}: gobblerun failed ({result.returncode})\n{result.stdout}{result.stderr}")
    return shot


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "debug", "gobblerun"))
    parser.add_argument("--out", default="contact_sheet.png")
    parser.add_argument("--keep", help="a folder to keep the full-size screenshots in")
    parser.add_argument("--only", action="append", help="only the moments of this name (again for more)")
    args = parser.parse_args()
    folder = args.keep or tempfile.mkdtemp(prefix="gobble-sheet-")
    os.makedirs(folder, exist_ok=True)
    moments = [(i, m) for i, m in enumerate(MOMENTS) if not args.only or m[0] in args.only]
    if not moments:
        sys.exit("no moment of that name; the moments: " + ", ".join(m[0] for m in MOMENTS))
    jobs = [(i, m, size) for i, m in moments for size in SIZES]
    with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
        shots = list(pool.map(lambda job: shoot(args.game, folder, *job), jobs))
    tiles = []
    for (i, moment, size), shot in zip(jobs, shots):
        w, h, rows = read_png(shot)
        tiles.append(shrink(w, h, rows, CELL_W, CELL_H))
        print(f"{moment[0]:>22} {size[0]}x{size[1]}: {shot}")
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
    print(f"contact sheet: {args.out} ({sheet_w} x {sheet_h}), in pairs (540 x 960, 1080 x 1920), in order: " +
          ", ".join(m[0] for _, m in moments))


if __name__ == "__main__":
    main()
