"""The revive control of the two death screens: it asks for a rewarded video, and the video's reward
brings the player back at the revive point."""
from scenelib import button, click

PLAYER_ID = 101


def revive_button(bid):
    return button(bid, "Revive", "复活  REVIVE", (0.5, 0.4), (420, 110), "#2E7D32",
                  [click(PLAYER_ID, "PlayerController", "WatchAdCallback")], 40)
