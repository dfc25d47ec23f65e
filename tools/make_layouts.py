#!/usr/bin/env python3
"""Writes the level layouts NewLevelsMain/Level1 ... Level20 and the bonus level BonusLevel/Bonus_Level from
their beat lists, data/layouts/<Name>.txt, and the templates of the pieces they place.

  tools/make_layouts.py [--data DIR] [--only NAME]

DIR defaults to the repository's data/; NAME (Level1 ... Level20, Bonus_Level) writes that layout alone.
It reads DIR/layouts/NAME.txt and writes DIR/resources/NewLevelsMain/NAME.json (the bonus level:
DIR/resources/BonusLevel/Bonus_Level.json), and the piece templates under DIR/resources (Pickups/,
Level/, Tutorials/). Nothing is drawn at random: the same list always writes the same file.

A beat list is UTF-8 text, one line each; `#` starts a comment, blank lines are skipped. Header lines
come first, each at most once, then the beats:

  path Untagged | LeftPath | RightPath    the scene's path the layout runs on (required; its tag)
  look grass | sand | meadow              track colours and scenery (default grass): grass and sand lay
                                          kerbs and trees, meadow two greens and low walls beside the run
  ending boss | ragdoll | gun | wallrun | hammer
                                          how the layout ends (required): the boss view before the arena;
                                          the same with the ragdoll boss; the same with the gun volume;
                                          the wall run, lasting the level's WALL_RUN_WAIT; the bonus view
                                          at the start and the hammer across the track at the end
  trees both | left | right               which sides of the track trees stand on (default both)
  cameras bends | placed                  bends (default): a bend camera volume wherever the path turns;
                                          placed: only the camera volumes the beats place (`volume`)

A beat line is `z <distance>: <kind> [<arg>][, <key> <value>]*`, for example

  z 10: fruit Apple, lane 0, count 6, step 3
  z 40: wall
  z 60: coins, lane -2.8, count 4
  z 120: template Level/Crusher

<distance> is metres along the layout's path from its start, `lane` metres sideways from the path's
centre line (negative: left, as the runner sees it; default 0). Numbers have at most 3 decimals and no
trailing zeros ("2.5", "40"). The kinds, their argument and their keys (default in brackets):

  fruit <Kind>      a row of fruit (Apple, Banana, WaterMelon, Goat)    lane [0], count [1], step [3]
  coins             a row of coins; rise lifts the middle of the row    lane [0], count [1], step [2],
                    in an arc (over a jump pad)                         height [0.8], rise [0]
  key               a chest key                                         lane [0]
  changer <Kind>    the gate that makes <Kind> the run's fruit          -
  wall              a breakable wall across the track, the brace        -
                    volume 1.5 m before it
  jump              a jump pad across the track                         -
  blades            a blade trap                                        lane [0]
  hole              a gap in the ground; z a tile's middle (a multiple  lane [0]
                    of 10), lane clear of the middle line
  block             a deadly block                                      lane [0], width [1.2]
  gates             the colour gates: the player's over the middle and  -
                    right, the killing one on the left
  soldier           a sword soldier facing the runner                   lane [0]
  doors             three paper doors across the track                  -
  squad             little soldiers on one lane, step metres apart      lane [0], count [3], step [3]
  superman          the star and the field of blocks after it, five     lane [0]
                    rows with one free lane each, the first at lane
                    (-3, 0 or 3), the next one lane to the right, round
  bricks            a brick wall, size bricks wide and high             lane [0], size [3]
  tutorial <Tag>    a tutorial zone across the track                    -
  volume <Tag>      a trigger volume across the track (CamChange ...)   depth [1]
  template <Path>   any template of data/resources, turned along the    lane [0], yaw [the track's]
                    track (yaw: a world heading in degrees instead)

An unknown header, kind or key, a missing or unwanted argument, or a number that does not read is an
error naming the file, the line and the word.

The written file: the layout's root (its name and its path's tag) with "Track" (ground tiles, cut around
the holes), "Content" (the beats), "Scenery" (kerbs, trees, the arena's ground), "Props" and, for a wall
run, "WallRun". The frame (everything but the beats) comes from the path and the header lines. Each beat
is one child of "Content" named from the beat itself, "z<distance> <kind>[ <arg>][ lane<lane>]" ("z40
wall", "z10 fruit Apple lane0", "z120 template Level.Crusher lane0": a "/" of the argument becomes "."
so that the name stays one step of an object path; a second beat of the same name gets " #2"; the lane
is named for every kind that has the key), holding the pieces it places:
placed templates ("template": "Pickups/Coin") with their position, rotation and only what differs. Keys
are sorted, numbers rounded to 3 decimals (whole ones without a point), so moving or deleting one beat
changes only that beat's lines. Also writes tests/data/layout_paths.json, the three curves the layouts
are laid along, for the content check (only when writing the repository's own data/)."""

