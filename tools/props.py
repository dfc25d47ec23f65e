"""Ambient and utility props: light chains, a windmill, a hovering orb, a turning sign, a roundabout with
cars, a vase that shatters when tapped (and its broken pieces), tumbling crates, a box that falls when pushed, a dragon whose breath
calls the dragon-fire sound hooks, a coin pool and the pair of corridor switches, as templates under
data/resources/Props/, with the pieces that set them going: a lift whose corridor the switches move, a pusher
for the box and a fountain for the pool. Every ordinary layout places a few of them beside its track.
"""
import math

from scenelib import beside, mesh, write_anim, write_resource

LED_POSTS = 6
LED_SPACING = 3.0


def led_chain():
    """Posts in a row along +z, each with a bulb; the first fires on its own timer, the light runs along
    the chain one post every half second."""
    posts = []
    for i in range(LED_POSTS):
        bulb = {"type": "LEDNode", "isFirstNode": i == 0, "isPointLightEn": True, "slowProgress": True}
        if i > 0:
            bulb["prevNode"] = 100 + i - 1
        posts.append({"name": f"Post{i}", "position": [0, 0, i * LED_SPACING], "children": [
            {"name": "Pole", "position": [0, 1, 0], "scale": [0.15, 2, 0.15], "components": [mesh("Cylinder", "#455A64")]},
            {"id": 100 + i, "name": "Bulb", "position": [0, 2.2, 0], "scale": [0.5, 0.5, 0.5], "components": [
                mesh("Sphere", "#FFEE58"), {"type": "Light", "lightType": "Point", "intensity": 1.5, "range": 4,
                                            "color": "#FFEE58"}, bulb]}]})
    return {"name": "LEDChain", "children": posts}


def windmill():
    return {"name": "Windmill", "children": [
        {"name": "Tower", "position": [0, 3, 0], "scale": [0.6, 6, 0.6], "components": [mesh("Cylinder", "#ECEFF1")]},
        {"name": "Rotor", "position": [0, 6, -0.5], "rotation": [90, 0, 0], "components": [
            {"type": "rotate", "RotateSpeed": 2}], "children": [
            {"name": "BladeA", "scale": [0.5, 0.1, 5], "components": [mesh("Box", "#E53935")]},
            {"name": "BladeB", "scale": [5, 0.1, 0.5], "components": [mesh("Box", "#E53935")]}]}]}


def hover_orb():
    return {"name": "HoverOrb", "position": [0, 2, 0], "scale": [1.2, 1.2, 1.2], "components": [
        mesh("Sphere", "#4FC3F7", "#0288D1"), {"type": "SphereHover", "Speed": 0.02, "Offset": 1}]}


def turning_sign():
    return {"name": "TurningSign", "children": [
        {"name": "Pole", "position": [0, 1.5, 0], "scale": [0.2, 3, 0.2], "components": [mesh("Cylinder", "#795548")]},
        {"name": "Board", "position": [0, 3.2, 0], "components": [{"type": "PlaneRotation"}], "children": [
            {"name": "Face", "scale": [2.4, 1.2, 0.15], "components": [mesh("Box", "#FFB300")]}]}]}


def vase():
    return {"name": "Vase", "position": [0, 0.9, 0], "components": [
        {"type": "BoxCollider", "size": [1.2, 1.8, 1.2]},
        {"type": "Destructable", "destructableBricks": "Props/VaseBroken"}], "children": [
        {"name": "Body", "scale": [1.2, 1.8, 1.2], "components": [mesh("Cylinder", "#7E57C2")]}]}


def vase_broken():
    shards = []
    for k, (x, z) in enumerate([(-0.3, -0.3), (0.3, -0.3), (-0.3, 0.3), (0.3, 0.3)]):
        shards.append({"name": f"Shard{k}", "position": [x, 0, z], "scale": [0.5, 0.6, 0.5], "components": [
            mesh("Box", "#7E57C2"), {"type": "BoxCollider"}, {"type": "RigidBody", "mass": 0.3},
            {"type": "RandomTorque"}]})
    return {"name": "VaseBroken", "children": shards}


def crates():
    return {"name": "Crates", "children": [
        {"name": f"Crate{k}", "position": [k * 0.2, 0.6 + k * 1.1, k * 0.1], "components": [
            mesh("Box", "#A1887F"), {"type": "BoxCollider"}, {"type": "RigidBody", "mass": 1},
            {"type": "RandomTorque"}]} for k in range(3)]}


