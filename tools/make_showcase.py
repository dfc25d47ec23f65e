#!/usr/bin/env python3
"""Writes data/scenes/showcase.json: every pick-up look on a neutral stage under the game's light, in a
fixed grid, for a person (the contact sheet) and the picture tests to look at side by side. The stage is
grey so that every pick-up stands out from it by colour saturation alone."""
import json
import os

from scenelib import mesh
from shapes import changer_parts, coin_look, coin_parts, fruit_look, fruit_parts, key_look, key_parts

HERE = os.path.dirname(__file__)
OUT = os.path.join(HERE, "..", "data", "scenes", "showcase.json")

# Rows of the grid from near to far, each item with its object scale (as the layouts place them) and its
# column (-1, 0, 1); the picture tests read the rows in this order.
ROWS = [
    [("Apple", [0.8] * 3, -1), ("Banana", [0.8] * 3, 0), ("WaterMelon", [0.8] * 3, 1)],
    [("Goat", [0.8] * 3, -1), ("Key", [0.4, 0.9, 0.2], 0), ("Coin", [0.7, 0.7, 0.15], 1)],
    [("G_Apple", [0.8] * 3, -1)],
]
# Behind the pick-ups, the traps a runner must read from afar.
TRAPS = [("Blades", [2.4, 0.6, 0.3], [0.55, 0.3, 6.0])]
SPACING = 1.1
ROW_DEPTH = 2.0
HEIGHT = 0.7


def item(kind, x, z, scale):
    if kind == "Coin":
        comps, children = coin_look(), coin_parts()
    elif kind == "Key":
        comps, children = key_look(), key_parts()
    else:
        comps, children = fruit_look(kind), fruit_parts(kind)
    return {"name": kind, "position": [x, HEIGHT, z], "scale": scale, "components": comps, "children": children}


def main():
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 4.6, -4.0], "rotation": [45, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 60, "backgroundColor": "#7EC8F0"}]},
        {"id": 2, "name": "Sun", "rotation": [50, -30, 0],
         "components": [{"type": "Light", "lightType": "Directional", "intensity": 1.1, "color": "#FFF4E0"}]},
        {"name": "Look", "components": [{"type": "SceneRenderSettings", "ambientLight": "#6A7A8A", "sun": 2}]},
        {"name": "Ground", "position": [0, 0, 4], "scale": [1, 1, 1.5],
         "components": [mesh("Plane", "#9AA3AD")]},
    ]
    for r, row in enumerate(ROWS):
        for kind, scale, column in row:
            x = column * SPACING
            objects.append(item(kind, x, r * ROW_DEPTH, scale))
    from obstacles import blade_parts
    for name, scale, pos in TRAPS:
        objects.append({"name": name, "position": pos, "scale": scale, "children": blade_parts(scale)})
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump({"objects": objects}, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