import argparse
import json
import math
import os
import re
import sys

import paths
from scenelib import (COLLECTABLES_LAYER, FRUIT_COLORS, FRUITS_COLOR_LAYER, HOLE_LENGTH, HOLE_WIDTH, TILE_LENGTH,
                      TILE_WIDTH, along, beside, catmull_rom, distance_to_z, mesh, point_at)
from obstacles import GREEN_GATE_WIDTH, RED_GATE_WIDTH, blade_parts, hole_rim
from props import layout_props
from shapes import changer_parts, coin_look, coin_parts, fruit_look, fruit_parts, key_look, key_parts
from tutorial_zones import TUTORIAL_TAGS, tutorial_zone
from arena import arena_ground

TOOLS = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(TOOLS, "..", "data")
PATHS_FIXTURE = os.path.join(TOOLS, "..", "tests", "data", "layout_paths.json")

# Every layout's name, in the campaign's order, and the bonus level.
LAYOUT_NAMES = [f"Level{n}" for n in range(1, 21)] + ["Bonus_Level"]

# Every fruit kind with a look; the star fruit "Goat" matches every other and has no changer.
FRUITS = [k for k in ["Apple", "Banana", "WaterMelon", "Strawberry", "PineApple", "G_Apple", "Goat"]
          if k in FRUIT_COLORS]
CHANGER_FRUITS = [k for k in FRUITS if k != "Goat"]

# How far (degrees) the path heads off +z before a bend camera takes over.
BEND_YAW = 4.0

# Track top (two shades, tile by tile), kerb, and the plants beside the track, or the low walls of the
# meadow look.
LOOKS = {
    "grass": {"tiles": ("#8EE06A", "#84D660"), "edge": "#5DB548", "trunk": "#8D6E63", "crown": "#43A047",
              "crownShape": "Sphere", "crownScale": [2.2, 2.2, 2.2]},
    "sand": {"tiles": ("#F2D28B", "#EBC97E"), "edge": "#D6A95E", "trunk": "#689F38", "crown": "#7CB342",
             "crownShape": "Capsule", "crownScale": [0.8, 1.4, 0.8]},
    "meadow": {"tiles": ("#7CB342", "#8BC34A"), "walls": "#B0A090"},
}

# How far before the layout's end the boss view takes over.
BOSS_VIEW_BEFORE = 8.0
# The layouts with no boss end in a wall run: by level, how long the run goes on after its first 2 s.
WALL_RUN_WAIT = {3: 1, 4: 2, 8: 3, 9: 4, 13: 5, 14: 6, 18: 7, 19: 8}
# The runner's wall-run speed (its movementspeed in the game scene), metres per second.
WALL_RUN_SPEED = 8.0
# A random level may bring any layout with any level's wait, so every wall run keeps ground for the longest.
WALL_RUN_ROOM = (2 + max(WALL_RUN_WAIT.values())) * WALL_RUN_SPEED + 12
WALL_RUN_SPACING = 6.0
# The breakable wall is narrower than the track; widened, it stands in the way of a runner on either edge.
WALL_RUN_WIDEN = 1.4
# Where the wall run leaves the path: this far before the room it needs runs into the ending area.
WALL_RUN_BEFORE = 6.0

