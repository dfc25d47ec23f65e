"""The game scene's screens: the sound manager, the result, missions and settings panels."""
from scenelib import CARD_COLOR, CARD_RADIUS, burst, button, card, click, panel, rect, text

# The sound manager's clips (data/audio, made by tools/make_sounds.py) by field.
SOUND_CLIPS = {
    "panel": "Panel", "gameover": "GameOver", "CrunchSound": "Crunch", "CoinCollectSound": "Coin",
    "BombCollectSound": "Bomb", "punchSound": "Punch", "KickSound": "Kick", "GunSound": "Gun",
    "WallBreak": "WallBreak", "walk": "Walk", "ButtonClicks": "Click", "PButton": "PuzzleButton",
    "enemysword": "Sword", "EnemyHit": "EnemyHit", "death": "Death", "wallhit": "WallHit", "fumbleHit": "Fumble",
    "winningSound": "Win", "confySound": "Confetti", "pushwallSound": "PushWall", "JumpPad": "JumpPad",
    "FruitChange": "FruitChange",
}


def sound_manager():
    """The persistent sound manager: music and effects sources and its six bursts as children (so they
    survive the reloads with it), the settings sliders bound by the scene's own copy."""
    fx_ids = {"confitte": 811, "confitte2": 812, "BloodHurt": 813, "swirlBruiser": 814, "CelebrationFx1": 815,
              "CelebrationFx2": 816}
    colors = {"confitte": "#FF7A3D", "confitte2": "#3DCB6F", "BloodHurt": "#C0392B", "swirlBruiser": "#80DEEA",
              "CelebrationFx1": "#FFC93C", "CelebrationFx2": "#3D7BFF"}
    bursts = []
    for name, fid in fx_ids.items():
        b = burst(name, colors[name], 40, 6, 0.25, 0.6, 60)
        b["id"] = fid
        b["position"] = [0, 2, 6]
        ps = b["components"][0]
        ps["playOnAwake"] = False
        ps["stopAction"] = "None"
        bursts.append(b)
    manager = {"type": "AudioManager_New", "MainBGM": 801, "audSource": 802,
               "Themes": ["Music/Menu", "Music/Run", "Music/Boss"]}
    manager.update({field: "Sfx/" + clip for field, clip in SOUND_CLIPS.items()})
    manager.update(fx_ids)
    manager.update({"BGM_music": 930, "SoundFx": 935, "MusicToggleText": 944, "SfxToggleText": 945,
                    "VibToggleText": 946})
    return {"id": 800, "name": "SoundManager", "components": [manager], "children": [
        {"id": 801, "name": "Music", "components": [{"type": "AudioSource", "loop": True}]},
        {"id": 802, "name": "Effects", "components": [{"type": "AudioSource"}]}] + bursts}



from scenelib import BUTTON_RADIUS  # noqa: E402  (the claim's stand-in takes the buttons' corners)

# The advert banner's height along the bottom edge, in the canvas's 720 x 1280 reference: every panel's card
# ends above it, with a margin.
BANNER_TOP = 0.12


