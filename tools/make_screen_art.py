#!/usr/bin/env python3
"""Draws the pictures of the screens around the run under data/sprites: the countdown's ring and disc, the
icons on the controls (replay, home, settings' gear, help's question mark), the result rows' icons (the
multiplier's fist, the pile of coins of the total) and the level track's bonus slot. Same flat look and
one-pixel smooth edges as the tutorial art (whose canvas this borrows). Standard library only."""
import math
import os

from make_tutorial_art import BAD, GOOD, ICON, RIM, RUNNER, SPRITES, Canvas, apple, finger, runner, scene, tick

WHITE = "#FFFFFF"


def ring(size=256, width=30):
    """A white donut: the countdown ring's fill and its track take their colours from the image."""
    c = Canvas(size, size)
    m = size / 2
    c.ring(m, m, m - width / 2 - 2, width, WHITE)
    return c


def disc(size=256):
    c = Canvas(size, size)
    c.circle(size / 2, size / 2, size / 2 - 2, WHITE)
    return c


def icon_restart():
    """A circle arrow turning back to where it began."""
    c = Canvas(ICON, ICON)
    for color, width in ((RIM, 22), (WHITE, 13)):
        c.arc_arrow(64, 66, 38, 110, 400, width, color, steps=24)
    return c


def icon_home():
    c = Canvas(ICON, ICON)
    for color, grow in ((RIM, 6), (WHITE, 0)):
        c.polygon([(64, 14 - grow), (116 + grow, 62 + grow * 0.4), (12 - grow, 62 + grow * 0.4)], color)
        c.rect(28 - grow, 54, 100 + grow, 112 + grow, color, corner=6)
    c.rect(54, 76, 74, 112, "#546E7A", corner=4)
    return c


def icon_gear():
    c = Canvas(ICON, ICON)
    for color, grow in ((RIM, 5), (WHITE, 0)):
        for k in range(8):
            a = math.radians(45 * k)
            ux, uy = math.cos(a), math.sin(a)
            c.line(64 + ux * 30, 64 + uy * 30, 64 + ux * 50, 64 + uy * 50, 20 + 2 * grow, color)
        c.circle(64, 64, 40 + grow, color)
    c.circle(64, 64, 16, "#8A94A6")
    return c


def icon_help():
    """A question mark in a ring."""
    c = Canvas(ICON, ICON)
    c.circle(64, 64, 60, RIM)
    c.circle(64, 64, 54, WHITE)
    pts = [(64 + 18 * math.cos(math.radians(a)), 46 - 18 * math.sin(math.radians(a))) for a in range(170, -91, -13)]
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        c.line(ax, ay, bx, by, 12, "#8A94A6")
    c.line(64, 64, 64, 76, 12, "#8A94A6")
    c.circle(64, 96, 8, "#8A94A6")
    return c


def icon_times():
    """The multiplier: a white times sign on the go colour's badge."""
    c = Canvas(ICON, ICON)
    c.circle(64, 64, 60, RIM)
    c.circle(64, 64, 54, "#FF7A3D")
    c.line(44, 44, 84, 84, 16, WHITE)
    c.line(84, 44, 44, 84, 16, WHITE)
    return c


def icon_coins():
    """The total: a pile of three coins."""
    c = Canvas(ICON, ICON)
    for cx, cy in ((40, 82), (88, 82), (64, 46)):
        c.circle(cx, cy, 34, RIM)
        c.circle(cx, cy, 30, "#E0A000")
        c.circle(cx, cy, 23, "#FFC93C")
        c.rect(cx - 4, cy - 14, cx + 4, cy + 14, "#E0A000", corner=3)
    return c


