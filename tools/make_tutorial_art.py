#!/usr/bin/env python3
"""Draws the tutorial pictures, the level-track slots and the interface's icons (coin, key, the fruit
kinds) as PNG files under data/sprites: flat shapes in the colours the level's own pieces use (the
runner's blue capsule, red apples, the grey crushers...), each edge smoothed over one pixel. Standard
library only; run it again after changing a picture."""
import math
import os
import struct
import zlib

SPRITES = os.path.join(os.path.dirname(__file__), "..", "data", "sprites")


def rgba(hexcol, alpha=1.0):
    h = hexcol.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, alpha)


class Canvas:
    """An RGBA picture painted with signed-distance shapes: a pixel takes a shape's colour by how far
    inside its edge it lies, so edges come out smooth without supersampling."""

    def __init__(self, w, h, background=None):
        self.w, self.h = w, h
        bg = rgba(background) if background else (0, 0, 0, 0)
        self.px = [list(bg) for _ in range(w * h)]

    def shape(self, sdf, box, color):
        r, g, b, a = rgba(color) if isinstance(color, str) else color
        x0, y0, x1, y1 = (max(0, int(box[0]) - 2), max(0, int(box[1]) - 2), min(self.w, int(box[2]) + 3),
                          min(self.h, int(box[3]) + 3))
        for y in range(y0, y1):
            for x in range(x0, x1):
                cover = min(1.0, max(0.0, 0.5 - sdf(x + 0.5, y + 0.5))) * a
                if cover <= 0:
                    continue
                p = self.px[y * self.w + x]
                out_a = cover + p[3] * (1 - cover)
                for i, c in enumerate((r, g, b)):
                    p[i] = (c * cover + p[i] * p[3] * (1 - cover)) / out_a
                p[3] = out_a

    def circle(self, cx, cy, radius, color):
        self.shape(lambda x, y: math.hypot(x - cx, y - cy) - radius,
                   (cx - radius, cy - radius, cx + radius, cy + radius), color)

    def ring(self, cx, cy, radius, width, color):
        self.shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - radius) - width / 2,
                   (cx - radius - width, cy - radius - width, cx + radius + width, cy + radius + width), color)

    def rect(self, x0, y0, x1, y1, color, corner=0.0):
        cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - corner, (y1 - y0) / 2 - corner

        def sdf(x, y):
            dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
            return math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0) - corner
        self.shape(sdf, (x0, y0, x1, y1), color)

    def line(self, ax, ay, bx, by, width, color):
        """A stroke with round ends."""
        def sdf(x, y):
            vx, vy, wx, wy = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (wx * vx + wy * vy) / max(vx * vx + vy * vy, 1e-9)))
            return math.hypot(wx - vx * t, wy - vy * t) - width / 2
        self.shape(sdf, (min(ax, bx) - width, min(ay, by) - width, max(ax, bx) + width, max(ay, by) + width),
                   color)

    def polygon(self, points, color):
        """A convex polygon, its points in either winding."""
        n = len(points)
        area = sum(points[i][0] * points[(i + 1) % n][1] - points[(i + 1) % n][0] * points[i][1] for i in range(n))
        sign = 1 if area > 0 else -1

        def sdf(x, y):
            d = -1e9
            for i in range(n):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
                ex, ey = bx - ax, by - ay
                length = math.hypot(ex, ey)
                d = max(d, sign * ((x - ax) * ey - (y - ay) * ex) / length)
            return d
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.shape(sdf, (min(xs), min(ys), max(xs), max(ys)), color)

    def arrow(self, ax, ay, bx, by, width, color):
        length = math.hypot(bx - ax, by - ay)
        ux, uy = (bx - ax) / length, (by - ay) / length
        head = width * 2.2
        sx, sy = bx - ux * head, by - uy * head
        self.line(ax, ay, sx, sy, width, color)
        self.polygon([(bx, by), (sx - uy * head * 0.8, sy + ux * head * 0.8),
                      (sx + uy * head * 0.8, sy - ux * head * 0.8)], color)

    def arc_arrow(self, cx, cy, radius, start, end, width, color, steps=16):
        """An arrow along a circle from angle `start` to `end` (degrees, 0 = right, counter-clockwise up)."""
        pts = [(cx + radius * math.cos(math.radians(a)), cy - radius * math.sin(math.radians(a)))
               for a in [start + (end - start) * i / steps for i in range(steps + 1)]]
        for (ax, ay), (bx, by) in zip(pts[:-2], pts[1:-1]):
            self.line(ax, ay, bx, by, width, color)
        self.arrow(pts[-3][0], pts[-3][1], pts[-1][0], pts[-1][1], width, color)

    def save(self, path):
        rows = []
        for y in range(self.h):
            row = bytearray([0])
            for x in range(self.w):
                row += bytes(max(0, min(255, round(c * 255))) for c in self.px[y * self.w + x])
            rows.append(bytes(row))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)) +
               chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png)