# The header words: each header's allowed values and its default (None: required).
HEADERS = {
    "path": (("Untagged", "LeftPath", "RightPath"), None),
    "look": (tuple(LOOKS), "grass"),
    "ending": (("boss", "ragdoll", "gun", "wallrun", "hammer"), None),
    "trees": (("both", "left", "right"), "both"),
    "cameras": (("bends", "placed"), "bends"),
}

# The kinds of beat: what their argument names (None: they take none) and their keys with defaults.
KINDS = {
    "fruit": ("fruit", {"lane": 0.0, "count": 1, "step": 3.0}),
    "coins": (None, {"lane": 0.0, "count": 1, "step": 2.0, "height": 0.8, "rise": 0.0}),
    "key": (None, {"lane": 0.0}),
    "changer": ("changer", {}),
    "wall": (None, {}),
    "jump": (None, {}),
    "blades": (None, {"lane": 0.0}),
    "hole": (None, {"lane": 0.0}),
    "block": (None, {"lane": 0.0, "width": 1.2}),
    "gates": (None, {}),
    "soldier": (None, {"lane": 0.0}),
    "doors": (None, {}),
    "squad": (None, {"lane": 0.0, "count": 3, "step": 3.0}),
    "superman": (None, {"lane": 0.0}),
    "bricks": (None, {"lane": 0.0, "size": 3}),
    "tutorial": ("tutorial", {}),
    "volume": ("tag", {"depth": 1.0}),
    "template": ("template", {"lane": 0.0, "yaw": None}),
}
# Keys whose value is a whole number.
WHOLE_KEYS = {"count", "size"}
# The lanes of the superman's block field.
SUPERMAN_LANES = (-3.0, 0.0, 3.0)


class BeatError(Exception):
    """A beat list that does not read: the message names the file, the line and the word."""


def fmt(x):
    """A number as beat lists and the written files hold it: at most 3 decimals, no trailing zeros."""
    text = f"{round(float(x), 3):.3f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


class Beat:
    def __init__(self, d, kind, arg, keys, line):
        self.d, self.kind, self.arg, self.keys, self.line = d, kind, arg, keys, line

    def __getitem__(self, key):
        return self.keys[key]

    def title(self):
        """The beat's own name, which its child of "Content" takes."""
        words = [f"z{fmt(self.d)}", self.kind] + ([self.arg.replace("/", ".")] if self.arg else [])
        if "lane" in KINDS[self.kind][1]:
            words.append(f"lane{fmt(self['lane'])}")
        return " ".join(words)


def read_number(text, where, whole=False):
    try:
        value = float(text)
    except ValueError:
        raise BeatError(f"{where}: '{text}' is not a number") from None
    if not math.isfinite(value):
        raise BeatError(f"{where}: '{text}' is not a number")
    if whole:
        if value != int(value) or value < 0:
            raise BeatError(f"{where}: '{text}' is not a whole number")
        return int(value)
    return value


BEAT_LINE = re.compile(r"z\s+(\S+?)\s*:\s*(.*)$")


