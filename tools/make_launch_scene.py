#!/usr/bin/env python3
"""Writes data/scenes/launch.json, the launch tester: a boss on a long field is held at the knock-back
flight's velocity for five seconds by `tset`, then falls free, and a follow camera trails it past posts set
every ten metres, so a person can judge the flight's length and arc without playing to a boss."""
import json
import os

from names import BOSS_TAGS
from scenelib import mesh

HERE = os.path.dirname(__file__)
OUT = os.path.join(HERE, "..", "data", "scenes", "launch.json")
FIELD = 160
POST_EVERY = 10
BODY = 6


def posts():
    out = []
    for k, z in enumerate(range(0, FIELD, POST_EVERY)):
        color = "#FFB300" if k % 2 == 0 else "#ECEFF1"
        for side in (-1, 1):
            out.append({"name": f"Post{z}{'L' if side < 0 else 'R'}", "position": [side * 5, 1.5, z],
                        "scale": [0.4, 3, 0.4], "components": [mesh("Cylinder", color)]})
    return out


def scene():
    return {"objects": [
        {"name": "Main Camera", "position": [9, 7, -14], "rotation": [18, -32, 0],
         "components": [{"type": "Camera", "fieldOfView": 60, "farClip": 600, "backgroundColor": "#7EC8F0"},
                        {"type": "CamFollow", "player": BODY, "offset": [-9, -6, 14], "smoothSpeed": 0.2}]},
        {"id": 2, "name": "Directional Light", "rotation": [50, -30, 0],
         "components": [{"type": "Light", "lightType": "Directional", "intensity": 1.1, "color": "#FFF4E0"}]},
        {"name": "Look", "components": [{"type": "SceneRenderSettings", "ambientLight": "#6A7A8A", "sun": 2}]},
        {"name": "Ground", "tag": BOSS_TAGS["kEnvironment"], "position": [0, -0.5, FIELD / 2 - 10],
         "scale": [30, 1, FIELD + 20], "components": [{"type": "BoxCollider"}, mesh("Box", "#8BC34A")]},
        {"id": BODY, "name": "Launched", "components": [
            {"type": "RigidBody", "mass": 1,
             "constraints": {"freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True}},
            {"type": "CapsuleCollider", "center": [0, 2.5, 0], "radius": 1.5, "height": 5},
            {"type": "tset", "tester": True, "rigidbody": BODY}],
         "children": [{"name": "Boss", "template": "BossMolds/Boss0", "position": [0, 0, 0]}]},
    ] + posts()}


def write_launch_scene():
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump(scene(), f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write_launch_scene()
