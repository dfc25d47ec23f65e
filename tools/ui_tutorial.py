"""The tutorial screens of the game scene: the popup host every tutorial zone points at, one popup per
tutorial (its picture from tools/make_tutorial_art.py and a short text in Chinese and English), the paged
help reached from the menu, the level track on the menu and the progress bar in the heads-up display."""
from scenelib import button, card, click, find_by_id, rect, text

POPUP_HOST_ID = 1900
from scenelib import icon_button  # noqa: E402  (the help control)
HELP_ID = 1901
HELP_NEXT_ID = 1902
HELP_PREVIOUS_ID = 1903
TRACK_ID = 1910
BONUS_MARK_ID = 1926
PROGRESS_ID = 1930
PROGRESS_FILL_ID = 1931

# Popup name, Chinese text, English text, in the order the run meets them in the first level.
TUTORIAL_POPUPS = [
    ("SelectedFruit", "穿过变色门，只吃同色的水果！", "Pass the gate, then eat only fruit of its colour!"),
    ("JumpTut", "踩上蓝色跳板，跳过前方障碍！", "Step on the blue pad to leap over what lies ahead!"),
    ("PathClearTut", "墙会移开，等道路畅通再冲！", "The wall slides away: wait for the way to clear!"),
    ("colorDoorTut", "走你颜色的门，走错就失败！", "Take the door of your colour; the other one kills!"),
    ("MusicTilesTut", "只踩绿色地砖，别碰红色的！", "Step on the green tiles only, never the red!"),
    ("multipleColorDoorTut", "按下同色按钮，彩门才会打开！", "Press the matching colour to open the door!"),
    ("fireDespenserTut", "火焰熄灭时再通过！", "Wait for the flames to die down, then run through!"),
    ("SoldierTut", "点击屏幕，在士兵挥剑前击倒他！", "Tap to knock the soldier down before he swings!"),
    ("CrushersTut", "石块合拢时别过去，张开再冲！", "Stay back while the crushers close, then dash!"),
    ("BarrelMoveTut", "木桶滚过来了，顺着箭头绕开！", "A barrel rolls in: follow the arrow around it!"),
]

# The paged help: a picture (the tutorial art's, or one tools/make_screen_art.py draws) and a line per page,
# in both languages.
HELP_PAGES = [
    ("左右拖动手指来移动", "Drag left and right to steer", "Help/Steer"),
    ("吃同色的水果变大", "Eat fruit of your colour to grow", "Help/Grow"),
    ("变色门会改变你要吃的水果", "Changer gates switch the fruit you need", "Tutorial/SelectedFruit"),
    ("长得越大，越能撞碎墙壁", "The bigger you are, the more walls you smash", "Help/Walls"),
    ("避开刀片、火焰和洞", "Keep clear of blades, flames and holes", "Tutorial/fireDespenserTut"),
    ("收集钥匙：三把打开宝箱", "Collect keys: three open a chest", "Help/Keys"),
    ("点击击倒持剑士兵", "Tap to knock sword soldiers down", "Tutorial/SoldierTut"),
    ("在终点连续点击打败首领", "Tap fast at the end to beat the boss", "Help/Boss"),
    ("完成任务领取金币", "Finish missions to claim coins", "Help/Missions"),
]

CARD_COLOR = "#FFF8E1"
TITLE_COLOR = "#5D4037"


def popup_host():
    """The popup script every zone's `popup` names by scene path, and a Tutorials the close controls use to
    resume the game."""
    return {"id": POPUP_HOST_ID, "name": "PopupHost", "components": [{"type": "PopUpScript"}, {"type": "Tutorials"}]}


def label(name, anchor, size, value, font, color="#FFFFFF", align="MiddleCenter"):
    return {"name": name, "components": [rect(anchor, anchor, size=size), text(value, font, color, align)]}


