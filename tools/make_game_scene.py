#!/usr/bin/env python3
"""Writes data/scenes/game.json: the game scene with the first playable level laid out along a curved
path (ground tiles, clamps, the player rig, the five virtual cameras, the menu and HUD panels, and some
scenery). The generated file is committed; run this again after changing the layout here."""
import json
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "data", "scenes", "game.json")
RESOURCES = os.path.join(os.path.dirname(__file__), "..", "data", "resources")
ANIM = os.path.join(os.path.dirname(__file__), "..", "data", "anim")

# The wall pieces test the player's layer by its number.
PLAYER_LAYER = 13
TILE_LENGTH = 10.0
TILE_WIDTH = 12.0
WALL_WIDTH = 9.0
# The player runner's named layers, by number.
COLLECTABLES_LAYER = 9
FRUITS_COLOR_LAYER = 10
FRUIT_COLORS = {"Apple": "#E53935", "Banana": "#FDD835", "WaterMelon": "#43A047", "Goat": "#FFFFFF"}
# The hole: a gap in the ground beside the middle line.
HOLE_AT = 220.0
HOLE_SIDE = 3.0
HOLE_WIDTH = 2.4
HOLE_LENGTH = 5.0

# Control points of the run: a gentle S through the level. Past the hole, where the scripted run ends, the
# track goes on through the doors, puzzles and traps to the castle.
CONTROL = [[8.0 * math.sin(z / 70.0), 0.0, z] for z in range(0, 601, 30)]
# The colour the player's gates let through; its gate spans the middle and the right of the track, the
# killing one the left lane.
PLAYER_DOOR_COLOR = "Green"
GREEN_GATE_WIDTH = 7.0
RED_GATE_WIDTH = 4.4


def catmull_rom(points, samples_per_segment=20):
    """Dense samples of a uniform Catmull-Rom curve through the points (close to the game's path)."""
    pts = [points[0]] + points + [points[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for s in range(samples_per_segment):
            t = s / samples_per_segment
            t2, t3 = t * t, t * t * t
            out.append([0.5 * ((2 * p1[k]) + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2 +
                               (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in range(3)])
    out.append(points[-1])
    return out


def along(samples, step):
    """Points every `step` metres along the sampled curve, with the heading (yaw degrees) there."""
    result, acc, target = [], 0.0, 0.0
    for a, b in zip(samples, samples[1:]):
        seg = math.dist(a, b)
        while seg > 0 and acc + seg >= target:
            f = (target - acc) / seg
            p = [a[k] + (b[k] - a[k]) * f for k in range(3)]
            yaw = math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))
            result.append((p, yaw))
            target += step
        acc += seg
    return result


def point_at(samples, distance):
    """The point `distance` metres along the sampled curve and the heading (yaw degrees) there."""
    acc = 0.0
    for a, b in zip(samples, samples[1:]):
        seg = math.dist(a, b)
        if seg > 0 and acc + seg >= distance:
            f = (distance - acc) / seg
            return [a[k] + (b[k] - a[k]) * f for k in range(3)], math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))
        acc += seg
    a, b = samples[-2], samples[-1]
    return list(b), math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))


def beside(samples, distance, side, height):
    """A world position `side` metres to the right of the path at `distance`, `height` above the ground."""
    p, yaw = point_at(samples, distance)
    r = math.radians(yaw)
    return [p[0] + side * math.cos(r), height, p[2] - side * math.sin(r)], yaw


def mesh(shape, color, emission=None):
    material = {"color": color}
    if emission:
        material["emission"] = emission
    return {"type": "MeshRenderer", "shape": shape, "material": material}


def write_resource(path, obj):
    full = os.path.join(RESOURCES, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, indent=1)
        f.write("\n")


def burst(name, color, count, speed, size, gravity=0.0, cone=40):
    """A one-shot particle burst that removes itself when its particles are gone."""
    return {"name": name, "rotation": [-90, 0, 0], "components": [
        {"type": "ParticleSystem", "duration": 0.6, "looping": False, "playOnAwake": True, "startLifetime": 0.6,
         "startSpeed": speed, "startSize": size, "startColor": color, "gravityModifier": gravity,
         "burstCount": count, "emissionRate": 0, "coneAngle": cone, "stopAction": "Destroy"}]}


