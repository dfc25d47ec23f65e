"""The first level's layout (the template "NewLevelsMain/Level1": ground tiles, what the run meets along the
middle path, scenery), and the ending area the game scene keeps for every layout where the paths meet:
the arena floor, the castle, the boss fight, the end walls and the bonus level's hammer."""
import json
import os

from scenelib import (COLLECTABLES_LAYER, FRUITS_COLOR_LAYER, HOLE_LENGTH, HOLE_SIDE, HOLE_WIDTH, TILE_WIDTH, along,
                      beside, catmull_rom, math, mesh, point_at, write_resource)
from obstacles import GREEN_GATE_WIDTH, RED_GATE_WIDTH, blade_parts, hole_rim
from bosses import BOSS_COLORS, BOSS_REACH, fight_place, target_z
from paths import LAYOUT_END, PATHS
from tutorial_zones import tutorial_zone
from shapes import changer_parts, coin_look, coin_parts, fruit_look, fruit_parts, key_look, key_parts
from props import ambient_props
from castle_breaker import castle_breaker
from ragdoll_fight import ragdoll_arena
from arena import ARENA_LENGTH, ARENA_WIDTH, arena_floor, arena_ground

# The first level's track, in two shades tile by tile.
LEVEL1_TILES = ["#7CB342", "#8BC34A"]
# Where the first level's hole opens (its size and side are every layout's).
HOLE_AT = 220.0


def boss_area(samples):
    """The fight at the end of the path: the boss-fight object in world axes (its flight goes along +z), its
    origin BOSS_REACH ahead of where the ordinary bosses stand, so that the big boss's fixed placement and
    capsule land just in front of them. Its child tagged "Target" stops the player and starts the fight;
    the flight is measured from the marker at its origin."""
    _, origin = fight_place(samples)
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
                      castle_breaker(),
                      {"name": "Target", "tag": "Target", "position": [0, 0, target_z()],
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
        add(f"{kind}@{distance:g}", kind, distance, side, [0.8, 0.8, 0.8], "Sphere", height=0.7,
            layer=COLLECTABLES_LAYER, components=fruit_look(kind), children=fruit_parts(kind))

    def wall(name, distance):
        pos, yaw = beside(samples, distance, 0, 0)
        items.append({"name": name, "position": pos, "rotation": [0, yaw, 0], "components": [
            {"type": "Wallparent", "Breakablewall": "Level/BreakableWall", "destructableBricks": "Level/BrokenWall"}]})

    # A changer gate: the run's fruit is the apple from here on.
    add("Apple_Changer", "Apple_Changer", 6, 0, [TILE_WIDTH * 0.7, 2.2, 0.3], height=1.1,
        layer=FRUITS_COLOR_LAYER, children=changer_parts("Apple", [TILE_WIDTH * 0.7, 2.2, 0.3]))
    for d in (10, 13, 16, 19, 22, 25):
        fruit("Apple", d)
    for d in (30, 33):
        fruit("Banana", d)
    for d in (42, 44, 46):
        add(f"Coin@{d}", "coin", d, 1.8, [0.7, 0.7, 0.15], "Box", height=0.8, components=coin_look(),
            children=coin_parts())
    add("Key", "key", 53, 0, [0.4, 0.9, 0.2], "Box", height=0.9, components=key_look(), children=key_parts())
    for d in (57, 60, 63):
        fruit("Apple", d)
    fruit("Goat", 66)
    wall("Wall1", 72)
    # The jump pad: a launch volume over a flat pad.
    add("JumpPad", "jump", 90, 0, [TILE_WIDTH, 1.2, 2.5], height=0.6)
    add("JumpPadLook", "Untagged", 90, 0, [3.0, 0.08, 2.5], color="#29B6F6", height=0.04, trigger=True)
    for d in (135, 139):
        add(f"Blades@{d}", "MovingBlades", d, 0, [2.4, 0.6, 0.3], height=0.3, trigger=False,
            children=blade_parts([2.4, 0.6, 0.3]))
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
        trigger=True, children=hole_rim([HOLE_WIDTH, 0.02, HOLE_LENGTH], 0.3))
    add("Hole", "Hole", HOLE_AT, HOLE_SIDE, [HOLE_WIDTH - 0.2, 0.1, 1.0], height=0.02, trigger=False)
    add("Obstracle", "Obstracle", 240, -2.6, [1.2, 2.0, 1.2], color="#D32F2F", height=1.0, trigger=False)
    for d in (250, 253, 256):
        fruit("Apple", d)
    wall("Wall2", 268)
    for d in (285, 290):
        add(f"Coin@{d}", "coin", d, -1.5, [0.7, 0.7, 0.15], "Box", height=0.8, components=coin_look(),
            children=coin_parts())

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
    # The boss view films the fight from just before the arena.
    from make_layouts import BOSS_VIEW_BEFORE, distance_to_z
    volume("CamChangeBoss", "CamChangeBoss", distance_to_z(samples, LAYOUT_END) - BOSS_VIEW_BEFORE)
    # A tutorial zone a few metres before the first of each kind of obstacle.
    for tag, distance in (("SelectedFruitTut", 3), ("JumpTut", 84), ("PathClearTut", 290), ("MCDoor", 318),
                          ("ColorDoorTut", 342), ("MusicTilesTut", 358), ("DoorTut", 424), ("SoldierTut", 446),
                          ("CrushersTut", 484), ("BarrelMoveTut", 506)):
        items.append(tutorial_zone(tag, *beside(samples, distance, 0, 0)))
    return items


