"""The boss templates the fight spawns."""
from paths import LAYOUT_END, PATHS
from scenelib import beside, catmull_rom, distance_to_z, write_resource
from rigs import boss_look, boss_rig

BOSS_COLORS = ["#8E24AA", "#3949AB", "#00897B", "#F4511E", "#6D4C41", "#546E7A", "#C0CA33", "#D81B60",
               "#757575", "#B71C1C"]
# Each boss's build (width, height and head against the player's); the big boss's rig has a size of its own.
BOSS_BUILDS = [{"width": 1.3, "height": 1.0, "head": 1.0}, {"width": 1.1, "height": 1.15, "head": 0.9},
               {"width": 1.5, "height": 0.9, "head": 1.1}, {"width": 1.2, "height": 1.1, "head": 1.15},
               {"width": 1.6, "height": 1.0, "head": 0.85}, {"width": 1.05, "height": 1.2, "head": 1.0},
               {"width": 1.4, "height": 0.95, "head": 1.2}, {"width": 1.25, "height": 1.1, "head": 0.95},
               {"width": 1.3, "height": 1.0, "head": 1.0}, {"width": 1.7, "height": 1.15, "head": 1.1}]
BIG_BOSS = 9
BIG_BOSS_SCALE = 1.6
# The rig's size in a template, against the fight's boss scales (5 to 8 for the ordinary bosses, 7 to 12 for
# the big boss): the boss view from beside the runner has room for about 6.5 m above the ground under the
# boss bar, and the tallest boss of each kind just fits it; the smaller ones keep the rows' proportions.
BOSS_SIZE = 0.3
BIG_BOSS_SIZE = 0.2
# The fight trigger's distance along the middle path: this far beyond where the layouts end.
BOSS_TARGET_PAST_LAYOUTS = 9.2
BOSS_TARGET_AT = round(distance_to_z(catmull_rom(PATHS["lpath1"]), LAYOUT_END) + BOSS_TARGET_PAST_LAYOUTS, 2)
# How far the boss-fight object's origin lies beyond the fight trigger, give or take half a metre; the big
# boss's fixed placement (43 m back from the origin) then lands just beyond the trigger.
BOSS_REACH = 43.7
# Where the ordinary bosses stand beyond the fight trigger: far enough that the fight stance's fists clear
# the stopped runner, near enough that both share the boss view.
BOSS_STANDS_BEYOND_TARGET = 1.4
# The ordinary bosses stand a little to the runner's left, away from the boss view's camera, as the big
# boss's placement does, so that a boss's wide stance still fits the narrow screen beside the runner.
BOSS_ASIDE = -1.5
# The big boss's rig inside its template, in the rig's units (so it grows with the boss scale): it steps back
# from the camera, and forward by its own fists' reach, so its front stays just beyond the stopped runner
# whatever its scale and the rest of it stands beside the runner rather than behind.
BIG_BOSS_SHIFT = [-0.25, 0, 0.094]


def fight_place(samples):
    """Where the scene's fight wall stands on the middle path (world axes), and the boss-fight object's
    origin BOSS_REACH beyond it."""
    pos, _ = beside(samples, BOSS_TARGET_AT, 0, 0)
    return pos, [pos[0], 0, pos[2] + 0.5 + BOSS_REACH]


def target_z():
    """The fight trigger's place on the boss-fight object's z axis."""
    return 0.5 - BOSS_REACH


def ordinary_boss_z():
    """Where an ordinary boss stands on the boss-fight object's z axis."""
    return target_z() + BOSS_STANDS_BEYOND_TARGET


def write_boss_resources():
    """The boss templates: a jointed rig under "Root" with its pivot "Root/Hips", and the boss animator; entry
    8 is never used, entry 9 is the big boss. Sizes are for a boss scale of 1: the fight scales them up."""
    for i, (color, build) in enumerate(zip(BOSS_COLORS, BOSS_BUILDS)):
        rig = boss_rig(boss_look(color, build), BIG_BOSS_SIZE if i == BIG_BOSS else BOSS_SIZE)
        # The rigs face +z, the way the runner comes: a boss turns round to face it (the big boss's shift is
        # given in the fight's axes, so it is mirrored into the turned mould's).
        if i == BIG_BOSS:
            rig["position"] = [-BIG_BOSS_SHIFT[0], BIG_BOSS_SHIFT[1], -BIG_BOSS_SHIFT[2]]
        mold = {"name": f"Boss{i}", "position": [BOSS_ASIDE, 0, ordinary_boss_z()], "rotation": [0, 180, 0]}
        write_resource(f"BossMolds/Boss{i}", {**mold, "components": [
            {"type": "Animator", "controller": "Boss/Boss"}], "children": [rig]})
