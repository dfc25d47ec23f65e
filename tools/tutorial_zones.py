"""Tutorial trigger zones for the layouts: a volume across the track whose tag names the tutorial it
shows the first time the player runs into it ("ColorDoorTut", "DoorTut", "MCDoor", "SelectedFruitTut",
"CrushersTut", "MusicTilesTut", "JumpTut", "SoldierTut", "PathClearTut", "BarrelMoveTut"). Its Tutorials
shows the popup through the game scene's popup host, which it looks up when the player runs in, so
a layout template stays free of references into the scene."""

TUTORIAL_TAGS = ("ColorDoorTut", "DoorTut", "MCDoor", "SelectedFruitTut", "CrushersTut", "MusicTilesTut", "JumpTut",
                 "SoldierTut", "PathClearTut", "BarrelMoveTut")


def tutorial_zone(tag, position, yaw, width=12.0):
    return {"name": tag, "tag": tag, "position": list(position), "rotation": [0, yaw, 0],
            "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0],
                            "size": [width, 3, 1]},
                           {"type": "Tutorials"}]}