def zigzag_box():
    return {"name": "ZigZagBox", "position": [0, 4, 0], "components": [
        mesh("Box", "#26A69A"), {"type": "BoxCollider"}, {"type": "RigidBody", "useGravity": False},
        {"type": "ZigZagBoxCollider"}]}


def coin_pool():
    return {"name": "CoinPool", "components": [{"type": "Pool", "pooledobject": ["Props/PooledCoin"], "maxpool": 5}]}


def pooled_coin():
    # Untagged: a fountain's coins are for the eye, and neither the runner nor the bot goes after them.
    return {"name": "PooledCoin", "scale": [0.7, 0.7, 0.15], "components": [
        {"type": "BoxCollider", "isTrigger": True}, mesh("Box", "#FFC107")]}


def corridor_switches():
    """A corridor piece and the two switches that move it, each re-arming the other; the switches find the
    scene's player when they are created (a template cannot refer to it)."""
    return {"name": "CorridorSwitches", "children": [
        {"id": 1, "name": "Corridor", "components": [{"type": "BoxCollider", "size": [4, 0.5, 12]}], "children": [
            {"name": "Floor", "scale": [4, 0.5, 12], "components": [mesh("Box", "#90A4AE")]}]},
        {"id": 2, "name": "Switch1", "position": [0, 0.5, -4], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [4, 1, 1]},
            {"type": "SwitchMoveCorridor1", "corridor": 1, "switch2": 3}]},
        {"id": 3, "name": "Switch2", "active": False, "position": [0, 0.5, 4], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [4, 1, 1]},
            {"type": "SwitchMoveCorridor2", "corridor": 1, "switch1": 2}]}]}


# Where the switches put the corridor, in its parent's axes, and the corridor's world turn at each place.
CORRIDOR_LOW = (12.4, 111.6, -77.9)
CORRIDOR_HIGH = (78.086, 204.56, -50.707)
CORRIDOR_HIGH_YAW = -90
# The corridor's move from its low place to its high one.
CORRIDOR_TRAVEL = [h - l for h, l in zip(CORRIDOR_HIGH, CORRIDOR_LOW)]
# The lift's frame shrinks those places to a lift beside the track: the high place this far above the low.
LIFT_SCALE = 0.04
LIFT_FLOOR = (4, 0.5, 8)
# The rider drifts down at about g / drag: slow enough to watch the corridor come up under it.
RIDER_DRAG = 4.0
# The switches' thin slabs the rider drifts through: above the raised corridor, and above the lowered one.
SWITCH1_ABOVE_HIGH = 0.5
SWITCH2_ABOVE_LOW = 2.2


