#!/usr/bin/env python3
"""Writes data/scenes/start.json, the scene a phone opens first (build index 0): the title card (the runner
gobbling an apple, the name, a loading bar filling until the hand-over) over the camera's plain
background, the channel SDK's start-up handlers, and the switch that hands over to the game scene after
1.5 s. The generated file is committed; run this again after changing it."""
import json
import os

from scenelib import rect, text

OUT = os.path.join(os.path.dirname(__file__), "..", "data", "scenes", "start.json")


def main():
    objects = [
        {"name": "Main Camera", "position": [0, 0, -10], "components": [
            {"type": "Camera", "fieldOfView": 60, "farClip": 100, "backgroundColor": "#FF9A3D"}]},
        {"name": "Canvas", "components": [
            rect((0, 0), (1, 1)), {"type": "Canvas", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.5}],
         "children": [
             {"name": "Badge", "components": [rect((0.5, 0.62), (0.5, 0.62), size=(440, 440)),
                                              {"type": "Image", "sprite": "UI/TitleCard", "raycastTarget": False}]},
             {"name": "Title", "components": [rect((0.5, 0.36), (0.5, 0.36), size=(700, 130)),
                                              text("GOBBLE RUN", 96)]},
             # The bar fills over the 1.5 s before the hand-over.
             {"name": "LoadingTrack", "components": [rect((0.5, 0.17), (0.5, 0.17), size=(480, 26)),
                                                     {"type": "Image", "color": "#00000040", "cornerRadius": 13,
                                                      "raycastTarget": False}]},
             {"id": 2, "name": "LoadingFill", "components": [
                 rect((0.5, 0.17), (0.5, 0.17), size=(480, 26)),
                 {"type": "Image", "color": "#FFFFFF", "imageType": "Filled", "fillMethod": "Horizontal",
                  "raycastTarget": False},
                 {"type": "LoadingBar", "fill": 2, "seconds": 1.5}]},
             {"name": "Loading", "components": [rect((0.5, 0.12), (0.5, 0.12), size=(600, 60)),
                                                text("加载中  LOADING…", 32, "#FFF3E0")]},
         ]},
        {"name": "SdkStartup", "components": [{"type": "FirstIn"}]},
        {"name": "SceneSwitcher", "components": [{"type": "SwitchScene"}]},
    ]
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump({"objects": objects}, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
