#!/usr/bin/env python3
"""Draws the pictures of the screens around the run under data/sprites: the countdown's ring and disc, the
icons on the controls (replay, home, settings' gear, help's question mark), the result rows' icons (the
multiplier's fist, the pile of coins of the total) and the level track's bonus slot. Same flat look and
one-pixel smooth edges as the tutorial art (whose canvas this borrows). Standard library only."""
import math
import os

from make_tutorial_art import ICON, RIM, SPRITES, Canvas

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


PICTURES = {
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
