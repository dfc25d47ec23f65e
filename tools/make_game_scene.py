#!/usr/bin/env python3
"""Writes data/scenes/game.json: the game scene with the first playable level laid out along a curved
path (ground tiles, clamps, the player rig, the five virtual cameras, the menu and HUD panels, and some
scenery). The generated file is committed; run this again after changing the layout here."""
import json
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "data", "scenes", "game.json")

# The wall pieces test the player's layer by its number.
PLAYER_LAYER = 13
TILE_LENGTH = 10.0
TILE_WIDTH = 12.0

# Control points of the run: a gentle S through the level, then a long straight to the end.
CONTROL = [[8.0 * math.sin(z / 70.0), 0.0, z] for z in range(0, 361, 30)]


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
        tiles.append({"name": f"Tile{i}", "tag": "Ground", "position": [p[0], -0.5, p[2]], "rotation": [0, yaw, 0],
                      "scale": [TILE_WIDTH, 1, TILE_LENGTH + 0.6],
                      "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
                                     {"type": "MeshRenderer", "shape": "Box",
                                      "material": {"color": "#8BC34A" if i % 2 else "#7CB342"}}]})
    objects.append({"name": "Track", "children": tiles})

    # Scenery for the eye: fruit rows and a few walls beside the run.
    props = []
    fruit_colors = {"Apple": "#E53935", "Banana": "#FDD835", "WaterMelon": "#43A047"}
    for i, (p, yaw) in enumerate(along(samples, 12.0)[2:-2]):
        kind = list(fruit_colors)[i % 3]
        side = (-2.5, 0.0, 2.5)[i % 3]
        r = math.radians(yaw)
        x, z = p[0] + side * math.cos(r), p[2] - side * math.sin(r)
        props.append({"name": f"{kind}{i}", "tag": kind, "position": [x, 0.6, z], "scale": [0.8, 0.8, 0.8],
                      "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 0.5},
                                     {"type": "MeshRenderer", "shape": "Sphere",
                                      "material": {"color": fruit_colors[kind]}}]})
    for i, (p, yaw) in enumerate(along(samples, 60.0)[1:]):
        for side in (-7.5, 7.5):
            r = math.radians(yaw)
            props.append({"name": f"Wall{i}{'L' if side < 0 else 'R'}", "tag": "wall",
                          "position": [p[0] + side * math.cos(r), 1.5, p[2] - side * math.sin(r)],
                          "rotation": [0, yaw, 0], "scale": [1, 3, 6],
                          "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
                                         {"type": "MeshRenderer", "shape": "Box",
                                          "material": {"color": "#B0A090"}}]})
    objects.append({"name": "Scenery", "children": props})

    start = CONTROL[0]

    runner_controller = {
        "parameters": {"Start": "bool", "StartRun": "trigger", "death": "bool"},
        "clips": [{"name": "Idle", "length": 1.5, "loop": True}, {"name": "Turn", "length": 0.7},
                  {"name": "Ready", "length": 0.7}, {"name": "Run", "length": 0.6, "loop": True},
                  {"name": "Die", "length": 1.2}],
        "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Turn", "clip": "Turn"},
                   {"name": "Ready", "clip": "Ready"}, {"name": "Run", "clip": "Run"},
                   {"name": "Die", "clip": "Die"}],
        "entry": "Idle",
        "transitions": [
            {"from": "Idle", "to": "Turn", "when": [{"param": "Start"}]},
            {"from": "Turn", "to": "Ready", "when": [{"param": "Start", "is": False}]},
            {"from": "Ready", "to": "Run", "when": [{"param": "StartRun"}]},
            {"from": "Idle", "to": "Run", "when": [{"param": "StartRun"}]},
            {"from": "any", "to": "Die", "when": [{"param": "death"}]},
        ],
    }

    player = {
        "id": 101, "name": "Player", "tag": "Player", "layer": PLAYER_LAYER,
        "components": [
            # Dynamic, so that collisions reach the player and the jump's velocity and extra gravity act; it
            # stays upright.
            {"type": "RigidBody", "isKinematic": False, "useGravity": True,
             "constraints": {"freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True}},
            {"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.5, "height": 2},
            {"type": "Animator", "controller": runner_controller},
            {"type": "PHealth"},
            {"type": "Outline", "enabled": False, "color": "#FFEB3B"},
            {"type": "PlayerController", "speed": 0.012, "GroundCheck": 102, "ParticleTransform": 103,
             "LeftClamp": 104, "RightClamp": 105, "SpawnLevelPoints": [20, 21], "scoreUI": 300,
             "vcam1": {"ref": 201}, "vcam2": {"ref": 202}, "vcamLeft": {"ref": 203}, "vcamRight": {"ref": 204},
             "vcam_PlayerCloseup": {"ref": 205}, "hb": {"ref": 101}, "trans_speed": 6, "SupermanTime": 3,
             "movementspeed": 8},
        ],
        "children": [
            {"name": "Body", "position": [0, 1, 0], "components": [
                {"type": "MeshRenderer", "shape": "Capsule", "material": {"color": "#5C6BC0"}}]},
            {"name": "Head", "position": [0, 2.3, 0], "scale": [0.7, 0.7, 0.7], "components": [
                {"type": "MeshRenderer", "shape": "Sphere", "material": {"color": "#FFCC80"}}]},
            {"id": 102, "name": "GroundCheck", "position": [0, 0.1, 0]},
            {"id": 103, "name": "ParticleTransform", "position": [0, 1, 0]},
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
             "aim": {"screenY": 0.55}}]}

    objects.append({"name": "Cameras", "children": [
        vcam(201, "vcam1", 1, [0, 6, -9]),
        vcam(202, "vcam2", 0, [13, 7, 0], 57),
        vcam(203, "vcamLeft", -1, [-4, 6, -9]),
        vcam(204, "vcamRight", -1, [4, 6, -9]),
        vcam(205, "vcam_PlayerCloseup", 12, [0, 2.6, 5.5], 50),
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
            panel(330, "Menu", [start_button, hint]),
            panel(331, "InGame", [
                {"id": 341, "name": "GrowCount", "components": [
                    rect((0, 1), (0, 1), pos=(40, -60), size=(300, 70), pivot=(0, 1)), text("0", 44, align="MiddleLeft")]},
                {"id": 342, "name": "CoinCount", "components": [
                    rect((1, 1), (1, 1), pos=(-40, -60), size=(300, 70), pivot=(1, 1)),
                    text("0", 44, "#FFD54F", "MiddleRight")]}], active=False),
            panel(332, "Fight", [], active=False),
            panel(333, "Win", [], active=False),
            panel(334, "dead", [{"name": "Title", "components": [rect((0.5, 0.6), (0.5, 0.6), size=(700, 120)),
                                                                 text("失败  FAILED", 72, "#FF5252")]}],
                  active=False, color=[0, 0, 0, 0.5]),
            panel(335, "dead1", [{"name": "Title", "components": [rect((0.5, 0.6), (0.5, 0.6), size=(700, 120)),
                                                                  text("失败  FAILED", 72, "#FF5252")]}],
                  active=False, color=[0, 0, 0, 0.5]),
            panel(336, "Missions", [], active=False),
            panel(337, "ScoreMain", [
                {"id": 343, "name": "MCount", "components": [
                    rect((1, 1), (1, 1), pos=(-40, -60), size=(360, 70), pivot=(1, 1)),
                    text("0", 44, "#FFD54F", "MiddleRight")]}]),
            panel(338, "resume", [], active=False),
            panel(339, "InSettings", [], active=False),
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

    with open(OUT, "w", encoding="utf-8") as f:
        json.dump({"objects": objects}, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