def tutorial_popup(name, chinese, english):
    close = button(None, "Close", "知道了  GOT IT", (0.5, 0.1), (360, 96), "#FF7043",
                   [click(POPUP_HOST_ID, "PopUpScript", "TerminatePopUp"),
                    click(POPUP_HOST_ID, "Tutorials", "ResumeGame")], 38)
    del close["id"]
    card = {"name": "Card", "components": [rect((0.5, 0.5), (0.5, 0.5), size=(640, 700)),
                                           {"type": "Image", "color": CARD_COLOR}],
            "children": [
                {"name": "Picture", "components": [rect((0.5, 0.64), (0.5, 0.64), size=(576, 360)),
                                                   {"type": "Image", "sprite": f"Tutorial/{name}",
                                                    "raycastTarget": False}]},
                label("Chinese", (0.5, 0.3), (600, 60), chinese, 34, TITLE_COLOR),
                label("English", (0.5, 0.22), (600, 50), english, 26, "#795548"),
                close]}
    # The dimmed backdrop takes every touch, so nothing behind the popup reacts while the game is frozen.
    return {"name": name, "active": False, "components": [
        rect((0, 0), (1, 1)), {"type": "Image", "color": "#000000A0"}, {"type": "Popup", "animationTime": 0.25}],
        "children": [card]}


def help_popup():
    pages = [{"name": f"Page{i}", "active": i == 0, "components": [rect((0, 0), (1, 1))], "children": [
        label("Number", (0.5, 0.9), (300, 40), f"{i + 1} / {len(HELP_PAGES)}", 26, "#8D6E63"),
        {"name": "Picture", "components": [rect((0.5, 0.685), (0.5, 0.685), size=(480, 300)),
                                           {"type": "Image", "sprite": picture, "raycastTarget": False}]},
        label("Chinese", (0.5, 0.43), (580, 70), zh, 38, TITLE_COLOR),
        label("English", (0.5, 0.355), (580, 50), en, 28, "#795548")]}
        for i, (zh, en, picture) in enumerate(HELP_PAGES)]
    card = {"name": "Card", "components": [rect((0.5, 0.5), (0.5, 0.5), size=(640, 800)),
                                           {"type": "Image", "color": CARD_COLOR, "cornerRadius": 28}],
            "children": [label("Title", (0.5, 0.955), (600, 50), "玩法  HOW TO PLAY", 38, "#FF7043")] + pages + [
                button(HELP_PREVIOUS_ID, "Previous", "<", (0.2, 0.215), (110, 80), "#8A94A6",
                       [click(HELP_ID, "tutorialText", "PreviousMessage")], 48),
                button(HELP_NEXT_ID, "Next", ">", (0.8, 0.215), (110, 80), "#3DCB6F",
                       [click(HELP_ID, "tutorialText", "NextMessage")], 48),
                button(None, "Close", "关闭  CLOSE", (0.5, 0.08), (300, 76), "#FF7043",
                       [click(HELP_ID, "Popup", "Hide")], 34)]}
    for b in card["children"]:
        if b.get("id") is None:
            b.pop("id", None)
    return {"id": HELP_ID, "name": "Tutorial", "active": False, "components": [
        rect((0, 0), (1, 1)), {"type": "Image", "color": "#000000A0"}, {"type": "Popup", "animationTime": 0.25},
        {"type": "tutorialText", "TutorialText": [{"path": f"TutorialCanvas/Tutorial/Card/Page{i}"}
                                                  for i in range(len(HELP_PAGES))],
         "NextButton": HELP_NEXT_ID, "PreviousButton": HELP_PREVIOUS_ID}],
        "children": [card]}


def tutorial_canvas():
    """Over the game screens, under the advert stand-ins."""
    return {"name": "TutorialCanvas", "components": [
        rect((0, 0), (1, 1)),
        {"type": "Canvas", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.5, "sortingOrder": 5}],
        "children": [tutorial_popup(*p) for p in TUTORIAL_POPUPS] + [help_popup()]}