def track_tiles(samples):
    """Ground tiles along the path up to where the scene's arena floor takes over, laid as every layout's
    are; around the hole the tile is laid in pieces that leave the gap open."""
    from types import SimpleNamespace
    from make_layouts import distance_to_z, ground
    return ground(SimpleNamespace(samples=samples, end=distance_to_z(samples, LAYOUT_END),
                                  holes=[(HOLE_AT, HOLE_SIDE)], look={"tiles": LEVEL1_TILES}))


def scenery(samples):
    """Walls beside the run for the eye, out of the player's reach."""
    props = []
    for i, (p, yaw) in enumerate(along(samples, 60.0)[1:]):
        if p[2] > LAYOUT_END:
            break
        for side in (-7.5, 7.5):
            r = math.radians(yaw)
            props.append({"name": f"Wall{i}{'L' if side < 0 else 'R'}",
                          "position": [p[0] + side * math.cos(r), 1.5, p[2] - side * math.sin(r)],
                          "rotation": [0, yaw, 0], "scale": [1, 3, 6],
                          "components": [{"type": "MeshRenderer", "shape": "Box",
                                          "material": {"color": "#B0A090"}}]})
    return props


def write_level1_layout():
    """The template the loader creates for level 1, in world coordinates along the middle path (the loader
    sits at the origin); its tag leaves the player on the middle path."""
    samples = catmull_rom(PATHS["lpath1"])
    write_resource("NewLevelsMain/Level1", {"name": "Level1", "tag": "Untagged", "children": [
        {"name": "Track", "children": track_tiles(samples)},
        {"name": "Level", "children": level_content(samples)},
        {"name": "Scenery", "children": scenery(samples) + [arena_ground({"tiles": LEVEL1_TILES})]},
        # Props stand beside the track, out of the runner's reach; some have colliders (a vase to tap).
        {"name": "Props", "children": ambient_props(samples)}]})


# The scene's objects of the ending area, referenced by the loader and the boss fight.
HAMMER_ID = 460
END_WALLS_ID = 461


def ending_area():
    """Where the three paths meet: a floor from the layouts' end on (the player's last stretch, the fight
    and the boss's flight lane), the castle the flying boss smashes, the boss fight, the end walls of the
    wall-run ending and the bonus level's hammer (hidden until a bonus level needs it)."""
    samples = catmull_rom(PATHS["lpath1"])
    end, end_yaw = point_at(samples, 1e9)
    floor = arena_floor("#9CCC65")
    castle = {"name": "Castle", "template": "Level/Castle", "position": [end[0], 0, end[2] + 5],
              "rotation": [0, end_yaw, 0]}
    walls = {"id": END_WALLS_ID, "name": "EndWalls", "tag": "EndWalls", "position": [end[0], 0, LAYOUT_END + 2],
             "children": [{"name": f"EndWall{side}", "position": [side * TILE_WIDTH * 0.75, 2, 0],
                           "scale": [1, 4, 8], "components": [mesh("Box", "#A1887F")]} for side in (-1, 1)]}
    hammer = {"id": HAMMER_ID, "name": "HammerProp", "active": False, "position": [end[0] + 4, 0, end[2] - 2],
              "children": [
                  {"name": "Handle", "position": [0, 2, 0], "scale": [0.4, 4, 0.4],
                   "components": [mesh("Box", "#8D6E63")]},
                  {"name": "Head", "position": [0, 4.2, 0], "scale": [2.2, 1.2, 1.2],
                   "components": [mesh("Box", "#78909C")]}]}
    fights = boss_area(samples)
    ordinary = fights[-1]
    # The ragdoll boss stands where the ordinary bosses do; the layouts that ask for it switch to it.
    boss_at = [ordinary["position"][0], 0, ordinary["position"][2] + target_z() + 1.5]
    lane_at = [end[0], 0, LAYOUT_END + ARENA_LENGTH]
    arena = ragdoll_arena(boss_at, ordinary, lane_at, ARENA_WIDTH)
    return [{"name": "Ending", "children": [floor, castle, walls, hammer] + fights + [arena]}]


SKY_BOXES = [("Sky/Sunny", "#F5E58C"), ("Sky/Dusk", "#9A7FD1"), ("Sky/Clear", "#A9E4F5")]


def write_sky_materials():
    """The three skies the loader picks from; the sky is drawn with the material's main colour."""
    folder = os.path.join(os.path.dirname(__file__), "..", "data", "materials")
    for path, color in SKY_BOXES:
        full = os.path.join(folder, path + ".json")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            json.dump({"color": color}, f, indent=1)
            f.write("\n")


