#!/usr/bin/env python3
"""Writes the level layouts NewLevelsMain/Level2 ... Level20 and the bonus level BonusLevel/Bonus_Level.

Each layout is a template created under the level loader at the world origin, so everything in it is laid
out in world coordinates along the path its tag picks (tools/paths.py). A layout carries its own ground
tiles, its run (changers, fruit, coins, keys, walls, pads, blades, holes, the obstacle templates) and some
scenery, from z 0 to paths.LAYOUT_END; the scene's ending area waits beyond. The recipe is seeded by the
layout number, so a run of this script writes the same files. Also writes tests/data/layout_paths.json,
the three curves the layouts were laid along, for the content check."""
import json
import math
import os
import random
import re

import paths
import tables
from gun_fight import gun_layout
from scenelib import (COLLECTABLES_LAYER, FRUIT_COLORS, FRUITS_COLOR_LAYER, HOLE_LENGTH, HOLE_SIDE, HOLE_WIDTH,
                      RESOURCES, TILE_LENGTH, TILE_WIDTH, along, beside, catmull_rom, mesh, point_at)
from obstacles import GREEN_GATE_WIDTH, RED_GATE_WIDTH
from props import layout_props
from shapes import changer_parts, coin_look, coin_parts, fruit_look, fruit_parts, key_look, key_parts
from tutorial_zones import tutorial_zone
from arena import arena_ground

PATHS_FIXTURE = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "layout_paths.json")

# Every kind the runner knows, in the order the campaign hands them out; only those with a look are used.
FRUIT_ORDER = ["Apple", "Banana", "WaterMelon", "Strawberry", "PineApple", "G_Apple"]
FRUITS = [k for k in FRUIT_ORDER if k in FRUIT_COLORS]

# The path each layout runs on: the left and right swings alternate with the middle path, which is the
# only one crossing the soldiers' fixed walking band.
LEFT_LAYOUTS = {2, 8, 11, 14, 17, 20}
RIGHT_LAYOUTS = {3, 6, 9, 12, 15, 18}
SOLDIER_X = (-1.0, 2.8)


# How far (degrees) the path heads off +z before a bend camera takes over.
BEND_YAW = 4.0

# Track top (two shades, tile by tile), kerb, and the plants beside the track. Layout 9 always runs
# under the desert sky.
LOOKS = {
    "grass": {"tiles": ("#8EE06A", "#84D660"), "edge": "#5DB548", "trunk": "#8D6E63", "crown": "#43A047",
              "crownShape": "Sphere", "crownScale": [2.2, 2.2, 2.2]},
    "sand": {"tiles": ("#F2D28B", "#EBC97E"), "edge": "#D6A95E", "trunk": "#689F38", "crown": "#7CB342",
             "crownShape": "Capsule", "crownScale": [0.8, 1.4, 0.8]},
}
DESERT_LAYOUTS = {9}
# The layouts whose fight is the ragdoll boss instead of the scene's ordinary one.
RAGDOLL_LAYOUTS = {7}

# How far before the layout's end the boss view takes over.
BOSS_VIEW_BEFORE = 8.0
# The layouts with no boss end in a wall run: by level, how long the run goes on after its first 2 s.
WALL_RUN_WAIT = tables.wall_run_waits()
# The runner's wall-run speed (its movementspeed in the game scene), metres per second.
WALL_RUN_SPEED = 8.0
# A random level may bring any layout with any level's wait, so every wall run keeps ground for the longest.
WALL_RUN_ROOM = (2 + max(WALL_RUN_WAIT.values())) * WALL_RUN_SPEED + 12
WALL_RUN_SPACING = 6.0
# The breakable wall is narrower than the track; widened, it stands in the way of a runner on either edge.
WALL_RUN_WIDEN = 1.4

# Each kind of beat: the layout that first brings it, the tutorial zone met before its first one, and the
# stretch of track it takes from its start.
BEATS = {
    "wall": (2, "PathClearTut", 8),
    "jump": (3, "JumpTut", 20),
    "hole": (3, None, 14),
    "blades": (4, None, 12),
    "gates": (4, "ColorDoorTut", 8),
    "soldier": (5, "SoldierTut", 10),
    "pushwall": (6, "PathClearTut", 20),
    "colordoor": (7, "MCDoor", 14),
    "music": (8, "MusicTilesTut", 26),
    "dance": (9, None, 25),
    "fire": (10, "DoorTut", 10),
    "firetrap": (11, "DoorTut", 12),
    "crusher": (12, "CrushersTut", 16),
    "barrel": (13, "BarrelMoveTut", 18),
    "bricks": (14, None, 8),
    "doors": (4, None, 4),
    "squad": (6, None, 10),
    "superman": (15, None, 34),
}


