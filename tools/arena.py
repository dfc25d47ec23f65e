"""The ground of the ending area, where the three paths meet beyond the layouts' end. The game scene keeps
one floor there for every layout (its collider, and a plain colour a little lower that shows only if a
layout brings no ground); each layout lays its own ground over it in the colours of its track, so the
fight, the wall run and the hammer stand on the same grass or sand the run crossed."""
from names import PLAYER_TAGS
from scenelib import TILE_WIDTH, catmull_rom, mesh, point_at
from paths import LAYOUT_END, PATHS

ARENA_LENGTH = 130.0
ARENA_WIDTH = TILE_WIDTH * 2.5
# How far the scene's fallback colour lies under the layouts' ground, so the two never fight for a pixel,
# and how far its edges stay inside the ground's, so its sides never show as a seam beneath them.
FALLBACK_DROP = 0.03
FALLBACK_INSET = 0.1


def arena_centre():
    """The floor's centre on the ground: on the paths' common end line, halfway along the arena."""
    end, _ = point_at(catmull_rom(PATHS["lpath1"]), 1e9)
    return [end[0], LAYOUT_END + ARENA_LENGTH / 2]


def arena_ground(look):
    """A layout's ground over the ending area in its track's colours: looks only, the scene's floor holds."""
    x, z = arena_centre()
    return {"name": "ArenaGround", "position": [x, -0.5, z], "scale": [ARENA_WIDTH, 1, ARENA_LENGTH],
            "components": [mesh("Box", look["tiles"][0])]}


def arena_floor(fallback_color):
    """The scene's floor: the collider every ending stands on, and the colour shown where no layout's
    ground lies."""
    x, z = arena_centre()
    return {"name": "ArenaFloor", "tag": PLAYER_TAGS["kGround"], "position": [x, -0.5, z],
            "scale": [ARENA_WIDTH, 1, ARENA_LENGTH],
            "components": [{"type": "BoxCollider", "size": [1, 1, 1]}],
            "children": [{"name": "Fallback", "position": [0, -FALLBACK_DROP, 0],
                          "scale": [1 - 2 * FALLBACK_INSET / ARENA_WIDTH, 1, 1 - 2 * FALLBACK_INSET / ARENA_LENGTH],
                          "components": [mesh("Box", fallback_color)]}]}
