"""The shop and chest screens of the game scene, as data: the shop canvas with its five tabs of items (each
with its icon, price and buy / use / in-use controls), the store balance keeper, the shop's preview model
and its camera, the chest screen with nine chests, the player's customization lists, the menu's shop
control, and the small pictures these screens show (written under data/sprites/Shop)."""
import math
import os
import struct
import zlib

from scenelib import button, click, find_by_id, icon_button, panel, rect, text

import rigs
import tables

SPRITES = os.path.join(os.path.dirname(__file__), "..", "data", "sprites")

# Object ids of the two screens and the preview (the rest of the scene stays below 1000).
SHOP_CANVAS = 350
CHEST_PANEL = 344
SCORE_UI = 300
PLAYER = 101
MENU = 330
TIPS = 963
STORE = 5000
BALANCE = 5001
PREVIEW = 5010
PREVIEW_MODEL = 5011
SHOP_CAM = 5015
TAB_IDS = [5030 + i for i in range(5)]
CONTENT_IDS = [5040 + i for i in range(5)]
ITEM_BASE = 5100     # kind * 100 + index * 10 + part
CHEST_BASE = 5700    # + chest index * 4 + part

# name, price, colour of the icon; the prices are the shop table's (data/tables/shop.json), which the game
# reads as well.
# In the order of the rig's hats (Hat0..Hat4), which the saved "HAT" index picks from.
_HAT_PRICES, _KICK_PRICES, _POSE_PRICES = (tables.shop_prices(kind) for kind in ("Hat", "Kick", "Victory"))
HATS = [("Cap", _HAT_PRICES[0], "#E53935"), ("Top hat", _HAT_PRICES[1], "#37474F"),
        ("Crown", _HAT_PRICES[2], "#FFC93C"), ("Party hat", _HAT_PRICES[3], "#3DCB6F"),
        ("Horned helmet", _HAT_PRICES[4], "#8D6E63")]
KICKS = [("Front kick", _KICK_PRICES[0], "#FF7043"), ("Side kick", _KICK_PRICES[1], "#29B6F6"),
         ("Spin kick", _KICK_PRICES[2], "#AB47BC"), ("Flying kick", _KICK_PRICES[3], "#66BB6A"),
         ("Double kick", _KICK_PRICES[4], "#FFCA28")]
POSES = [("Cheer", _POSE_PRICES[0], "#EF5350"), ("Flex", _POSE_PRICES[1], "#42A5F5"),
         ("Dance", _POSE_PRICES[2], "#66BB6A"), ("Bow", _POSE_PRICES[3], "#FFA726"),
         ("Jump", _POSE_PRICES[4], "#AB47BC"), ("Star", _POSE_PRICES[5], "#FFEE58")]
# Dresses and shorts share one material list (the rig's): each item puts the material at its number on
# the character, and none is the character's own look (material 0), so every one changes it; the icon
# shows the item's colour and the name says it.
DRESS_NUMBERS = [1, 2, 3]
SHORT_NUMBERS = [4, 5, 6]
CLOTH_NAMES = {1: "Pink dress", 2: "Green dress", 3: "Gold dress", 4: "Purple shorts", 5: "Orange shorts",
               6: "Teal shorts"}
CLOTH = [(CLOTH_NAMES[n], rigs.DRESS_MATERIALS[n]["color"]) for n in DRESS_NUMBERS + SHORT_NUMBERS]
DRESS_PRICES = [tables.shop_prices("Dress")[n] for n in DRESS_NUMBERS]
SHORT_PRICES = [tables.shop_prices("Short")[n] for n in SHORT_NUMBERS]
KINDS = ["Hat", "Kick", "Victory", "Dress", "Short"]
TAB_LABELS = ["帽子 HATS", "踢 KICKS", "胜利 WINS", "裙子 DRESS", "短裤 SHORTS"]
SHOW_OPS = ["Show_Hat", "Show_Kick", "Show_Victory", "Show_Dress", "Show_Shorts"]


# ---------------------------------------------------------------------------------------------------------
# Pictures: tiny PNGs drawn from a shape test per pixel.

