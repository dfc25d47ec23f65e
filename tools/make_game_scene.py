#!/usr/bin/env python3
"""Writes data/scenes/game.json: the game scene (the level loader with the three player paths, the ending
area where they meet, the player rig with its clamps, the virtual cameras, the screens) and the first
layout template it loads. The generated files are committed; run this again after changing the layout."""
import json
import math
import os

from scenelib import CARD_RADIUS, PLAYER_LAYER, button, click, panel, rect, text
from obstacles import PLAYER_DOOR_COLOR, write_level_resources, write_obstacle_resources
from bosses import write_boss_resources
from level1 import HAMMER_ID, SKY_BOXES, ending_area, write_sky_materials
from ui import missions_host, missions_panel, result_panel, settings_panel, sound_manager
from make_layouts import write_layouts
from back_key import back_key
from rigs import player_rig, write_rig_clips
from paths import PATHS
from ui_flow import failure_panel, menu_hooks, pause_button, pause_panel, result_hooks, write_flow_sprites
from ui_shop import install as install_shop
from ui_tutorial import add_tutorial_ui
from look import add_shadows, shadow_templates, style_ui
from shapes import write_pickup_anims
from props import write_prop_resources
from ragdoll_fight import install_ragdoll_result, write_ragdoll_fight
from make_launch_scene import write_launch_scene
from gun_fight import install_gun_fight
from celebrations import install_celebrations
from run_feedback import install_run_feedback, write_feedback_effects

# The light of the menu's close-up (see the cameras below).
MENU_LIGHT_ID = 208
OUT = os.path.join(os.path.dirname(__file__), "..", "data", "scenes", "game.json")
from scenelib import icon_button  # noqa: E402  (the menu's top-bar controls)


