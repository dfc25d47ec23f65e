"""What the pick-ups look like, shared by every layout: the visual parts of a fruit, a coin and a key.
Colliders and tags stay with the caller. Each `*_look()` gives the components for the pick-up's own object
(its blob shadow), each `*_parts()` the children that draw it, laid out in the object's unit box so the
caller's scale sizes them. A fruit kind differs in shape as well as colour: a colour-blind player tells an
apple from a banana by its outline."""
from scenelib import mesh

COIN_GOLD = "#FFC93C"
COIN_EDGE = "#E0A000"
KEY_GOLD = "#FFD34D"
STEM_BROWN = "#6D4C41"
LEAF_GREEN = "#43A047"


def _part(name, pos, scale, color, shape, rotation=None, emission=None):
    entry = {"name": name, "position": list(pos), "scale": list(scale),
             "components": [mesh(shape, color, emission)]}
    if rotation:
        entry["rotation"] = list(rotation)
    return entry


def shadow(radius=0.5, darkness=0.45):
    """The soft blob under a character or a pick-up; `radius` at the object's own scale."""
    return {"type": "BlobShadow", "radius": radius, "darkness": darkness}


def _apple(color, leaf):
    return [_part("Body", [0, 0, 0], [1, 0.86, 1], color, "Sphere"),
            _part("Stem", [0, 0.47, 0], [0.07, 0.09, 0.07], STEM_BROWN, "Cylinder"),
            _part("Leaf", [0.14, 0.5, 0], [0.3, 0.05, 0.15], leaf, "Sphere", rotation=[0, 0, -25])]


def _banana():
    # Five links along a smile-shaped arc, facing the runner, with brown tips.
    import math
    links = []
    angles = [-56, -28, 0, 28, 56]
    for i, a in enumerate(angles):
        r = math.radians(a)
        links.append(_part(f"Link{i}", [0.46 * math.sin(r), 0.3 - 0.46 * math.cos(r), 0],
                           [0.26 - 0.03 * abs(i - 2), 0.2, 0.26 - 0.03 * abs(i - 2)], "#FDD835", "Capsule",
                           rotation=[0, 0, a - 90]))
    for i, a in enumerate((-70, 70)):
        r = math.radians(a)
        links.append(_part(f"Tip{i}", [0.5 * math.sin(r), 0.3 - 0.5 * math.cos(r), 0], [0.1, 0.1, 0.1],
                           STEM_BROWN, "Sphere"))
    return links


def _watermelon():
    # It lies across the runner's view, so its outline is a wide oval where the apple's is round.
    body = _part("Body", [0, 0, 0], [1.25, 0.8, 0.8], "#66BB6A", "Sphere")
    # Dark rings around the long axis make the stripes.
    stripes = [_part(f"Stripe{i}", [0, 0, 0], [1.27, 0.3, 0.82], "#1B5E20", "Torus", rotation=[45 * i, 0, 0])
               for i in range(4)]
    return [body] + stripes


def _star():
    # A five-pointed golden star that glows: the kind that matches every other.
    points = []
    for i in range(5):
        import math
        a = math.radians(72 * i)
        points.append(_part(f"Point{i}", [0.27 * math.sin(a), 0.27 * math.cos(a), 0], [0.34, 0.17, 0.22],
                            "#FFD54F", "Cone", rotation=[0, 0, -72 * i], emission="#7A5A00"))
    core = _part("Core", [0, 0, 0], [0.42, 0.1, 0.42], "#FFCA28", "Cylinder", rotation=[90, 0, 0],
                 emission="#7A5A00")
    return [core] + points


# The one primitive that stands for each kind where a single shape must do.
FRUIT_SHAPES = {"Apple": "Sphere", "Banana": "Capsule", "WaterMelon": "Sphere", "Goat": "Cone"}

FRUIT_PARTS = {"Apple": lambda: _apple("#E53935", LEAF_GREEN),
               "G_Apple": lambda: _apple("#8BD346", "#2E7D32"),
               "Banana": _banana, "WaterMelon": _watermelon, "Goat": _star}


def fruit_look(kind):
    """The components of a fruit's own object: its shadow and the bob of its parts (see fruit_parts)."""
    return [shadow(0.5), _spinner("Pickups/FruitBob")]


def fruit_parts(kind):
    """The fruit's shape on the bobbing pivot (the fruit's own scale is even, so nothing needs undoing)."""
    return [{"name": "Pivot", "children": [{"name": "Spin", "children": fruit_shape(kind)}]}]


def fruit_shape(kind):
    return FRUIT_PARTS.get(kind, FRUIT_PARTS["Apple"])()