def _png(path, size, pixel):
    w = h = size
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x / (w - 1), 1 - y / (h - 1))) for x in range(w)) for y in range(h))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    blob = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    full = os.path.join(SPRITES, path + ".png")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(blob)
    return path


def _rgb(hexcol):
    return tuple(int(hexcol[i:i + 2], 16) for i in (1, 3, 5))


def _shape(color, inside):
    c = _rgb(color)
    edge = tuple(max(0, v - 70) for v in c)
    def pixel(x, y):
        if not inside(x, y):
            return (0, 0, 0, 0)
        # A darker rim where the shape ends within a pixel or two.
        d = 0.035
        rim = not all(inside(x + dx, y + dy) for dx, dy in ((d, 0), (-d, 0), (0, d), (0, -d)))
        return (*(edge if rim else c), 255)
    return pixel


HAT_SHAPES = [
    # cap
    lambda x, y: ((x - 0.5) ** 2 + (y - 0.35) ** 2 < 0.09 and y > 0.35) or (0.5 < x < 0.95 and 0.3 < y < 0.38),
    # top hat
    lambda x, y: (0.1 < x < 0.9 and 0.2 < y < 0.3) or (0.28 < x < 0.72 and 0.3 <= y < 0.8),
    # crown
    lambda x, y: 0.15 < x < 0.85 and 0.2 < y < 0.45 + 0.3 * abs(math.sin((x - 0.15) / 0.7 * 2.5 * math.pi)),
    # party hat
    lambda x, y: 0.2 < y < 0.85 and abs(x - 0.5) < 0.32 * (0.85 - y) / 0.65,
    # horned helmet: a dome and a horn rising on each side
    lambda x, y: ((x - 0.5) ** 2 + (y - 0.25) ** 2 < 0.08 and y > 0.25) or
    (0.35 < y < 0.8 and min(abs(x - 0.12), abs(x - 0.88)) < 0.08 * (0.8 - y) / 0.45),
]


def _boot(x, y):
    return (0.3 < x < 0.55 and 0.3 < y < 0.85) or (0.3 < x < 0.85 and 0.15 < y < 0.35) or \
        (0.1 < x < 0.25 and any(abs(y - k) < 0.03 for k in (0.45, 0.6, 0.75)))


def _star(x, y):
    a = math.atan2(y - 0.5, x - 0.5)
    r = math.hypot(x - 0.5, y - 0.5)
    return r < 0.2 + 0.22 * (0.5 + 0.5 * math.cos(5 * (a - math.pi / 2)))


def _dress(x, y):
    return (0.38 < x < 0.62 and 0.6 < y < 0.85) or (0.12 < y <= 0.6 and abs(x - 0.5) < 0.12 + 0.3 * (0.6 - y) / 0.48)


def _shorts(x, y):
    return (0.2 < x < 0.8 and 0.55 < y < 0.75) or (0.2 < x < 0.47 and 0.2 < y <= 0.55) or \
        (0.53 < x < 0.8 and 0.2 < y <= 0.55)


def write_sprites():
    paths = {"black": _png("Shop/TabBlack", 8, lambda x, y: (40, 44, 52, 255)),
             "yellow": _png("Shop/TabYellow", 8, lambda x, y: (255, 202, 40, 255))}
    paths["hats"] = [_png(f"Shop/Hat{i}", 64, _shape(c, HAT_SHAPES[i])) for i, (_, _, c) in enumerate(HATS)]
    paths["kicks"] = [_png(f"Shop/Kick{i}", 64, _shape(c, _boot)) for i, (_, _, c) in enumerate(KICKS)]
    paths["poses"] = [_png(f"Shop/Pose{i}", 64, _shape(c, _star)) for i, (_, _, c) in enumerate(POSES)]
    paths["cloth"] = [_png(f"Shop/Cloth{i}", 64, _shape(c, _dress if i < 3 else _shorts))
                      for i, (_, c) in enumerate(CLOTH)]
    return paths


# ---------------------------------------------------------------------------------------------------------
# The character's and the preview's looks, from the rigs when they provide them.

def cloth_materials():
    return rigs.DRESS_MATERIALS


def kick_clips():
    return [f"Player/Kick{i}" for i in range(len(KICKS))]