def bonus_slot(size=128):
    """The track's bonus level: a gold slot with a white star."""
    c = Canvas(size, size)
    m = size / 2
    c.circle(m, m, m - 4, "#E0A000")
    c.circle(m, m, m - 12, "#FFC93C")
    tips = [(m + 40 * math.cos(math.radians(-90 + 72 * k)), m + 3 + 40 * math.sin(math.radians(-90 + 72 * k)))
            for k in range(5)]
    valleys = [(m + 17 * math.cos(math.radians(-54 + 72 * k)), m + 3 + 17 * math.sin(math.radians(-54 + 72 * k)))
               for k in range(5)]
    c.polygon(valleys, WHITE)
    for k in range(5):
        c.polygon([valleys[(k + 4) % 5], tips[k], valleys[k]], WHITE)
    return c


def chest(w=136, h=120):
    """A treasure chest seen from the front: a domed lid over the box, gold bands down both, a gold band
    along the lid's edge and a lock plate with its keyhole in the middle."""
    c = Canvas(w, h)
    wood, dark, gold, gold_edge = "#B7773A", "#7A4A22", "#FFC93C", "#E0A000"
    # Outline, then the box and the lid.
    c.rect(6, 40, w - 6, h - 6, RIM, corner=10)
    c.rect(6, 8, w - 6, 58, RIM, corner=26)
    c.rect(11, 44, w - 11, h - 11, wood, corner=7)
    c.rect(11, 13, w - 11, 52, "#C98A48", corner=22)
    # Planks on the box.
    for y in (70, 90):
        c.line(14, y, w - 14, y, 2.5, dark)
    # The bands: down both sides and along the lid's edge.
    for x in (30, w - 30):
        c.rect(x - 7, 12, x + 7, h - 11, gold, corner=3)
    c.rect(8, 46, w - 8, 58, gold_edge, corner=4)
    c.rect(8, 47, w - 8, 55, gold, corner=3)
    # The lock.
    m = w / 2
    c.rect(m - 15, 44, m + 15, 80, RIM, corner=6)
    c.rect(m - 12, 47, m + 12, 77, gold, corner=5)
    c.circle(m, 58, 4.5, dark)
    c.rect(m - 2.2, 58, m + 2.2, 70, dark, corner=1)
    return c


# The help pages' pictures that the tutorial art has no match for, in its setting (sky, track, runner).

def help_steer():
    c = scene()
    runner(c, 160, 150)
    c.arrow(130, 120, 80, 120, 6, "#FFFFFF")
    c.arrow(190, 120, 240, 120, 6, "#FFFFFF")
    finger(c, 160, 172)
    return c


def help_grow():
    c = scene()
    for x, y in ((60, 170), (84, 150), (104, 132)):
        apple(c, x, y, 10)
    runner(c, 130, 160, 0.7)
    c.arrow(160, 120, 200, 120, 6, "#FFFFFF")
    runner(c, 250, 180, 1.6)
    return c


def help_walls():
    c = scene()
    stone, mortar = "#B0A89A", "#8D8478"
    for row in range(4):
        for k in range(5):
            x0 = 70 + k * 36 - (18 if row % 2 else 0)
            c.rect(max(60, x0), 70 + row * 22, min(260, x0 + 34), 90 + row * 22, stone, corner=3)
    c.rect(60, 68, 260, 70, mortar)
    # Bricks flying off where the big runner breaks through.
    for x, y, a in ((120, 40, 0), (200, 34, 1), (236, 60, 0)):
        c.rect(x, y, x + 24, y + 14, stone, corner=3)
    runner(c, 160, 190, 1.5)
    return c


def help_keys():
    c = Canvas(320, 200, "#1A237E")
    for x in (40, 80, 120):
        c.ring(x, 100, 12, 8, "#FFD34D")
        c.rect(x - 4, 110, x + 4, 146, "#FFD34D", corner=2)
        c.rect(x + 4, 130, x + 14, 136, "#FFD34D", corner=2)
        c.rect(x + 4, 140, x + 12, 146, "#FFD34D", corner=2)
    c.arrow(150, 120, 190, 120, 6, "#FFFFFF")
    wood, gold = "#B7773A", "#FFC93C"
    c.rect(200, 84, 300, 160, RIM, corner=10)
    c.rect(205, 110, 295, 155, wood, corner=6)
    c.rect(205, 89, 295, 112, "#C98A48", corner=12)
    c.rect(202, 106, 298, 114, gold, corner=3)
    c.rect(240, 104, 260, 130, gold, corner=4)
    c.circle(250, 114, 3.5, RIM)
    return c


