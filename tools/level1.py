"""The ending area the game scene keeps for every layout where the paths meet: the arena floor, the castle,
the boss fight, the end walls and the bonus level's hammer. (The first level's layout is written from its
beat list, data/layouts/Level1.txt, by make_layouts.py.)"""
import json
import os

from scenelib import TILE_WIDTH, catmull_rom, mesh, point_at
from bosses import BOSS_COLORS, BOSS_REACH, fight_place, target_z
from paths import LAYOUT_END, PATHS
from castle_breaker import castle_breaker
from ragdoll_fight import ragdoll_arena
from arena import ARENA_LENGTH, ARENA_WIDTH, arena_floor


def boss_area(samples):
    """The fight at the end of the path: the boss-fight object in world axes (its flight goes along +z), its
    origin BOSS_REACH ahead of where the ordinary bosses stand, so that the big boss's fixed placement and
    capsule land just in front of them. Its child tagged "Target" stops the player and starts the fight;
    the flight is measured from the marker at its origin."""
    _, origin = fight_place(samples)
    return [
        {"id": 401, "name": "BossStart", "position": origin},
        {"id": 400, "name": "BossFight", "position": origin, "components": [
            {"type": "RigidBody", "isKinematic": True, "useGravity": True,
             "constraints": {"freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True}},
            {"type": "CapsuleCollider", "isTrigger": True, "center": [0, 2.5, 0], "radius": 1.5, "height": 5},
            {"type": "Enemy_Boss", "FMtimer": 3, "UiScore": 300, "player": 101, "deathCanvas": 420, "Claim": 421,
             "Total": 422, "GrowText": 423, "CoinTxt": 424, "BossStregth": 425, "ChestSlider": 426,
             "KeyCount": 429, "rigidbody": 400, "StartPosition": 401, "PSLevelWon": "Effects/Sparks",
             "camDupli": 206, "TapTapText": 431, "End_target": 401,
             "BossMolds": [f"BossMolds/Boss{i}" for i in range(len(BOSS_COLORS))]},
            {"type": "CHealth", "thishealth": 432, "PlayerCam": 201, "BossCam": 207, "Boss": 400,
             "BossLevelNumber": 5}],
         "children": [{"id": 402, "name": "BossMark", "position": [0, 3, -BOSS_REACH]},
                      castle_breaker(),
                      {"name": "Target", "tag": "Target", "position": [0, 0, target_z()],
                       "components": [{"type": "BoxCollider", "center": [0, 1.5, 0], "size": [TILE_WIDTH, 3, 1]}]}]},
    ]


# The scene's objects of the ending area, referenced by the loader and the boss fight.
HAMMER_ID = 460
END_WALLS_ID = 461


def ending_area():
    """Where the three paths meet: a floor from the layouts' end on (the player's last stretch, the fight
    and the boss's flight lane), the castle the flying boss smashes, the boss fight, the end walls of the
    wall-run ending and the bonus level's hammer (hidden until a bonus level needs it)."""
    samples = catmull_rom(PATHS["lpath1"])
    end, end_yaw = point_at(samples, 1e9)
    floor = arena_floor("#9CCC65")
    castle = {"name": "Castle", "template": "Level/Castle", "position": [end[0], 0, end[2] + 5],
              "rotation": [0, end_yaw, 0]}
    walls = {"id": END_WALLS_ID, "name": "EndWalls", "tag": "EndWalls", "position": [end[0], 0, LAYOUT_END + 2],
             "children": [{"name": f"EndWall{side}", "position": [side * TILE_WIDTH * 0.75, 2, 0],
                           "scale": [1, 4, 8], "components": [mesh("Box", "#A1887F")]} for side in (-1, 1)]}
    hammer = {"id": HAMMER_ID, "name": "HammerProp", "active": False, "position": [end[0] + 4, 0, end[2] - 2],
              "children": [
                  {"name": "Handle", "position": [0, 2, 0], "scale": [0.4, 4, 0.4],
                   "components": [mesh("Box", "#8D6E63")]},
                  {"name": "Head", "position": [0, 4.2, 0], "scale": [2.2, 1.2, 1.2],
                   "components": [mesh("Box", "#78909C")]}]}
    fights = boss_area(samples)
    ordinary = fights[-1]
    # The ragdoll boss stands where the ordinary bosses do; the layouts that ask for it switch to it.
    boss_at = [ordinary["position"][0], 0, ordinary["position"][2] + target_z() + 1.5]
    lane_at = [end[0], 0, LAYOUT_END + ARENA_LENGTH]
    arena = ragdoll_arena(boss_at, ordinary, lane_at, ARENA_WIDTH)
    return [{"name": "Ending", "children": [floor, castle, walls, hammer] + fights + [arena]}]


SKY_BOXES = [("Sky/Sunny", "#F5E58C"), ("Sky/Dusk", "#9A7FD1"), ("Sky/Clear", "#A9E4F5")]


def write_sky_materials():
    """The three skies the loader picks from; the sky is drawn with the material's main colour."""
    folder = os.path.join(os.path.dirname(__file__), "..", "data", "materials")
    for path, color in SKY_BOXES:
        full = os.path.join(folder, path + ".json")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            json.dump({"color": color}, f, indent=1)
            f.write("\n")