def victory_clips():
    return [f"Player/Victory{i}" for i in range(len(POSES))]


def dress_player(objects):
    """The player's customization over the rig's hats, dress and shorts."""
    player = find_by_id(objects, PLAYER)
    player["components"].append({
        "type": "PlayerCustomization", "HatMolds": list(rigs.PLAYER_HAT_IDS), "KickAnimClips": kick_clips(),
        "VictoryAnim_Clips": victory_clips(), "Dresses": cloth_materials(),
        "DressRenderer": {"ref": rigs.PLAYER_DRESS_ID}, "ShortRenderer": {"ref": rigs.PLAYER_SHORTS_ID}})


def preview_model():
    """The shop's preview model, away from the track, with its own hats, dress and shorts, and its camera."""
    model = rigs.preview_rig(active=True)
    model["id"] = PREVIEW_MODEL
    model["name"] = "Model"
    hats = list(rigs.PREVIEW_HAT_IDS)
    preview = {"id": PREVIEW, "name": "CustomPlayer", "active": False, "position": [0, -40, 0],
               "rotation": [0, 180, 0],
               "components": [{"type": "CustomPlayer", "HatMolds": hats, "player": {"ref": PLAYER},
                               "DressRenderer": {"ref": rigs.PREVIEW_DRESS_ID},
                               "ShortRenderer": {"ref": rigs.PREVIEW_SHORTS_ID}}],
               "children": [model,
                            {"name": "Floor", "position": [0, -0.1, 0], "scale": [4, 0.2, 4], "components": [
                                {"type": "MeshRenderer", "shape": "Cylinder", "material": {"color": "#FFE082"}}]}]}
    cam = {"id": SHOP_CAM, "name": "ShopCam", "active": False, "components": [
        {"type": "VirtualCamera", "priority": 100, "follow": PREVIEW, "lookAt": PREVIEW, "fieldOfView": 30,
         "followStage": {"followOffset": [0, 3.5, -22], "damping": 0},
         "aim": {"trackedObjectOffset": [0, 1.6, 0], "screenY": 0.25}}]}
    return [preview, cam]


# ---------------------------------------------------------------------------------------------------------
# The shop screen.

def _label(name, value, size, anchor, box, color="#FFFFFF", oid=None):
    entry = {"name": name, "components": [rect(anchor, anchor, size=box), text(value, size, color)]}
    if oid is not None:
        entry["id"] = oid
    return entry


def _control(oid, name, label, color, clicks, anchor=(0.5, 0.14), size=(190, 50), active=True, interactive=True):
    entry = button(oid, name, label, anchor, size, color, clicks, 26)
    entry["active"] = active
    if not interactive:
        entry["components"] = [c for c in entry["components"] if c["type"] != "Button"]
    return entry