def write_level_resources():
    """The first level's templates: the walls (intact and broken) and the pick-up and hit effects."""
    write_resource("Level/BreakableWall", {
        "name": "BreakableWall", "position": [0, 1.5, 0], "scale": [WALL_WIDTH, 3, 0.6], "tag": "wall",
        "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1, 1, 1]}, mesh("Box", "#C8A27A")]})
    bricks = []
    for row in range(3):
        for col in range(6):
            x = (col - 2.5) * WALL_WIDTH / 6
            bricks.append({"name": f"Brick{row}{col}", "position": [x + 0.3 * (row % 2), 0.5 + row, 0.1 * (col % 3)],
                           "rotation": [0, 15 * (col - 2.5), 10 * (row - 1)],
                           "scale": [WALL_WIDTH / 6 - 0.05, 0.95, 0.55],
                           "components": [{"type": "RigidBody", "mass": 0.2},
                                          {"type": "BoxCollider", "size": [1, 1, 1]}, mesh("Box", "#B08A62")]})
    write_resource("Level/BrokenWall", {"name": "BrokenWall", "children": bricks})
    write_resource("Effects/Crunch", burst("Crunch", "#FFEB3B", 24, 4, 0.25, 0.5))
    write_resource("Effects/Juice", burst("Juice", "#FF7043", 16, 2.5, 0.35, 1.0, 60))
    write_resource("Effects/Squash", burst("Squash", "#6D4C41", 24, 3.5, 0.3, 1.0, 70))
    write_resource("Effects/Splat", burst("Splat", "#8D6E63", 12, 2, 0.4, 1.5, 80))
    write_resource("Effects/Sparks", burst("Sparks", "#FFFFFF", 20, 6, 0.15, 0.2, 80))
    write_resource("Effects/Swirl", burst("Swirl", "#80DEEA", 30, 3, 0.2, 0, 90))
    write_resource("Effects/CoinFx", burst("CoinFx", "#FFD54F", 14, 3, 0.2, 0.3, 50))
    write_resource("Effects/Dust", burst("Dust", "#BCAAA4", 30, 2.5, 0.35, 0.2, 85))


def write_anim(path, kind, obj):
    full = os.path.join(ANIM, f"{path}.{kind}.json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, indent=1)
        f.write("\n")


def one_shot_controller(params, clip, move, seconds, start="Still", moving="Moving", done="Done", any_state=False):
    """A controller that waits in `start`, and when all `params` hold plays one clip that slides the object by
    `move` (its own axes) over `seconds`, then rests in `done`."""
    name = clip.split("/")[-1]
    write_anim(clip, "clip", {"name": name, "length": seconds,
                              "rootMotion": [m / seconds for m in move]})
    kinds = {p: k for p, k in params.items()}
    when = [{"param": p} for p in params]
    return {"parameters": kinds, "clips": [clip],
            "states": [{"name": start}, {"name": moving, "clip": name}, {"name": done}],
            "entry": start,
            "transitions": [{"from": "any" if any_state else start, "to": moving, "when": when},
                            {"from": moving, "to": done, "exitTime": 1}]}


def solid(size, center=(0, 0, 0), trigger=False):
    return {"type": "BoxCollider", "isTrigger": trigger, "size": list(size), "center": list(center)}


def part(name, pos, scale, color, shape="Box", rotation=None, components=None, tag=None, children=None, pid=None):
    entry = {"name": name, "position": list(pos), "scale": list(scale),
             "components": [mesh(shape, color)] + (components or [])}
    if rotation:
        entry["rotation"] = list(rotation)
    if tag:
        entry["tag"] = tag
    if children:
        entry["children"] = children
    if pid is not None:
        entry["id"] = pid
    return entry


def volume_part(name, tag, size, center=(0, 1.5, 0), pos=(0, 0, 0), components=None):
    entry = {"name": name, "position": list(pos), "components": [solid(size, center, True)] + (components or [])}
    if tag:
        entry["tag"] = tag
    return entry


def flames(pid, width, depth_at, color="#FF6D00"):
    """A curtain of fire `width` wide at z = `depth_at`: the emitters (one system with child systems) and
    the deadly wall they guard."""
    def emitter(name, x, turned=False):
        return {"name": name, "position": [x, 0, 0], "rotation": [-90 if turned else 0, 0, 0], "components": [
            {"type": "ParticleSystem", "duration": 1, "looping": True, "playOnAwake": False,
             "startLifetime": 0.55, "startSpeed": 4.5, "startSize": 0.55, "startColor": color,
             "gravityModifier": -0.3, "emissionRate": 45, "coneAngle": 14, "maxParticles": 120}]}
    xs = [-width / 2 + 0.7 + i * (width - 1.4) / 4 for i in range(5)]
    root = emitter("Flames", xs[2], turned=True)
    root["id"] = pid
    root["position"] = [xs[2], 0.1, depth_at]
    root["children"] = [emitter(f"Flame{i}", (x - xs[2])) for i, x in enumerate(xs) if i != 2]
    # The other emitters sit in the turned frame of the first, whose x is still the track's.
    wall = {"id": pid + 1, "name": "FlameWall", "tag": "Obstracle", "position": [0, 0, depth_at],
            "components": [solid([width, 2.4, 0.8], (0, 1.2, 0))]}
    nozzles = [part(f"Nozzle{i}", [x, 0.15, depth_at], [0.5, 0.3, 0.5], "#37474F", "Cylinder") for i, x in
               enumerate(xs)]
    return [root, wall] + nozzles


def write_obstacle_resources():
    """Templates of the doors, puzzles, traps and soldiers, each facing +z with its root on the ground, and
    the animator controllers and clips their parameters drive."""
    track = TILE_WIDTH

    # A wall that slides aside: its trigger spans the track, the slab stands 14 m further on.
    write_anim("Level/PushWall", "controller",
               one_shot_controller({"PushWall": "bool"}, "Level/PushWallSlide", [9.5, 0, 0], 1.0))
    write_resource("Level/PushWall", {"name": "PushWall", "components": [{"type": "PushWalls"}], "children": [
        volume_part("OpenTrigger", "ObstacleOpenTrigger", [track, 3, 1]),
        part("Arrow", [0, 0.02, 0], [1.2, 0.04, 2.2], "#FFCA28"),
        {"name": "Slab", "position": [0, 0, 14], "components": [
            {"type": "Animator", "controller": "Level/PushWall", "applyRootMotion": True}], "children": [
            part("SlabBody", [0, 1.6, 0], [8, 3.2, 0.6], "#8D6E63", tag="Obstracle",
                 components=[solid([1, 1, 1])]),
            part("SlabTrim", [0, 3.3, 0], [8.2, 0.2, 0.7], "#5D4037")]}]})

    # A door that opens for the player: the three colour bands rise together.
    door_controller = one_shot_controller({"Door_OpenG": "trigger"}, "Level/ColorDoorOpen", [0, 4.8, 0], 0.5)
    door_controller["parameters"].update({"Door_OpenR": "trigger", "Door_OpenY": "trigger"})
    write_anim("Level/ColorDoor", "controller", door_controller)
    write_resource("Level/ColorDoor", {"name": "ColorDoor", "children": [
        part("PostL", [-5.6, 1.9, 8], [0.5, 3.8, 0.5], "#455A64"),
        part("PostR", [5.6, 1.9, 8], [0.5, 3.8, 0.5], "#455A64"),
        {"name": "Door", "position": [0, 0, 8], "components": [
            {"type": "Animator", "controller": "Level/ColorDoor", "applyRootMotion": True}], "children": [
            part("Green", [0, 0.6, 0], [10.6, 1.2, 0.3], "#43A047"),
            part("Red", [0, 1.8, 0], [10.6, 1.2, 0.3], "#E53935"),
            part("Yellow", [0, 3.0, 0], [10.6, 1.2, 0.3], "#FDD835"),
            volume_part("DoorVolume", None, [track, 3, 1], pos=(0, 0, -8), components=[{"type": "ColorDoors"}])]}]})

    # Colour gates: the matching one lets the player through, the other kills.
    for colour, hexcol, width in (("Green", "#66BB6A", GREEN_GATE_WIDTH), ("Red", "#EF5350", RED_GATE_WIDTH)):
        write_resource(f"Level/{colour}Gate", {"name": f"{colour}Gate", "tag": "ColorDoor", "components": [
            solid([width, 3, 0.6], (0, 1.5, 0), True), {"type": "OpenDoor", "ThisStringName": colour}], "children": [
            part("PostL", [-width / 2, 1.6, 0], [0.3, 3.2, 0.3], hexcol),
            part("PostR", [width / 2, 1.6, 0], [0.3, 3.2, 0.3], hexcol),
            part("Lintel", [0, 3.3, 0], [width + 0.3, 0.3, 0.3], hexcol),
            part("Veil", [0, 1.6, 0], [width - 0.3, 3.0, 0.05], hexcol + "55")]})

    # The music tiles: six rows of red and green tiles; the sixth step brings the gate down, and the
    # solved field sinks with it.
    write_anim("Level/MusicTiles", "controller",
               one_shot_controller({"CloseGate": "bool"}, "Level/MusicGateClose", [0, -3.0, 0], 0.6))
    tiles = []
    for row in range(6):
        for lane in range(3):
            red = (row + lane) % 2 == 0
            tiles.append({"name": f"Tile{row}{lane}", "tag": "Red" if red else "Green",
                          "position": [(lane - 1) * 3.6, 0.03, row * 3.2], "scale": [3.4, 0.06, 3.0],
                          "components": [solid([1, 1, 1], trigger=True),
                                         mesh("Box", "#E53935" if red else "#43A047"),
                                         {"type": "TileColorChanger"}]})
    write_resource("Level/MusicTiles", {"name": "MusicTiles", "components": [
        {"type": "Animator", "controller": "Level/MusicTiles", "applyRootMotion": True}, {"type": "ColorChanger"}],
        "children": tiles + [
            part("GatePostL", [-5.8, 3.4, 20], [0.4, 6.8, 0.4], "#546E7A"),
            part("GatePostR", [5.8, 3.4, 20], [0.4, 6.8, 0.4], "#546E7A"),
            part("Gate", [0, 5.0, 20], [11.2, 2.6, 0.25], "#B0BEC5", children=[
                part(f"Bar{i}", [-0.4 + 0.2 * i, 0, 0], [0.02, 1.0, 1.4], "#546E7A") for i in range(5)])]})

    # The dance floor: four rows of buttons; the third press sinks the door ahead.
    write_anim("Level/DanceFloor", "controller",
               one_shot_controller({"Door_OpenG": "bool"}, "Level/DanceDoorOpen", [0, -4.2, 0], 0.6))
    buttons = []
    for row, (tag, colour) in enumerate((("DancingButtonsRed", "#E53935"), ("DancingButtonsGreen", "#43A047"),
                                         ("DancingButtonsRed", "#E53935"), ("DancingButtonsYellow", "#FDD835"))):
        buttons.append({"name": f"Button{row}", "tag": tag, "position": [0, 0.04, row * 3.0],
                        "scale": [track - 0.4, 0.08, 2.2],
                        "components": [solid([1, 1, 1], trigger=True), mesh("Box", colour)],
                        "children": [part("Glow", [0, 0.6, 0], [0.9, 0.3, 0.6], "#FFFFFF")]})
    write_resource("Level/DanceFloor", {"name": "DanceFloor", "components": [
        {"type": "Animator", "controller": "Level/DanceFloor", "applyRootMotion": True}, {"type": "DancingColors"}],
        "children": buttons + [
            part("DoorL", [-3.0, 2.0, 19], [5.6, 4.0, 0.4], "#7E57C2"),
            part("DoorR", [3.0, 2.0, 19], [5.6, 4.0, 0.4], "#9575CD")]})

    # Fire the player puts out: the volume starts 5 m before the flames.
    write_resource("Level/FireDispenser", {"name": "FireDispenser", "components": [
        solid([track, 3, 5], (0, 1.5, 0), True), {"type": "FireDespencer", "FireOut": 2, "m_Collider": 3}],
        "children": flames(2, track, 3.5)})
    # Fire the player lights: a volume on one lane arms the flames just ahead on it.
    write_resource("Level/FireTrap", {"name": "FireTrap", "components": [
        solid([3.6, 3, 2], (0, 1.5, 0), True), {"type": "FireDespencer_ON", "FireOut": 2, "m_Collider": 3}],
        "children": flames(2, 3.6, 5.5) + [part("Mark", [0, 0.02, 0], [3.4, 0.04, 1.8], "#FF8A65")]})

    # The crusher: a jaw from the left slams across to the middle of the track.
    write_anim("Level/Crusher", "controller",
               one_shot_controller({"CrushWall1": "bool"}, "Level/CrusherClose", [4.5, 0, 0], 0.3))
    write_resource("Level/Crusher", {"name": "Crusher", "components": [{"type": "Crushers"}], "children": [
        volume_part("CrushTrigger", "Crusher", [track, 3, 1]),
        {"name": "Jaw", "position": [-7.5, 0, 9], "components": [
            {"type": "Animator", "controller": "Level/Crusher", "applyRootMotion": True}], "children": [
            part("JawBody", [0, 1.6, 0], [3.0, 3.2, 3.0], "#78909C", tag="Obstracle",
                 components=[solid([1, 1, 1])]),
            part("JawFace", [1.55, 1.6, 0], [0.1, 2.8, 2.6], "#37474F")]},
        part("Anvil", [-8.2, 1.8, 9], [1.2, 3.6, 3.4], "#546E7A")]})

    # The barrel: passing the arrow sends it across the track ahead.
    write_anim("Level/Barrel", "controller",
               one_shot_controller({"BarrelMove": "bool"}, "Level/BarrelRoll", [-19, 0, 0], 2.0))
    write_resource("Level/Barrel", {"name": "Barrel", "components": [{"type": "BarrelScript"}], "children": [
        volume_part("HintArrow", "HintArrow", [track, 3, 1]),
        part("ArrowShaft", [0, 0.02, 0], [0.6, 0.04, 2.4], "#FFEB3B"),
        part("ArrowHead", [0, 0.02, 1.4], [1.4, 0.04, 0.6], "#FFEB3B"),
        {"name": "Drum", "position": [8, 0, 13], "components": [
            {"type": "Animator", "controller": "Level/Barrel", "applyRootMotion": True}], "children": [
            part("Body", [0, 0.8, 0], [1.6, 0.8, 1.6], "#8D6E63", "Cylinder", rotation=[90, 0, 0], tag="Obstracle",
                 components=[solid([1, 2, 1])]),
            part("HoopA", [0, 0.8, 0.5], [1.7, 0.1, 1.7], "#424242", "Cylinder", rotation=[90, 0, 0]),
            part("HoopB", [0, 0.8, -0.5], [1.7, 0.1, 1.7], "#424242", "Cylinder", rotation=[90, 0, 0])]}]})

    # The sword soldier: it walks, swings (the swing calls its sound) and goes down.
    write_anim("Level/SoldierWalk", "clip", {"name": "SoldierWalk", "length": 0.8, "loop": True})
    write_anim("Level/SoldierSwing", "clip", {"name": "SoldierSwing", "length": 0.7, "loop": True,
                                              "events": [{"time": 0.25, "op": "playSwingSound"}]})
    write_anim("Level/SoldierDown", "clip", {"name": "SoldierDown", "length": 0.5, "rootMotion": [0, -2.6, 0]})
    write_anim("Level/SwordSoldier", "controller", {
        "parameters": {"moveright": "bool", "SwordHit": "bool", "death": "trigger"},
        "clips": ["Level/SoldierWalk", "Level/SoldierSwing", "Level/SoldierDown"],
        "states": [{"name": "Walk", "clip": "SoldierWalk"}, {"name": "Swing", "clip": "SoldierSwing"},
                   {"name": "Down", "clip": "SoldierDown"}],
        "entry": "Walk",
        "transitions": [{"from": "Walk", "to": "Swing", "when": [{"param": "SwordHit"}]},
                        {"from": "any", "to": "Down", "when": [{"param": "death"}]}]})
    write_resource("Level/SwordSoldier", {"name": "SwordSoldier", "tag": "SwordSoldier", "components": [
        solid([1.3, 2.4, 1.3], (0, 1.2, 0), True),
        {"type": "Animator", "controller": "Level/SwordSoldier", "applyRootMotion": True},
        {"type": "SwordSoldier"}], "children": [
        part("Body", [0, 1.0, 0], [0.8, 0.75, 0.8], "#B71C1C", "Capsule"),
        part("Helmet", [0, 2.0, 0], [0.6, 0.6, 0.6], "#9E9E9E", "Sphere"),
        part("Shield", [-0.5, 1.1, 0.15], [0.1, 0.8, 0.6], "#FBC02D"),
        part("Sword", [0.55, 1.3, 0.45], [0.08, 0.08, 1.3], "#E0E0E0"),
        part("Hilt", [0.55, 1.3, -0.2], [0.3, 0.1, 0.1], "#5D4037")]})

    # The brick wall's brick: a loose physical block that removes itself once the player has brushed it.
    write_resource("Level/Brick", {"name": "Brick", "scale": [1.2, 0.6, 0.6], "components": [
        {"type": "RigidBody", "mass": 0.3}, solid([1, 1, 1]), mesh("Box", "#C0714F"), {"type": "Destroywalls"}],
        "children": [volume_part("Brush", None, [1.15, 1.3, 1.4], center=(0, 0, 0))]})

    # The castle, and the pieces it falls into when the boss walks into it.
    castle, ruins = [], []
    for name, pos, scale, shape in (("TowerL", [-5, 3.5, 0], [2.4, 3.5, 2.4], "Cylinder"),
                                    ("TowerR", [5, 3.5, 0], [2.4, 3.5, 2.4], "Cylinder"),
                                    ("Keep", [0, 3, 3], [6, 6, 4], "Box"),
                                    ("WallL", [-2.6, 1.5, 0], [2.8, 3, 1], "Box"),
                                    ("WallR", [2.6, 1.5, 0], [2.8, 3, 1], "Box"),
                                    ("Roof", [0, 6.6, 3], [6.4, 1.2, 4.4], "Box")):
        castle.append(part(name, pos, scale, "#9E9E9E" if name != "Roof" else "#8E24AA", shape))
    for i in range(4):
        for k in range(3):
            ruins.append(part(f"Stone{i}{k}", [-4.5 + 3 * i, 1 + 2.1 * k, 1.5], [1.5, 1.3, 1.6],
                              "#9E9E9E" if k < 2 else "#8E24AA",
                              components=[{"type": "RigidBody", "mass": 2, "isKinematic": True},
                                          solid([1, 1, 1])]))
    write_resource("Level/BrokenCastle", {"name": "BrokenCastle", "children": ruins})
    write_resource("Level/Castle", {"name": "Castle", "components": [
        solid([13, 7, 6], (0, 3.5, 1.5), True),
        {"type": "CastleBreakParent", "destroyedcastle": "Level/BrokenCastle"}], "children": castle + [
        part(f"Flag{i}", [x, 8.3, 0], [0.8, 0.5, 0.05], "#FFD54F") for i, x in enumerate((-5, 5))]})


BOSS_COLORS = ["#8E24AA", "#3949AB", "#00897B", "#F4511E", "#6D4C41", "#546E7A", "#C0CA33", "#D81B60",
               "#757575", "#B71C1C"]
BOSS_TARGET_AT = 596.0
# How far the boss-fight object's origin lies beyond the ordinary bosses.
BOSS_REACH = 41.0


def write_boss_resources():
    """The boss templates: a capsule rig with the bone "Root/Hips" and the boss animator; entry 8 is never
    used, entry 9 is the big boss. Sizes are for a boss scale of 1: the fight scales them up."""
    for i, color in enumerate(BOSS_COLORS):
        hips = {"name": "Hips", "position": [0, 0.5, 0], "children": [
            {"name": "Body", "scale": [0.5, 0.5, 0.5], "components": [
                {"type": "MeshRenderer", "shape": "Capsule", "material": {"color": color}}]},
            {"name": "Head", "position": [0, 0.62, 0], "scale": [0.34, 0.34, 0.34], "components": [
                {"type": "MeshRenderer", "shape": "Sphere", "material": {"color": "#FFCC80"}}]}]}
        write_resource(f"BossMolds/Boss{i}", {"name": f"Boss{i}", "position": [0, 0, 2 - BOSS_REACH], "components": [
            {"type": "Animator"}], "children": [{"name": "Root", "children": [hips]}]})


def boss_area(samples):
    """The fight at the end of the path: the boss-fight object in world axes (its flight goes along +z), its
    origin BOSS_REACH ahead of where the ordinary bosses stand, so that the big boss's fixed placement and
    capsule land just in front of them. Its child tagged "Target" stops the player and starts the fight;
    the flight is measured from the marker at its origin."""
    pos, _ = beside(samples, BOSS_TARGET_AT, 0, 0)
    origin = [pos[0], 0, pos[2] + 0.5 + BOSS_REACH]
    return [
        {"id": 401, "name": "BossStart", "position": origin},
        {"id": 400, "name": "BossFight", "position": origin, "components": [
            {"type": "RigidBody", "isKinematic": True, "useGravity": True,
             "constraints": {"freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True}},
            {"type": "CapsuleCollider", "isTrigger": True, "center": [0, 2.5, 0], "radius": 1.5, "height": 5},
            {"type": "Enemy_Boss", "FMtimer": 3, "UiScore": 300, "player": 101, "deathCanvas": 420, "Claim": 421,
             "Total": 422, "GrowText": 423, "CoinTxt": 424, "BossStregth": 425, "ChestSlider": 426,
             "KeyCount": 429, "rigidbody": 400, "StartPosition": 401, "PSLevelWon": "Effects/Sparks",
             "camDupli": 206, "TapTapText": 431, "End_target": 401,
             "BossMolds": [f"BossMolds/Boss{i}" for i in range(len(BOSS_COLORS))]},
            {"type": "CHealth", "thishealth": 432, "PlayerCam": 201, "BossCam": 207, "Boss": 400,
             "BossLevelNumber": 5}],
         "children": [{"id": 402, "name": "BossMark", "position": [0, 3, -BOSS_REACH]},
                      {"name": "Target", "tag": "Target", "position": [0, 0, 0.5 - BOSS_REACH],
                       "components": [{"type": "BoxCollider", "center": [0, 1.5, 0], "size": [TILE_WIDTH, 3, 1]}]}]},
    ]


def level_content(samples):
    """What the run meets, in order: a fruit changer, rows of the right fruit and of a wrong one, coins, a
    key, walls to break, a jump pad, blades, camera volumes for the bends, a hole and a deadly obstacle
    beside the middle line (the revive line stays on solid ground)."""
    items = []

    def add(name, tag, distance, side, size, shape="Box", color=None, height=None, layer=None, trigger=True,
            children=None, components=None):
        pos, yaw = beside(samples, distance, side, size[1] / 2 if height is None else height)
        comps = [{"type": "BoxCollider", "isTrigger": trigger, "size": [1, 1, 1]} if shape == "Box" else
                 {"type": "SphereCollider", "isTrigger": trigger, "radius": 0.5}]
        if color:
            comps.append(mesh(shape, color))
        entry = {"name": name, "tag": tag, "position": pos, "rotation": [0, yaw, 0], "scale": size,
                 "components": comps + (components or [])}
        if layer is not None:
            entry["layer"] = layer
        if children:
            entry["children"] = children
        items.append(entry)

    def volume(name, tag, distance, depth=1.0):
        add(name, tag, distance, 0, [TILE_WIDTH, 4, depth], height=2)

    def fruit(kind, distance, side=0.0):
        add(f"{kind}@{distance:g}", kind, distance, side, [0.8, 0.8, 0.8], "Sphere", FRUIT_COLORS[kind],
            height=0.7, layer=COLLECTABLES_LAYER)

    def wall(name, distance):
        pos, yaw = beside(samples, distance, 0, 0)
        items.append({"name": name, "position": pos, "rotation": [0, yaw, 0], "components": [
            {"type": "Wallparent", "Breakablewall": "Level/BreakableWall", "destructableBricks": "Level/BrokenWall"}]})

    # A changer gate: the run's fruit is the apple from here on.
    add("Apple_Changer", "Apple_Changer", 6, 0, [TILE_WIDTH * 0.7, 2.2, 0.3], color="#E53935", height=1.1,
        layer=FRUITS_COLOR_LAYER)
    for d in (10, 13, 16, 19, 22, 25):
        fruit("Apple", d)
    for d in (30, 33):
        fruit("Banana", d)
    for d in (42, 44, 46):
        add(f"Coin@{d}", "coin", d, 1.8, [0.7, 0.7, 0.15], "Box", "#FFC107", height=0.8)
    add("Key", "key", 53, 0, [0.4, 0.9, 0.2], "Box", "#FFB300", height=0.9)
    for d in (57, 60, 63):
        fruit("Apple", d)
    fruit("Goat", 66)
    wall("Wall1", 72)
    # The jump pad: a launch volume over a flat pad.
    add("JumpPad", "jump", 90, 0, [TILE_WIDTH, 1.2, 2.5], height=0.6)
    add("JumpPadLook", "Untagged", 90, 0, [3.0, 0.08, 2.5], color="#29B6F6", height=0.04, trigger=True)
    for d in (135, 139):
        add(f"Blades@{d}", "MovingBlades", d, 0, [2.4, 0.6, 0.3], color="#B0BEC5", height=0.3, trigger=False,
            components=[mesh("Box", "#ECEFF1")])
    for d in (124, 127, 130):
        fruit("Apple", d)
    volume("CamLeft", "CamLeft", 140)
    volume("CamRight", "CamRight", 165)
    volume("CamNorm", "CamNorm", 190)
    add("CamChange", "CamChange", 205, 0, [TILE_WIDTH, 4, 14], height=2)
    fruit("Banana", 198, 1.5)
    fruit("Apple", 214)
    # The hole's collider sits in the middle of the gap, so the player is over the gap when it touches it.
    add("HoleShade", "Untagged", HOLE_AT, HOLE_SIDE, [HOLE_WIDTH, 0.02, HOLE_LENGTH], color="#263238", height=-0.3,
        trigger=True)
    add("Hole", "Hole", HOLE_AT, HOLE_SIDE, [HOLE_WIDTH - 0.2, 0.1, 1.0], height=0.02, trigger=False)
    add("Obstracle", "Obstracle", 240, -2.6, [1.2, 2.0, 1.2], color="#D32F2F", height=1.0, trigger=False)
    for d in (250, 253, 256):
        fruit("Apple", d)
    wall("Wall2", 268)
    for d in (285, 290):
        add(f"Coin@{d}", "coin", d, -1.5, [0.7, 0.7, 0.15], "Box", "#FFC107", height=0.8)

    def obstacle(name, template, distance, side=0.0, yaw=None):
        pos, path_yaw = beside(samples, distance, side, 0)
        items.append({"name": name, "template": template, "position": pos,
                      "rotation": [0, path_yaw if yaw is None else yaw, 0]})

    obstacle("PushWall", "Level/PushWall", 296)
    obstacle("ColorDoor", "Level/ColorDoor", 324)
    # The player's colour passes the gate over the middle and right; the gate on the left kills.
    obstacle("GreenGate", "Level/GreenGate", 348, TILE_WIDTH / 2 - GREEN_GATE_WIDTH / 2)
    obstacle("RedGate", "Level/RedGate", 348, -TILE_WIDTH / 2 + RED_GATE_WIDTH / 2)
    obstacle("MusicTiles", "Level/MusicTiles", 364)
    obstacle("DanceFloor", "Level/DanceFloor", 398)
    obstacle("FireDispenser", "Level/FireDispenser", 430)
    # The soldiers turn at fixed world x values, so this one stands where the track crosses them, facing
    # back along the track toward the player.
    obstacle("SwordSoldier", "Level/SwordSoldier", 452, yaw=180)
    obstacle("FireTrap", "Level/FireTrap", 470, -4.2)
    for d in (476, 479):
        fruit("Apple", d, 1.5)
    obstacle("Crusher", "Level/Crusher", 490)
    obstacle("Barrel", "Level/Barrel", 512)
    # The brick wall stands on the left lane, laid out in world axes.
    pos, _ = beside(samples, 545, -5.0, 0.3)
    items.append({"name": "BrickWall", "position": pos, "components": [
        {"type": "BrickWall", "brickMold": "Level/Brick", "xsize": 4, "ysize": 4}]})
    for d in (550, 553, 556):
        add(f"Coin@{d}", "coin", d, 2.5, [0.7, 0.7, 0.15], "Box", "#FFC107", height=0.8)
    end, end_yaw = point_at(samples, 1e9)
    items.append({"name": "Castle", "template": "Level/Castle", "position": [end[0], 0, end[2] + 5],
                  "rotation": [0, end_yaw, 0]})
    items += boss_area(samples)
    return items


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def text(value, size, color="#FFFFFF", align="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align}


def panel(pid, name, children=None, active=True, color=None):
    comps = [rect((0, 0), (1, 1))]
    if color:
        comps.append({"type": "Image", "color": color, "raycastTarget": False})
    return {"id": pid, "name": name, "active": active, "components": comps, "children": children or []}


# The sound manager's clips (data/audio, made by tools/make_sounds.py) by field.
SOUND_CLIPS = {
    "panel": "Panel", "gameover": "GameOver", "CrunchSound": "Crunch", "CoinCollectSound": "Coin",
    "BombCollectSound": "Bomb", "punchSound": "Punch", "KickSound": "Kick", "GunSound": "Gun",
    "WallBreak": "WallBreak", "walk": "Walk", "ButtonClicks": "Click", "PButton": "PuzzleButton",
    "enemysword": "Sword", "EnemyHit": "EnemyHit", "death": "Death", "wallhit": "WallHit", "fumbleHit": "Fumble",
    "winningSound": "Win", "confySound": "Confetti", "pushwallSound": "PushWall", "JumpPad": "JumpPad",
    "FruitChange": "FruitChange",
}


def sound_manager():
    """The persistent sound manager: music and effects sources and its six bursts as children (so they
    survive the reloads with it), the settings sliders bound by the scene's own copy."""
    fx_ids = {"confitte": 811, "confitte2": 812, "BloodHurt": 813, "swirlBruiser": 814, "CelebrationFx1": 815,
              "CelebrationFx2": 816}
    colors = {"confitte": "#FF7A3D", "confitte2": "#3DCB6F", "BloodHurt": "#C0392B", "swirlBruiser": "#80DEEA",
              "CelebrationFx1": "#FFC93C", "CelebrationFx2": "#3D7BFF"}
    bursts = []
    for name, fid in fx_ids.items():
        b = burst(name, colors[name], 40, 6, 0.25, 0.6, 60)
        b["id"] = fid
        b["position"] = [0, 2, 6]
        ps = b["components"][0]
        ps["playOnAwake"] = False
        ps["stopAction"] = "None"
        bursts.append(b)
    manager = {"type": "AudioManager_New", "MainBGM": 801, "audSource": 802,
               "Themes": ["Music/Menu", "Music/Run", "Music/Boss"]}
    manager.update({field: "Sfx/" + clip for field, clip in SOUND_CLIPS.items()})
    manager.update(fx_ids)
    manager.update({"BGM_music": 930, "SoundFx": 935})
    return {"id": 800, "name": "SoundManager", "components": [manager], "children": [
        {"id": 801, "name": "Music", "components": [{"type": "AudioSource", "loop": True}]},
        {"id": 802, "name": "Effects", "components": [{"type": "AudioSource"}]}] + bursts}


def button(bid, name, label, anchor, size, color, clicks, label_size=40):
    return {"id": bid, "name": name, "components": [
        rect(anchor, anchor, size=size), {"type": "Image", "color": color},
        {"type": "Button", "onClick": clicks}],
        "children": [{"name": "Label", "components": [rect((0, 0), (1, 1)), text(label, label_size)]}]}


def click(target, component, op):
    return {"target": target, "component": component, "op": op}


def result_panel():
    """The boss fight's result: the scores, the chest progress, the multiplier turning into the pay-out,
    the plain claim and the double claim after a rewarded video."""
    def label(lid, name, y, value, size=44, color="#FFFFFF"):
        return {"id": lid, "name": name, "components": [rect((0.5, y), (0.5, y), size=(600, 70)),
                                                        text(value, size, color)]}
    claim = button(421, "Claim", "领取  CLAIM", (0.5, 0.22), (380, 110), "#3DCB6F",
                   [click(400, "Enemy_Boss", "OnClaimEvevt")])
    claim["components"][2]["interactable"] = False
    children = [
        label(423, "GrowText", 0.74, "0"),
        label(424, "CoinTxt", 0.68, "0", color="#FFD54F"),
        label(425, "BossStregth", 0.58, "1", 72, "#FFEB3B"),
        label(422, "Total", 0.48, "0", 56, "#FFD54F"),
        {"id": 426, "name": "ChestSlider", "components": [
            rect((0.5, 0.4), (0.5, 0.4), size=(420, 30)), {"type": "Image", "color": "#424242"},
            {"type": "Slider", "value": 0, "fillRect": 427, "interactable": False}],
         "children": [{"id": 427, "name": "Fill", "components": [rect((0, 0), (1, 1)),
                                                                 {"type": "Image", "color": "#FFB300"}]}]},
        label(429, "KeyCount", 0.35, "0", 36),
        claim,
        button(428, "Claim2X", "双倍  2X", (0.5, 0.1), (300, 90), "#FF7043",
               [click(101, "PlayerController", "Claim2X")], 36),
    ]
    return panel(420, "BossResult", children, active=False, color=[0, 0, 0, 0.55])


def missions_panel():
    """The missions screen: a description and a claim control per mission (each control pays the reward and
    closes the mission), the coin balance and the way back."""
    rows = []
    missions = [("Fruit", 901, "CoinsCollect250", "ClaimFruit"), ("Soldier", 902, "CoinsKill5Soldiers", "HitSoldierClaim"),
                ("Boss", 903, "CoinsKillBoss", "Claim_Killboss"), ("Wall", 904, "CoinsBreak10Walls", "Claim_Breakwall")]
    for i, (name, bid, reward, claim) in enumerate(missions):
        y = 0.72 - i * 0.13
        rows.append({"id": bid + 10, "name": name + "Count", "components": [
            rect((0.34, y), (0.34, y), size=(520, 110)), text("", 34, "#2D2D2D")]})
        rows.append(button(bid, name + "Claim", "领取  CLAIM", (0.74, y), (210, 90), "#3DCB6F",
                           [click(920, "MissionSystem", reward), click(920, "MissionSystem", claim),
                            click(800, "AudioManager_New", "AllButtonClicks")], 30))
    rows.append({"id": 915, "name": "Coins", "components": [
        rect((0.5, 0.86), (0.5, 0.86), size=(500, 80)), text("", 44, "#E0A000")]})
    rows.append(button(916, "Back", "返回  BACK", (0.5, 0.15), (300, 100), "#8A94A6",
                       [click(300, "ScoreUI", "closeMissions"), click(800, "AudioManager_New", "AllButtonClicks")]))
    card = {"name": "Card", "components": [rect((0.06, 0.1), (0.94, 0.92)), {"type": "Image", "color": [1, 1, 1, 0.92]}]}
    return panel(336, "Missions", [card] + rows, active=False, color=[0, 0, 0, 0.35])


def missions_host():
    """Always active, so the missions component registers before the first report of a run."""
    return {"name": "MissionsHost", "components": [{"type": "MissionSystem",
        "FruitM": "Fruit", "SoldierM": "Soldier", "BossM": "Boss", "WallM": "Wall",
        "Fruit_ClaimButton": 901, "HitSoldier_ClaimButton": 902, "Boss_ClaimButton": 903, "Wall_ClaimButton": 904,
        "FruitCount_Text": 911, "SoldierCount_Text": 912, "BossCount_Text": 913, "WallCount_Text": 914,
        "CoinUpdateText": 915}], "id": 920}


def settings_panel():
    """The settings screen: the music and effects sliders and the three toggles, bound to the scene's sound
    manager (a reloaded scene's copy hands them to the live one)."""
    def slider(sid, name, y, op):
        return {"id": sid, "name": name, "components": [
            rect((0.5, y), (0.5, y), size=(520, 40)), {"type": "Image", "color": "#8A94A6"},
            {"type": "Slider", "value": 1, "fillRect": sid + 1, "handleRect": sid + 2,
             "onValueChanged": [click(800, "AudioManager_New", op)]}],
            "children": [{"id": sid + 1, "name": "Fill", "components": [rect((0, 0), (1, 1)),
                                                                       {"type": "Image", "color": "#FF7A3D"}]},
                         {"id": sid + 2, "name": "Handle", "components": [rect((1, 0.5), (1, 0.5), size=(60, 60)),
                                                                         {"type": "Image", "color": "#FFFFFF"}]}]}
    children = [
        {"name": "MusicLabel", "components": [rect((0.5, 0.72), (0.5, 0.72), size=(600, 60)), text("音乐  MUSIC", 36)]},
        slider(930, "Music", 0.66, "ControlVolume"),
        {"name": "SfxLabel", "components": [rect((0.5, 0.56), (0.5, 0.56), size=(600, 60)), text("音效  SOUND", 36)]},
        slider(935, "Effects", 0.5, "ControlSoundVolume"),
        button(940, "MusicToggle", "MUSIC", (0.25, 0.36), (200, 90), "#FF7A3D",
               [click(800, "AudioManager_New", "ToggleMusic")], 30),
        button(941, "SfxToggle", "SFX", (0.5, 0.36), (200, 90), "#FF7A3D",
               [click(800, "AudioManager_New", "ToggleSFX")], 30),
        button(942, "VibToggle", "VIB", (0.75, 0.36), (200, 90), "#FF7A3D",
               [click(800, "AudioManager_New", "ToggleVib")], 30),
        button(943, "Back", "返回  BACK", (0.5, 0.2), (300, 100), "#8A94A6",
               [click(300, "ScoreUI", "BacktoMain"), click(800, "AudioManager_New", "AllButtonClicks")]),
    ]
    return panel(339, "InSettings", children, active=False, color=[0, 0, 0, 0.6])


def main():
    samples = catmull_rom(CONTROL)
    objects = []

    objects.append({"name": "Main Camera", "position": [0, 6, -10],
                    "components": [{"type": "Camera", "fieldOfView": 60, "farClip": 400,
                                    "backgroundColor": "#7EC8F0"}]})
    objects.append({"name": "Directional Light", "id": 2, "rotation": [50, -30, 0],
                    "components": [{"type": "Light", "lightType": "Directional", "intensity": 1.1,
                                    "color": "#FFF4E0"}]})
    objects.append({"name": "RenderSettings", "components": [
        {"type": "SceneRenderSettings", "fog": True, "fogColor": "#BFE3F5", "fogMode": "Linear",
         "fogStartDistance": 40, "fogEndDistance": 180, "ambientLight": "#6A7A8A", "sun": 2}]})

    objects.append({"id": 10, "name": "Path", "components": [
        {"type": "SplinePath", "points": CONTROL}]})

    # Ground tiles along the path, each turned to the path's heading.
    tiles = []
    for i, (p, yaw) in enumerate(along(samples, TILE_LENGTH)):
        color = "#8BC34A" if i % 2 else "#7CB342"
        d = i * TILE_LENGTH
        if abs(d - HOLE_AT) < TILE_LENGTH / 2:
            # Around the hole the tile is laid in pieces that leave the gap open.
            r = math.radians(yaw)
            hole_l, hole_r = HOLE_SIDE - HOLE_WIDTH / 2, HOLE_SIDE + HOLE_WIDTH / 2
            near, far = HOLE_AT - d - HOLE_LENGTH / 2, HOLE_AT - d + HOLE_LENGTH / 2
            half_w, half_l = TILE_WIDTH / 2, (TILE_LENGTH + 0.6) / 2
            pieces = [(-half_w, hole_l, -half_l, half_l), (hole_r, half_w, -half_l, half_l),
                      (hole_l, hole_r, -half_l, near), (hole_l, hole_r, far, half_l)]
            for k, (x0, x1, z0, z1) in enumerate(pieces):
                cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
                tiles.append({"name": f"Tile{i}_{k}", "tag": "Ground",
                              "position": [p[0] + cx * math.cos(r) + cz * math.sin(r), -0.5,
                                           p[2] - cx * math.sin(r) + cz * math.cos(r)],
                              "rotation": [0, yaw, 0], "scale": [x1 - x0, 1, z1 - z0],
                              "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
                                             {"type": "MeshRenderer", "shape": "Box", "material": {"color": color}}]})
            continue
        tiles.append({"name": f"Tile{i}", "tag": "Ground", "position": [p[0], -0.5, p[2]], "rotation": [0, yaw, 0],
                      "scale": [TILE_WIDTH, 1, TILE_LENGTH + 0.6],
                      "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
                                     {"type": "MeshRenderer", "shape": "Box", "material": {"color": color}}]})
    objects.append({"name": "Track", "children": tiles})

    objects.append({"name": "Level", "children": level_content(samples)})
    write_level_resources()
    write_obstacle_resources()
    write_boss_resources()

    # Scenery for the eye: walls beside the run, out of the player's reach.
    props = []
    for i, (p, yaw) in enumerate(along(samples, 60.0)[1:]):
        for side in (-7.5, 7.5):
            r = math.radians(yaw)
            props.append({"name": f"Wall{i}{'L' if side < 0 else 'R'}",
                          "position": [p[0] + side * math.cos(r), 1.5, p[2] - side * math.sin(r)],
                          "rotation": [0, yaw, 0], "scale": [1, 3, 6],
                          "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
                                         {"type": "MeshRenderer", "shape": "Box",
                                          "material": {"color": "#B0A090"}}]})
    objects.append({"name": "Scenery", "children": props})

    start = CONTROL[0]

    player = {
        "id": 101, "name": "Player", "tag": "Player", "layer": PLAYER_LAYER,
        "components": [
            # Dynamic, so that collisions reach the player and the jump's velocity and extra gravity act; it
            # stays upright.
            {"type": "RigidBody", "isKinematic": False, "useGravity": True,
             "constraints": {"freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True}},
            {"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.5, "height": 2},
            {"type": "Animator", "controller": "Player/Runner"},
            # The player's clips call these by name: sounds, fist and foot bursts, the camera shake.
            {"type": "ImpulseSource", "amplitudeGain": 0.6},
            {"type": "AnimEventTriggers", "punchParticle": "Effects/Sparks", "kickParticle": "Effects/Dust",
             "Fist": 106, "Leg": 107, "cimp": {"ref": 101}},
            {"type": "PHealth"},
            {"type": "Outline", "enabled": False, "color": "#FFEB3B"},
            {"type": "PlayerController", "speed": 0.012, "GroundCheck": 102, "ParticleTransform": 103,
             "LeftClamp": 104, "RightClamp": 105, "SpawnLevelPoints": [20, 21], "scoreUI": 300,
             "vcam1": {"ref": 201}, "vcam2": {"ref": 202}, "vcamLeft": {"ref": 203}, "vcamRight": {"ref": 204},
             "vcam_PlayerCloseup": {"ref": 205}, "hb": {"ref": 101}, "trans_speed": 6, "SupermanTime": 3,
             "movementspeed": 8, "Boss": 400, "TapTapText": 431,
             "Colordoor": PLAYER_DOOR_COLOR, "PS1": "Effects/Crunch", "PS2": "Effects/Squash", "PS3": "Effects/Juice",
             "PS4": "Effects/Splat", "PS5": "Effects/Sparks", "PS6": "Effects/Swirl", "coinFx": "Effects/CoinFx"},
        ],
        "children": [
            {"name": "Body", "position": [0, 1, 0], "components": [
                {"type": "MeshRenderer", "shape": "Capsule", "material": {"color": "#5C6BC0"}}]},
            {"name": "Head", "position": [0, 2.3, 0], "scale": [0.7, 0.7, 0.7], "components": [
                {"type": "MeshRenderer", "shape": "Sphere", "material": {"color": "#FFCC80"}}]},
            {"id": 102, "name": "GroundCheck", "position": [0, 0.1, 0]},
            {"id": 103, "name": "ParticleTransform", "position": [0, 1, 0]},
            {"id": 106, "name": "Fist", "position": [0.45, 1.4, 0.6]},
            {"id": 107, "name": "Leg", "position": [0.25, 0.3, 0.5]},
        ],
    }
    # The clamps and the spawn and revive points ride with the follower, so they stay beside the player in
    # the bends and a revive puts the player where the follower is.
    objects.append({"id": 100, "name": "PlayerPath", "position": start, "components": [
        {"type": "PathFollower", "path": {"ref": 10}, "endRule": "Stop", "speed": 0, "ThisSpeed": 9}],
        "children": [player,
                     {"id": 20, "name": "SpawnPoint0", "position": [0, 0.05, 0]},
                     {"id": 21, "name": "SpawnPoint1", "position": [0, 0.05, 0]},
                     {"id": 104, "name": "LeftClamp", "position": [-4, 0, 0]},
                     {"id": 105, "name": "RightClamp", "position": [4, 0, 0]}]})

    def vcam(cid, name, priority, offset, fov=60, follow=101):
        return {"id": cid, "name": name, "components": [
            {"type": "VirtualCamera", "priority": priority, "follow": follow, "lookAt": follow,
             "fieldOfView": fov, "followStage": {"followOffset": offset, "damping": 0.3},
             "aim": {"screenY": 0.55}},
            {"type": "ImpulseListener"}]}

    objects.append({"name": "Cameras", "children": [
        vcam(201, "vcam1", 1, [0, 6, -9]),
        vcam(202, "vcam2", 0, [13, 7, 0], 57),
        vcam(203, "vcamLeft", -1, [-4, 6, -9]),
        vcam(204, "vcamRight", -1, [4, 6, -9]),
        vcam(205, "vcam_PlayerCloseup", 12, [0, 2.6, 5.5], 50),
        # The result view and the camera that follows the flying boss; both off until the boss dies.
        dict(vcam(206, "ResultCam", 20, [10, 9, -14], 60, follow=402), active=False),
        dict(vcam(207, "BossCam", 15, [9, 8, -16], 60, follow=402), active=False),
    ]})

    start_button = {"id": 310, "name": "StartButton", "components": [
        rect((0.5, 0.2), (0.5, 0.2), size=(420, 140)),
        {"type": "Image", "color": "#FF7043"},
        {"type": "Button", "onClick": [
            {"target": 300, "component": "ScoreUI", "op": "OnStart"},
            {"target": 300, "component": "ScoreUI", "op": "camDisable"}]}],
        "children": [{"name": "Label", "components": [rect((0, 0), (1, 1)), text("开始  START", 56)]}]}
    hint = {"name": "Hint", "components": [rect((0.5, 0.32), (0.5, 0.32), size=(900, 80)),
                                           text("拖动手指左右移动  Drag to steer", 36)]}
    canvas = {"id": 320, "name": "Canvas", "components": [
        rect((0, 0), (1, 1)), {"type": "Canvas", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.5}],
        "children": [
            panel(330, "Menu", [start_button, hint, button(
                917, "MissionsButton", "任务  MISSIONS", (0.5, 0.1), (420, 100), "#3DCB6F",
                [click(300, "ScoreUI", "OpenMissions"), click(800, "AudioManager_New", "AllButtonClicks")], 36),
                button(918, "SettingsButton", "设置", (0.12, 0.93), (130, 90), "#8A94A6",
                       [click(300, "ScoreUI", "EnterSetting"), click(800, "AudioManager_New", "AllButtonClicks")],
                       32)]),
            panel(331, "InGame", [
                {"id": 341, "name": "GrowCount", "components": [
                    rect((0, 1), (0, 1), pos=(40, -60), size=(300, 70), pivot=(0, 1)), text("0", 44, align="MiddleLeft")]},
                {"id": 342, "name": "CoinCount", "components": [
                    rect((1, 1), (1, 1), pos=(-40, -60), size=(300, 70), pivot=(1, 1)),
                    text("0", 44, "#FFD54F", "MiddleRight")]}], active=False),
            panel(332, "Fight", [
                {"id": 431, "name": "TapTap", "active": False, "components": [
                    rect((0.5, 0.25), (0.5, 0.25), size=(700, 100)), text("点击攻击  TAP TAP", 56, "#FFEB3B")]},
                {"id": 432, "name": "BossBar", "components": [
                    rect((0.5, 0.9), (0.5, 0.9), size=(560, 36)), {"type": "Image", "color": "#424242"},
                    {"type": "Slider", "value": 1, "fillRect": 433, "interactable": False}],
                 "children": [{"id": 433, "name": "Fill", "components": [
                     rect((0, 0), (1, 1)), {"type": "Image", "color": "#E53935"}]}]}], active=False),
            result_panel(),
            panel(333, "Win", [], active=False),
            panel(334, "dead", [{"name": "Title", "components": [rect((0.5, 0.6), (0.5, 0.6), size=(700, 120)),
                                                                 text("失败  FAILED", 72, "#FF5252")]}],
                  active=False, color=[0, 0, 0, 0.5]),
            panel(335, "dead1", [{"name": "Title", "components": [rect((0.5, 0.6), (0.5, 0.6), size=(700, 120)),
                                                                  text("失败  FAILED", 72, "#FF5252")]}],
                  active=False, color=[0, 0, 0, 0.5]),
            missions_panel(),
            panel(337, "ScoreMain", [
                {"id": 343, "name": "MCount", "components": [
                    rect((1, 1), (1, 1), pos=(-40, -60), size=(360, 70), pivot=(1, 1)),
                    text("0", 44, "#FFD54F", "MiddleRight")]}]),
            panel(338, "resume", [], active=False),
            settings_panel(),
            panel(340, "Keyspanel", [], active=False),
            panel(344, "chestpanel", [], active=False),
        ]}
    objects.append(canvas)
    objects.append({"id": 350, "name": "ShopCanvas", "active": False, "components": [rect((0, 0), (1, 1))]})

    objects.append({"id": 300, "name": "ScoreUI", "components": [
        {"type": "ScoreUI", "player": {"ref": 101}, "pathfollower": {"ref": 100},
         "MCount": 343, "GrowCount": 341, "CoinCount": 342, "Menu": 330, "InGame": 331, "Fight": 332, "Win": 333,
         "dead": 334, "dead1": 335, "Missions": 336, "ScoreMain": 337, "resume": 338, "InSettings": 339,
         "MainCanvas": 320, "ShopCanvas": 350, "Keyspanel": 340, "chestpanel": 344}]})

    # Stand-ins for the channel SDK's adverts when no native SDK runs (a desktop), over every screen: the
    # rewarded video answers "watch" or "skip" through the native receiver. Then the message label.
    def ad_close(bid, op, label="关闭  CLOSE"):
        return button(bid, "Close", label, (0.5, 0.3), (360, 110), "#546E7A", [click(960, "ADManager", op)])
    objects.append({"id": 950, "name": "AdCanvas", "components": [
        rect((0, 0), (1, 1)),
        {"type": "Canvas", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.5, "sortingOrder": 10}],
        "children": [
            {"id": 951, "name": "Banner", "active": False, "components": [
                rect((0, 0), (1, 0), size=(0, 110), pivot=(0.5, 0)),
                {"type": "Image", "color": "#263238", "raycastTarget": False}],
             "children": [{"name": "Label", "components": [rect((0, 0), (1, 1)), text("广告  BANNER AD", 36)]}]},
            panel(952, "Inter", [{"name": "Title", "components": [
                rect((0.5, 0.6), (0.5, 0.6), size=(700, 120)), text("插屏广告  INTERSTITIAL AD", 48)]},
                ad_close(955, "CloseInter")], active=False, color="#1B2631DD"),
            panel(953, "Video", [{"name": "Title", "components": [
                rect((0.5, 0.6), (0.5, 0.6), size=(700, 120)), text("激励视频  REWARDED VIDEO", 48)]},
                button(956, "Watch", "观看  WATCH", (0.5, 0.42), (360, 110), "#2E7D32", [click(960, "ADManager", "WatchVideo")]),
                button(957, "Skip", "跳过  SKIP", (0.5, 0.3), (360, 110), "#546E7A", [click(960, "ADManager", "SkipVideo")])],
                active=False, color="#1B2631DD"),
            panel(954, "BigNative", [{"name": "Title", "components": [
                rect((0.5, 0.6), (0.5, 0.6), size=(700, 120)), text("原生广告  NATIVE AD", 48)]},
                ad_close(958, "CloseBigNative")], active=False, color="#1B2631DD"),
            {"id": 961, "name": "Tips", "components": [rect((0.5, 0.75), (0.5, 0.75), size=(640, 100)),
                                                      {"type": "Image", "color": "#000000CC", "raycastTarget": False}],
             "children": [{"id": 962, "name": "Label", "components": [rect((0, 0), (1, 1)), text("", 40)]}]},
        ]})
    objects.append({"id": 960, "name": "ADManager", "components": [
        {"type": "ADManager", "banner": 951, "inter": 952, "video": 953, "bigNative": 954}]})
    objects.append({"id": 963, "name": "ShowTipsText", "components": [
        {"type": "ShowTipsText", "TipsText": 961, "text": 962}]})
    objects.append(sound_manager())
    objects.append(missions_host())

    with open(OUT, "w", encoding="utf-8") as f:
        json.dump({"objects": objects}, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