def help_boss():
    c = scene()
    # The boss: a big red-brown body and head, angry brows, over the runner.
    c.rect(200, 60, 270, 170, "#8E3B2E", corner=30)
    c.circle(235, 50, 26, "#A94A3A")
    c.line(222, 42, 232, 48, 4, RIM)
    c.line(248, 42, 238, 48, 4, RIM)
    runner(c, 130, 170, 1.2)
    for x, y in ((96, 60), (130, 44), (164, 60)):
        finger(c, x, y)
    return c


def help_missions():
    c = Canvas(320, 200, "#22304F")
    for k, done in enumerate((True, True, False)):
        y = 46 + k * 52
        c.rect(30, y - 20, 290, y + 20, "#2F4168", corner=12)
        c.rect(70, y - 4, 200, y + 4, "#1B2631", corner=4)
        c.rect(70, y - 4, 200 if done else 120, y + 4, GOOD, corner=4)
        if done:
            tick(c, 48, y, 1.0)
        else:
            c.circle(48, y, 13, "#8A94A6")
        c.circle(262, y, 14, "#E0A000")
        c.circle(262, y, 10, "#FFC93C")
    return c


def title_card(size=512):
    """The start screen's badge: the runner's dark silhouette, mid-stride, its mouth wide over an apple,
    on a round patch of sky and track."""
    c = Canvas(size, size)
    m = size / 2
    c.circle(m, m, m - 4, "#FFFFFF")
    c.circle(m, m, m - 16, "#7EC8F2")
    # The track: a green band along the bottom of the disc.
    r = m - 16
    c.shape(lambda x, y: max(math.hypot(x - m, y - m) - r, 372 - y), (16, 372, size - 16, size - 16), "#8EE06A")
    ink = "#22304F"
    # Body, legs and arms, leaning into the run.
    c.line(230, 250, 210, 350, 56, ink)
    c.line(214, 345, 168, 420, 26, ink)
    c.line(168, 420, 140, 410, 24, ink)
    c.line(222, 350, 270, 405, 26, ink)
    c.line(270, 405, 252, 450, 24, ink)
    c.line(236, 270, 290, 300, 22, ink)
    c.line(226, 270, 170, 300, 22, ink)
    # The head with its mouth open toward the apple (a round bite of sky out of its front).
    hx, hy, hr = 262, 176, 70
    c.circle(hx, hy, hr, ink)
    c.circle(hx + hr - 8, hy + 22, 24, "#7EC8F2")
    # The apple about to be eaten.
    ax, ay = 372, 178
    c.circle(ax - 12, ay + 6, 34, "#E53935")
    c.circle(ax + 12, ay + 6, 34, "#E53935")
    c.rect(ax - 3, ay - 44, ax + 4, ay - 20, "#6D4C41", corner=3)
    c.polygon([(ax + 4, ay - 34), (ax + 36, ay - 50), (ax + 26, ay - 26)], "#43A047")
    c.circle(ax - 24, ay - 6, 8, "#FFFFFF66")
    return c


PICTURES = {
    "UI/TitleCard": title_card,
    "Help/Steer": help_steer, "Help/Grow": help_grow, "Help/Walls": help_walls, "Help/Keys": help_keys,
    "Help/Boss": help_boss, "Help/Missions": help_missions,
    "UI/Chest": chest,
    "UI/Ring": ring, "UI/Disc": disc, "UI/LevelBonus": bonus_slot,
    "Icons/Restart": icon_restart, "Icons/Home": icon_home, "Icons/Gear": icon_gear, "Icons/Help": icon_help,
    "Icons/Times": icon_times, "Icons/Coins": icon_coins,
}


def main():
    for path, draw in PICTURES.items():
        draw().save(os.path.join(SPRITES, path + ".png"))


if __name__ == "__main__":
    main()