def changer_parts(kind, scale):
    """A changer gate's look for an object of `scale` (its collider's box): glowing posts and lintel in the
    fruit's colour, a faint veil, and the fruit's own shape floating above the middle at a readable size
    whatever the gate's proportions."""
    from scenelib import FRUIT_COLORS
    color = FRUIT_COLORS.get(kind, "#FFFFFF")
    sx, sy, sz = scale
    post = [0.3 / sx, 1.0, 0.3 / sz]
    frame = [_part("PostL", [-0.5, 0, 0], post, color, "Cylinder", emission=color),
             _part("PostR", [0.5, 0, 0], post, color, "Cylinder", emission=color),
             _part("Lintel", [0, 0.5, 0], [1 + 0.4 / sx, 0.3 / sy, 0.4 / sz], color, "RoundedBox", emission=color),
             _part("Veil", [0, 0, 0], [1, 1, 0.15], color + "40", "Box")]
    emblem = {"name": "Emblem", "position": [0, 0.5 + 0.9 / sy, 0], "scale": [1.3 / sx, 1.3 / sy, 1.3 / sz],
              "children": fruit_shape(kind)}
    return frame + [emblem]


def _spinner(controller):
    # A pick-up's idle motion is only looked at: off screen it waits.
    return {"type": "Animator", "controller": controller, "applyRootMotion": False,
            "cullingMode": "CullUpdateTransforms"}


def write_pickup_anims():
    """The pick-ups' idle motion: a coin spins on its upright axis, a key turns slowly and bobs, a fruit
    bobs without turning (its outline is how a player tells it)."""
    from scenelib import write_anim

    def turn(seconds, bob=0.0):
        curves = [{"path": "Pivot/Spin", "property": "rotation", "interp": "linear",
                   "keys": [[seconds * k / 3, [0, 120 * k, 0]] for k in range(4)]}]
        if bob:
            curves.append({"path": "Pivot/Spin", "property": "position", "interp": "smooth",
                           "keys": [[0, [0, 0, 0]], [seconds / 2, [0, bob, 0]], [seconds, [0, 0, 0]]]})
        return curves
    fruit_bob = [{"path": "Pivot/Spin", "property": "position", "interp": "smooth",
                  "keys": [[0, [0, 0, 0]], [0.6, [0, 0.12, 0]], [1.2, [0, 0, 0]]]}]
    for name, seconds, bob in (("CoinSpin", 1.6, 0.0), ("KeyTurn", 3.0, 0.12), ("FruitBob", 1.2, None)):
        write_anim(f"Pickups/{name}", "clip", {"name": name, "length": seconds, "loop": True,
                                               "curves": fruit_bob if bob is None else turn(seconds, bob)})
        write_anim(f"Pickups/{name}", "controller", {
            "parameters": {}, "clips": [f"Pickups/{name}"], "states": [{"name": "Idle", "clip": name}],
            "entry": "Idle", "transitions": []})


def coin_look():
    return [shadow(0.55, 0.35), _spinner("Pickups/CoinSpin")]


COIN_SCALE = (0.7, 0.7, 0.15)
KEY_SCALE = (0.4, 0.9, 0.2)


def _pivot(scale, parts):
    """Undoes the pick-up's own (uneven) scale, so the spinning pivot inside turns its parts, given in world
    sizes, without stretching them."""
    return [{"name": "Pivot", "scale": [1 / k for k in scale], "children": [{"name": "Spin", "children": parts}]}]


def coin_parts(scale=COIN_SCALE):
    """A gold disc facing the runner with a raised rim and an emblem on both faces, on the spinning pivot;
    `scale` is the coin object's own."""
    return _pivot(scale, [
        _part("Face", [0, 0, 0], [0.64, 0.06, 0.64], COIN_GOLD, "Cylinder", rotation=[90, 0, 0], emission="#3A2A00"),
        _part("Rim", [0, 0, 0], [0.7, 0.64, 0.7], COIN_EDGE, "Torus", rotation=[90, 0, 0]),
        _part("Emblem", [0, 0, 0], [0.14, 0.28, 0.17], COIN_EDGE, "RoundedBox")])


def key_look():
    return [shadow(0.6, 0.35), _spinner("Pickups/KeyTurn")]


def key_parts(scale=KEY_SCALE):
    """A key standing up: a ring bow on top, a shaft, two teeth, on the turning pivot; `scale` is the key
    object's own."""
    return _pivot(scale, [
        _part("Bow", [0, 0.25, 0], [0.38, 0.36, 0.38], KEY_GOLD, "Torus", rotation=[90, 0, 0], emission="#3A2A00"),
        _part("Shaft", [0, -0.14, 0], [0.09, 0.54, 0.08], KEY_GOLD, "RoundedBox"),
        _part("ToothA", [0.09, -0.36, 0], [0.12, 0.07, 0.08], COIN_EDGE, "Box"),
        _part("ToothB", [0.07, -0.23, 0], [0.09, 0.06, 0.08], COIN_EDGE, "Box")])