def _item(kind, index, title, price, icon, position):
    """One item card: the icon (its "Cap" child for hats), name, price and the three controls."""
    base = ITEM_BASE + kind * 100 + index * 10
    item_id = kind * 10 + index + 1
    comp = ["HatButton", "KickButton", "victoryButton", "DressButton", "ShortButton"][kind]
    number = {0: "Hatnumber", 1: "Kicknumber", 2: "VPosenumber", 3: "number", 4: "number"}[kind]
    item_name = ["Hat", "Kick", "Victory", "Dress", "Short"][kind] + str(index)
    target = base + 1 if kind == 2 else base
    use_clicks = {0: [click(base, "HatButton", "Buyed")], 1: [click(base, "KickButton", f"K{index}"),
                                                            click(PREVIEW, "CustomPlayer", "ChangeKickAnimation")],
                  2: [click(target, "victoryButton", f"V{index}"),
                      click(PREVIEW, "CustomPlayer", "ChangeVictoryAnimation")],
                  3: [click(base, "DressButton", "Buyed")], 4: [click(base, "ShortButton", "Buyed")]}[kind]
    use_clicks.append(click(base, "ShopItem", "UseItem"))
    # The price beside a coin, and the control's name in both languages.
    buy = icon_button(base + 2, "Buy", f"{price}  购买 BUY", "Coin", (0.5, 0.14), (190, 50), "#43A047",
                      [click(target, comp, "ButtonClicked")], 21)
    buy["active"] = True
    use = _control(base + 3, "Use", "使用  USE", "#1E88E5", use_clicks, active=False)
    using = _control(base + 4, "Using", "使用中 IN USE", "#757575", [], active=False, interactive=False)
    children = [
        {"name": "Cap" if kind == 0 else "Icon", "components": [
            rect((0.5, 0.64), (0.5, 0.64), size=(90, 90)), {"type": "Image", "sprite": icon}]},
        _label("Name", title, 24, (0.5, 0.34), (200, 32)),
        buy, use, using]
    if kind in (1, 2):
        children.append(_control(base + 5, "Advert", "广告 AD", "#8E24AA", [click(target, comp, "AdButtonClicked")],
                                 anchor=(0.8, 0.9), size=(84, 36)))
    value = {3: DRESS_NUMBERS, 4: SHORT_NUMBERS}[kind][index] if kind in (3, 4) else index
    fields = {"type": comp, number: value, "BuyAmount": price, "G_count": BALANCE}
    if kind in (0, 3, 4):
        fields.update({"customPlayer": PREVIEW, "button": base, "shop": SHOP_CANVAS, "tipsText": 961})
    if kind == 1:
        fields["shop"] = SHOP_CANVAS
    # The store item's buy control is live while the store balance ("money", 500 and never earned) covers
    # its `cost`; the purchase itself tests and charges "Coins" against `BuyAmount` and says when they are
    # short. Prices run past 500, so the gate is left open and the coins decide.
    shop_item = {"type": "ShopItem", "id": item_id, "cost": 0, "itemName": item_name, "buyButton": base + 2,
                 "useButton": base + 3, "usingButton": base + 4, "manager": STORE, "shop": SHOP_CANVAS}
    if kind == 1:
        shop_item["Kicknumber"] = index
    if kind == 2:
        shop_item["VPosenumber"] = index
    card = {"id": base, "name": f"{KINDS[kind]}{index}", "components": [
        rect(position, position, size=(220, 200)), {"type": "Image", "color": "#FFFFFF22"}]}
    # A tap on a kick or a pose card plays it on the preview, as its use control does.
    preview_op = {1: "ChangeKickAnimation", 2: "ChangeVictoryAnimation"}.get(kind)
    card["components"].append({"type": "Button", "onClick": [click(PREVIEW, "CustomPlayer", preview_op)]
                               if preview_op else []})
    if kind == 2:
        # The pose's store item sits on the card; its button component on a child spanning the card.
        card["components"].append(shop_item)
        card["children"] = [{"id": target, "name": "Pose", "components": [
            rect((0, 0), (1, 1)), {"type": "victoryButton", "VPosenumber": index, "BuyAmount": price,
                                    "G_count": BALANCE, "tipsText": 961}], "children": children}]
    else:
        card["components"] += [fields, shop_item]
        card["children"] = children
    return card, item_name, price


def _grid(count):
    cols = 3
    for i in range(count):
        r, c = divmod(i, cols)
        yield (0.18 + 0.32 * c, 0.84 - 0.33 * r)