def layout_tag(number):
    if number in LEFT_LAYOUTS:
        return "LeftPath"
    if number in RIGHT_LAYOUTS:
        return "RightPath"
    return "Untagged"


def distance_to_z(samples, z):
    """How far along the sampled curve it first reaches world z."""
    acc = 0.0
    for a, b in zip(samples, samples[1:]):
        seg = math.dist(a, b)
        if b[2] >= z:
            f = (z - a[2]) / (b[2] - a[2]) if b[2] != a[2] else 0.0
            return acc + seg * f
        acc += seg
    return acc


class Layout:
    """One layout being written: its samples along the path, the items placed so far, the holes cut into
    the ground and the tutorial zones already placed."""

    def __init__(self, name, tag):
        self.name = name
        self.tag = tag
        self.look = LOOKS["grass"]
        self.samples = catmull_rom(paths.path_for_tag(tag))
        self.end = distance_to_z(self.samples, paths.LAYOUT_END)
        self.items = []
        self.holes = []
        self.taught = set()
        # The sides of the track (-1 left, 1 right) that trees stand on.
        self.tree_sides = (-1, 1)
        self.ragdoll = False
        # The wall run's objects, laid along world +z off the path, and the floor rectangle
        # (x0, x1, z0, z1) that scenery keeps off.
        self.run = []
        self.run_floor = None

    def add(self, name, tag, d, side, size, shape="Box", look=None, height=None, layer=None, trigger=True):
        pos, yaw = beside(self.samples, d, side, size[1] / 2 if height is None else height)
        collider = ({"type": "BoxCollider", "isTrigger": trigger, "size": [1, 1, 1]} if shape == "Box" else
                    {"type": "SphereCollider", "isTrigger": trigger, "radius": 0.5})
        entry = {"name": name, "tag": tag, "position": pos, "rotation": [0, yaw, 0], "scale": list(size),
                 "components": [collider] + (look or [])}
        if layer is not None:
            entry["layer"] = layer
        self.items.append(entry)
        return entry

    def teach(self, zone_tag, d):
        """The tutorial zone a few metres before the first of a kind in this layout."""
        if zone_tag and zone_tag not in self.taught:
            self.taught.add(zone_tag)
            pos, yaw = beside(self.samples, max(d - 6, 1), 0, 0)
            self.items.append(tutorial_zone(zone_tag, pos, yaw, TILE_WIDTH))

    def template(self, name, path, d, side=0.0, yaw=None):
        pos, path_yaw = beside(self.samples, d, side, 0)
        self.items.append({"name": name, "template": path, "position": pos,
                           "rotation": [0, path_yaw if yaw is None else yaw, 0]})

    # Pick-ups.
    def fruit(self, kind, d, side=0.0):
        e = self.add(f"{kind}@{d:g}", kind, d, side, [0.8, 0.8, 0.8], "Sphere", fruit_look(kind), height=0.7,
                     layer=COLLECTABLES_LAYER)
        e["children"] = fruit_parts(kind)

    def fruit_row(self, kind, d, count, side=0.0, step=3.0):
        # A row stops short of the ending area.
        for i in range(count):
            if d + i * step < self.end - 8:
                self.fruit(kind, d + i * step, side)
        return d + count * step

    def changer(self, kind, d):
        size = [TILE_WIDTH * 0.7, 2.2, 0.3]
        e = self.add(f"{kind}_Changer@{d:g}", f"{kind}_Changer", d, 0, size, height=1.1, layer=FRUITS_COLOR_LAYER)
        e["children"] = changer_parts(kind, size)

    def coins(self, d, count, side, height=0.8, rise=0.0):
        for i in range(count):
            if d + i * 2 >= self.end - 8:
                break
            lift = rise * math.sin(math.pi * (i + 1) / (count + 1))
            e = self.add(f"Coin@{d + i * 2:g}", "coin", d + i * 2, side, [0.7, 0.7, 0.15], look=coin_look(),
                         height=height + lift)
            e["children"] = coin_parts()

    def key(self, d, side):
        e = self.add(f"Key@{d:g}", "key", d, side, [0.4, 0.9, 0.2], look=key_look(), height=0.9)
        e["children"] = key_parts()

    # Hazards.
    def wall(self, d):
        # Just before the wall the runner braces for the hit.
        self.add(f"Wallhit@{d:g}", "Wallhit", d - 1.5, 0, [TILE_WIDTH, 3, 0.5])
        pos, yaw = beside(self.samples, d, 0, 0)
        self.items.append({"name": f"Wall@{d:g}", "position": pos, "rotation": [0, yaw, 0], "components": [
            {"type": "Wallparent", "Breakablewall": "Level/BreakableWall",
             "destructableBricks": "Level/BrokenWall"}]})

    def jump(self, d):
        self.add(f"JumpPad@{d:g}", "jump", d, 0, [TILE_WIDTH, 1.2, 2.5], height=0.6)
        self.add(f"JumpPadLook@{d:g}", "Untagged", d, 0, [3.0, 0.08, 2.5], look=[mesh("Box", "#29B6F6")],
                 height=0.04)

    def blades(self, d, side):
        self.add(f"Blades@{d:g}", "MovingBlades", d, side, [2.4, 0.6, 0.3], height=0.3, trigger=False,
                 look=[mesh("Box", "#FF4D4D"), mesh("Box", "#2D2D2D")])

    def hole(self, d, side):
        # The collider sits in the middle of the gap, so the player is over the gap when it touches it.
        self.holes.append((d, side))
        self.add(f"HoleShade@{d:g}", "Untagged", d, side, [HOLE_WIDTH, 0.02, HOLE_LENGTH],
                 look=[mesh("Box", "#2D2D2D")], height=-0.3)
        self.add(f"Hole@{d:g}", "Hole", d, side, [HOLE_WIDTH - 0.2, 0.1, 1.0], height=0.02, trigger=False)

    def camera_volumes(self, until=None):
        """Bend cameras: a volume where the path heads off to one side, and one where it runs along +z
        again."""
        state = "CamNorm"
        d = 10.0
        while d < (self.end - 20 if until is None else until):
            _, yaw = point_at(self.samples, d)
            want = "CamLeft" if yaw < -BEND_YAW else "CamRight" if yaw > BEND_YAW else "CamNorm"
            if want != state:
                self.add(f"{want}@{d:g}", want, d, 0, [TILE_WIDTH, 4, 1.0], height=2)
                state = want
                d += 25
            d += 5

    def boss_view(self):
        """Just before the arena the boss view takes over, so the fight is filmed from the side with the whole
        boss in frame; the bend cameras would outrank it, so they are switched off first."""
        self.add("CamNorm@Boss", "CamNorm", self.end - BOSS_VIEW_BEFORE - 4, 0, [TILE_WIDTH, 4, 1.0], height=2)
        self.add("CamChangeBoss", "CamChangeBoss", self.end - BOSS_VIEW_BEFORE, 0, [TILE_WIDTH, 4, 1.0], height=2)

    def wall_run(self, start, level):
        """The wall-run ending: the "CamChangeWall" volume, then "Trans_End", where the runner leaves the path
        and runs straight along world +z, through a row of walls lasting until the victory pose. The run
        gets its own straight floor, since the path bends away from that line."""
        self.add("CamNorm@WallRun", "CamNorm", start - 8, 0, [TILE_WIDTH, 4, 1.0], height=2)
        self.add("CamChangeWall", "CamChangeWall", start - 4, 0, [TILE_WIDTH, 4, 1.0], height=2)
        self.add("Trans_End", "Trans_End", start, 0, [TILE_WIDTH, 4, 1.0], height=2)
        origin, _ = point_at(self.samples, start)
        x0, z0 = origin[0], origin[2]
        self.run_floor = (x0 - TILE_WIDTH / 2, x0 + TILE_WIDTH / 2, z0 - 4, z0 + WALL_RUN_ROOM)
        self.run.append({"name": "WallRunFloor", "tag": "Ground",
                           "position": [x0, -0.505, z0 + WALL_RUN_ROOM / 2 - 2],
                           "scale": [TILE_WIDTH, 1, WALL_RUN_ROOM + 4],
                           "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
                                          mesh("Box", self.look["tiles"][1])]})
        reach = (2 + WALL_RUN_WAIT[level]) * WALL_RUN_SPEED
        z = WALL_RUN_SPACING
        # One wall more than the run needs: it never runs out of walls before its victory pose.
        while z < reach + WALL_RUN_SPACING + 1:
            self.run.append({"name": f"RunWall@{z:g}", "position": [x0, 0, z0 + z],
                               "scale": [WALL_RUN_WIDEN, 1, 1], "components": [
                {"type": "Wallparent", "Breakablewall": "Level/BreakableWall",
                 "destructableBricks": "Level/BrokenWall"}]})
            z += WALL_RUN_SPACING


