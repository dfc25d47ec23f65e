"""The boss's bulk on the "Boss" layer: a trigger volume that rides with the boss-fight object where the
ordinary bosses stand, so the knocked-back boss smashes the castle behind it as it flies through."""
from bosses import BOSS_REACH

BOSS_LAYER = 11


def castle_breaker():
    return {"name": "CastleBreaker", "layer": BOSS_LAYER, "position": [0, 0, 2 - BOSS_REACH], "components": [
        {"type": "CapsuleCollider", "isTrigger": True, "center": [0, 2.5, 0], "radius": 1.5, "height": 5}]}