def shop_screen(sprites, obj):
    kinds = [
        [(n, p, sprites["hats"][i]) for i, (n, p, _) in enumerate(HATS)],
        [(n, p, sprites["kicks"][i]) for i, (n, p, _) in enumerate(KICKS)],
        [(n, p, sprites["poses"][i]) for i, (n, p, _) in enumerate(POSES)],
        [(CLOTH[i][0], DRESS_PRICES[i], sprites["cloth"][i]) for i in range(3)],
        [(CLOTH[3 + i][0], SHORT_PRICES[i], sprites["cloth"][3 + i]) for i in range(3)],
    ]
    contents, lists, store_items = [], [], []
    for kind, entries in enumerate(kinds):
        cards = []
        for i, ((title, price, icon), pos) in enumerate(zip(entries, _grid(len(entries)))):
            card, key, cost = _item(kind, i, title, price, icon, pos)
            cards.append(card)
            store_items.append({"name": key, "image": icon, "cost": cost, "bought": False})
        lists.append([c["id"] for c in cards])
        contents.append({"id": CONTENT_IDS[kind], "name": f"Content{kind + 1}", "components": [
            rect((0, 0), (1, 0.5), pos=(0, 10)), {"type": "Image", "color": "#263238EE", "raycastTarget": False}],
            "children": cards})
    tabs = []
    for k in range(5):
        tab = button(TAB_IDS[k], ["HatB", "KickB", "VictoryB", "dressB", "shortB"][k], TAB_LABELS[k],
                     (0.1 + 0.2 * k, 0.535), (138, 60), "#FFFFFF", [click(SHOP_CANVAS, "EnterShop", SHOW_OPS[k])], 22)
        tab["components"][1]["sprite"] = sprites["black"]
        tabs.append(tab)
    top = {"name": "TopBar", "components": [rect((0, 1), (1, 1), size=(0, 110), pivot=(0.5, 1)),
                                            {"type": "Image", "color": "#263238CC", "raycastTarget": False}],
           "children": [
               _label("Title", "商店  SHOP", 44, (0.5, 0.5), (400, 80)),
               {"id": BALANCE, "name": "G_count", "components": [
                   rect((1, 0), (1, 0), pos=(-30, -50), size=(260, 60), pivot=(1, 0.5)),
                   text("", 40, "#FFD54F", "MiddleRight")]},
               button(5002, "Back", "返回 BACK", (0.14, 0.5), (170, 74), "#78909C",
                      [click(SCORE_UI, "ScoreUI", "ExitShop")], 28)]}
    obj["components"] = [rect((0, 0), (1, 1)),
                         {"type": "Canvas", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.5,
                          "sortingOrder": 5},
                         {"type": "EnterShop", "Hat_buttons": lists[0], "kick_buttons": lists[1],
                          "victory_buttons": lists[2], "Dress_buttons": lists[3], "Short_buttons": lists[4],
                          **{f"Content{k + 1}": CONTENT_IDS[k] for k in range(5)},
                          "HatB": TAB_IDS[0], "KickB": TAB_IDS[1], "VictoryB": TAB_IDS[2], "dressB": TAB_IDS[3],
                          "shortB": TAB_IDS[4], "Black": sprites["black"], "yellow": sprites["yellow"]}]
    store = {"id": STORE, "name": "StoreManager", "components": [
        {"type": "StoreManager", "deleteKeystash": False, "items": store_items}]}
    obj["children"] = [top, {"name": "Tabs", "components": [rect((0, 0), (1, 1))], "children": tabs}] + \
        [{"name": "Contents", "components": [rect((0, 0), (1, 1))], "children": contents}, store]


# ---------------------------------------------------------------------------------------------------------
# The chest screen.

# The chest, drawn by tools/make_screen_art.py.
CHEST_SPRITE = "UI/Chest"