def soldier_spots(layout):
    """Distances where the track crosses the soldiers' walking band, one per crossing."""
    spots, inside_since = [], None
    d = 30.0
    while d < layout.end - 30:
        pos, _ = point_at(layout.samples, d)
        inside = SOLDIER_X[0] + 0.5 < pos[0] < SOLDIER_X[1] - 0.5
        if inside and inside_since is None:
            inside_since = d
        if not inside and inside_since is not None:
            if d - inside_since > 6:
                spots.append((inside_since + d) / 2)
            inside_since = None
        d += 1.0
    return spots


def place_beat(lay, kind, d, rng, fruit):
    """One beat at distance d; returns where the track is free again."""
    _, zone, length = BEATS[kind]
    lay.teach(zone, d)
    side = rng.choice((-1, 1))
    if kind == "wall":
        lay.wall(d)
    elif kind == "jump":
        lay.jump(d)
        lay.coins(d + 4, 5, 0, height=1.2, rise=2.5)
    elif kind == "hole":
        # On a tile's middle, so the neighbouring tiles' overlap does not close the gap.
        at = math.ceil((d + 2) / TILE_LENGTH) * TILE_LENGTH
        lay.hole(at, side * HOLE_SIDE)
        lay.fruit_row(fruit, at - 4, 4, -side * 1.5)
    elif kind == "blades":
        lay.blades(d, 0)
        lay.blades(d + 6, side * 2.8)
        lay.fruit_row(fruit, d + 1, 3, -side * 2.5, 2.0)
    elif kind == "gates":
        # The player's colour passes over the middle and right; the gate on the left kills.
        lay.template("GreenGate", "Level/GreenGate", d, TILE_WIDTH / 2 - GREEN_GATE_WIDTH / 2)
        lay.template("RedGate", "Level/RedGate", d, -TILE_WIDTH / 2 + RED_GATE_WIDTH / 2)
    elif kind == "soldier":
        # The soldiers turn at fixed world x values, so this one faces back along +z toward the player.
        lay.template("SwordSoldier", "Level/SwordSoldier", d, yaw=180)
    elif kind == "pushwall":
        lay.template("PushWall", "Level/PushWall", d)
    elif kind == "colordoor":
        lay.template("ColorDoor", "Level/ColorDoor", d)
    elif kind == "music":
        lay.template("MusicTiles", "Level/MusicTiles", d)
    elif kind == "dance":
        lay.template("DanceFloor", "Level/DanceFloor", d)
    elif kind == "fire":
        lay.template("FireDispenser", "Level/FireDispenser", d)
    elif kind == "firetrap":
        lay.template("FireTrap", "Level/FireTrap", d, side * 4.2)
        lay.fruit_row(fruit, d + 2, 3, -side * 1.5)
    elif kind == "crusher":
        lay.template("Crusher", "Level/Crusher", d)
        lay.fruit_row(fruit, d + 2, 3, 2.5)
    elif kind == "barrel":
        lay.template("Barrel", "Level/Barrel", d)
    elif kind == "doors":
        # Paper doors across the track: they fly open at a touch.
        for k, x in enumerate((-3.6, 0, 3.6)):
            lay.add(f"Door{k}@{d:g}", "Door", d, x, [3.4, 3.0, 0.2], look=[mesh("Box", "#90CAF9")])
    elif kind == "squad":
        # Little soldiers on one lane, squashed underfoot.
        for k in range(3):
            lay.add(f"Soldier{k}@{d:g}", "soldier", d + 3 * k, side * 2.5, [0.6, 1.2, 0.6], "Box",
                    [mesh("Capsule", "#C0392B"), mesh("Sphere", "#9AA3AD")])
        lay.fruit_row(fruit, d, 3, -side * 1.5)
    elif kind == "superman":
        # The star makes the runner unstoppable for a few seconds: a field of deadly blocks follows it,
        # with a winding lane free for a runner without it.
        lay.add(f"Superman@{d:g}", "Obstacle", d, 0, [1.0, 1.0, 1.0], "Sphere",
                [mesh("Sphere", "#FFD34D", "#FFB300")], height=1.0)
        for k in range(5):
            free = (-3.0, 0.0, 3.0)[(k + (side > 0)) % 3]
            for x in (-3.0, 0.0, 3.0):
                if x != free:
                    lay.add(f"Block{k}{x:+g}@{d:g}", "Obstracle", d + 8 + 5 * k, x, [2.2, 2.0, 1.2],
                            look=[mesh("Box", "#FF4D4D")], trigger=False)
    elif kind == "bricks":
        # The brick wall stands on one side lane, laid out in world axes.
        pos, _ = beside(lay.samples, d, side * 4.5, 0.3)
        lay.items.append({"name": "BrickWall", "position": pos, "components": [
            {"type": "BrickWall", "brickMold": "Level/Brick", "xsize": 3, "ysize": 3}]})
        lay.fruit_row(fruit, d - 2, 4, -side * 1.5)
    return d + length


