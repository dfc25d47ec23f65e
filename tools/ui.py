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



def result_panel():
    """The boss fight's result: the scores, the chest progress, the multiplier turning into the pay-out,
    the plain claim and the double claim after a rewarded video. Both claims stand clear of the advert banner
    along the bottom edge."""
    def label(lid, name, y, value, size=44, color="#FFFFFF"):
        return {"id": lid, "name": name, "components": [rect((0.5, y), (0.5, y), size=(600, 70)),
                                                        text(value, size, color)]}
    claim = button(421, "Claim", "领取  CLAIM", (0.5, 0.28), (380, 110), "#3DCB6F",
                   [click(400, "Enemy_Boss", "OnClaimEvevt")])
    claim["components"][2]["interactable"] = False
    children = [
        label(423, "GrowText", 0.74, "0"),
        label(424, "CoinTxt", 0.68, "0", color="#FFD54F"),
        label(425, "BossStregth", 0.58, "1", 72, "#FFEB3B"),
        label(422, "Total", 0.48, "0", 56, "#FFD54F"),
        {"id": 426, "name": "ChestSlider", "components": [
            rect((0.5, 0.42), (0.5, 0.42), size=(420, 30)), {"type": "Image", "color": "#424242"},
            {"type": "Slider", "value": 0, "fillRect": 427, "interactable": False}],
         "children": [{"id": 427, "name": "Fill", "components": [rect((0, 0), (1, 1)),
                                                                 {"type": "Image", "color": "#FFB300"}]}]},
        label(429, "KeyCount", 0.37, "0", 36),
        claim,
        button(428, "Claim2X", "双倍  2X", (0.5, 0.165), (300, 90), "#FF7043",
               [click(101, "PlayerController", "Claim2X")], 36),
    ]
    return panel(420, "BossResult", children, active=False, color=[0, 0, 0, 0.55])


def missions_panel():
    """The missions screen: a description and a claim control per mission (each control pays the reward and
    closes the mission), the coin balance and the way back."""
    rows = []
    missions = [("Fruit", 901, "CoinsCollect250", "ClaimFruit"), ("Soldier", 902, "CoinsKill5Soldiers", "HitSoldierClaim"),
                ("Boss", 903, "CoinsKillBoss", "Claim_Killboss"), ("Wall", 904, "CoinsBreak10Walls", "Claim_Breakwall")]
    for i, (name, bid, reward, claim) in enumerate(missions):
        y = 0.72 - i * 0.13
        rows.append({"id": bid + 10, "name": name + "Count", "components": [
            rect((0.34, y), (0.34, y), size=(520, 110)), text("", 34)]})
        rows.append(button(bid, name + "Claim", "领取  CLAIM", (0.74, y), (210, 90), "#3DCB6F",
                           [click(920, "MissionSystem", reward), click(920, "MissionSystem", claim),
                            click(800, "AudioManager_New", "AllButtonClicks")], 30))
    rows.append({"id": 915, "name": "Coins", "components": [
        rect((0.5, 0.86), (0.5, 0.86), size=(500, 80)), text("", 44, "#FFC93C")]})
    rows.append(button(916, "Back", "返回  BACK", (0.5, 0.15), (300, 100), "#8A94A6",
                       [click(300, "ScoreUI", "closeMissions"), click(800, "AudioManager_New", "AllButtonClicks")]))
    card = {"name": "Card", "components": [rect((0.06, 0.1), (0.94, 0.92)), {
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