def chest_screen(sprites, obj):
    chests = []
    for i in range(9):
        r, c = divmod(i, 3)
        base = CHEST_BASE + i * 4
        pos = (0.22 + 0.28 * c, 0.665 - 0.16 * r)
        chests.append({"id": base, "name": f"ChestButton{i}", "components": [
            rect(pos, pos, size=(170, 150)), {"type": "Image", "color": "#FFFFFF10"}, {"type": "Chests"},
            {"type": "Button", "onClick": [click(base, "Chests", "Down")]}], "children": [
            {"id": base + 1, "name": "Chest", "components": [rect((0.5, 0.5), (0.5, 0.5), size=(150, 132)),
                                                             {"type": "Image", "sprite": CHEST_SPRITE}]},
            # The coins found, beside a coin (shown with the amount once the chest is open).
            {"id": base + 2, "name": "Bonus", "active": False, "components": [
                rect((0, 0), (1, 1), pos=(20, 0)), text("0", 48, "#FFD54F")], "children": [
                {"name": "CoinIcon", "components": [rect((0.5, 0.5), (0.5, 0.5), pos=(-66, 0), size=(44, 44)),
                                                    {"type": "Image", "sprite": "Icons/Coin",
                                                     "raycastTarget": False}]}]}]})
    claim = {"id": 5690, "name": "claim", "active": False, "components": [
        rect((0.5, 0.2), (0.5, 0.2), size=(640, 200)),
        {"type": "Image", "color": "#00000066", "cornerRadius": 24}], "children": [
        {"name": "TotalIcon", "components": [rect((0.5, 0.75), (0.5, 0.75), pos=(-96, 0), size=(52, 52)),
                                             {"type": "Image", "sprite": "Icons/Coin", "raycastTarget": False}]},
        {"id": 5691, "name": "Total_collect", "components": [
            rect((0.5, 0.75), (0.5, 0.75), pos=(20, 0), size=(200, 70)), text("0", 52, "#FFD54F")]},
        button(5692, "Claim", "领取  CLAIM", (0.3, 0.3), (260, 90), "#43A047",
               [click(CHEST_PANEL, "ShowChest", "ClaimChestBonus")], 32),
        button(5693, "WatchAdkey", "广告 +3 KEYS", (0.72, 0.3), (260, 90), "#8E24AA",
               [click(CHEST_PANEL, "ShowChest", "KeyAd")], 28)]}
    obj["components"] = [rect((0, 0), (1, 1)), {"type": "Image", "color": "#1A237E"},
                         {"type": "ShowChest", "ShowHat": 5694, "claim": 5690, "WatchAdkey": 5693,
                          "Total_collect": 5691, "HatContent": 5695, "Shop": SHOP_CANVAS,
                          "ChestButtons": [c["id"] for c in chests], "uimanage": SCORE_UI, "tipsText": 961}]
    obj["children"] = [
        _label("Title", "宝箱  CHESTS", 60, (0.5, 0.9), (600, 90)),
        _label("Hint", "每把钥匙开一个宝箱  One key per chest", 28, (0.5, 0.84), (700, 50)),
        # The keys left, on a dark pill under the hint.
        {"name": "KeysLeft", "components": [rect((0.5, 0.785), (0.5, 0.785), size=(300, 64)),
                                            {"type": "Image", "color": "#00000055", "cornerRadius": 32,
                                             "raycastTarget": False}], "children": [
            {"name": "Caption", "components": [rect((0, 0.5), (0, 0.5), pos=(24, 0), size=(150, 50), pivot=(0, 0.5)),
                                               text("钥匙  KEYS", 28, "#FFFFFF", "MiddleLeft")]},
            {"name": "KeyIcon", "components": [rect((1, 0.5), (1, 0.5), pos=(-100, 0), size=(48, 48)),
                                               {"type": "Image", "sprite": "Icons/Key", "raycastTarget": False}]},
            {"id": 5696, "name": "Count", "components": [
                rect((1, 0.5), (1, 0.5), pos=(-24, 0), size=(60, 50), pivot=(1, 0.5)),
                text("0", 40, "#FFD34D", "MiddleRight"), {"type": "KeysLeft", "label": 5696}]}]},
        {"id": 5695, "name": "HatContent", "components": [rect((0.5, 0.34), (0.5, 0.34), size=(200, 120))],
         "children": [{"id": 5694, "name": "ShowHat", "components": [
             rect((0.5, 0.5), (0.5, 0.5), size=(1, 1)), {"type": "Image", "color": "#FFFFFF00"}]}]},
    ] + chests + [claim]


# ---------------------------------------------------------------------------------------------------------

def install(objects):
    """Fills the shop and chest placeholders, adds the preview and its camera, dresses the player and puts
    the shop control on the menu."""
    sprites = write_sprites()
    shop_screen(sprites, find_by_id(objects, SHOP_CANVAS))
    chest_screen(sprites, find_by_id(objects, CHEST_PANEL))
    dress_player(objects)
    objects.extend(preview_model())
    ui = find_by_id(objects, SCORE_UI)
    for comp in ui["components"]:
        if comp["type"] == "ScoreUI":
            comp.setdefault("ShopCam", SHOP_CAM)
            comp.setdefault("CustomPlayer", PREVIEW)
            comp.setdefault("SHOP", {"ref": SHOP_CANVAS})
    menu = find_by_id(objects, MENU)
    menu["children"].append(button(5003, "ShopButton", "商店  SHOP", (0.73, 0.145), (300, 92), "#FFB300",
                                   [click(SCORE_UI, "ScoreUI", "EnterShop")], 36))