def ordinary_layout(number):
    """Layout `number`: a changer and fruit first, then beats separated by fruit and coins. The stretch
    between beats shrinks and the newest kind comes first, alone, after its tutorial zone."""
    rng = random.Random(number * 7919)
    lay = Layout(f"Level{number}", layout_tag(number))
    lay.ragdoll = number in RAGDOLL_LAYOUTS
    if number in DESERT_LAYOUTS:
        lay.look = LOOKS["sand"]
    kinds = [k for k, (first, _, _) in BEATS.items() if first <= number]
    newest = [k for k in kinds if BEATS[k][0] == number]
    if lay.tag != "Untagged":
        kinds = [k for k in kinds if k != "soldier"]
        newest = [k for k in newest if k != "soldier"]
    gap = max(14.0, 44.0 - 1.6 * number)
    wall_run_at = lay.end - WALL_RUN_ROOM - 6 if number in WALL_RUN_WAIT else None

    fruit = FRUITS[number % len(FRUITS)]
    wrong = FRUITS[(number + 1) % len(FRUITS)]
    lay.teach("SelectedFruitTut", 6)
    lay.changer(fruit, 6)
    d = lay.fruit_row(fruit, 10, 6)
    lay.fruit_row(wrong, 10 + 3 * 2, 2, 2.5 if number % 2 else -2.5)

    # Soldiers go where the middle path crosses their band; other beats stay out of those stretches.
    reserved = []
    if lay.tag == "Untagged" and "soldier" in kinds:
        for spot in soldier_spots(lay)[: 1 + number // 8]:
            reserved.append((spot - 12, spot + BEATS["soldier"][2] + 4))
            place_beat(lay, "soldier", spot, rng, fruit)
        kinds.remove("soldier")
        newest = [k for k in newest if k != "soldier"]

    key_at = rng.uniform(0.3, 0.7) * lay.end if number % 4 != 3 else None
    switch_at = lay.end * 0.55 if number >= 7 else None
    queue = list(newest)
    d += gap * 0.6
    limit = lay.end - 25 if wall_run_at is None else wall_run_at - 24
    while d < limit:
        switching = switch_at is not None and d > switch_at
        kind = "switch" if switching else queue[0] if queue else rng.choice(kinds)
        length = 16 if switching else BEATS[kind][2]
        clash = next((r for r in reserved if d < r[1] and d + length > r[0]), None)
        if clash:
            d = clash[1] + 2
            continue
        if d + length > limit:
            break
        if switching:
            # A second changer: the rest of the run wants another fruit.
            fruit, wrong = wrong, fruit
            lay.changer(fruit, d)
            d = lay.fruit_row(fruit, d + 4, 4) + 3
            switch_at = None
            continue
        if queue:
            queue.pop(0)
        after = place_beat(lay, kind, d, rng, fruit)
        # The stretch to the next beat: a row of the right fruit on the safe line, a wrong row beside it,
        # coins on the other side.
        stretch = gap * rng.uniform(0.8, 1.2)
        side = rng.choice((-1, 1))
        row = max(2, int(stretch / 3) - 1)
        lay.fruit_row(fruit, after + 2, row, 0)
        if rng.random() < 0.6:
            lay.fruit_row(wrong, after + 4, max(1, row // 2), side * 2.8)
        else:
            lay.coins(after + 3, max(2, row // 2), side * 2.8)
        if rng.random() < 0.1 + 0.01 * number:
            lay.fruit("Goat", after + 2 + 3 * row + 1, -side * 2.5)
        if key_at is not None and after + stretch >= key_at:
            lay.key(after + stretch / 2, -side * 2.8)
            key_at = None
        d = after + stretch
    lay.coins(limit + 4, 6, 0)
    if wall_run_at is None:
        lay.camera_volumes()
        lay.boss_view()
        gun_layout(lay, number)
    else:
        lay.camera_volumes(until=wall_run_at - 12)
        lay.wall_run(wall_run_at, number)
    return lay


def bonus_layout():
    """The bonus level on the middle path: one fruit kind all the way, so the player arrives big for the
    hammer; walls break at any size here and blades only make the runner stumble."""
    rng = random.Random(4242)
    lay = Layout("Bonus_Level", "Untagged")
    fruit = FRUITS[0]
    lay.add("CamChangeBonus", "CamChangeBonus", 4, 0, [TILE_WIDTH, 4, 2.0], height=2)
    # The bonus view looks from the right of the track: trees there would stand between it and the runner.
    lay.tree_sides = (-1,)
    lay.teach("SelectedFruitTut", 8)
    lay.changer(fruit, 8)
    d = 12.0
    limit = lay.end - 15
    n = 0
    while d < limit:
        for side in (-2.5, 0, 2.5):
            lay.fruit_row(fruit, d, 5, side, 2.5)
        d += 14
        n += 1
        if d >= limit:
            break
        if n % 3 == 0:
            lay.wall(d)
        elif n % 3 == 1:
            lay.coins(d - 1, 4, rng.choice((-2.8, 2.8)))
        else:
            lay.blades(d, rng.choice((-2.8, 2.8)))
        d += 4
    lay.coins(limit + 2, 6, 0)
    # The bonus level ends in the hammer: a giant one lying across the track, which the runner hits.
    hammer = lay.add("Hammer", "Hammer", lay.end - 4, 0, [TILE_WIDTH, 2.4, 1.2], height=1.2, trigger=False)
    hammer["children"] = [
        {"name": "HammerHead", "position": [0, 0, 0], "scale": [0.5, 1.0, 1.0],
         "components": [mesh("RoundedBox", "#78909C")]},
        {"name": "HammerHandle", "position": [0, -0.25, 2.3], "rotation": [90, 0, 0], "scale": [0.07, 3.5, 0.25],
         "components": [mesh("Cylinder", "#8D6E63")]}]
    return lay


def ground(lay):
    """Tiles along the path from its start to where it reaches LAYOUT_END, each turned to the path's
    heading; a tile over a hole is laid in pieces that leave the gap open."""
    tiles = []
    points = along(lay.samples, TILE_LENGTH)
    for i, (p, yaw) in enumerate(points):
        d = i * TILE_LENGTH
        if d - TILE_LENGTH / 2 > lay.end:
            break
        color = lay.look["tiles"][i % 2]
        half_w, half_l = TILE_WIDTH / 2, (TILE_LENGTH + 0.6) / 2
        near_end = min(half_l, lay.end - d)
        pieces = [(-half_w, half_w, -half_l, near_end)]
        for hd, hs in lay.holes:
            if abs(hd - d) < TILE_LENGTH / 2:
                hole_l, hole_r = hs - HOLE_WIDTH / 2, hs + HOLE_WIDTH / 2
                near, far = hd - d - HOLE_LENGTH / 2, hd - d + HOLE_LENGTH / 2
                pieces = [(-half_w, hole_l, -half_l, near_end), (hole_r, half_w, -half_l, near_end),
                          (hole_l, hole_r, -half_l, near), (hole_l, hole_r, far, near_end)]
        r = math.radians(yaw)
        for k, (x0, x1, z0, z1) in enumerate(pieces):
            if z1 - z0 <= 0 or x1 - x0 <= 0:
                continue
            cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
            tiles.append({"name": f"Tile{i}" if len(pieces) == 1 else f"Tile{i}_{k}", "tag": "Ground",
                          "position": [p[0] + cx * math.cos(r) + cz * math.sin(r), -0.5,
                                       p[2] - cx * math.sin(r) + cz * math.cos(r)],
                          "rotation": [0, yaw, 0], "scale": [x1 - x0, 1, z1 - z0],
                          "components": [{"type": "BoxCollider", "size": [1, 1, 1]}, mesh("Box", color)]})
    return tiles


def scenery(lay):
    """Kerbs along both edges and trees beside the track: looks only, out of the runner's reach, and off
    the wall run's floor, which leaves the path."""
    props = []

    def clear(pos, margin):
        f = lay.run_floor
        return f is None or not (f[0] - margin < pos[0] < f[1] + margin and f[2] - margin < pos[2] < f[3] + margin)
    for i, (p, yaw) in enumerate(along(lay.samples, TILE_LENGTH)):
        if i * TILE_LENGTH > lay.end:
            break
        r = math.radians(yaw)
        for side in (-1, 1):
            x = side * (TILE_WIDTH / 2 + 0.2)
            at = [p[0] + x * math.cos(r), 0.05, p[2] - x * math.sin(r)]
            if not clear(at, 0.5):
                continue
            props.append({"name": f"Kerb{i}{'L' if side < 0 else 'R'}", "position": at,
                          "rotation": [0, yaw, 0], "scale": [0.4, 1.1, TILE_LENGTH + 0.6],
                          "components": [mesh("Box", lay.look["edge"])]})
        if i % 3 == 1:
            for side in lay.tree_sides:
                x = side * (TILE_WIDTH / 2 + 3.5 + (i % 2))
                base = [p[0] + x * math.cos(r), 0, p[2] - x * math.sin(r)]
                if not clear(base, 3.0):
                    continue
                props.append({"name": f"Tree{i}{'L' if side < 0 else 'R'}", "position": base, "children": [
                    {"name": "Trunk", "position": [0, 1.0, 0], "scale": [0.5, 1.0, 0.5],
                     "components": [mesh("Cylinder", lay.look["trunk"])]},
                    {"name": "Crown", "position": [0, 2.8, 0], "scale": lay.look["crownScale"],
                     "components": [mesh(lay.look["crownShape"], lay.look["crown"])]}]})
    return props


def tidy(value):
    """Millimetres are plenty: rounded numbers keep the files short and their diffs readable."""
    if isinstance(value, float):
        return round(value, 3) + 0.0
    if isinstance(value, list):
        return [tidy(v) for v in value]
    if isinstance(value, dict):
        return {k: tidy(v) for k, v in value.items()}
    return value


def template_of(lay):
    out = {"name": lay.name, "tag": lay.tag, "children": [
        {"name": "Track", "children": ground(lay)},
        {"name": "Content", "children": lay.items},
        {"name": "Scenery", "children": scenery(lay) + [arena_ground(lay.look)]}]}
    out["children"] += layout_props(lay)
    if lay.run:
        out["children"].append({"name": "WallRun", "children": lay.run})
    if lay.ragdoll:
        # The marker that switches the scene's ending to the ragdoll fight when the loader creates the layout.
        out["components"] = [{"type": "BmoveupLevel"}]
    return tidy(out)


def write_layout(path, obj):
    """Like scenelib's writer, with each list of numbers kept on one line."""
    text = json.dumps(obj, ensure_ascii=False, indent=1)
    text = re.sub(r"\[\s*(-?[\d.e+-]+(?:,\s*-?[\d.e+-]+)*)\s*\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    full = os.path.join(RESOURCES, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text + "\n")


def write_paths_fixture():
    curves = {tag: paths.path_for_tag(tag) for tag in ("Untagged", "LeftPath", "RightPath")}
    os.makedirs(os.path.dirname(PATHS_FIXTURE), exist_ok=True)
    with open(PATHS_FIXTURE, "w", encoding="utf-8") as f:
        json.dump({"layoutEnd": paths.LAYOUT_END, "trackWidth": TILE_WIDTH, "paths": curves}, f, indent=1)
        f.write("\n")


def write_layouts():
    for number in range(2, 21):
        write_layout(f"NewLevelsMain/Level{number}", template_of(ordinary_layout(number)))
    write_layout("BonusLevel/Bonus_Level", template_of(bonus_layout()))
    write_paths_fixture()


if __name__ == "__main__":
    write_layouts()