# The pictures' shared setting: sky, the green track, and the runner seen from behind.
W, H = 320, 200
SKY, GROUND, GROUND_DARK = "#7EC8F0", "#8BC34A", "#7CB342"
RUNNER, SKIN = "#5C6BC0", "#FFCC80"
GOOD, BAD = "#43A047", "#E53935"


def scene():
    c = Canvas(W, H, SKY)
    c.polygon([(110, 80), (210, 80), (320, 200), (0, 200)], GROUND)
    c.polygon([(150, 80), (170, 80), (190, 200), (130, 200)], GROUND_DARK)
    return c


def runner(c, x, y, s=1.0):
    """The runner's capsule body and round head, standing with its feet at (x, y)."""
    c.rect(x - 13 * s, y - 52 * s, x + 13 * s, y, RUNNER, corner=13 * s)
    c.circle(x, y - 62 * s, 11 * s, SKIN)


def tick(c, x, y, s=1.0, color=GOOD):
    c.circle(x, y, 13 * s, "#FFFFFF")
    c.line(x - 6 * s, y, x - 1 * s, y + 5 * s, 4 * s, color)
    c.line(x - 1 * s, y + 5 * s, x + 7 * s, y - 5 * s, 4 * s, color)


def cross(c, x, y, s=1.0, color=BAD):
    c.circle(x, y, 13 * s, "#FFFFFF")
    c.line(x - 5 * s, y - 5 * s, x + 5 * s, y + 5 * s, 4 * s, color)
    c.line(x + 5 * s, y - 5 * s, x - 5 * s, y + 5 * s, 4 * s, color)


def finger(c, x, y):
    """A tap: a fingertip with two rings around the point it presses."""
    c.ring(x, y, 16, 3, rgba("#FFFFFF", 0.8))
    c.ring(x, y, 26, 2, rgba("#FFFFFF", 0.6))
    c.rect(x - 7, y - 4, x + 7, y + 38, "#FFE0B2", corner=7)


def apple(c, x, y, r=12):
    c.circle(x, y, r, "#E53935")
    c.line(x, y - r, x + 2, y - r - 6, 3, "#5D4037")


def banana(c, x, y):
    c.line(x - 12, y - 4, x + 12, y - 4, 9, "#FDD835")
    c.line(x - 12, y - 4, x - 15, y - 8, 4, "#8D6E63")


def selected_fruit():
    c = scene()
    # The changer gate turns the run's fruit red: take apples, leave bananas.
    c.rect(100, 70, 220, 118, "#E53935", corner=6)
    c.rect(104, 74, 216, 114, rgba("#FFFFFF", 0.25), corner=4)
    apple(c, 160, 95, 14)
    apple(c, 95, 150)
    tick(c, 95, 120, 0.8)
    banana(c, 225, 152)
    cross(c, 225, 120, 0.8)
    runner(c, 160, 196, 0.9)
    return c


def color_door():
    c = scene()
    # The gate of the runner's colour lets it through; the other gate kills.
    c.rect(60, 60, 150, 150, "#66BB6A", corner=4)
    c.rect(170, 60, 260, 150, "#EF5350", corner=4)
    tick(c, 105, 105)
    cross(c, 215, 105)
    runner(c, 105, 196, 0.8)
    return c


def fire_dispenser():
    c = scene()
    # Nozzles in the floor that flare: wait for the flames to die down.
    for x in (120, 200):
        c.rect(x - 14, 120, x + 14, 132, "#37474F", corner=3)
        c.polygon([(x - 14, 122), (x + 14, 122), (x, 50)], "#FF6D00")
        c.polygon([(x - 8, 122), (x + 8, 122), (x, 78)], "#FFD54F")
    runner(c, 160, 196, 0.9)
    c.rect(250, 30, 306, 60, "#FFFFFF", corner=8)
    for i in range(3):
        c.circle(262 + 16 * i, 45, 4, "#455A64")
    return c