def main():
    objects = []

    objects.append({"name": "Main Camera", "position": [0, 6, -10],
                    "components": [{"type": "Camera", "fieldOfView": 60, "farClip": 400,
                                    "backgroundColor": "#7EC8F0"}]})
    objects.append({"name": "Directional Light", "id": 2, "rotation": [50, -30, 0],
                    "components": [{"type": "Light", "lightType": "Directional", "intensity": 1.1,
                                    "color": "#FFF4E0"}]})
    objects.append({"name": "RenderSettings", "components": [
        {"type": "SceneRenderSettings", "fog": True, "fogColor": "#BFE3F5", "fogMode": "Linear",
         "fogStartDistance": 40, "fogEndDistance": 180, "ambientLight": "#6A7A8A", "sun": MENU_LIGHT_ID}]})

    # The loader comes before the player rig, so the follower starts on the path the layout picks.
    objects.append({"id": 5, "name": "LevelLoader", "components": [
        {"type": "LoadLevel", "directionalLight": 2, "themes": [], "chestpanel": 344,
         "lpath1": 10, "lpath2": 11, "lpath3": 12, "playerpath": {"ref": 100},
         "Sky_Boxes": [path for path, _ in SKY_BOXES], "Hammmer": HAMMER_ID,
         "BonusLevlNumber": 5, "currentTheme": 0}]})
    for pid, (field, points) in zip((10, 11, 12), PATHS.items()):
        objects.append({"id": pid, "name": field, "components": [{"type": "SplinePath", "points": points}]})
    objects += ending_area()
    write_sky_materials()
    write_flow_sprites()
    write_level_resources()
    write_obstacle_resources()
    write_boss_resources()
    write_layouts()
    write_rig_clips()
    write_prop_resources()
    write_ragdoll_fight()
    write_launch_scene()

    start = PATHS["lpath1"][0]

    player = {
        "id": 101, "name": "Player", "tag": "Player", "layer": PLAYER_LAYER,
        "components": [
            # Dynamic, so that collisions reach the player and the jump's velocity and extra gravity act; it
            # stays upright. It outweighs a broken wall's pile of bricks many times over, so it ploughs
            # through them instead of being shoved back from under its follower.
            {"type": "RigidBody", "isKinematic": False, "useGravity": True, "mass": 50,
             "constraints": {"freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True}},
            {"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.5, "height": 2},
            {"type": "Animator", "controller": "Player/Runner"},
            # The player's clips call these by name: sounds, fist and foot bursts, the camera shake.
            {"type": "ImpulseSource", "amplitudeGain": 0.6},
            {"type": "AnimEventTriggers", "punchParticle": "Effects/Sparks", "kickParticle": "Effects/Dust",
             "Fist": 106, "Leg": 107, "cimp": {"ref": 101}},
            {"type": "PHealth"},
            {"type": "Outline", "enabled": False, "color": "#FFEB3B"},
            {"type": "PlayerController", "speed": 0.012, "GroundCheck": 102, "ParticleTransform": 103,
             "LeftClamp": 104, "RightClamp": 105, "SpawnLevelPoints": [20, 21], "scoreUI": 300,
             "vcam1": {"ref": 201}, "vcam2": {"ref": 202}, "vcamLeft": {"ref": 203}, "vcamRight": {"ref": 204},
             "vcam_PlayerCloseup": {"ref": 205}, "hb": {"ref": 101}, "trans_speed": 6, "SupermanTime": 3,
             "movementspeed": 8, "Boss": 400, "TapTapText": 431,
             "Colordoor": PLAYER_DOOR_COLOR, "PS1": "Effects/Crunch", "PS2": "Effects/Squash", "PS3": "Effects/Juice",
             "PS4": "Effects/Splat", "PS5": "Effects/Sparks", "PS6": "Effects/Swirl", "coinFx": "Effects/CoinFx"},
        ],
        "children": player_rig() + [
            {"id": 102, "name": "GroundCheck", "position": [0, 0.1, 0]},
            {"id": 103, "name": "ParticleTransform", "position": [0, 1, 0]},
            {"id": 106, "name": "Fist", "position": [0.45, 1.4, 0.6]},
            {"id": 107, "name": "Leg", "position": [0.25, 0.3, 0.5]},
        ],
    }
    # The clamps and the spawn and revive points ride with the follower, so they stay beside the player in
    # the bends and a revive puts the player where the follower is.
    objects.append({"id": 100, "name": "PlayerPath", "position": start, "components": [
        {"type": "PathFollower", "path": {"ref": 10}, "endRule": "Stop", "speed": 0, "ThisSpeed": 9}],
        "children": [player,
                     {"id": 20, "name": "SpawnPoint0", "position": [0, 0.05, 0]},
                     {"id": 21, "name": "SpawnPoint1", "position": [0, 0.05, 0]},
                     {"id": 104, "name": "LeftClamp", "position": [-4, 0, 0]},
                     {"id": 105, "name": "RightClamp", "position": [4, 0, 0]}]})

    def vcam(cid, name, priority, offset, fov=60, follow=101, screen_y=0.55, blend_in=None):
        camera = {"type": "VirtualCamera", "priority": priority, "follow": follow, "lookAt": follow,
                  "fieldOfView": fov, "followStage": {"followOffset": offset, "damping": 0.3},
                  "aim": {"screenY": screen_y}}
        if blend_in is not None:
            camera["blendIn"] = blend_in
        return {"id": cid, "name": name, "components": [camera, {"type": "ImpulseListener"}]}

    # The menu's close-up looks at the runner's face, where the run's sun (behind the runner) leaves it in
    # shade: while the close-up is on, the scene's sun is this light from above-left of the camera; when the
    # start turns the close-up off, the sun falls back to the first directional light, the run's.
    menu_light = {"id": MENU_LIGHT_ID, "name": "MenuLight", "rotation": [35, 25, 0],
                  "components": [{"type": "Light", "lightType": "Directional", "intensity": 1.1,
                                  "color": "#FFF4E0"}]}
    objects.append({"name": "Cameras", "children": [
        vcam(201, "vcam1", 1, [0, 6, -9]),
        vcam(202, "vcam2", 0, [13, 7, 0], 57),
        vcam(203, "vcamLeft", -1, [-4, 6, -9]),
        vcam(204, "vcamRight", -1, [4, 6, -9]),
        # Wide enough that the runner in its tallest hat fits between the level track and the top bar.
        dict(vcam(205, "vcam_PlayerCloseup", 12, [0, 2.6, 5.5], 66, screen_y=0.47), children=[menu_light]),
        # The result view, in front of the runner so its victory pose is seen, and the camera that follows
        # the flying boss; both off until the fight or the wall run is won. The result view cuts in: a blend
        # from the boss camera, by then far down the track, would look away from the runner and the boss.
        dict(vcam(206, "ResultCam", 20, [4, 5.5, 12], 50, blend_in=0), active=False),
        # The boss camera cuts in: a blend from the side view would pass between the runner and the boss
        # flying off, with neither in the frame.
        dict(vcam(207, "BossCam", 15, [9, 8, -16], 60, follow=402, blend_in=0), active=False),
    ]})

    start_button = {"id": 310, "name": "StartButton", "components": [
        rect((0.5, 0.234), (0.5, 0.234), size=(420, 112)),
        {"type": "Image", "color": "#FF7A3D"},
        {"type": "Button", "onClick": [
            {"target": 300, "component": "ScoreUI", "op": "OnStart"},
            {"target": 300, "component": "ScoreUI", "op": "camDisable"}]}],
        "children": [{"name": "Label", "components": [rect((0, 0), (1, 1)), text("开始  START", 56)]}]}
    # A dark pill behind the hint, so white text stays readable on the light grass behind the menu.
    # The menu from the bottom up, clear of the advert banner: missions and shop, start, the hint, the level
    # track; the runner (its tallest hat included) stands above the track, the top bar's controls and the
    # coins at its sides.
    hint = {"name": "Hint", "components": [rect((0.5, 0.305), (0.5, 0.305), size=(600, 50)),
                                           {"type": "Image", "color": [0.1, 0.14, 0.2, 0.55], "cornerRadius": 36,
                                            "raycastTarget": False}],
            "children": [{"name": "Label", "components": [rect((0, 0), (1, 1)),
                                                          text("拖动手指左右移动  Drag to steer", 30)]}]}
    HUD_BACKING = [0.1, 0.14, 0.2, 0.62]
    FLYING_COINS, FLYING_COIN_ID = 6, 3460
    canvas = {"id": 320, "name": "Canvas", "components": [
        rect((0, 0), (1, 1)), {"type": "Canvas", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.5}],
        "children": [
            menu_hooks(panel(330, "Menu", [start_button, hint, button(
                917, "MissionsButton", "任务  MISSIONS", (0.27, 0.145), (330, 92), "#3DCB6F",
                [click(300, "ScoreUI", "OpenMissions"), click(800, "AudioManager_New", "AllButtonClicks")], 36),
                icon_button(918, "SettingsButton", "设置\nSETTINGS", "Gear", (0.15, 0.93), (186, 88), "#8A94A6",
                            [click(300, "ScoreUI", "EnterSetting"),
                             click(800, "AudioManager_New", "AllButtonClicks")], 25)])),
            # The counters (their icons added by the style pass) on dark pills, so they read over any
            # scenery; the pause control between them, the progress bar below.
            panel(331, "InGame", [
                {"name": "GrowBack", "components": [
                    rect((0, 1), (0, 1), pos=(24, -48), size=(210, 94), pivot=(0, 1)),
                    {"type": "Image", "color": HUD_BACKING, "cornerRadius": 28, "raycastTarget": False}]},
                {"name": "CoinBack", "components": [
                    rect((1, 1), (1, 1), pos=(-24, -48), size=(210, 94), pivot=(1, 1)),
                    {"type": "Image", "color": HUD_BACKING, "cornerRadius": 28, "raycastTarget": False}]},
                {"id": 341, "name": "GrowCount", "components": [
                    rect((0, 1), (0, 1), pos=(40, -60), size=(300, 70), pivot=(0, 1)), text("0", 44, align="MiddleLeft")]},
                {"id": 342, "name": "CoinCount", "components": [
                    rect((1, 1), (1, 1), pos=(-40, -60), size=(300, 70), pivot=(1, 1)),
                    text("0", 44, "#FFC93C", "MiddleRight")]}, pause_button()], active=False),
            panel(332, "Fight", [
                {"id": 431, "name": "TapTap", "active": False, "components": [
                    rect((0.5, 0.25), (0.5, 0.25), size=(700, 100)), text("点击攻击  TAP TAP", 56, "#FFEB3B")]},
                {"id": 432, "name": "BossBar", "components": [
                    rect((0.5, 0.9), (0.5, 0.9), size=(560, 36)), {"type": "Image", "color": "#424242"},
                    {"type": "Slider", "value": 1, "fillRect": 433, "interactable": False}],
                 "children": [{"id": 433, "name": "Fill", "components": [
                     rect((0, 0), (1, 1)), {"type": "Image", "color": "#E53935"}]}]}], active=False),
            result_hooks(result_panel()),
            panel(333, "Win", [], active=False),
            failure_panel(334, "dead", 970, fight_revive_id=968),
            failure_panel(335, "dead1", 975, fight_revive_id=969),
            missions_panel(),
            panel(337, "ScoreMain", [
                {"name": "CoinBack", "components": [
                    rect((1, 1), (1, 1), pos=(-24, -48), size=(230, 94), pivot=(1, 1)),
                    {"type": "Image", "color": HUD_BACKING, "cornerRadius": 28, "raycastTarget": False}]},
                {"id": 343, "name": "MCount", "components": [
                    rect((1, 1), (1, 1), pos=(-40, -60), size=(360, 70), pivot=(1, 1)),
                    text("0", 44, "#FFC93C", "MiddleRight"),
                    # After a claim's reload: coins fly from the middle to the counter as it counts up.
                    {"type": "CoinCountUp", "label": 343,
                     "flyers": list(range(FLYING_COIN_ID, FLYING_COIN_ID + FLYING_COINS)),
                     "flyFrom": [-360, -640], "flyTo": [-72, -92], "seconds": 1.0, "flight": 0.45}]}] + [
                {"id": FLYING_COIN_ID + k, "name": f"FlyingCoin{k}", "active": False, "components": [
                    rect((1, 1), (1, 1), pos=(-360, -640), size=(56, 56)),
                    {"type": "Image", "sprite": "Icons/Coin", "raycastTarget": False}]}
                for k in range(FLYING_COINS)]),
            pause_panel(),
            settings_panel(),
            panel(340, "Keyspanel", [], active=False),
            panel(344, "chestpanel", [], active=False),
        ]}
    objects.append(style_ui(canvas))
    objects.append({"id": 350, "name": "ShopCanvas", "active": False, "components": [rect((0, 0), (1, 1))]})

    objects.append({"id": 300, "name": "ScoreUI", "components": [
        {"type": "ScoreUI", "player": {"ref": 101}, "pathfollower": {"ref": 100},
         "MCount": 343, "GrowCount": 341, "CoinCount": 342, "Menu": 330, "InGame": 331, "Fight": 332, "Win": 333,
         "dead": 334, "dead1": 335, "Missions": 336, "ScoreMain": 337, "resume": 338, "InSettings": 339,
         "MainCanvas": 320, "ShopCanvas": 350, "Keyspanel": 340, "chestpanel": 344,
         "StartButton": 310}]})

    # Stand-ins for the channel SDK's adverts when no native SDK runs (a desktop), over every screen: the
    # rewarded video answers "watch" or "skip" through the native receiver; the interstitial and the native
    # advert are a small card near the top, clear of the screens' controls, with a close control (the
    # programs also close it by themselves after ADManager's cardSeconds). Then the message label.
    def ad_card(cid, name, title, close_id, op):
        return {"id": cid, "name": name, "active": False, "components": [
            rect((0.5, 0.83), (0.5, 0.83), size=(640, 150)),
            {"type": "Image", "color": "#1B2631", "cornerRadius": CARD_RADIUS}],
            "children": [
                {"name": "Title", "components": [rect((0.5, 0.5), (0.5, 0.5), pos=(-95, 0), size=(420, 110)),
                                                 text(title, 34)]},
                button(close_id, "Close", "关闭  CLOSE", (0.83, 0.5), (190, 90), "#546E7A",
                       [click(960, "ADManager", op)], 28)]}
    objects.append({"id": 950, "name": "AdCanvas", "components": [
        rect((0, 0), (1, 1)),
        {"type": "Canvas", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.5, "sortingOrder": 10}],
        "children": [
            {"id": 951, "name": "Banner", "active": False, "components": [
                rect((0, 0), (1, 0), size=(0, 110), pivot=(0.5, 0)),
                {"type": "Image", "color": "#263238", "raycastTarget": False}],
             "children": [{"name": "Label", "components": [rect((0, 0), (1, 1)), text("广告  BANNER AD", 36)]}]},
            ad_card(952, "Inter", "插屏广告  INTERSTITIAL AD", 955, "CloseInter"),
            panel(953, "Video", [{"name": "Title", "components": [
                rect((0.5, 0.6), (0.5, 0.6), size=(700, 120)), text("激励视频  REWARDED VIDEO", 48)]},
                button(956, "Watch", "观看  WATCH", (0.5, 0.42), (360, 110), "#2E7D32", [click(960, "ADManager", "WatchVideo")]),
                button(957, "Skip", "跳过  SKIP", (0.5, 0.3), (360, 110), "#546E7A", [click(960, "ADManager", "SkipVideo")])],
                active=False, color="#1B2631DD"),
            ad_card(954, "BigNative", "原生广告  NATIVE AD", 958, "CloseBigNative"),
            {"id": 961, "name": "Tips", "components": [rect((0.5, 0.75), (0.5, 0.75), size=(640, 100)),
                                                      {"type": "Image", "color": "#000000CC", "raycastTarget": False}],
             "children": [{"id": 962, "name": "Label", "components": [rect((0, 0), (1, 1)), text("", 40)]}]},
        ]})
    objects.append({"id": 960, "name": "ADManager", "components": [
        {"type": "ADManager", "banner": 951, "inter": 952, "video": 953, "bigNative": 954, "cardSeconds": 2}]})
    objects.append({"id": 963, "name": "ShowTipsText", "components": [
        {"type": "ShowTipsText", "TipsText": 961, "text": 962}]})
    objects.append(sound_manager())
    objects.append(missions_host())
    install_shop(objects)

    add_tutorial_ui(objects)
    install_ragdoll_result(objects)
    install_gun_fight(objects)
    install_run_feedback(objects)
    write_feedback_effects()
    install_celebrations(objects)
    objects.append(back_key(objects))
    add_shadows(objects)
    write_pickup_anims()
    shadow_templates()

    with open(OUT, "w", encoding="utf-8") as f:
        json.dump({"objects": objects}, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()