def parse_beats(text, filename):
    """The header values and the beats of one beat list."""
    header, beats = {}, []
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        where = f"{filename}:{number}"
        m = BEAT_LINE.match(line)
        if not m:
            word, _, value = line.partition(" ")
            value = value.strip()
            if word not in HEADERS:
                raise BeatError(f"{where}: unknown header or line '{word}'")
            if beats:
                raise BeatError(f"{where}: header '{word}' after the first beat")
            if word in header:
                raise BeatError(f"{where}: header '{word}' given twice")
            if value not in HEADERS[word][0]:
                raise BeatError(f"{where}: header '{word}' takes one of {', '.join(HEADERS[word][0])}, "
                                f"not '{value}'")
            header[word] = value
            continue
        d = read_number(m.group(1), f"{where}: distance")
        if d < 0:
            raise BeatError(f"{where}: distance '{m.group(1)}' is before the start")
        parts = [p.strip() for p in m.group(2).split(",")]
        head = parts[0].split()
        if not head:
            raise BeatError(f"{where}: a beat without a kind")
        kind = head[0]
        if kind not in KINDS:
            raise BeatError(f"{where}: unknown kind '{kind}'")
        wants, defaults = KINDS[kind]
        if wants and len(head) != 2:
            raise BeatError(f"{where}: '{kind}' takes one {wants}" + (f", not '{' '.join(head[1:])}'"
                                                                      if len(head) > 2 else ""))
        if not wants and len(head) > 1:
            raise BeatError(f"{where}: '{kind}' takes no argument, not '{' '.join(head[1:])}'")
        arg = head[1] if wants else None
        if wants in ("fruit", "changer") and arg not in (FRUITS if wants == "fruit" else CHANGER_FRUITS):
            raise BeatError(f"{where}: unknown {wants} '{arg}'")
        if wants == "tutorial" and arg not in TUTORIAL_TAGS:
            raise BeatError(f"{where}: unknown tutorial '{arg}'")
        keys = dict(defaults)
        seen = set()
        for part in parts[1:]:
            words = part.split()
            if len(words) != 2:
                raise BeatError(f"{where}: '{part}' is not a key and a value")
            key, value = words
            if key not in defaults:
                raise BeatError(f"{where}: unknown key '{key}' for '{kind}'")
            if key in seen:
                raise BeatError(f"{where}: key '{key}' given twice")
            seen.add(key)
            keys[key] = read_number(value, f"{where}: key '{key}'", key in WHOLE_KEYS)
        beats.append(Beat(d, kind, arg, keys, number))
    for word, (_, default) in HEADERS.items():
        if word not in header:
            if default is None:
                raise BeatError(f"{filename}: no '{word}' header")
            header[word] = default
    return header, beats


# --- The pieces' templates ------------------------------------------------------------------------------

def trigger_box():
    return {"type": "BoxCollider", "isTrigger": True, "size": [1, 1, 1]}


def solid_box():
    return {"type": "BoxCollider", "size": [1, 1, 1]}


FRUIT_SIZE = [0.8, 0.8, 0.8]
CHANGER_SIZE = [TILE_WIDTH * 0.7, 2.2, 0.3]
VOLUME_HEIGHT = 4.0


def piece_templates():
    """Every template a beat places, by resource path."""
    out = {}
    for kind in FRUITS:
        out[f"Pickups/{kind}"] = {
            "name": kind, "tag": kind, "layer": COLLECTABLES_LAYER, "scale": FRUIT_SIZE,
            "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 0.5}] + fruit_look(kind),
            "children": fruit_parts(kind)}
    for kind in CHANGER_FRUITS:
        out[f"Level/{kind}_Changer"] = {
            "name": f"{kind}_Changer", "tag": f"{kind}_Changer", "layer": FRUITS_COLOR_LAYER,
            "scale": CHANGER_SIZE, "components": [trigger_box()], "children": changer_parts(kind, CHANGER_SIZE)}
    out["Pickups/Coin"] = {"name": "Coin", "tag": "coin", "scale": [0.7, 0.7, 0.15],
                           "components": [trigger_box()] + coin_look(), "children": coin_parts()}
    out["Pickups/Key"] = {"name": "Key", "tag": "key", "scale": [0.4, 0.9, 0.2],
                          "components": [trigger_box()] + key_look(), "children": key_parts()}
    # The star makes the runner unstoppable for a few seconds.
    out["Pickups/Star"] = {"name": "Superman", "tag": "Obstacle", "components": [
        {"type": "SphereCollider", "isTrigger": True, "radius": 0.5}, mesh("Sphere", "#FFD34D", "#FFB300")]}
    out["Level/Wall"] = {"name": "Wall", "components": [
        {"type": "Wallparent", "Breakablewall": "Level/BreakableWall", "destructableBricks": "Level/BrokenWall"}]}
    # Just before a wall the runner braces for the hit.
    out["Level/WallHit"] = {"name": "Wallhit", "tag": "Wallhit", "scale": [TILE_WIDTH, 3, 0.5],
                            "components": [trigger_box()]}
    out["Level/JumpPad"] = {"name": "JumpPad", "tag": "jump", "scale": [TILE_WIDTH, 1.2, 2.5],
                            "components": [trigger_box()], "children": [
        {"name": "Look", "position": [0, (0.04 - 0.6) / 1.2, 0], "scale": [3.0 / TILE_WIDTH, 0.08 / 1.2, 1],
         "components": [mesh("Box", "#29B6F6")]}]}
    blade = [2.4, 0.6, 0.3]
    out["Level/Blades"] = {"name": "Blades", "tag": "MovingBlades", "scale": blade, "components": [solid_box()],
                           "children": blade_parts(blade)}
    # The hole's collider sits in the middle of the gap, so the player is over the gap when it touches it.
    shade = [HOLE_WIDTH, 0.02, HOLE_LENGTH]
    out["Level/HoleShade"] = {"name": "HoleShade", "scale": shade, "components": [mesh("Box", "#263238")],
                              "children": hole_rim(shade, 0.3)}
    out["Level/Hole"] = {"name": "Hole", "tag": "Hole", "scale": [HOLE_WIDTH - 0.2, 0.1, 1.0],
                         "components": [solid_box()]}
    out["Level/Block"] = {"name": "Block", "tag": "Obstracle", "scale": [1.2, 2.0, 1.2],
                          "components": [solid_box(), mesh("Box", "#D32F2F")]}
    # Paper doors across the track fly open at a touch.
    out["Level/PaperDoor"] = {"name": "Door", "tag": "Door", "scale": [3.4, 3.0, 0.2],
                              "components": [trigger_box(), mesh("Box", "#90CAF9")]}
    # A little soldier, squashed underfoot.
    out["Level/Squaddie"] = {"name": "Squaddie", "tag": "soldier", "scale": [0.6, 1.2, 0.6],
                             "components": [trigger_box(), mesh("Capsule", "#C0392B"), mesh("Sphere", "#9AA3AD")]}
    out["Level/BrickWall"] = {"name": "BrickWall", "components": [
        {"type": "BrickWall", "brickMold": "Level/Brick", "xsize": 3, "ysize": 3}]}
    for tag in TUTORIAL_TAGS:
        out[f"Tutorials/{tag}"] = tutorial_zone(tag, [0, 0, 0], 0, TILE_WIDTH)
    return out