def result_panel():
    """The boss fight's result: a title, one labelled row with its icon for each figure (fruit eaten, coins
    picked up, the multiplier turning into the pay-out, the total), the key bar with the keys found beside
    their icon, the plain claim (a stand-in fills in its place while it is held back) and the double claim
    after a rewarded video. The card ends above the advert banner along the bottom edge."""
    def row(name, y, icon, caption, value_id, value_name, gold=False):
        backing = "#FFC93C33" if gold else "#00000040"
        return {"name": name, "components": [rect((0.5, y), (0.5, y), size=(560, 84)),
                                             {"type": "Image", "color": backing, "cornerRadius": 20,
                                              "raycastTarget": False}],
                "children": [
                    {"name": "Icon", "components": [rect((0, 0.5), (0, 0.5), pos=(50, 0), size=(60, 60)),
                                                    {"type": "Image", "sprite": "Icons/" + icon,
                                                     "raycastTarget": False}]},
                    {"name": "Caption", "components": [rect((0, 0.5), (0, 0.5), pos=(96, 0), size=(250, 60),
                                                            pivot=(0, 0.5)),
                                                       text(caption, 32, "#DDE6F3", "MiddleLeft")]},
                    {"id": value_id, "name": value_name, "components": [
                        rect((1, 0.5), (1, 0.5), pos=(-28, 0), size=(220, 70), pivot=(1, 0.5)),
                        text("0", 52 if gold else 46, "#FFC93C" if gold else "#FFFFFF", "MiddleRight")]}]}
    claim = button(421, "Claim", "领取  CLAIM", (0.5, 0.285), (380, 110), "#3DCB6F",
                   [click(400, "Enemy_Boss", "OnClaimEvevt")])
    claim["components"][2]["interactable"] = False
    # In the claim's place while it is held back: the same pill, dimmed, with a bar filling along its foot.
    wait = {"id": 438, "name": "ClaimWait", "components": [
        rect((0.5, 0.285), (0.5, 0.285), size=(380, 110)),
        {"type": "Image", "color": "#FFFFFF22", "cornerRadius": BUTTON_RADIUS, "raycastTarget": False}],
        "children": [
            {"name": "Label", "components": [rect((0, 0), (1, 1)), text("领取  CLAIM", 40, "#FFFFFF70")]},
            {"name": "Track", "components": [rect((0, 0), (1, 0), pos=(0, 16), size=(-60, 10)),
                                             {"type": "Image", "color": "#00000055", "raycastTarget": False}]},
            {"id": 439, "name": "Fill", "components": [
                rect((0, 0), (1, 0), pos=(0, 16), size=(-60, 10)),
                {"type": "Image", "color": "#3DCB6F", "imageType": "Filled", "fillMethod": "Horizontal",
                 "raycastTarget": False}]}]}
    key_bar = {"name": "KeyRow", "components": [rect((0.5, 0.395), (0.5, 0.395), size=(560, 70))], "children": [
        {"name": "KeyIcon", "components": [rect((0, 0.5), (0, 0.5), pos=(50, 0), size=(56, 56)),
                                           {"type": "Image", "sprite": "Icons/Key", "raycastTarget": False}]},
        {"id": 429, "name": "KeyCount", "components": [
            rect((0, 0.5), (0, 0.5), pos=(86, 0), size=(70, 60), pivot=(0, 0.5)),
            text("0", 40, "#FFD34D", "MiddleLeft")]},
        {"id": 426, "name": "ChestSlider", "components": [
            rect((1, 0.5), (1, 0.5), pos=(-28, 0), size=(380, 28), pivot=(1, 0.5)),
            {"type": "Image", "color": "#00000066"},
            {"type": "Slider", "value": 0, "fillRect": 427, "interactable": False}],
         "children": [{"id": 427, "name": "Fill", "components": [rect((0, 0), (1, 1)),
                                                                 {"type": "Image", "color": "#FFB300"}]}]}]}
    children = [
        card((0.06, BANNER_TOP), (0.94, 0.9)),
        {"id": 437, "name": "Title", "components": [rect((0.5, 0.83), (0.5, 0.83), size=(620, 100)),
                                                    text("胜利  VICTORY", 64, "#FFC93C"),
                                                    {"type": "ResultTitle", "label": 437}]},
        row("FruitRow", 0.73, "Apple", "水果  FRUIT", 423, "GrowText"),
        row("CoinRow", 0.655, "Coin", "金币  COINS", 424, "CoinTxt"),
        row("BonusRow", 0.58, "Times", "倍数  BONUS", 425, "BossStregth"),
        row("TotalRow", 0.49, "Coins", "总计  TOTAL", 422, "Total", gold=True),
        key_bar,
        wait,
        claim,
        button(428, "Claim2X", "双倍  2X", (0.5, 0.178), (300, 90), "#FF7A3D",
               [click(101, "PlayerController", "Claim2X")], 36),
    ]
    return panel(420, "BossResult", children, active=False, color=[0, 0, 0, 0.55])


