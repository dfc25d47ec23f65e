"""Writes the SDK test scenes: data/scenes/main.json (one screen of SDK calls bound to MainPanel) and
data/scenes/ExampleAD.json (tabs for login, adverts and the other SDK methods). On a desktop both play the
channel SDK over the loopback, so each request's answer comes back through the real receiver."""
import json
import os

from scenelib import button, click, panel, rect, text

SCENES = os.path.join(os.path.dirname(__file__), "..", "data", "scenes")

BUTTON_COLOR = "#37474F"
TAB_COLOR = "#1565C0"


def camera():
    return {"name": "Main Camera", "position": [0, 0, -10],
            "components": [{"type": "Camera", "backgroundColor": "#101820"}]}


def canvas(cid, children):
    return {"id": cid, "name": "Canvas", "components": [
        rect((0, 0), (1, 1)), {"type": "Canvas", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.5}],
        "children": children}


def title(label, y=0.92):
    return {"name": "Title", "components": [rect((0.5, y), (0.5, y), size=(680, 90)), text(label, 44, "#FFD54F")]}


def column(first_id, names, top=0.78, step=0.075, clicks=None):
    """Buttons one under the other, each labelled with its own name."""
    out = []
    for i, name in enumerate(names):
        out.append(button(first_id + i, name, name, (0.5, top - i * step), (520, 78), BUTTON_COLOR,
                          clicks[i] if clicks else [], label_size=30))
    return out


def loopback():
    return {"name": "LoopbackChannel", "components": [{"type": "LoopbackChannel"}]}


MAIN_OPS = ["Login", "GoToADPanel", "Exit", "ShowBanner", "ShowInters", "ShowRewardVideo"]


def main_scene():
    buttons = column(110, MAIN_OPS, clicks=[[click(100, "MainPanel", op)] for op in MAIN_OPS])
    return {"objects": [
        camera(), loopback(),
        {"id": 100, "name": "MainPanel", "components": [{"type": "MainPanel"}]},
        canvas(101, [title("SDK 测试  SDK TEST")] + buttons)]}


LOGIN_BUTTONS = ["LoginButton", "LogoutButton", "SwitchAccountButton"]
ADS_BUTTONS = ["ShowBannerAD", "HideBannerAD", "GetInterFlag", "ShowInterAD", "GetRewardADFlag", "ShowRewardAD",
               "GetBigNativeAD", "ShowBigNativeAD"]
OTHER_BUTTONS = ["getQueryGameDateURL", "setGameArchive", "getGameArchive", "clearGameArchive", "UmCustomEvent",
                 "UmCustomEvents", "getBlockedWords", "requestChannelValue"]


def tab_panel(pid, name, component, first_id, names, active):
    entry = panel(pid, name, [title(name, 0.8)] + column(first_id, names, top=0.7), active=active)
    entry["components"].append(dict({"type": component}, **{n: first_id + i for i, n in enumerate(names)}))
    return entry


def example_ad_scene():
    tabs = [button(201, "LoginButton", "登录  LOGIN", (0.2, 0.9), (210, 80), TAB_COLOR, [], label_size=28),
            button(202, "AdsButton", "广告  ADS", (0.5, 0.9), (210, 80), TAB_COLOR, [], label_size=28),
            button(203, "OtherMethodsButton", "其他  OTHER", (0.8, 0.9), (210, 80), TAB_COLOR, [], label_size=28)]
    back = button(204, "Back", "返回  BACK", (0.5, 0.06), (300, 80), "#6D4C41", [click(200, "MainPanel", "BackMainPanel")],
                  label_size=30)
    panels = [tab_panel(210, "LoginPanel", "LoginPanel", 211, LOGIN_BUTTONS, True),
              tab_panel(220, "AdsPanel", "AdsPanel", 221, ADS_BUTTONS, False),
              tab_panel(240, "OtherMethodsPanel", "OtherPanel", 241, OTHER_BUTTONS, False)]
    return {"objects": [
        camera(), loopback(),
        {"id": 200, "name": "MainPanel", "components": [{"type": "MainPanel"}]},
        {"name": "CanvasManager", "components": [{
            "type": "CanvasManager", "GamePanel": [210, 220, 240], "LoginButton": 201, "LoginPanel": 210,
            "AdsButton": 202, "AdsPanel": 220, "OtherMethodsButton": 203, "OtherMethodsPanel": 240}]},
        canvas(205, tabs + panels + [back])]}


def write(name, scene):
    with open(os.path.join(SCENES, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(scene, f, ensure_ascii=False, indent=1)
        f.write("\n")


def add_to_build(names):
    path = os.path.join(SCENES, "build.json")
    with open(path, encoding="utf-8") as f:
        build = json.load(f)
    for n in names:
        if n not in build["scenes"]:
            build["scenes"].append(n)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(build, f, ensure_ascii=False)
        f.write("\n")


def main():
    write("main", main_scene())
    write("ExampleAD", example_ad_scene())
    add_to_build(["main", "ExampleAD"])


if __name__ == "__main__":
    main()
