"""Templates of the walls, doors, puzzles, traps and soldiers, and the effects the level spawns."""
from names import PLAYER_TAGS
from scenelib import (TILE_WIDTH, WALL_WIDTH, burst, mesh, one_shot_controller, part, solid, volume_part, write_anim,
                      write_resource)
from rigs import soldier_rig, write_soldier_clips

# The colour the player's gates let through; its gate spans the middle and the right of the track, the
# killing one the left lane.
PLAYER_DOOR_COLOR = "Green"
# The walls' stone: two tones of brick over darker mortar.
BRICK_COLORS = ["#D9B38C", "#C4946A"]
MORTAR_COLOR = "#7B5E4A"
# What warns: the danger red with near black, and the crusher's hazard yellow.
DANGER_RED = "#FF4D4D"
DANGER_DARK = "#2D2D2D"
HAZARD_YELLOW = "#FFD600"


def colour_symbol(name, colour, pos, size, hexcol="#FFFFFF"):
    """The shape a colour stands for, so a player who cannot tell the colours apart reads the gate: a ring
    for green, a cross for red, a point-up triangle for yellow. Faces -z (toward the runner), `size` wide."""
    if colour == "Green":
        return [part(name, pos, [size, size * 0.8, size], hexcol, "Torus", rotation=[90, 0, 0])]
    if colour == "Red":
        return [part(f"{name}{i}", pos, [size * 0.22, size * 0.5, size * 0.12], hexcol, "RoundedBox",
                     rotation=[0, 0, angle]) for i, angle in enumerate((45, -45))]
    return [part(name, pos, [size * 0.6, size * 0.25, size * 0.12], hexcol, "Cone", rotation=[0, 0, 0])]
GREEN_GATE_WIDTH = 7.0
RED_GATE_WIDTH = 4.4


def blade_parts(scale):
    """The look of a blade trap for an object of `scale` (its collider's box, the blades across the track):
    two steel discs facing the runner with danger-red edges on a dark bar. The parts are laid out in world
    sizes whatever the box's proportions."""
    sx, sy, sz = scale
    parts = [part("Bar", [0, -0.5 + 0.1 / sy, 0], [1.05, 0.2 / sy, 0.7], DANGER_DARK, "RoundedBox")]
    for i, x in enumerate((-0.6, 0.6)):
        # The discs stand on edge: turned a quarter about x, so their axis points down the track.
        parts.append(part(f"Disc{i}", [x / sx, 0.3 / sy, 0], [1.1 / sx, 0.07 / sz, 1.1 / sy], "#CFD8DC", "Cylinder",
                          rotation=[90, 0, 0]))
        parts.append(part(f"Edge{i}", [x / sx, 0.3 / sy, 0], [1.2 / sx, 0.32 / sz, 1.2 / sy], DANGER_RED, "Torus",
                          rotation=[90, 0, 0]))
        parts.append(part(f"Hub{i}", [x / sx, 0.3 / sy, -0.09 / sz], [0.25 / sx, 0.25 / sy, 0.1 / sz], DANGER_DARK,
                          "Sphere"))
    return parts


def hole_rim(scale, depth):
    """The warning rim around a pit: danger-red kerbs with dark corners at ground level, for the pit's
    shade object of `scale` lying `depth` below the ground."""
    sx, sy, sz = scale
    up = (depth + 0.04) / sy
    kerb = 0.18
    rim = []
    for i, side in enumerate((-1, 1)):
        rim.append(part(f"KerbX{i}", [side * (0.5 + kerb / 2 / sx), up, 0], [kerb / sx, 0.08 / sy, 1 + 2 * kerb / sz],
                        DANGER_RED, "RoundedBox"))
        rim.append(part(f"KerbZ{i}", [0, up, side * (0.5 + kerb / 2 / sz)], [1, 0.08 / sy, kerb / sz],
                        DANGER_RED, "RoundedBox"))
    return rim