def missions_panel():
    """The missions screen: a row per mission with its description, its Chinese line, its progress as
    n / target with a bar, the reward beside a coin and the claim control (which pays the reward and
    closes the mission); the coin balance above and the way back below."""
    rows = []
    # (name, claim id, reward operation, claim operation, reward, Chinese line around the target)
    missions = [("Fruit", 901, "CoinsCollect250", "ClaimFruit", 250, ("收集 ", " 个水果")),
                ("Soldier", 902, "CoinsKill5Soldiers", "HitSoldierClaim", 250, ("击倒 ", " 个士兵")),
                ("Boss", 903, "CoinsKillBoss", "Claim_Killboss", 500, ("打败 ", " 个首领")),
                ("Wall", 904, "CoinsBreak10Walls", "Claim_Breakwall", 250, ("撞碎 ", " 面墙"))]
    for i, (name, bid, reward, claim, coins, (before, after)) in enumerate(missions):
        y = 0.705 - i * 0.137
        row_id = 1950 + 10 * i

        def at(dx, dy, size, pivot=(0, 0.5)):
            # A place on the row, from its centre (the row is 600 x 160).
            return rect((0.5, y), (0.5, y), pos=(dx, dy), size=size, pivot=pivot)
        claim_button = button(bid, name + "Claim", "领取  CLAIM", (0.5, y), (170, 64), "#3DCB6F",
                              [click(920, "MissionSystem", reward), click(920, "MissionSystem", claim),
                               click(800, "AudioManager_New", "AllButtonClicks")], 26)
        claim_button["components"][0] = at(280, -30, (170, 64), (1, 0.5))
        rows += [
            {"id": row_id, "name": name + "Row", "components": [
                at(0, 0, (600, 160), (0.5, 0.5)),
                {"type": "Image", "color": "#00000040", "cornerRadius": 20, "raycastTarget": False},
                {"type": "MissionProgress", "record": name, "chinese": row_id + 1, "chineseBefore": before,
                 "chineseAfter": after, "count": row_id + 2, "bar": row_id + 3}]},
            {"id": bid + 10, "name": name + "Count", "components": [at(-278, 38, (380, 66)),
                                                                    text("", 26, align="MiddleLeft")]},
            {"id": row_id + 1, "name": name + "Chinese", "components": [at(-278, -12, (380, 34)),
                                                                        text("", 26, "#DDE6F3", "MiddleLeft")]},
            {"id": row_id + 3, "name": name + "Progress", "components": [
                at(-278, -52, (260, 18)), {"type": "Image", "color": "#00000066", "cornerRadius": 9},
                {"type": "Slider", "value": 0, "fillRect": row_id + 4, "interactable": False}],
             "children": [{"id": row_id + 4, "name": "Fill", "components": [
                 rect((0, 0), (1, 1)), {"type": "Image", "color": "#3DCB6F", "cornerRadius": 9}]}]},
            {"id": row_id + 2, "name": name + "Done", "components": [at(-8, -52, (110, 34)),
                                                                     text("", 24, "#FFFFFF", "MiddleLeft")]},
            {"name": name + "RewardIcon", "components": [at(130, 36, (40, 40)),
                                                         {"type": "Image", "sprite": "Icons/Coin",
                                                          "raycastTarget": False}]},
            {"name": name + "Reward", "components": [at(280, 36, (100, 44), (1, 0.5)),
                                                     text(str(coins), 32, "#FFC93C", "MiddleRight")]},
            claim_button]
    rows.append({"name": "Title", "components": [rect((0.5, 0.83), (0.5, 0.83), size=(500, 70)),
                                                 text("任务  MISSIONS", 48, "#3DCB6F")]})
    rows.append({"id": 915, "name": "Coins", "components": [
        rect((0.5, 0.786), (0.5, 0.786), size=(500, 36)), text("", 28, "#FFC93C")]})
    rows.append(button(916, "Back", "返回  BACK", (0.5, 0.17), (300, 90), "#8A94A6",
                       [click(300, "ScoreUI", "closeMissions"), click(800, "AudioManager_New", "AllButtonClicks")]))
    card = {"name": "Card", "components": [rect((0.06, BANNER_TOP), (0.94, 0.87)), {
        "type": "Image", "color": CARD_COLOR, "cornerRadius": CARD_RADIUS}]}
    return panel(336, "Missions", [card] + rows, active=False, color=[0, 0, 0, 0.35])


