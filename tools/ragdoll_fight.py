"""The ragdoll boss fight: three ragdoll bosses (bones with jointed bodies, switched off until the boss is
knocked out), the fight object data/resources/Level/RagdollBossFight.json with its trail, its own result
panel and the tap knock-out, and the scene data/scenes/ragdoll.json that plays it on a long ground."""
import json
import os

from scenelib import button, click, mesh, panel, rect, text, write_resource

SCENES = os.path.join(os.path.dirname(__file__), "..", "data", "scenes")
RAGDOLL_COLORS = ["#C62828", "#6A1B9A", "#2E7D32"]
SKIN = "#FFCC80"

# Bones at a boss scale of 1, all children of "Root" so no bone inherits another's scale:
# name, position, collider size, colour key, joint (parent bone, pivot in the bone's own space, twist axis).
BONES = [
    ("Hips", (0, 0.45, 0), (0.30, 0.16, 0.18), "body", None),
    ("Chest", (0, 0.66, 0), (0.34, 0.26, 0.20), "body", ("Hips", (0, -0.13, 0), (0, 1, 0))),
    ("Head", (0, 0.90, 0), (0.20, 0.20, 0.20), "skin", ("Chest", (0, -0.11, 0), (0, 1, 0))),
    ("ArmL", (-0.29, 0.70, 0), (0.22, 0.08, 0.08), "skin", ("Chest", (0.11, 0, 0), (1, 0, 0))),
    ("ArmR", (0.29, 0.70, 0), (0.22, 0.08, 0.08), "skin", ("Chest", (-0.11, 0, 0), (1, 0, 0))),
    ("LegL", (-0.08, 0.20, 0), (0.10, 0.32, 0.10), "body", ("Hips", (0, 0.17, 0), (0, 1, 0))),
    ("LegR", (0.08, 0.20, 0), (0.10, 0.32, 0.10), "body", ("Hips", (0, 0.17, 0), (0, 1, 0))),
]


def ragdoll(i, color):
    ids = {name: 10 + k for k, (name, *_rest) in enumerate(BONES)}
    bones = []
    for name, pos, size, look, joint in BONES:
        comps = [{"type": "RigidBody", "isKinematic": True, "mass": 1, "drag": 0.5, "angularDrag": 2},
                 {"type": "BoxCollider", "size": list(size)}]
        if joint:
            parent, anchor, axis = joint
            comps.append({"type": "Joint", "connectedBody": ids[parent], "anchor": list(anchor), "axis": list(axis),
                          "swingLimit": 50, "twistLimit": 20})
        bones.append({"id": ids[name], "name": name, "position": list(pos), "components": comps, "children": [
            {"name": "Look", "scale": list(size), "components": [mesh("Box", color if look == "body" else SKIN)]}]})
    return {"name": f"Ragdoll{i}", "components": [{"type": "Animator"}],
            "children": [{"name": "Root", "children": bones}]}


def fight():
    """The fight object: its own body (kinematic until the knock-out) and a sphere ahead of the boss that
    meets the ground when the flight ends; the start marker, the trail and a result panel of its own."""
    result = panel(30, "Result", [
        {"name": "Title", "components": [rect((0.5, 0.72), (0.5, 0.72), size=(640, 100)), text("胜利  VICTORY", 64, "#FFD54F")]},
        {"id": 31, "name": "Total", "components": [rect((0.5, 0.6), (0.5, 0.6), size=(500, 90)), text("0", 60)]},
        {"id": 32, "name": "GrowText", "components": [rect((0.3, 0.5), (0.3, 0.5), size=(200, 70)), text("0", 40)]},
        {"id": 33, "name": "CoinTxt", "components": [rect((0.7, 0.5), (0.7, 0.5), size=(200, 70)), text("0", 40)]},
        {"id": 34, "name": "KeyCount", "components": [rect((0.5, 0.42), (0.5, 0.42), size=(200, 60)), text("0", 34)]},
        dict(button(35, "Claim", "领取  CLAIM ×2", (0.5, 0.28), (420, 110), "#2E7D32",
                    [click(1, "Bmoveup", "LoadSceneClaimCoins")]), active=False),
    ], active=False, color="#000000AA")
    canvas = {"name": "FightCanvas", "components": [
        rect((0, 0), (1, 1)), {"type": "Canvas", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.5,
                               "sortingOrder": 5}],
        "children": [
            {"id": 36, "name": "Multiplier", "components": [rect((0.5, 0.85), (0.5, 0.85), size=(400, 90)), text("", 56)]},
            {"id": 37, "name": "TapTap", "components": [rect((0.5, 0.2), (0.5, 0.2), size=(600, 100)),
                                                         text("点击  TAP TAP!", 60, "#FFFFFF")]},
            result]}
    trail = {"id": 40, "name": "Trail", "children": [
        {"name": "Streak", "position": [0, 2.5, -15], "scale": [0.5, 0.5, 30],
         "components": [mesh("Box", "#FFEB3B", "#FFB300")]}]}
    return {"id": 1, "name": "RagdollBossFight", "components": [
        {"type": "RigidBody", "isKinematic": True, "useGravity": True,
         "constraints": {"freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True}},
        {"type": "SphereCollider", "center": [0, 1.5, 4], "radius": 0.6},
        {"type": "Bmoveup", "FMtimer": 3, "SpdUp": True, "deathCanvas": 30, "Claim": 35, "Total": 31, "GrowText": 32,
         "CoinTxt": 33, "BossStregth": 36, "KeyCount": 34, "rigidbody": 1, "StartPosition": 2, "End_target": 2,
         "TapTapText": 37, "color_Follow": 40, "PSLevelWon": "Effects/Sparks",
         "BossMolds": [f"RagdollBosses/Ragdoll{i}" for i in range(len(RAGDOLL_COLORS))]},
        {"type": "BmoveupKnockout", "fighter": 1, "blows": 8}],
        "children": [{"id": 2, "name": "FightStart"}, trail, canvas]}


def scene():
    return {"objects": [
        {"name": "Main Camera", "id": 5, "position": [9, 7, -14], "rotation": [18, -32, 0],
         "components": [{"type": "Camera", "fieldOfView": 60, "farClip": 600, "backgroundColor": "#7EC8F0"},
                        {"type": "CamFollow", "player": 6, "offset": [-9, -6, 14], "smoothSpeed": 0.25}]},
        {"name": "Directional Light", "rotation": [50, -30, 0],
         "components": [{"type": "Light", "lightType": "Directional", "intensity": 1.1, "color": "#FFF4E0"}]},
        {"name": "Ground", "tag": "Environment", "position": [0, -0.5, 280], "scale": [30, 1, 640],
         "components": [{"type": "BoxCollider"}, mesh("Box", "#8BC34A")]},
        {"id": 6, "name": "BossFight", "template": "Level/RagdollBossFight"},
    ]}


def write_ragdoll_fight():
    for i, color in enumerate(RAGDOLL_COLORS):
        write_resource(f"RagdollBosses/Ragdoll{i}", ragdoll(i, color))
    write_resource("Level/RagdollBossFight", fight())
    with open(os.path.join(SCENES, "ragdoll.json"), "w", encoding="utf-8") as f:
        json.dump(scene(), f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write_ragdoll_fight()