def write_level_resources():
    """The first level's templates: the walls (intact and broken) and the pick-up and hit effects."""
    # The intact wall shows the same three courses of six bricks it breaks into, over dark mortar.
    courses = [part(f"Course{row}Brick{col}", [(col - 2.5 + 0.3 * (row % 2) * 6 / WALL_WIDTH) / 6,
                                               (row - 1) / 3, 0],
                    [1 / 6 - 0.012, 1 / 3 - 0.03, 1.08], BRICK_COLORS[(row + col) % 2], "RoundedBox")
               for row in range(3) for col in range(6)]
    write_resource("Level/BreakableWall", {
        "name": "BreakableWall", "position": [0, 1.5, 0], "scale": [WALL_WIDTH, 3, 0.6], "tag": PLAYER_TAGS["kWall"],
        "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1, 1, 1]}, mesh("Box", MORTAR_COLOR)],
        "children": courses})
    bricks = []
    for row in range(3):
        for col in range(6):
            x = (col - 2.5) * WALL_WIDTH / 6
            bricks.append({"name": f"Brick{row}{col}", "position": [x + 0.3 * (row % 2), 0.5 + row, 0.1 * (col % 3)],
                           "rotation": [0, 15 * (col - 2.5), 10 * (row - 1)],
                           "scale": [WALL_WIDTH / 6 - 0.05, 0.95, 0.55],
                           "components": [{"type": "RigidBody", "mass": 0.2},
                                          {"type": "BoxCollider", "size": [1, 1, 1]},
                                          mesh("RoundedBox", BRICK_COLORS[(row + col) % 2])]})
    # The wall goes in a puff of dust and chips as its bricks fly.
    dust = burst("BreakDust", "#D7CCC8", 36, 4, 0.5, 0.3, 80)
    dust["position"] = [0, 1.2, 0]
    chips = burst("BreakChips", BRICK_COLORS[1], 24, 7, 0.2, 1.2, 60)
    chips["position"] = [0, 1.5, 0]
    # The pieces lie where they fell for two seconds, then fade out and are gone.
    write_resource("Level/BrokenWall", {"name": "BrokenWall",
                                        "components": [{"type": "FadeAway", "delay": 2, "duration": 1}],
                                        "children": bricks + [dust, chips]})
    write_resource("Effects/Crunch", burst("Crunch", "#FFEB3B", 24, 4, 0.25, 0.5))
    write_resource("Effects/Juice", burst("Juice", "#FF7043", 16, 2.5, 0.35, 1.0, 60))
    write_resource("Effects/Squash", burst("Squash", "#6D4C41", 24, 3.5, 0.3, 1.0, 70))
    write_resource("Effects/Splat", burst("Splat", "#8D6E63", 12, 2, 0.4, 1.5, 80))
    write_resource("Effects/Sparks", burst("Sparks", "#FFFFFF", 20, 6, 0.15, 0.2, 80))
    write_resource("Effects/Swirl", burst("Swirl", "#80DEEA", 30, 3, 0.2, 0, 90))
    write_resource("Effects/CoinFx", burst("CoinFx", "#FFD54F", 14, 3, 0.2, 0.3, 50))
    write_resource("Effects/Dust", burst("Dust", "#BCAAA4", 30, 2.5, 0.35, 0.2, 85))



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
    wall = {"id": pid + 1, "name": "FlameWall", "tag": PLAYER_TAGS["kObstracle"], "position": [0, 0, depth_at],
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
            part("SlabBody", [0, 1.6, 0], [8, 3.2, 0.6], "#8D6E63", tag=PLAYER_TAGS["kObstracle"],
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
            *[sym for band, y in (("Green", 0.6), ("Red", 1.8), ("Yellow", 3.0)) for x in (-3.5, 0, 3.5)
              for sym in colour_symbol(f"{band}Mark{x:g}", band, [x, y, -0.2], 0.8, "#FFFFFF")],
            volume_part("DoorVolume", None, [track, 3, 1], pos=(0, 0, -8), components=[{"type": "ColorDoors"}])]}]})

    # Colour gates: the matching one lets the player through, the other kills.
    for colour, hexcol, width in (("Green", "#66BB6A", GREEN_GATE_WIDTH), ("Red", "#EF5350", RED_GATE_WIDTH)):
        door_tag = PLAYER_TAGS["kColorDoor"]
        write_resource(f"Level/{colour}Gate", {"name": f"{colour}Gate", "tag": door_tag, "components": [
            solid([width, 3, 0.6], (0, 1.5, 0), True), {"type": "OpenDoor", "ThisStringName": colour}], "children": [
            part("PostL", [-width / 2, 1.6, 0], [0.3, 3.2, 0.3], hexcol),
            part("PostR", [width / 2, 1.6, 0], [0.3, 3.2, 0.3], hexcol),
            part("Lintel", [0, 3.3, 0], [width + 0.3, 0.3, 0.3], hexcol),
            part("Veil", [0, 1.6, 0], [width - 0.3, 3.0, 0.05], hexcol + "55")] +
            colour_symbol("Symbol", colour, [0, 4.1, -0.1], 1.1, hexcol)})

    # The music tiles: six rows of red and green tiles; the sixth step brings the gate down, and the
    # solved field sinks with it.
    write_anim("Level/MusicTiles", "controller",
               one_shot_controller({"CloseGate": "bool"}, "Level/MusicGateClose", [0, -3.0, 0], 0.6))
    tiles = []
    for row in range(6):
        for lane in range(3):
            red = (row + lane) % 2 == 0
            tiles.append({"name": f"Tile{row}{lane}", "tag": PLAYER_TAGS["kRed"] if red else PLAYER_TAGS["kGreen"],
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
            part("JawBody", [0, 1.6, 0], [3.0, 3.2, 3.0], "#78909C", tag=PLAYER_TAGS["kObstracle"],
                 components=[solid([1, 1, 1])]),
            part("JawFace", [1.55, 1.6, 0], [0.1, 2.8, 2.6], DANGER_DARK)] + [
            part(f"Stripe{i}", [1.62, 0.45 + 0.46 * i, 0], [0.06, 0.23, 2.5], HAZARD_YELLOW, rotation=[35, 0, 0])
            for i in range(6)] + [
            part("Cap", [0, 3.3, 0], [3.1, 0.2, 3.1], DANGER_RED, "RoundedBox")]},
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
            part("Body", [0, 0.8, 0], [1.6, 0.8, 1.6], "#8D6E63", "Cylinder", rotation=[90, 0, 0],
                 tag=PLAYER_TAGS["kObstracle"], components=[solid([1, 2, 1])]),
            part("HoopA", [0, 0.8, 0.5], [1.7, 0.1, 1.7], "#424242", "Cylinder", rotation=[90, 0, 0]),
            part("HoopB", [0, 0.8, -0.5], [1.7, 0.1, 1.7], "#424242", "Cylinder", rotation=[90, 0, 0])]}]})

    # The sword soldier: it walks, swings (the swing calls its sound) and goes down.
    write_soldier_clips()
    write_anim("Level/SwordSoldier", "controller", {
        "parameters": {"moveright": "bool", "SwordHit": "bool", "death": "trigger"},
        "clips": ["Level/SoldierWalk", "Level/SoldierSwing", "Level/SoldierDown"],
        "states": [{"name": "Walk", "clip": "SoldierWalk"}, {"name": "Swing", "clip": "SoldierSwing"},
                   {"name": "Down", "clip": "SoldierDown"}],
        "entry": "Walk",
        "transitions": [{"from": "Walk", "to": "Swing", "when": [{"param": "SwordHit"}], "duration": 0.1},
                        {"from": "any", "to": "Down", "when": [{"param": "death"}], "duration": 0.05}]})
    write_resource("Level/SwordSoldier", {"name": "SwordSoldier", "tag": PLAYER_TAGS["kSwordSoldier"], "components": [
        solid([1.3, 2.4, 1.3], (0, 1.2, 0), True),
        {"type": "Animator", "controller": "Level/SwordSoldier", "applyRootMotion": True},
        {"type": "SwordSoldier"}], "children": soldier_rig()})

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


