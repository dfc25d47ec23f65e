#!/usr/bin/env python3
"""Writes data/scenes/SampleStore.json, the sample store (`--scene SampleStore`): a money label that keeps
its own balance, a control that opens the store panel (which asks for its adverts when shown), buttons
that read "Bought" once bought, and the item in use shown on a stage. It shares the save's "money" and
"active_item" with the shop, so play it with a save of its own (`--data DIR`). The generated file is
committed; run this again after changing it."""
import json
import os

from look import style_ui
from scenelib import button, click, mesh, panel, rect, text

OUT = os.path.join(os.path.dirname(__file__), "..", "data", "scenes", "SampleStore.json")

MANAGER, STORE_PANEL, SHOW_BUTTON, MONEY_TEXT = 10, 20, 21, 22
ITEMS = [("Cube", "Box", "#FF7A3D"), ("Ball", "Sphere", "#3D7BFF"), ("Drum", "Cylinder", "#3DCB6F")]


def main():
    models = [{"id": 30 + i, "name": name, "active": i == 0, "position": [0, 1, 0], "scale": [1.4, 1.4, 1.4],
               "components": [mesh(shape, color), {"type": "BlobShadow"}]}
              for i, (name, shape, color) in enumerate(ITEMS)]
    buys = []
    for i, (name, _, color) in enumerate(ITEMS):
        b = button(40 + i, str(i), "买  BUY", (0.2 + 0.3 * i, 0.5), (190, 120), color,
                   [click(STORE_PANEL, "Shop", "ChageTxt")], 34)
        b["components"][2]["onClick"][0]["arg"] = i
        buys.append(b)
    store = panel(STORE_PANEL, "StorePanel", [
        {"name": "Title", "components": [rect((0.5, 0.7), (0.5, 0.7), size=(600, 90)), text("示例商店  SAMPLE STORE", 48)]},
        *buys,
        button(50, "Back", "返回  BACK", (0.5, 0.25), (300, 100), "#8A94A6",
               [click(MANAGER, "GameManagerExample", "BackButton")], 36)],
        active=False, color=[0.1, 0.12, 0.2, 0.9])
    store["components"] += [{"type": "Shop1"}, {"type": "Shop", "buttons": [40 + i for i in range(len(ITEMS))]}]
    canvas = {"name": "Canvas", "components": [
        rect((0, 0), (1, 1)), {"type": "Canvas", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.5}],
        "children": [
            {"id": MONEY_TEXT, "name": "Money", "components": [
                rect((1, 1), (1, 1), pos=(-40, -60), size=(300, 70), pivot=(1, 1)), text("0", 44, "#FFD54F", "MiddleRight"),
                {"type": "ExampleMoney", "money_text": {"ref": MONEY_TEXT}}]},
            button(SHOW_BUTTON, "ShowStore", "商店  STORE", (0.5, 0.15), (360, 110), "#FFB300",
                   [click(MANAGER, "GameManagerExample", "ShowButton")], 40),
            store]}
    objects = [
        {"name": "Main Camera", "position": [0, 3, -7], "rotation": [15, 0, 0], "components": [
            {"type": "Camera", "fieldOfView": 60, "farClip": 100, "backgroundColor": "#7EC8F0"}]},
        {"name": "Sun", "rotation": [50, -30, 0], "components": [
            {"type": "Light", "lightType": "Directional", "intensity": 1.1, "color": "#FFF4E0"}]},
        {"name": "Stage", "position": [0, -0.25, 0], "scale": [6, 0.5, 6], "components": [mesh("Cylinder", "#FFE082")]},
        {"name": "Items", "children": models},
        style_ui(canvas),
        {"id": MANAGER, "name": "StoreManager", "components": [
            {"type": "GameManagerExample", "storePanel": STORE_PANEL, "showPanelBtn": SHOW_BUTTON,
             "myChildren": [30 + i for i in range(len(ITEMS))]}]},
    ]
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump({"objects": objects}, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