def missions_host():
    """Always active, so the missions component registers before the first report of a run."""
    return {"name": "MissionsHost", "components": [{"type": "MissionSystem",
        "FruitM": "Fruit", "SoldierM": "Soldier", "BossM": "Boss", "WallM": "Wall",
        "Fruit_ClaimButton": 901, "HitSoldier_ClaimButton": 902, "Boss_ClaimButton": 903, "Wall_ClaimButton": 904,
        "FruitCount_Text": 911, "SoldierCount_Text": 912, "BossCount_Text": 913, "WallCount_Text": 914,
        "CoinUpdateText": 915}], "id": 920}


def settings_panel():
    """The settings screen: the music and effects sliders and the three toggles, bound to the scene's sound
    manager (a reloaded scene's copy hands them to the live one)."""
    def slider(sid, name, y, op):
        return {"id": sid, "name": name, "components": [
            rect((0.5, y), (0.5, y), size=(520, 40)), {"type": "Image", "color": "#8A94A6"},
            {"type": "Slider", "value": 1, "fillRect": sid + 1, "handleRect": sid + 2,
             "onValueChanged": [click(800, "AudioManager_New", op)]}],
            "children": [{"id": sid + 1, "name": "Fill", "components": [rect((0, 0), (1, 1)),
                                                                       {"type": "Image", "color": "#FF7A3D"}]},
                         {"id": sid + 2, "name": "Handle", "components": [rect((1, 0.5), (1, 0.5), size=(60, 60)),
                                                                         {"type": "Image", "color": "#FFFFFF"}]}]}
    def toggle(bid, label_id, name, label, x, op):
        # The label says the setting ("MUSIC ON", "MUSIC OFF"); the sound manager writes it from the save.
        b = button(bid, name, label + " ON", (x, 0.36), (170, 90), "#FF7A3D", [click(800, "AudioManager_New", op)], 30)
        b["children"][0]["id"] = label_id
        return b
    children = [
        {"name": "MusicLabel", "components": [rect((0.5, 0.72), (0.5, 0.72), size=(600, 60)), text("音乐  MUSIC", 36)]},
        slider(930, "Music", 0.66, "ControlVolume"),
        {"name": "SfxLabel", "components": [rect((0.5, 0.56), (0.5, 0.56), size=(600, 60)), text("音效  SOUND", 36)]},
        slider(935, "Effects", 0.5, "ControlSoundVolume"),
        toggle(940, 944, "MusicToggle", "MUSIC", 0.25, "ToggleMusic"),
        toggle(941, 945, "SfxToggle", "SFX", 0.5, "ToggleSFX"),
        toggle(942, 946, "VibToggle", "VIB", 0.75, "ToggleVib"),
        button(943, "Back", "返回  BACK", (0.5, 0.2), (300, 100), "#8A94A6",
               [click(300, "ScoreUI", "BacktoMain"), click(800, "AudioManager_New", "AllButtonClicks")]),
    ]
    return panel(339, "InSettings", children, active=False, color=[0, 0, 0, 0.6])


