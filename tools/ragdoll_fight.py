"""The ragdoll boss fight: three ragdoll bosses (bones with jointed bodies, switched off until the boss is
knocked out), the fight object data/resources/Level/RagdollBossFight.json with its trail, its own result
panel and the tap knock-out, and the scene data/scenes/ragdoll.json that plays it on a long ground."""
import copy
import json
import os

import ragdoll_clips
from scenelib import button, click, find_by_id, mesh, panel, rect, text, write_resource

LANDING_BURST = "Effects/LandingBurst"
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
        # Rounded like the other characters; the colliders stay boxes.
        looks = [{"name": "Look", "scale": list(size),
                  "components": [mesh("Sphere" if name == "Head" else "RoundedBox", color if look == "body" else SKIN)]}]
        if name == "Head":
            # Eyes on the side that faces the runner coming up the track.
            looks += [{"name": f"Eye{side}", "position": [x, 0.02, -0.09], "scale": [0.045, 0.06, 0.03],
                       "components": [mesh("Sphere", "#212121")]} for side, x in (("L", -0.045), ("R", 0.045))]
        bones.append({"id": ids[name], "name": name, "position": list(pos), "components": comps, "children": looks})
    return {"name": f"Ragdoll{i}", "components": [{"type": "Animator", "controller": ragdoll_clips.CONTROLLER}],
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
    return {"id": 1, "name": "RagdollBossFight", "components": [
        {"type": "RigidBody", "isKinematic": True, "useGravity": True,
         "constraints": {"freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True}},
        {"type": "SphereCollider", "center": [0, 1.5, 4], "radius": 0.6},
        {"type": "Bmoveup", "FMtimer": 3, "SpdUp": True, "deathCanvas": 30, "Claim": 35, "Total": 31, "GrowText": 32,
         "CoinTxt": 33, "BossStregth": 36, "KeyCount": 34, "rigidbody": 1, "StartPosition": 2, "End_target": 2,
         "TapTapText": 37, "color_Follow": 40, "PSLevelWon": "Effects/Sparks", "landingBurst": LANDING_BURST,
         "BossMolds": [f"RagdollBosses/Ragdoll{i}" for i in range(len(RAGDOLL_COLORS))]},
        {"type": "BmoveupKnockout", "fighter": 1, "blows": 8}],
        "children": [{"id": 2, "name": "FightStart"}, trail(40), canvas]}


# The trail's full length in its own space. Each frame of the flight adds a thousandth of it, which at the
# launch speed of 50 a second keeps the streak's far end near the point the boss flew from.
TRAIL_LENGTH = 50 / 60 / 0.001


def trail(tid, length=0.0004):
    """The streak behind the flying boss; its object's z scale grows during the flight from `length`, small
    enough that before the launch the streak stays inside the boss."""
    # A flat, wide ribbon: the camera follows the boss from behind and a little above, and sees a thick
    # streak end-on, as a square lost against the boss's legs.
    return {"id": tid, "name": "Trail", "scale": [1, 1, length], "children": [
        {"name": "Streak", "position": [0, 2.5, -TRAIL_LENGTH / 2], "scale": [1.3, 0.15, TRAIL_LENGTH],
         "components": [mesh("Box", "#FFEB3B", "#FFB300")]}]}


# The game scene's ragdoll fight: the arena, its start marker, the fight object and its result panel.
ARENA_ID, START_ID, FIGHT_ID, TRAIL_ID = 470, 471, 472, 473
# The copy of the ordinary result panel takes the ordinary panel's ids moved up by this much.
RESULT_SHIFT = 60
ORDINARY_RESULT, ORDINARY_CLAIM = 420, 421
# The screen shown while the runner fights.
FIGHT_SCREEN = 332
RAGDOLL_STOP_NEARER = 0.8
# Fields of the result panel's components that refer to objects inside the panel.
PANEL_REFS = ("fillRect", "butClaim", "hold", "wait", "fill", "label")


def result_ids(oid):
    return oid + RESULT_SHIFT


def ragdoll_arena(boss_at, ordinary, lane_at, lane_width):
    """The ragdoll fight of the levels whose layout asks for it (hidden until then), standing where the
    ordinary boss stands: the stop that starts the runner's fight, the start marker the flight is measured
    from, the fight object with its ragdoll bosses, the boss bar the runner's taps lower, the screens'
    hooks and the trail, and the ground it lands on. All but the fight object stay put when it flies."""
    boss = next(c for c in ordinary["components"] if c["type"] == "Enemy_Boss")
    bar = next(c for c in ordinary["components"] if c["type"] == "CHealth")
    part = {c["name"]: c for c in ordinary["children"]}
    # The result view stays on the camera that follows the flying ragdoll's hips.
    fighter = {"type": "Bmoveup", "FMtimer": boss["FMtimer"], "UiScore": boss["UiScore"], "player": boss["player"],
               "rigidbody": FIGHT_ID, "StartPosition": START_ID, "End_target": START_ID,
               "PSLevelWon": boss["PSLevelWon"], "camDupli": bar["BossCam"], "TapTapText": boss["TapTapText"],
               "color_Follow": TRAIL_ID, "landingBurst": LANDING_BURST,
               "BossMolds": [f"RagdollBosses/Ragdoll{i}" for i in range(len(RAGDOLL_COLORS))]}
    for field, oid in (("deathCanvas", 420), ("Claim", 421), ("Total", 422), ("GrowText", 423), ("CoinTxt", 424),
                       ("BossStregth", 425), ("ChestSlider", 426), ("KeyCount", 429)):
        fighter[field] = result_ids(oid)
    fight = {"id": FIGHT_ID, "name": "RagdollFight", "position": [0, 0, 0], "components": [
        {"type": "RigidBody", "isKinematic": True, "useGravity": True,
         "constraints": {"freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True}},
        {"type": "SphereCollider", "center": [0, 1.5, 4], "radius": 0.6},
        fighter,
        # The ordinary bar's period, so a death on a boss level shows the boss level's screen; without a
        # fighter of its own to play the death animation, the bar always knocks the ragdoll out.
        {k: v for k, v in bar.items() if k != "Boss"},
        # The boss camera follows the flight close beside and behind the boss, so the boss and its trail
        # fill the view.
        {"type": "BmoveupKnockout", "fighter": FIGHT_ID, "bar": FIGHT_ID, "fightScreen": FIGHT_SCREEN,
         "armed": False, "flightCamera": bar["BossCam"]}],
        "children": [trail(TRAIL_ID), dict(copy.deepcopy(part["CastleBreaker"]), position=[0, 0, 0])]}
    target = part["Target"]
    # The runner stops a little nearer than before the ordinary boss: the ragdoll stands wider than it, and
    # the side view keeps both whole on the screen only from this close.
    stop = dict(copy.deepcopy(target), position=[0, 0, ordinary["position"][2] + target["position"][2] - boss_at[2] +
                                                 RAGDOLL_STOP_NEARER])
    lane = flight_lane([lane_at[0] - boss_at[0], 0, lane_at[2] - boss_at[2]], lane_width)
    return {"id": ARENA_ID, "name": "RagdollArena", "active": False, "position": boss_at, "children": [
        {"id": START_ID, "name": "RagdollStart"}, stop, fight, lane]}


def flight_lane(at, width, length=320.0):
    """Ground beyond the arena floor, starting at `at` (its near edge's middle): the launched ragdoll comes
    down on it, and its tag is what ends the flight and starts the result."""
    return {"name": "FlightLane", "tag": "Environment", "position": [at[0], -0.5, at[2] + length / 2],
            "scale": [width, 1, length],
            "components": [{"type": "BoxCollider", "size": [1, 1, 1]}, mesh("Box", "#8BC34A")]}


def _shift_ids(node, ids):
    if "id" in node:
        node["id"] = ids.setdefault(node["id"], result_ids(node["id"]))
    for comp in node.get("components", []):
        for key in PANEL_REFS:
            if isinstance(comp.get(key), int):
                comp[key] = result_ids(comp[key])
    for child in node.get("children", []):
        _shift_ids(child, ids)


def install_ragdoll_result(objects):
    """Beside the ordinary result panel, a copy of it (same look, ids moved up) for the ragdoll fight: its
    claim pays the ragdoll fight's total; its double claim goes through the runner, as the ordinary one
    does, to the fight the runner faces."""
    ordinary = find_by_id(objects, ORDINARY_RESULT)
    parent = next(o for o in _all(objects) if ordinary in o.get("children", []))
    result = copy.deepcopy(ordinary)
    result["name"] = "RagdollResult"
    _shift_ids(result, {})
    claim = find_by_id([result], result_ids(ORDINARY_CLAIM))
    button_comp = next(c for c in claim["components"] if c["type"] == "Button")
    button_comp["onClick"] = [click(FIGHT_ID, "Bmoveup", "loadthescene")]
    parent["children"].insert(parent["children"].index(ordinary) + 1, result)


def _all(objects):
    for o in objects:
        yield o
        yield from _all(o.get("children", []))


def scene():
    return {"objects": [
        # Close beside and behind the fight, so the flying boss and its trail fill the view.
        {"name": "Main Camera", "id": 5, "position": [5, 4.5, -8], "rotation": [18, -32, 0],
         "components": [{"type": "Camera", "fieldOfView": 60, "farClip": 600, "backgroundColor": "#7EC8F0"},
                        {"type": "CamFollow", "player": 6, "offset": [-5, -4.5, 8], "smoothSpeed": 0.25}]},
        {"name": "Directional Light", "rotation": [50, -30, 0],
         "components": [{"type": "Light", "lightType": "Directional", "intensity": 1.1, "color": "#FFF4E0"}]},
        {"name": "Ground", "tag": "Environment", "position": [0, -0.5, 280], "scale": [30, 1, 640],
         "components": [{"type": "BoxCollider"}, mesh("Box", "#8BC34A")]},
        {"id": 6, "name": "BossFight", "template": "Level/RagdollBossFight"},
    ]}


def check_clip_rest():
    """The clips pose the bones from their own copy of the rest layout; it must match the rig's."""
    for name, pos, _size, _look, joint in BONES:
        rest, clip_joint = ragdoll_clips.REST[name]
        assert tuple(rest) == tuple(pos), name
        assert (joint is None) == (clip_joint is None), name
        if joint:
            assert (joint[0], tuple(joint[1])) == (clip_joint[0], tuple(clip_joint[1])), name


def write_ragdoll_fight():
    check_clip_rest()
    ragdoll_clips.write_ragdoll_clips()
    for i, color in enumerate(RAGDOLL_COLORS):
        write_resource(f"RagdollBosses/Ragdoll{i}", ragdoll(i, color))
    write_resource("Level/RagdollBossFight", fight())
    with open(os.path.join(SCENES, "ragdoll.json"), "w", encoding="utf-8") as f:
        json.dump(scene(), f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write_ragdoll_fight()
