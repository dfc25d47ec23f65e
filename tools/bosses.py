"""The boss templates the fight spawns."""
from scenelib import *
from rigs import boss_look, boss_rig

BOSS_COLORS = ["#8E24AA", "#3949AB", "#00897B", "#F4511E", "#6D4C41", "#546E7A", "#C0CA33", "#D81B60",
               "#757575", "#B71C1C"]
# Each boss's build (width, height and head against the player's); the big boss is also scaled up whole.
BOSS_BUILDS = [{"width": 1.3, "height": 1.0, "head": 1.0}, {"width": 1.1, "height": 1.15, "head": 0.9},
               {"width": 1.5, "height": 0.9, "head": 1.1}, {"width": 1.2, "height": 1.1, "head": 1.15},
               {"width": 1.6, "height": 1.0, "head": 0.85}, {"width": 1.05, "height": 1.2, "head": 1.0},
               {"width": 1.4, "height": 0.95, "head": 1.2}, {"width": 1.25, "height": 1.1, "head": 0.95},
               {"width": 1.3, "height": 1.0, "head": 1.0}, {"width": 1.7, "height": 1.15, "head": 1.1}]
BIG_BOSS = 9
BIG_BOSS_SCALE = 1.6
BOSS_TARGET_AT = 596.0
# How far the boss-fight object's origin lies beyond the ordinary bosses.
BOSS_REACH = 41.0


def write_boss_resources():
    """The boss templates: a jointed rig under "Root" with its pivot "Root/Hips", and the boss animator; entry
    8 is never used, entry 9 is the big boss. Sizes are for a boss scale of 1: the fight scales them up."""
    for i, (color, build) in enumerate(zip(BOSS_COLORS, BOSS_BUILDS)):
        rig = boss_rig(boss_look(color, build), BIG_BOSS_SCALE if i == BIG_BOSS else 1.0)
        write_resource(f"BossMolds/Boss{i}", {"name": f"Boss{i}", "position": [0, 0, 2 - BOSS_REACH], "components": [
            {"type": "Animator", "controller": "Boss/Boss"}], "children": [rig]})