def multiple_doors():
    c = scene()
    # Three colour bars: the door opens for the colour pressed.
    for i, col in enumerate(("#FDD835", "#E53935", "#43A047")):
        c.rect(80, 40 + 30 * i, 240, 66 + 30 * i, col, corner=4)
    c.rect(70, 36, 80, 132, "#455A64")
    c.rect(240, 36, 250, 132, "#455A64")
    runner(c, 160, 196, 0.9)
    finger(c, 270, 150)
    return c


def crushers():
    c = scene()
    # Two stone jaws close across the track: pass while they are open.
    c.rect(40, 60, 120, 140, "#78909C", corner=4)
    c.rect(200, 60, 280, 140, "#78909C", corner=4)
    c.rect(116, 66, 124, 134, "#37474F")
    c.rect(196, 66, 204, 134, "#37474F")
    c.arrow(22, 100, 60, 100, 7, "#FFEB3B")
    c.arrow(298, 100, 260, 100, 7, "#FFEB3B")
    runner(c, 160, 196, 0.9)
    return c


def music_tiles():
    c = scene()
    # A grid of floor tiles: step on the green ones only.
    pattern = ["GRRG", "RGGR", "GRGR"]
    for row, line in enumerate(pattern):
        for col, k in enumerate(line):
            x0, y0 = 88 + 37 * col, 88 + 28 * row
            c.rect(x0, y0, x0 + 33, y0 + 24, GOOD if k == "G" else BAD, corner=3)
    tick(c, 60, 100, 0.8)
    c.rect(48, 120, 72, 140, GOOD, corner=3)
    cross(c, 262, 100, 0.8)
    c.rect(250, 120, 274, 140, BAD, corner=3)
    runner(c, 160, 196, 0.6)
    return c


def jump():
    c = scene()
    # The blue pad throws the runner over what lies ahead.
    c.polygon([(70, 160), (130, 160), (136, 176), (64, 176)], "#29B6F6")
    c.rect(146, 122, 174, 148, "#D32F2F", corner=2)
    c.arc_arrow(160, 150, 64, 172, 8, 6, "#FFFFFF")
    runner(c, 100, 166, 0.65)
    return c


def soldier():
    c = scene()
    # A sword soldier blocks the track: tap to strike before it swings.
    c.rect(148, 70, 172, 125, "#B71C1C", corner=12)
    c.circle(160, 62, 11, "#9E9E9E")
    c.rect(128, 80, 136, 112, "#FBC02D", corner=2)
    c.line(178, 100, 200, 60, 5, "#E0E0E0")
    c.line(172, 104, 184, 96, 5, "#5D4037")
    runner(c, 160, 196, 0.9)
    finger(c, 262, 120)
    return c


def path_clear():
    c = scene()
    # A wall slides off the track: wait for the way to clear.
    c.rect(60, 70, 170, 140, "#8D6E63", corner=3)
    c.rect(56, 64, 174, 72, "#5D4037")
    c.arrow(180, 105, 250, 105, 8, "#FFCA28")
    runner(c, 200, 196, 0.9)
    return c


def barrel_move():
    c = scene()
    # A barrel rolls across: follow the arrow round it.
    c.circle(110, 115, 30, "#8D6E63")
    c.ring(110, 115, 20, 5, "#424242")
    c.ring(110, 115, 30, 4, "#5D4037")
    c.arrow(175, 160, 225, 95, 8, "#FFEB3B")
    runner(c, 170, 196, 0.9)
    return c


def slot(fill, ring=None, mark=None, size=128):
    c = Canvas(size, size)
    m = size / 2
    c.circle(m, m, m - 4, fill)
    if ring:
        c.ring(m, m, m - 10, 6, ring)
    if mark == "tick":
        c.line(m - 22, m + 2, m - 6, m + 18, 12, "#FFFFFF")
        c.line(m - 6, m + 18, m + 24, m - 16, 12, "#FFFFFF")
    return c


# The interface's icons, drawn on a square of ICON pixels with a dark rim so they read on any backing. Each
# is a sprite "Icons/<name>"; the fruit ones follow the shapes of the fruit in the level.
ICON = 128
RIM = "#2D2D2D"


def icon_coin():
    c = Canvas(ICON, ICON)
    c.circle(64, 64, 60, RIM)
    c.circle(64, 64, 55, "#E0A000")
    c.circle(64, 64, 44, "#FFC93C")
    c.rect(56, 36, 72, 92, "#E0A000", corner=6)
    return c


