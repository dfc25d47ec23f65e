"""The boss templates the fight spawns."""
from scenelib import *

BOSS_COLORS = ["#8E24AA", "#3949AB", "#00897B", "#F4511E", "#6D4C41", "#546E7A", "#C0CA33", "#D81B60",
               "#757575", "#B71C1C"]
BOSS_TARGET_AT = 596.0
# How far the boss-fight object's origin lies beyond the ordinary bosses.
BOSS_REACH = 41.0


def write_boss_resources():
    """The boss templates: a capsule rig with the bone "Root/Hips" and the boss animator; entry 8 is never
    used, entry 9 is the big boss. Sizes are for a boss scale of 1: the fight scales them up."""
    for i, color in enumerate(BOSS_COLORS):
        hips = {"name": "Hips", "position": [0, 0.5, 0], "children": [
            {"name": "Body", "scale": [0.5, 0.5, 0.5], "components": [
                {"type": "MeshRenderer", "shape": "Capsule", "material": {"color": color}}]},
            {"name": "Head", "position": [0, 0.62, 0], "scale": [0.34, 0.34, 0.34], "components": [
                {"type": "MeshRenderer", "shape": "Sphere", "material": {"color": "#FFCC80"}}]}]}
        write_resource(f"BossMolds/Boss{i}", {"name": f"Boss{i}", "position": [0, 0, 2 - BOSS_REACH], "components": [
            {"type": "Animator"}], "children": [{"name": "Root", "children": [hips]}]})