# --- A layout being written ------------------------------------------------------------------------------

class Layout:
    """One layout: its path's samples, its header, the beats' children of "Content" and the holes cut into
    the ground."""

    def __init__(self, name, header):
        self.name = name
        self.header = header
        self.tag = header["path"]
        self.look = LOOKS[header["look"]]
        self.samples = catmull_rom(paths.path_for_tag(self.tag))
        self.end = distance_to_z(self.samples, paths.LAYOUT_END)
        self.number = int(name[len("Level"):]) if re.fullmatch(r"Level\d+", name) else None
        self.content = []
        self.frame = []
        self.holes = []
        # The wall run's objects, laid along world +z off the path, and the floor rectangle
        # (x0, x1, z0, z1) that scenery keeps off.
        self.run = []
        self.run_floor = None
        self.tree_sides = {"both": (-1, 1), "left": (-1,), "right": (1,)}[header["trees"]]

    # Pieces: a template placed beside the path, turned along it.
    def place(self, template, d, lane=0.0, height=0.0, yaw=None, **extra):
        pos, path_yaw = beside(self.samples, d, lane, height)
        entry = {"template": template, "position": pos, "rotation": [0, path_yaw if yaw is None else yaw, 0]}
        entry.update(extra)
        return entry

    def volume(self, name, tag, d, depth=1.0):
        pos, yaw = beside(self.samples, d, 0, VOLUME_HEIGHT / 2)
        return {"name": name, "tag": tag, "position": pos, "rotation": [0, yaw, 0],
                "scale": [TILE_WIDTH, VOLUME_HEIGHT, depth], "components": [trigger_box()]}

    def pieces(self, b, where):
        """The placed pieces of one beat."""
        d, kind = b.d, b.kind
        if kind == "fruit":
            return [self.place(f"Pickups/{b.arg}", d + i * b["step"], b["lane"], 0.7) for i in range(b["count"])]
        if kind == "coins":
            return [self.place("Pickups/Coin", d + i * b["step"], b["lane"],
                               b["height"] + b["rise"] * math.sin(math.pi * (i + 1) / (b["count"] + 1)))
                    for i in range(b["count"])]
        if kind == "key":
            return [self.place("Pickups/Key", d, b["lane"], 0.9)]
        if kind == "changer":
            return [self.place(f"Level/{b.arg}_Changer", d, 0, CHANGER_SIZE[1] / 2)]
        if kind == "wall":
            return [self.place("Level/WallHit", d - 1.5, 0, 1.5), self.place("Level/Wall", d)]
        if kind == "jump":
            return [self.place("Level/JumpPad", d, 0, 0.6)]
        if kind == "blades":
            return [self.place("Level/Blades", d, b["lane"], 0.3)]
        if kind == "hole":
            if abs(d / TILE_LENGTH - round(d / TILE_LENGTH)) > 1e-6:
                raise BeatError(f"{where}: a hole stands on a tile's middle, at a multiple of {fmt(TILE_LENGTH)} m, "
                                f"not at {fmt(d)}")
            self.holes.append((d, b["lane"]))
            return [self.place("Level/HoleShade", d, b["lane"], -0.3), self.place("Level/Hole", d, b["lane"], 0.02)]
        if kind == "block":
            extra = {} if b["width"] == 1.2 else {"scale": [b["width"], 2.0, 1.2]}
            return [self.place("Level/Block", d, b["lane"], 1.0, **extra)]
        if kind == "gates":
            # The player's colour passes over the middle and right; the gate on the left kills.
            return [self.place("Level/GreenGate", d, TILE_WIDTH / 2 - GREEN_GATE_WIDTH / 2),
                    self.place("Level/RedGate", d, -TILE_WIDTH / 2 + RED_GATE_WIDTH / 2)]
        if kind == "soldier":
            # The soldiers turn at fixed world x values, so this one faces back along +z toward the player.
            return [self.place("Level/SwordSoldier", d, b["lane"], yaw=180)]
        if kind == "doors":
            return [self.place("Level/PaperDoor", d, x, 1.5) for x in (-3.6, 0, 3.6)]
        if kind == "squad":
            return [self.place("Level/Squaddie", d + b["step"] * k, b["lane"], 0.6) for k in range(b["count"])]
        if kind == "superman":
            # A field of deadly blocks follows the star, with a winding lane free for a runner without it.
            if b["lane"] not in SUPERMAN_LANES:
                raise BeatError(f"{where}: the superman's first free lane is one of -3, 0, 3, not {fmt(b['lane'])}")
            out = [self.place("Pickups/Star", d, 0, 1.0)]
            first = SUPERMAN_LANES.index(b["lane"])
            for k in range(5):
                free = SUPERMAN_LANES[(first + k) % 3]
                out += [self.place("Level/Block", d + 8 + 5 * k, x, 1.0, scale=[2.2, 2.0, 1.2])
                        for x in SUPERMAN_LANES if x != free]
            return out
        if kind == "bricks":
            # The brick wall is laid out in world axes.
            pos, _ = beside(self.samples, d, b["lane"], 0.3)
            entry = {"template": "Level/BrickWall", "position": pos}
            if b["size"] != 3:
                entry["components"] = [{"type": "BrickWall", "xsize": b["size"], "ysize": b["size"]}]
            return [entry]
        if kind == "tutorial":
            return [self.place(f"Tutorials/{b.arg}", d)]
        if kind == "volume":
            return [self.volume(b.arg, b.arg, d, b["depth"])]
        if kind == "template":
            return [self.place(b.arg, d, b["lane"], yaw=b["yaw"])]
        raise AssertionError(kind)

    def add_beats(self, beats, filename):
        names = {}
        for b in beats:
            title = b.title()
            names[title] = names.get(title, 0) + 1
            if names[title] > 1:
                title += f" #{names[title]}"
            pieces = self.pieces(b, f"{filename}:{b.line}")
            self.content.append({"name": title, "children": pieces})

    # The frame.
    def camera_volumes(self, until):
        """Bend cameras: a volume where the path heads off to one side, and one where it runs along +z
        again."""
        if self.header["cameras"] != "bends":
            return
        state = "CamNorm"
        d = 10.0
        while d < until:
            _, yaw = point_at(self.samples, d)
            want = "CamLeft" if yaw < -BEND_YAW else "CamRight" if yaw > BEND_YAW else "CamNorm"
            if want != state:
                self.frame.append(self.volume(f"{want}@{fmt(d)}", want, d))
                state = want
                d += 25
            d += 5

    def boss_view(self):
        """Just before the arena the boss view takes over, so the fight is filmed from the side with the whole
        boss in frame; the bend cameras would outrank it, so they are switched off first."""
        self.frame.append(self.volume("CamNorm@Boss", "CamNorm", self.end - BOSS_VIEW_BEFORE - 4))
        self.frame.append(self.volume("CamChangeBoss", "CamChangeBoss", self.end - BOSS_VIEW_BEFORE))

    def wall_run_start(self):
        return self.end - WALL_RUN_ROOM - WALL_RUN_BEFORE

    def wall_run(self):
        """The wall-run ending: the "CamChangeWall" volume, then "Trans_End", where the runner leaves the path
        and runs straight along world +z, through a row of walls lasting until the victory pose. The run
        gets its own straight floor, since the path bends away from that line."""
        start = self.wall_run_start()
        self.frame.append(self.volume("CamNorm@WallRun", "CamNorm", start - 8))
        self.frame.append(self.volume("CamChangeWall", "CamChangeWall", start - 4))
        self.frame.append(self.volume("Trans_End", "Trans_End", start))
        origin, _ = point_at(self.samples, start)
        x0, z0 = origin[0], origin[2]
        self.run_floor = (x0 - TILE_WIDTH / 2, x0 + TILE_WIDTH / 2, z0 - 4, z0 + WALL_RUN_ROOM)
        self.run.append({"name": "WallRunFloor", "tag": "Ground",
                         "position": [x0, -0.505, z0 + WALL_RUN_ROOM / 2 - 2],
                         "scale": [TILE_WIDTH, 1, WALL_RUN_ROOM + 4],
                         "components": [solid_box(), mesh("Box", self.look["tiles"][1])]})
        reach = (2 + WALL_RUN_WAIT[self.number]) * WALL_RUN_SPEED
        z = WALL_RUN_SPACING
        # One wall more than the run needs: it never runs out of walls before its victory pose.
        while z < reach + WALL_RUN_SPACING + 1:
            self.run.append({"name": f"RunWall@{fmt(z)}", "template": "Level/Wall", "position": [x0, 0, z0 + z],
                             "scale": [WALL_RUN_WIDEN, 1, 1]})
            z += WALL_RUN_SPACING

    def ending(self):
        ending = self.header["ending"]
        if ending == "wallrun":
            if self.number not in WALL_RUN_WAIT:
                raise BeatError(f"{self.name}: 'ending wallrun' on a level with no wall-run wait")
            self.camera_volumes(self.wall_run_start() - 12)
            self.wall_run()
        elif ending == "hammer":
            # The bonus view looks from the right of the track; the hammer lies across it at the end.
            self.frame.append(self.volume("CamChangeBonus", "CamChangeBonus", 4, 2.0))
            hammer = self.volume("Hammer", "Hammer", self.end - 4)
            hammer.update({"scale": [TILE_WIDTH, 2.4, 1.2], "components": [solid_box()]})
            hammer["position"][1] = 1.2
            hammer["children"] = [
                {"name": "HammerHead", "position": [0, 0, 0], "scale": [0.5, 1.0, 1.0],
                 "components": [mesh("RoundedBox", "#78909C")]},
                {"name": "HammerHandle", "position": [0, -0.25, 2.3], "rotation": [90, 0, 0],
                 "scale": [0.07, 3.5, 0.25], "components": [mesh("Cylinder", "#8D6E63")]}]
            self.frame.append(hammer)
        else:
            self.camera_volumes(self.end - 20)
            self.boss_view()
            if ending == "gun":
                # The volume that turns the run into a gun level.
                self.frame.append(self.volume("GunChange", "GunChange", self.end - 4))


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
                          "components": [solid_box(), mesh("Box", color)]})
    return tiles