def icon_key():
    c = Canvas(ICON, ICON)
    for color, grow in ((RIM, 5), ("#FFD34D", 0)):
        c.ring(36, 64, 22, 14 + 2 * grow, color)
        c.rect(54 - grow, 56 - grow, 120 + grow, 72 + grow, color, corner=3)
        c.rect(96 - grow, 64, 108 + grow, 96 + grow, color, corner=3)
        c.rect(78 - grow, 64, 88 + grow, 88 + grow, color, corner=3)
    return c


def icon_apple(body, leaf):
    c = Canvas(ICON, ICON)
    for dx in (-16, 16):
        c.circle(64 + dx, 72, 44, RIM)
    c.rect(58, 10, 70, 42, RIM, corner=5)
    for dx in (-16, 16):
        c.circle(64 + dx, 72, 39, body)
    c.rect(61, 13, 67, 40, "#6D4C41", corner=3)
    c.polygon([(68, 28), (110, 10), (96, 38)], leaf)
    c.circle(44, 58, 9, "#FFFFFF66")
    return c


def icon_banana():
    c = Canvas(ICON, ICON)
    # Overlapping capsules along a smile-shaped arc, brown tips at both ends.
    arc = [(64 + 54 * math.cos(math.radians(a)), 20 + 58 * math.sin(math.radians(a))) for a in range(25, 160, 9)]
    for color, width in ((RIM, 34), ("#FDD835", 26)):
        for (ax, ay), (bx, by) in zip(arc, arc[1:]):
            c.line(ax, ay, bx, by, width, color)
    for x, y in (arc[0], arc[-1]):
        c.circle(x, y, 8, "#6D4C41")
    return c


def icon_watermelon():
    c = Canvas(ICON, ICON)
    # A wedge: the rind, the red flesh inside it, three seeds.
    half = lambda r: [(64 + r * math.cos(math.radians(a)), 40 + r * math.sin(math.radians(a)))
                      for a in range(0, 181, 10)]
    c.polygon(half(62), RIM)
    c.polygon(half(57), "#2E7D32")
    c.polygon(half(47), "#EF5350")
    for x, y in ((44, 58), (64, 68), (84, 58)):
        c.circle(x, y, 4.5, "#2D2D2D")
    return c


def icon_star():
    c = Canvas(ICON, ICON)
    for color, outer, inner in ((RIM, 62, 28), ("#FFD54F", 55, 23)):
        tips = [(64 + outer * math.cos(math.radians(-90 + 72 * k)), 68 + outer * math.sin(math.radians(-90 + 72 * k)))
                for k in range(5)]
        valleys = [(64 + inner * math.cos(math.radians(-54 + 72 * k)), 68 + inner * math.sin(math.radians(-54 + 72 * k)))
                   for k in range(5)]
        c.polygon(valleys, color)
        for k in range(5):
            c.polygon([valleys[(k + 4) % 5], tips[k], valleys[k]], color)
    return c


ICONS = {
    "Coin": icon_coin, "Key": icon_key, "Apple": lambda: icon_apple("#E53935", "#43A047"),
    "GreenApple": lambda: icon_apple("#8BD346", "#2E7D32"), "Banana": icon_banana,
    "WaterMelon": icon_watermelon, "Goat": icon_star,
}


PICTURES = {
    "SelectedFruit": selected_fruit, "colorDoorTut": color_door, "fireDespenserTut": fire_dispenser,
    "multipleColorDoorTut": multiple_doors, "CrushersTut": crushers, "MusicTilesTut": music_tiles,
    "JumpTut": jump, "SoldierTut": soldier, "PathClearTut": path_clear, "BarrelMoveTut": barrel_move,
}


def main():
    for name, draw in PICTURES.items():
        draw().save(os.path.join(SPRITES, "Tutorial", name + ".png"))
    slot("#43A047", mark="tick").save(os.path.join(SPRITES, "UI", "LevelDone.png"))
    slot("#B0BEC5", ring="#ECEFF1").save(os.path.join(SPRITES, "UI", "LevelComing.png"))
    slot("#FF7043", ring="#FFEB3B").save(os.path.join(SPRITES, "UI", "LevelCurrent.png"))
    for name, draw in ICONS.items():
        draw().save(os.path.join(SPRITES, "Icons", name + ".png"))


if __name__ == "__main__":
    main()
