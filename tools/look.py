"""The finishing pass over the game's canvas: whatever a screen built by hand missed of the one style
(rounded buttons and bars, shadowed labels) and the HUD's icons beside the numbers they count."""
from names import LEVEL_TAGS, PLAYER_TAGS
from scenelib import BUTTON_RADIUS, rect

BAR_RADIUS = 14
ICON_SIZE = 64

# The counters that get an icon: which icon, and on which side of the number it sits.
COUNTER_ICONS = {"GrowCount": ("Apple", "left"), "CoinCount": ("Coin", "right"), "MCount": ("Coin", "right")}


def _component(obj, kind):
    return next((c for c in obj.get("components", []) if c.get("type") == kind), None)


# The game scene's runner, whose current fruit kind the fruit counter's icon shows.
RUNNER_ID = 101
# Counters whose icon follows the runner's fruit kind instead of staying one shape.
FRUIT_KIND_COUNTERS = {"GrowCount"}


def _icon(name, icon, rect_entry, follows_kind=False):
    comps = [rect_entry, {"type": "Image", "sprite": "Icons/" + icon, "raycastTarget": False}]
    if follows_kind:
        comps.append({"type": "FruitKindIcon", "player": {"ref": RUNNER_ID}})
    return {"name": name, "components": comps}


def _with_icon(obj, icon, side):
    """The counter moved over to make room, and its icon beside it (a sibling, so the counter's own text
    component stays as the game finds it)."""
    r = _component(obj, "RectTransform")
    pos = list(r.get("anchoredPosition", [0, 0]))
    size = r.get("sizeDelta", [0, 0])
    pivot = r.get("pivot", [0.5, 0.5])
    gap = ICON_SIZE + 12
    icon_rect = rect(r["anchorMin"], r["anchorMax"], pos=pos, size=(ICON_SIZE, ICON_SIZE), pivot=pivot)
    if pivot[0] == 0.5:
        # A centred label: the icon goes just outside its left edge.
        icon_rect["anchoredPosition"] = [pos[0] - size[0] / 2 - ICON_SIZE / 2 + 40, pos[1]]
        return [_icon(obj["name"] + "Icon", icon, icon_rect, obj["name"] in FRUIT_KIND_COUNTERS)]
    r["anchoredPosition"] = [pos[0] + (gap if side == "left" else -gap), pos[1]]
    return [_icon(obj["name"] + "Icon", icon, icon_rect, obj["name"] in FRUIT_KIND_COUNTERS)]


def style_ui(node):
    """Applies the pass to `node` and everything under it, in place."""
    image = _component(node, "Image")
    if image is not None and "cornerRadius" not in image and "sprite" not in image:
        if _component(node, "Button"):
            image["cornerRadius"] = BUTTON_RADIUS
        elif _component(node, "Slider") or node.get("name") in ("Fill", "Handle"):
            image["cornerRadius"] = BAR_RADIUS
    label = _component(node, "Text")
    if label is not None:
        label.setdefault("shadow", True)
    children = node.get("children", [])
    extra = []
    for child in children:
        style_ui(child)
        if child.get("name") in COUNTER_ICONS:
            extra += _with_icon(child, *COUNTER_ICONS[child["name"]])
    children.extend(extra)
    return node


# Characters by tag that stand on a blob shadow, with the blob's radius at their own scale.
SHADOWED_TAGS = {LEVEL_TAGS["kPlayer"]: 0.8, PLAYER_TAGS["kSwordSoldier"]: 0.8}


# The glow the full-grown runner lights, in pixels on screen.
GLOW_PIXELS = 4


def add_shadows(objects):
    """Gives every character in `objects` (and their children) a blob shadow and a dark contour, so its
    size reads against the track, and a visible width to a glow that has none."""
    from shapes import shadow
    for obj in objects:
        comps = obj.setdefault("components", [])
        if obj.get("tag") in SHADOWED_TAGS:
            if not _component(obj, "BlobShadow"):
                comps.append(shadow(SHADOWED_TAGS[obj["tag"]], 0.5))
            if not _component(obj, "Contour"):
                comps.append({"type": "Contour", "pixels": 2})
            glow = _component(obj, "Outline")
            if glow is not None:
                glow.setdefault("width", GLOW_PIXELS)
        add_shadows(obj.get("children", []))
    return objects


# The character templates, by resource path, and their blob's radius at the template's own scale.
CHARACTER_TEMPLATES = {"Level/SwordSoldier": 0.8}
BOSS_TEMPLATE_RADIUS = 0.8


def shadow_templates():
    """The same look for the characters the level spawns from templates (the soldiers and the bosses'
    molds): run after the generators that write them."""
    import glob
    import json
    import os
    from scenelib import RESOURCES, write_resource
    from shapes import shadow
    paths = dict(CHARACTER_TEMPLATES)
    for f in sorted(glob.glob(os.path.join(RESOURCES, "BossMolds", "*.json"))):
        paths["BossMolds/" + os.path.splitext(os.path.basename(f))[0]] = BOSS_TEMPLATE_RADIUS
    for path, radius in paths.items():
        full = os.path.join(RESOURCES, path + ".json")
        if not os.path.exists(full):
            continue
        with open(full, encoding="utf-8") as f:
            obj = json.load(f)
        comps = obj.setdefault("components", [])
        if not _component(obj, "BlobShadow"):
            comps.append(shadow(radius, 0.5))
        if not _component(obj, "Contour"):
            comps.append({"type": "Contour", "pixels": 2})
        write_resource(path, obj)
