"""What the pick-ups look like, shared by every layout: the visual part of a fruit, a coin and a key.
Colliders and tags stay with the caller; these give the renderers."""
from scenelib import mesh

FRUIT_SHAPES = {"Apple": "Sphere", "Banana": "Capsule", "WaterMelon": "Sphere", "Goat": "Box"}


def fruit_look(kind):
    from scenelib import FRUIT_COLORS
    return [mesh(FRUIT_SHAPES.get(kind, "Sphere"), FRUIT_COLORS[kind])]


def coin_look():
    return [mesh("Cylinder", "#FFC107")]


def key_look():
    return [mesh("Box", "#FFB300")]
