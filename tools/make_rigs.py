#!/usr/bin/env python3
"""Writes the rigs' clips and controllers (data/anim/Player, Boss and the soldier's), and with --showcase DIR
a content folder at DIR (links to data/ plus one scene, "showcase") that lines up the rigs holding chosen
clips, for looking at the motion in screenshots:

    python3 tools/make_rigs.py --showcase /tmp/rigs/content --what kicks
    SDL_VIDEODRIVER=offscreen gobblerun --content /tmp/rigs/content --scene showcase --frames 18 --screenshot k.png

--what: kicks (the five kicks), victories (the six poses), bosses (four bosses striking and the big boss), run
(the runner and the soldier), looks (each hat, with dresses and shorts from the shared list)."""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from rigs import (DRESS_MATERIALS, PLAYER_HAT_IDS, PLAYER_LOOK, PLAYER_PIVOT, boss_look, boss_rig, humanoid,
                  player_rig, soldier_rig, write_rig_clips)
from bosses import BOSS_COLORS, BOSS_BUILDS, BIG_BOSS, BIG_BOSS_SCALE  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")


def holding(clip):
    """An inline controller with one state that plays `clip` (an asset path)."""
    name = clip.split("/")[-1]
    return {"clips": [clip], "states": [{"name": name, "clip": name}], "entry": name}


def without_ids(entry):
    """The copies stand side by side in one scene, where an id may be used once."""
    if isinstance(entry, dict):
        return {k: without_ids(v) for k, v in entry.items() if k != "id"}
    if isinstance(entry, list):
        return [without_ids(v) for v in entry]
    return entry


def figure(name, x, clip, children, z=0.0):
    children = without_ids(children)
    return {"name": name, "position": [x, 0, z], "components": [{"type": "Animator", "controller": holding(clip)}],
            "children": children}


def showcase(what):
    objects = [{"name": "Camera", "position": [0, 2.6, 9.5], "rotation": [8, 180, 0],
                "components": [{"type": "Camera", "fieldOfView": 55, "farClip": 200,
                                "backgroundColor": "#7EC8F2"}]},
               {"name": "Sun", "id": 2, "rotation": [50, 150, 0],
                "components": [{"type": "Light", "lightType": "Directional", "intensity": 1.1,
                                "color": "#FFF4E0"}]},
               {"name": "RenderSettings", "components": [{"type": "SceneRenderSettings", "ambientLight": "#6A7A8A",
                                                          "sun": 2}]},
               {"name": "Ground", "position": [0, -0.5, 0], "scale": [40, 1, 40],
                "components": [{"type": "MeshRenderer", "shape": "Box", "material": {"color": "#8EE06A"}}]}]
    if what == "kicks":
        for i in range(5):
            objects.append(figure(f"Kick{i}", (i - 2) * 1.9, f"Player/Kick{i}", player_rig()))
    elif what == "victories":
        for i in range(6):
            objects.append(figure(f"Victory{i}", (i - 2.5) * 1.6, f"Player/Victory{i}", player_rig()))
    elif what == "looks":
        # Each hat on its own, with the dresses and shorts of the shared list.
        for i in range(len(PLAYER_HAT_IDS)):
            look = dict(PLAYER_LOOK, hat_ids=PLAYER_HAT_IDS, dress=DRESS_MATERIALS[1 + i]["color"],
                        shorts=DRESS_MATERIALS[-1 - i]["color"])
            rig = without_ids([humanoid(PLAYER_PIVOT, look)])
            rig[0]["children"][1]["children"][1]["children"][-1]["children"][i]["active"] = True
            objects.append(figure(f"Look{i}", (i - 2) * 1.9, "Player/Idle", rig))
    elif what == "run":
        objects.append(figure("Runner", -1.2, "Player/Run", player_rig()))
        objects.append(figure("Soldier", 1.2, "Level/SoldierSwing", soldier_rig()))
    else:
        for k, i in enumerate((0, 2, 4, 6)):
            objects.append(figure(f"Boss{i}", (k - 2) * 2.2, "Boss/Strike",
                                  [boss_rig(boss_look(BOSS_COLORS[i], BOSS_BUILDS[i]))], z=-1))
        objects.append(figure("BigBoss", 3.6, "Boss/Strike",
                              [boss_rig(boss_look(BOSS_COLORS[BIG_BOSS], BOSS_BUILDS[BIG_BOSS]), BIG_BOSS_SCALE)],
                              z=-2))
    return {"objects": objects}


def write_showcase(folder, what):
    os.makedirs(os.path.join(folder, "scenes"), exist_ok=True)
    for entry in os.listdir(DATA):
        link = os.path.join(folder, entry)
        if entry != "scenes" and not os.path.lexists(link):
            os.symlink(os.path.abspath(os.path.join(DATA, entry)), link)
    with open(os.path.join(folder, "scenes", "showcase.json"), "w", encoding="utf-8") as f:
        json.dump(showcase(what), f, indent=1)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--showcase", help="content folder to write the showcase scene into")
    ap.add_argument("--what", default="kicks", choices=["kicks", "victories", "bosses", "run", "looks"])
    args = ap.parse_args()
    write_rig_clips()
    if args.showcase:
        write_showcase(args.showcase, args.what)


if __name__ == "__main__":
    main()