def level_track():
    """Five slots in a row with their numbers below, on a bar that joins them."""
    slots, numbers, glows = [], [], []
    # A dark pill under the row keeps the slots and numbers readable on the grass.
    children = [{"name": "Backing", "components": [rect((0, 0), (1, 1), pos=(0, -20), size=(30, 50)),
                                                   {"type": "Image", "color": [0.1, 0.14, 0.2, 0.45],
                                                    "cornerRadius": 36, "raycastTarget": False}]},
                {"name": "Rail", "components": [rect((0.1, 0.5), (0.9, 0.5), size=(0, 12)),
                                                {"type": "Image", "color": "#FFFFFF80", "raycastTarget": False}]}]
    for i in range(5):
        sid, gid, nid = TRACK_ID + 1 + 3 * i, TRACK_ID + 2 + 3 * i, TRACK_ID + 3 + 3 * i
        slots.append(sid)
        glows.append(gid)
        numbers.append(nid)
        anchor = (0.1 + 0.2 * i, 0.5)
        children.append({"id": sid, "name": f"Slot{i}", "components": [
            rect(anchor, anchor, size=(62, 70)),
            {"type": "Image", "sprite": "UI/LevelComing", "raycastTarget": False}],
            "children": [
                {"id": gid, "name": "Current", "components": [
                    rect((0, 0), (1, 1)),
                    {"type": "Image", "sprite": "UI/LevelCurrent", "raycastTarget": False, "enabled": False}]},
                {"id": nid, "name": "Number", "components": [
                    rect((0.5, 0), (0.5, 0), pos=(0, -28), size=(140, 44)), text("", 32)]}]})
    # The bonus level takes no number: its gold mark stands over the rail after the level it follows, named
    # above it (placed, sized or hidden at start by the track's BonusMark).
    children.append({"id": BONUS_MARK_ID, "name": "BonusMark", "components": [
        rect((0, 0.5), (0, 0.5), pos=(0, 44), size=(44, 44)),
        {"type": "Image", "sprite": "UI/LevelBonus", "raycastTarget": False}],
        "children": [{"name": "Label", "components": [
            rect((0.5, 1), (0.5, 1), pos=(0, 18), size=(170, 32)),
            {"type": "Image", "color": [0.1, 0.14, 0.2, 0.8], "cornerRadius": 16, "raycastTarget": False}],
            "children": [{"name": "Text", "components": [rect((0, 0), (1, 1)),
                                                         text("奖励关 BONUS", 22, "#FFD34D")]}]}]})
    return {"id": TRACK_ID, "name": "LevelTrack", "components": [
        rect((0.5, 0.414), (0.5, 0.414), size=(560, 120)),
        {"type": "LevelUi", "levels": slots, "levelText": numbers, "selectedImage": glows,
         "Previous": "UI/LevelDone"},
        {"type": "BonusMark", "mark": BONUS_MARK_ID, "currentSize": 76, "comingSize": 44}],
        "children": children}


def progress_bar():
    """A thin bar across the top of the heads-up display, filling toward the end of the path."""
    return {"id": PROGRESS_ID, "name": "LevelProgress", "components": [
        rect((0.5, 1), (0.5, 1), pos=(0, -180), size=(440, 26)),
        {"type": "Image", "color": "#00000066", "raycastTarget": False},
        {"type": "Slider", "maxValue": 100, "value": 0, "fillRect": PROGRESS_FILL_ID, "interactable": False},
        {"type": "LevelProgressionBar", "scoreUI": 300, "LProgressBar": PROGRESS_ID, "player": 101,
         "End": {"path": "Ending/BossFight/Target"}}],
        "children": [
            {"id": PROGRESS_FILL_ID, "name": "Fill", "components": [
                rect((0, 0), (1, 1)), {"type": "Image", "color": "#FFCA28", "raycastTarget": False}]},
            {"name": "Flag", "components": [rect((1, 0.5), (1, 0.5), pos=(24, 0), size=(36, 36)),
                                            {"type": "Image", "sprite": "UI/LevelCurrent", "raycastTarget": False}]}]}


def add_tutorial_ui(objects):
    """Hooks the screens into the game scene's objects: the track and a help control on the menu, the bar in
    the heads-up display, the host and the popups as roots of their own."""
    menu = find_by_id(objects, 330)
    hud = find_by_id(objects, 331)
    menu["children"].append(level_track())
    menu["children"].append(icon_button(1904, "HelpButton", "帮助\nHELP", "Help", (0.15, 0.85), (186, 88), "#8A94A6",
                                        [click(POPUP_HOST_ID, "PopUpScript", "ControlsTutorial")], 25))
    hud["children"].append(progress_bar())
    objects.append(popup_host())
    objects.append(tutorial_canvas())
