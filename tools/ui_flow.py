"""The game scene's flow screens: the two failure panels with their count-up ring, the pause panel, the
menu's advert hook and vibration toggle (with the toggle's two pictures), and the result panel's hooks."""
import math
import os
import struct
import zlib

from scenelib import button, click, panel, rect, text

SPRITES = os.path.join(os.path.dirname(__file__), "..", "data", "sprites")
# The screens' shared pieces, named for the explicit imports elsewhere.
from scenelib import card, icon_button  # noqa: E402
VIBRATION_ON = "UI/VibrationOn"
VIBRATION_OFF = "UI/VibrationOff"
# Objects the flow screens add; the panels themselves keep the ids the screen manager names.
SCORE_UI = 300
PLAYER = 101


def write_png(path, size, pixel):
    """A small RGBA picture: pixel(x, y) gives (r, g, b, a) for each pixel of a size x size square."""
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(size)) for y in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    full = os.path.join(SPRITES, path + ".png")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def write_flow_sprites():
    """The vibration toggle's pictures: a phone with shaking marks beside it when on, a greyed phone
    struck through when off."""
    size = 64

    def picture(on):
        def pixel(x, y):
            phone = 22 <= x <= 41 and 10 <= y <= 53
            screen = 25 <= x <= 38 and 14 <= y <= 46
            marks = on and (x in (14, 15, 48, 49)) and 20 <= y <= 43 and (y // 4) % 2 == 0
            strike = (not on) and abs((x - 8) - (y - 8)) <= 2 and 6 <= x <= 58
            if strike:
                return (229, 57, 53, 255)
            if phone and not screen:
                return (255, 255, 255, 255) if on else (176, 190, 197, 255)
            if screen:
                return (61, 203, 111, 255) if on else (96, 125, 139, 255)
            if marks:
                return (255, 235, 59, 255)
            return (0, 0, 0, 0)
        return pixel

    write_png(VIBRATION_ON, size, picture(True))
    write_png(VIBRATION_OFF, size, picture(False))


def menu_hooks(menu):
    """The menu panel's banner on every showing and its vibration toggle (saved "Vibrator" 0 = on)."""
    toggle = {"id": 919, "name": "VibrationButton", "components": [
        rect((0.88, 0.85), (0.88, 0.85), size=(110, 110)),
        {"type": "Image", "sprite": VIBRATION_ON},
        {"type": "Button", "onClick": [click(330, "GameManager", "SoundControl"),
                                       click(800, "AudioManager_New", "AllButtonClicks")]}]}
    menu["children"].append(toggle)
    menu["components"] += [
        {"type": "Menu"},
        {"type": "GameManager", "VibrationControlButton": {"ref": 919},
         "VibrationOnSprite": VIBRATION_ON, "VibrationOffSprite": VIBRATION_OFF}]
    return menu


def failure_panel(pid, name, first_id, revive=True, fight_revive_id=None):
    """A failure panel: the title, a ring that fills over three seconds with the seconds counted in its
    middle, then the restart control; the revive after a rewarded video, and the way home. With
    `fight_revive_id`, a runner the boss has knocked down is offered the revive inside the fight in the
    ordinary revive's place."""
    ring, count, restart = first_id, first_id + 1, first_id + 2
    # The count in large white digits on a dark disc, inside a ring that fills in gold.
    children = [
        card((0.06, 0.12), (0.94, 0.86)),
        {"name": "Title", "components": [rect((0.5, 0.77), (0.5, 0.77), size=(700, 120)),
                                         text("失败  FAILED", 72, "#FF5252")]},
        {"name": "RingBack", "components": [rect((0.5, 0.6), (0.5, 0.6), size=(250, 250)),
                                            {"type": "Image", "sprite": "UI/Ring", "color": "#FFFFFF30",
                                             "raycastTarget": False}]},
        {"name": "Disc", "components": [rect((0.5, 0.6), (0.5, 0.6), size=(200, 200)),
                                        {"type": "Image", "sprite": "UI/Disc", "color": "#0E1626",
                                         "raycastTarget": False}]},
        {"id": ring, "name": "Ring", "components": [
            rect((0.5, 0.6), (0.5, 0.6), size=(250, 250)),
            {"type": "Image", "sprite": "UI/Ring", "color": "#FFC93C", "imageType": "Filled",
             "fillMethod": "Radial360", "fillOrigin": 2, "raycastTarget": False}]},
        {"id": count, "name": "Count", "components": [rect((0.5, 0.6), (0.5, 0.6), size=(200, 160)),
                                                       text("0", 120, "#FFFFFF")]},
        # Restart replays the level: the big go-coloured control with the replay arrow; Home, the way
        # out, is smaller, in the back colour and carries the house.
        icon_button(restart, "Restart", "重新开始  RESTART", "Restart", (0.5, 0.3), (460, 116), "#FF7A3D",
                    [click(SCORE_UI, "ScoreUI", "RestartLevel")], 38),
        icon_button(first_id + 3, "Home", "主页  HOME", "Home", (0.5, 0.175), (300, 84), "#8A94A6",
                    [click(SCORE_UI, "ScoreUI", "BackHome")], 30),
    ]
    if revive:
        children.append(button(first_id + 4, "Revive", "复活  REVIVE", (0.5, 0.4), (420, 100), "#3DCB6F",
                               [click(PLAYER, "PlayerController", "WatchAdCallback")], 36))
    if revive and fight_revive_id is not None:
        fight = button(fight_revive_id, "FightRevive", "复活再战  REVIVE & FIGHT", (0.5, 0.4), (480, 100),
                       "#3DCB6F", [click(PLAYER, "PlayerController", "BossKillAdCallback")], 34)
        fight["active"] = False
        children.append(fight)
    p = panel(pid, name, children, active=False, color=[0, 0, 0, 0.55])
    if revive and fight_revive_id is not None:
        p["components"].append({"type": "ReviveOffer", "Revive": {"ref": first_id + 4},
                                "FightRevive": {"ref": fight_revive_id}})
    p["components"].append({"type": "LevelFailed", "timer": {"ref": ring}, "timerText": {"ref": count},
                            "Restart": {"ref": restart}})
    return p


def pause_panel():
    """The pause screen: the game stands still (time scale 0) until Resume; Home reloads the scene."""
    return panel(338, "resume", [
        {"name": "Title", "components": [rect((0.5, 0.65), (0.5, 0.65), size=(700, 120)),
                                         text("暂停  PAUSED", 72)]},
        button(980, "Resume", "继续  RESUME", (0.5, 0.45), (420, 110), "#3DCB6F",
               [click(SCORE_UI, "ScoreUI", "Resume")], 40),
        button(981, "Home", "主页  HOME", (0.5, 0.3), (300, 90), "#546E7A",
               [click(SCORE_UI, "ScoreUI", "BackHome")], 32)], active=False, color=[0, 0, 0, 0.55])


def pause_button():
    """The heads-up display's pause control."""
    pause = button(982, "Pause", "II", (0.5, 1), (88, 88), [0.1, 0.14, 0.2, 0.62],
                   [click(SCORE_UI, "ScoreUI", "gamepause")], 40)
    pause["components"][0].update({"anchoredPosition": [0, -50], "pivot": [0.5, 1]})
    return pause


def result_hooks(result):
    """The result panel's adverts on every showing, and the claim held back for 3 s after it shows."""
    result["components"] += [{"type": "PlayResult"}, {"type": "LevelFailedClaim", "butClaim": 421, "timer": 3},
                             {"type": "ClaimWait", "hold": 420, "wait": 438, "fill": 439}]
    return result
