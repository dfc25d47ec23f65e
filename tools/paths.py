"""The three player paths of the game scene. A layout is laid out along one of them: its tag chooses it
("LeftPath", "RightPath", anything else the middle one). Layout templates are created under the level
loader at the world origin, so their positions are world positions along these curves."""
import math

LENGTH = 275.0
STEP = 25

# The middle path: a gentle S through the level; also the bonus level's path.
MIDDLE = [[8.0 * math.sin(z / 70.0), 0.0, float(z)] for z in range(0, int(LENGTH) + 1, STEP)]
# A runner facing +z has +x on its right: the left path swings out toward -x, the right one toward +x,
# and both come back to the middle path's end, where the scene's ending area (the boss fight, the end
# walls, the hammer) waits for every layout. The swing is gentle enough that a side path meets the
# ending area within 8 degrees of straight on.
SWING = 11.0
LEFT = [[m[0] - SWING * math.sin(math.pi * m[2] / LENGTH), 0.0, m[2]] for m in MIDDLE]
RIGHT = [[m[0] + SWING * math.sin(math.pi * m[2] / LENGTH), 0.0, m[2]] for m in MIDDLE]
# Layouts lay their track and content up to here; the scene's arena floor and ending start beyond.
LAYOUT_END = 260.0

# By the loader's field that holds each path object, and the layout tag that picks it.
PATHS = {"lpath1": MIDDLE, "lpath2": LEFT, "lpath3": RIGHT}
TAGS = {"LeftPath": "lpath2", "RightPath": "lpath3"}


def path_for_tag(tag):
    return PATHS[TAGS.get(tag, "lpath1")]