def scenery(lay):
    """Kerbs along both edges and trees beside the track (or, in the meadow look, low walls beside the
    run): looks only, out of the runner's reach, and off the wall run's floor, which leaves the path."""
    props = []
    if "walls" in lay.look:
        for i, (p, yaw) in enumerate(along(lay.samples, 60.0)[1:]):
            if p[2] > paths.LAYOUT_END:
                break
            for side in (-7.5, 7.5):
                r = math.radians(yaw)
                props.append({"name": f"Wall{i}{'L' if side < 0 else 'R'}",
                              "position": [p[0] + side * math.cos(r), 1.5, p[2] - side * math.sin(r)],
                              "rotation": [0, yaw, 0], "scale": [1, 3, 6],
                              "components": [mesh("Box", lay.look["walls"])]})
        return props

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
    """Millimetres are plenty: numbers rounded to 3 decimals, whole ones written without a point, keep the
    files short and their diffs readable."""
    if isinstance(value, bool) or value is None:
        return value
    if isinstance(value, (int, float)):
        v = round(float(value), 3) + 0.0
        return int(v) if v == int(v) else v
    if isinstance(value, list):
        return [tidy(v) for v in value]
    if isinstance(value, dict):
        return {k: tidy(v) for k, v in value.items()}
    return value


