"""The names the game's code and the generators share (data/names.json): tags, layers, animator
parameters. The C++ headers come from the same file (tools/make_names.py), so a generator that writes a
tag from here writes the one the game compares.

    from names import PLAYER_TAGS
    {"tag": PLAYER_TAGS["kGround"]}
"""
import json
import os

NAMES_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "names.json")


def load():
    """data/names.json as it is written."""
    with open(NAMES_FILE, encoding="utf-8") as f:
        return json.load(f)


def _by_namespace():
    out = {}
    for header in load()["headers"]:
        for space in header["namespaces"]:
            out[space["name"]] = {entry[0]: entry[1] for entry in space["names"] if isinstance(entry, list)}
    return out


NAMES = _by_namespace()
PLAYER_TAGS = NAMES["PlayerTags"]
PLAYER_LAYERS = NAMES["PlayerLayers"]
PLAYER_ANIM = NAMES["PlayerAnim"]
LEVEL_TAGS = NAMES["LevelTags"]
LEVEL_ANIM = NAMES["LevelAnim"]
BOSS_TAGS = NAMES["BossTags"]
BOSS_PATHS = NAMES["BossPaths"]
BOSS_ANIM = NAMES["BossAnim"]
FLOW_TAGS = NAMES["FlowTags"]
FLOW_PATHS = NAMES["FlowPaths"]