def _rot(axis, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return {"x": [[1, 0, 0], [0, c, -s], [0, s, c]], "y": [[c, 0, s], [0, 1, 0], [-s, 0, c]],
            "z": [[c, -s, 0], [s, c, 0], [0, 0, 1]]}[axis]


def _mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def _apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def _euler_matrix(e):
    """The turn of Euler degrees as the engine composes them: z first, then x, then y."""
    return _mul(_rot("y", e[1]), _mul(_rot("x", e[0]), _rot("z", e[2])))


def _matrix_euler(m):
    x = math.degrees(math.asin(max(-1.0, min(1.0, -m[1][2]))))
    y = math.degrees(math.atan2(m[0][2], m[2][2]))
    z = math.degrees(math.atan2(m[1][0], m[1][1]))
    return [x, y, z]


def lift_frame():
    """The frame the corridor's two places are given in: tilted so the high place stands straight above the
    low one, shrunk by LIFT_SCALE, and set so the low place is the lift's floor. Returns the frame's
    position, Euler turn and the matrix of that turn."""
    d = CORRIDOR_TRAVEL
    z = math.degrees(math.atan2(d[0], d[1]))
    up = d[0] * math.sin(math.radians(z)) + d[1] * math.cos(math.radians(z))
    x = math.degrees(math.atan2(-d[2], up))
    euler = [x, 0.0, z]
    m = _euler_matrix(euler)
    low = [LIFT_SCALE * v for v in _apply(m, CORRIDOR_LOW)]
    position = [-low[0], LIFT_FLOOR[1] / 2 - low[1], -low[2]]
    return position, euler, m


def lift_rise():
    return LIFT_SCALE * math.sqrt(sum(v * v for v in CORRIDOR_TRAVEL))


def corridor_lift():
    """The corridor switches at work beside the track: a lift whose floor the switches move between its low
    and its high place, and a slow-falling rider that sets them off. Drifting down onto the raised floor the
    rider crosses the first switch, which drops the floor away; drifting down after it, it crosses the second,
    which brings the floor up with it on board and lets it off at the top; and round again. The switches
    answer to the rider alone, never to the runner."""
    position, euler, m = lift_frame()
    inverse = [list(r) for r in zip(*m)]
    undo = _matrix_euler(inverse)
    shrink = 1 / LIFT_SCALE
    rise = lift_rise()
    top = LIFT_FLOOR[1]

    def in_frame(world):
        return [v * shrink for v in _apply(inverse, [w - p for w, p in zip(world, position)])]

    def upright(entry):
        # A part of the frame laid out in the lift's own axes and at its own size.
        entry.update({"rotation": undo, "scale": [shrink] * 3})
        return entry

    slab = [1.6, 0.4, 1.6]
    corridor = upright({"id": 1, "name": "Corridor", "position": list(CORRIDOR_LOW), "components": [
        {"type": "BoxCollider", "size": list(LIFT_FLOOR)}], "children": [
        {"name": "Floor", "scale": list(LIFT_FLOOR), "components": [mesh("Box", "#90A4AE")]},
        {"name": "Stripe", "position": [0, top / 2 + 0.01, 0], "scale": [0.6, 0.02, LIFT_FLOOR[2] - 0.4],
         "components": [mesh("Box", "#FFCA28")]}]})
    switch1 = upright({"id": 2, "name": "Switch1", "position": in_frame([0, top + rise + SWITCH1_ABOVE_HIGH, 0]),
                       "components": [{"type": "BoxCollider", "isTrigger": True, "size": slab},
                                      {"type": "SwitchMoveCorridor1", "corridor": 1, "switch2": 3, "player": 4}]})
    switch2 = upright({"id": 3, "name": "Switch2", "active": False,
                       "position": in_frame([0, top + SWITCH2_ABOVE_LOW, 0]),
                       "components": [{"type": "BoxCollider", "isTrigger": True, "size": slab},
                                      {"type": "SwitchMoveCorridor2", "corridor": 1, "switch1": 2, "player": 4}]})
    posts = []
    for k, (x, z) in enumerate([(-3, -3), (3, -3), (-3, 3), (3, 3)]):
        height = rise + 1.5
        posts.append({"name": f"Post{k}", "position": [x, height / 2, z], "scale": [0.25, height, 0.25],
                      "components": [mesh("Cylinder", "#546E7A")]})
    rider = {"id": 4, "name": "Rider", "position": [0, top + rise + 2.0, 0], "scale": [1.0, 1.0, 1.0],
             "components": [mesh("Sphere", "#EF5350", "#B71C1C"), {"type": "SphereCollider", "radius": 0.5},
                            {"type": "RigidBody", "mass": 0.2, "drag": RIDER_DRAG,
                             "constraints": {"freezeRotationX": True, "freezeRotationY": True,
                                             "freezeRotationZ": True}}]}
    return {"name": "CorridorLift", "children": [
        {"name": "Frame", "position": position, "rotation": euler, "scale": [LIFT_SCALE] * 3,
         "children": [corridor, switch1, switch2]},
        {"name": "Posts", "children": posts}, rider]}


def pushed_box():
    """A box on a shelf and a block tagged "PressureMove" behind it; woken, the block slides along its beam
    and knocks the box off the shelf, and the box falls."""
    lift = 4.25
    write_anim("Props/PusherSlide", "clip", {"name": "PusherSlide", "length": 0.8, "curves": [
        {"path": "Pusher", "property": "position", "interp": "smooth",
         "keys": [[0, [0, lift, -3.0]], [0.8, [0, lift, -1.1]]]}]})
    write_anim("Props/Pusher", "controller", {
        "parameters": {"Wake": "bool"}, "clips": ["Props/PusherSlide"],
        "states": [{"name": "Still"}, {"name": "Slide", "clip": "PusherSlide"}, {"name": "Done"}],
        "entry": "Still",
        "transitions": [{"from": "Still", "to": "Slide", "when": [{"param": "Wake"}]},
                        {"from": "Slide", "to": "Done", "exitTime": 1}]})
    return {"name": "PushedBox", "components": [{"type": "Animator", "controller": "Props/Pusher"}], "children": [
        {"name": "Pillar", "position": [0, 1.7, 0], "scale": [0.5, 3.4, 0.5], "components": [mesh("Cylinder", "#8D6E63")]},
        {"name": "Shelf", "position": [0, 3.4, 0], "scale": [1.8, 0.2, 1.8],
         "components": [mesh("Box", "#6D4C41"), {"type": "BoxCollider"}]},
        {"name": "Beam", "position": [0, lift + 0.75, -2.2], "scale": [0.2, 0.2, 2.6],
         "components": [mesh("Box", "#455A64")]},
        {"name": "Pusher", "tag": "PressureMove", "position": [0, lift, -3.0], "scale": [1.2, 1.2, 1.2],
         "components": [mesh("Box", "#FF7043"), {"type": "BoxCollider"},
                        {"type": "RigidBody", "isKinematic": True, "useGravity": False}]},
        {"name": "ZigZagBox", "template": "Props/ZigZagBox", "position": [0, lift, 0], "scale": [1.5, 1.5, 1.5]}]}


def coin_fountain():
    """A basin whose spout throws the pool's coins up in turn, each back in the pool when it comes down."""
    return {"name": "CoinFountain", "components": [
        {"type": "CoinFountain", "interval": 0.35, "lifetime": 1.3, "launchSpeed": 6.0, "spread": 1.0,
         "spoutHeight": 1.3}], "children": [
        {"name": "Basin", "position": [0, 0.3, 0], "scale": [3, 0.6, 3], "components": [mesh("Cylinder", "#B0BEC5")]},
        {"name": "Water", "position": [0, 0.62, 0], "scale": [2.6, 0.05, 2.6], "components": [mesh("Cylinder", "#4FC3F7")]},
        {"name": "Column", "position": [0, 0.9, 0], "scale": [0.4, 1.2, 0.4], "components": [mesh("Cylinder", "#90A4AE")]},
        {"name": "Pool", "template": "Props/CoinPool", "position": [0, 1.3, 0]}]}


DRAGON_GREEN = "#43A047"


def dragon_fire():
    """A dragon on a rock, facing +z. Woken, it breathes fire every few seconds: the clip calls the
    dragon-fire hooks as the flame comes out and as it goes back in."""
    breath = 3.0
    write_anim("Props/DragonBreath", "clip", {"name": "DragonBreath", "length": breath, "loop": True, "events": [
        {"time": 1.0, "op": "StartEvent"}, {"time": 2.2, "op": "EditDescription"}], "curves": [
        {"path": "Neck", "property": "rotation", "interp": "smooth",
         "keys": [[0, [0, 0, 0]], [0.8, [-25, 0, 0]], [1.0, [10, 0, 0]], [2.2, [10, 0, 0]], [breath, [0, 0, 0]]]},
        {"path": "Neck/Head/Flame", "property": "active", "interp": "step",
         "keys": [[0, False], [1.0, True], [2.2, False]]},
        {"path": "Neck/Head/Flame", "property": "scale", "interp": "smooth",
         "keys": [[1.0, [0.4, 0.4, 0.4]], [1.3, [1, 1, 1]], [1.9, [1.1, 1.1, 1.1]], [2.2, [0.6, 0.6, 0.6]]]}]})
    write_anim("Props/Dragon", "controller", {
        "parameters": {"Wake": "bool"}, "clips": ["Props/DragonBreath"],
        "states": [{"name": "Sleep"}, {"name": "Breathe", "clip": "DragonBreath"}], "entry": "Sleep",
        "transitions": [{"from": "Sleep", "to": "Breathe", "when": [{"param": "Wake"}]}]})
    flame = {"name": "Flame", "active": False, "position": [0, -0.1, 0.8], "children": [
        {"name": "Core", "position": [0, 0, 1.3], "scale": [0.7, 0.7, 2.6], "components": [mesh("Sphere", "#FFEB3B", "#FFD600")]},
        {"name": "Outer", "position": [0, 0, 1.5], "scale": [1.2, 1.2, 2.6], "components": [mesh("Sphere", "#FF6D00", "#DD2C00")]}]}
    return {"name": "DragonFire", "components": [
        {"type": "Animator", "controller": "Props/Dragon"}, {"type": "DragonFire"}], "children": [
        {"name": "Rock", "position": [0, 0.6, -0.6], "scale": [3.2, 1.2, 3.2], "components": [mesh("Sphere", "#8D8D8D")]},
        {"name": "Body", "position": [0, 1.7, -0.8], "scale": [1.6, 1.3, 2.4], "components": [mesh("Sphere", DRAGON_GREEN)]},
        {"name": "WingL", "position": [-1.2, 2.3, -1.0], "rotation": [0, 0, 30], "scale": [1.8, 0.1, 1.2],
         "components": [mesh("Box", "#2E7D32")]},
        {"name": "WingR", "position": [1.2, 2.3, -1.0], "rotation": [0, 0, -30], "scale": [1.8, 0.1, 1.2],
         "components": [mesh("Box", "#2E7D32")]},
        {"name": "Neck", "position": [0, 2.2, 0.2], "children": [
            {"name": "NeckPart", "position": [0, 0.5, 0.3], "rotation": [30, 0, 0], "scale": [0.6, 1.2, 0.6],
             "components": [mesh("Cylinder", DRAGON_GREEN)]},
            {"name": "Head", "position": [0, 1.1, 0.7], "children": [
                {"name": "Skull", "scale": [0.9, 0.8, 1.3], "components": [mesh("Box", DRAGON_GREEN)]},
                {"name": "EyeL", "position": [-0.3, 0.3, 0.3], "scale": [0.2, 0.2, 0.2], "components": [mesh("Sphere", "#FFEB3B")]},
                {"name": "EyeR", "position": [0.3, 0.3, 0.3], "scale": [0.2, 0.2, 0.2], "components": [mesh("Sphere", "#FFEB3B")]},
                flame]}]}]}


CAROUSEL_ARM = 2.6
CAROUSEL_TOP = 3.0


def carousel():
    """A little roundabout: a post whose top turns a fixed step every physics step, its hub, arms and rods
    merged into one mesh per colour when it starts, and four cars, each a separate object with a collider of
    its own that a follower keeps hanging under its arm's end as the top turns."""
    arm, top = CAROUSEL_ARM, CAROUSEL_TOP
    parts = [{"name": "Hub", "scale": [1.0, 0.25, 1.0], "components": [mesh("Cylinder", "#78909C")]},
             {"name": "Crown", "position": [0, 0.35, 0], "scale": [0.6, 0.6, 0.6],
              "components": [mesh("Cone", "#E53935")]}]
    for k, (x, z) in enumerate([(1, 0), (-1, 0), (0, 1), (0, -1)]):
        parts.append({"name": f"Arm{k}", "position": [x * arm / 2, 0, z * arm / 2],
                      "scale": [arm if x else 0.2, 0.15, arm if z else 0.2], "components": [mesh("Box", "#E53935")]})
        parts.append({"name": f"Rod{k}", "position": [x * arm, -0.45, z * arm], "scale": [0.08, 0.45, 0.08],
                      "components": [mesh("Cylinder", "#78909C")]})
    cars = []
    for k, (x, z, colour) in enumerate([(1, 0, "#FDD835"), (-1, 0, "#29B6F6"), (0, 1, "#66BB6A"),
                                        (0, -1, "#AB47BC")]):
        cars.append({"name": f"Car{k}", "position": [x * arm, top - 1.3, z * arm], "scale": [0.9, 0.7, 0.9],
                     "components": [mesh("RoundedBox", colour), {"type": "BoxCollider"},
                                    {"type": "ColliderFollower", "parent": 1}]})
    return {"name": "Carousel", "children": [
        {"name": "Post", "position": [0, top / 2, 0], "scale": [0.35, top / 2, 0.35],
         "components": [mesh("Cylinder", "#546E7A")]},
        {"name": "Base", "position": [0, 0.1, 0], "scale": [2.0, 0.1, 2.0], "components": [mesh("Cylinder", "#90A4AE")]},
        {"id": 1, "name": "Top", "position": [0, top, 0], "components": [
            {"type": "StepRotator", "eulerStep": [0, 0.8, 0]}, {"type": "MeshCombiner"}], "children": parts},
        {"name": "Cars", "children": cars}]}


def write_prop_resources():
    for name, build in [("LEDChain", led_chain), ("Windmill", windmill), ("HoverOrb", hover_orb),
                        ("TurningSign", turning_sign), ("Vase", vase), ("VaseBroken", vase_broken),
                        ("Crates", crates), ("ZigZagBox", zigzag_box), ("DragonFire", dragon_fire),
                        ("CoinPool", coin_pool), ("PooledCoin", pooled_coin),
                        ("CorridorSwitches", corridor_switches), ("CorridorLift", corridor_lift),
                        ("PushedBox", pushed_box), ("CoinFountain", coin_fountain),
                        ("Carousel", carousel)]:
        write_resource(f"Props/{name}", build())


# How far ahead of a prop that wakes the runner passes its cue, so the player sees it go.
CUE_LEAD = {"PushedBox": 45.0, "DragonFire": 60.0}
# Props that turn to face the track (they are built facing +z).
FACING = {"DragonFire"}
# The lift's switches set the corridor's turn in the world, so the lift stands square to the world too.
WORLD_SQUARE = {"CorridorLift"}
CUE_SIZE = [14.0, 4.0, 1.5]

# By layout: the props beside its track, as (template, metres along the path, metres to the right). The
# trees stand every 30 m from 10 m on, so the props keep to the stretches between them, and all stay well
# before a wall run leaves the path. Windmills, orbs and light chains dress the green layouts, vases,
# crates and signs the desert one; a dragon perches every few layouts from the fifth on.
LAYOUT_PROPS = {
    1: [("LEDChain", 20, -8), ("Vase", 40, 7.5), ("Windmill", 70, 10), ("HoverOrb", 110, -8.5),
        ("TurningSign", 160, 8.5), ("Crates", 200, -8)],
    2: [("Windmill", 55, 9), ("HoverOrb", 115, -8.5), ("CoinFountain", 175, 8.5)],
    3: [("LEDChain", 25, 8), ("CorridorLift", 85, -12)],
    4: [("TurningSign", 55, -8.5), ("PushedBox", 115, 9.5)],
    5: [("Crates", 85, 8), ("DragonFire", 145, -12)],
    6: [("CoinFountain", 85, -8.5), ("Carousel", 145, -10.5), ("Windmill", 205, 9)],
    7: [("PushedBox", 55, -9.5), ("HoverOrb", 175, 8.5)],
    8: [("LEDChain", 85, -8), ("CorridorLift", 115, 12)],
    9: [("Vase", 25, 8), ("TurningSign", 55, 8.5), ("DragonFire", 85, 12), ("Crates", 115, -8)],
    10: [("DragonFire", 85, 12), ("Vase", 145, -8)],
    11: [("Windmill", 85, -9), ("CoinFountain", 205, 8.5)],
    12: [("Carousel", 85, -10.5), ("TurningSign", 115, 8.5)],
    13: [("Crates", 55, 8), ("CorridorLift", 115, -12)],
    14: [("LEDChain", 25, -8), ("PushedBox", 85, 9.5)],
    15: [("HoverOrb", 55, 8.5), ("DragonFire", 115, -12)],
    16: [("Vase", 85, -8), ("Windmill", 145, 9)],
    17: [("CoinFountain", 115, -8.5)],
    18: [("LEDChain", 55, 8), ("PushedBox", 115, -9.5)],
    19: [("HoverOrb", 85, -8.5), ("CorridorLift", 115, 12)],
    20: [("TurningSign", 85, -8.5), ("DragonFire", 175, 12), ("Crates", 205, 8)],
}


def _to_local(origin, yaw, world):
    """A world point in the axes of an object at `origin` turned `yaw` degrees."""
    r = math.radians(yaw)
    x, z = world[0] - origin[0], world[2] - origin[2]
    return [x * math.cos(r) - z * math.sin(r), world[1] - origin[1], x * math.sin(r) + z * math.cos(r)]


def place_prop(samples, name, distance, side):
    """One prop beside the path: the template turned to the path (or to the track, or square to the world),
    and for one that wakes, a cue across the track `CUE_LEAD` metres before it."""
    pos, yaw = beside(samples, distance, side, 0)
    if name in WORLD_SQUARE:
        yaw = 0.0
    if name not in CUE_LEAD and name not in FACING:
        return {"name": name, "template": f"Props/{name}", "position": pos, "rotation": [0, yaw, 0]}
    # Faces across the track, a little toward the oncoming runner.
    turn = (-110 if side > 0 else 110) if name in FACING else 0
    children = [{"name": name, "template": f"Props/{name}", "rotation": [0, turn, 0]}]
    if name in CUE_LEAD:
        at, _ = beside(samples, distance - CUE_LEAD[name], 0, CUE_SIZE[1] / 2)
        children.append({"name": "Cue", "position": _to_local(pos, yaw, at), "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": CUE_SIZE},
            {"type": "RunnerCue", "param": "Wake"}]})
    return {"name": name, "position": pos, "rotation": [0, yaw, 0], "children": children}


def layout_props(lay):
    """The Props group of an ordinary layout (none for a layout without props), to append to its children."""
    spots = LAYOUT_PROPS.get(lay.number)
    if not spots:
        return []
    return [{"name": "Props", "children": [place_prop(lay.samples, *spot) for spot in spots]}]