def build_layout(name, text, filename):
    """The template of one layout from its beat list's text."""
    header, beats = parse_beats(text, filename)
    lay = Layout(name, header)
    lay.add_beats(beats, filename)
    lay.ending()
    out = {"name": lay.name, "tag": lay.tag, "children": [
        {"name": "Track", "children": ground(lay)},
        {"name": "Content", "children": lay.content},
        {"name": "Frame", "children": lay.frame},
        {"name": "Scenery", "children": scenery(lay) + [arena_ground(lay.look)]}]}
    out["children"] += layout_props(lay)
    if lay.run:
        out["children"].append({"name": "WallRun", "children": lay.run})
    if header["ending"] == "ragdoll":
        # The marker that switches the scene's ending to the ragdoll fight when the loader creates the layout.
        out["components"] = [{"type": "BmoveupLevel"}]
    return tidy(out)


def dump(obj):
    """Stable text: sorted keys, one space of indent, each list of numbers on one line."""
    text = json.dumps(obj, ensure_ascii=False, indent=1, sort_keys=True)
    text = re.sub(r"\[\s*(-?[\d.e+-]+(?:,\s*-?[\d.e+-]+)*)\s*\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    return text + "\n"


def write_json(data, path, obj):
    full = os.path.join(data, "resources", path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(dump(obj))


def resource_path(name):
    return f"BonusLevel/{name}" if name == "Bonus_Level" else f"NewLevelsMain/{name}"


def write_paths_fixture():
    curves = {tag: paths.path_for_tag(tag) for tag in ("Untagged", "LeftPath", "RightPath")}
    os.makedirs(os.path.dirname(PATHS_FIXTURE), exist_ok=True)
    with open(PATHS_FIXTURE, "w", encoding="utf-8") as f:
        json.dump({"layoutEnd": paths.LAYOUT_END, "trackWidth": TILE_WIDTH, "paths": curves}, f, indent=1)
        f.write("\n")


def write_layouts(data=DATA, only=None):
    """Writes the piece templates and every layout (or only one) from data/layouts."""
    for path, obj in piece_templates().items():
        write_json(data, path, tidy(obj))
    for name in [only] if only else LAYOUT_NAMES:
        source = os.path.join(data, "layouts", name + ".txt")
        with open(source, encoding="utf-8") as f:
            text = f.read()
        write_json(data, resource_path(name), build_layout(name, text, os.path.relpath(source, data)))
    if os.path.realpath(data) == os.path.realpath(DATA):
        write_paths_fixture()


def main(argv=None):
    parser = argparse.ArgumentParser(description="Writes the level layouts from their beat lists.")
    parser.add_argument("--data", default=DATA, help="the data folder (default: the repository's data/)")
    parser.add_argument("--only", choices=LAYOUT_NAMES, help="write this layout alone")
    args = parser.parse_args(argv)
    try:
        write_layouts(args.data, args.only)
    except (BeatError, OSError) as e:
        sys.exit(f"make_layouts: {e}")


if __name__ == "__main__":
    main()
