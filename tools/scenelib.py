"""Shared builders of the scene and template generators: curve sampling along a path, object, mesh,
collider and UI entries, and the writers of templates and animation assets."""
import json
import math
import os

RESOURCES = os.path.join(os.path.dirname(__file__), "..", "data", "resources")
ANIM = os.path.join(os.path.dirname(__file__), "..", "data", "anim")

# The wall pieces test the player's layer by its number.
PLAYER_LAYER = 13
TILE_LENGTH = 10.0
TILE_WIDTH = 12.0
WALL_WIDTH = 9.0
# The player runner's named layers, by number.
COLLECTABLES_LAYER = 9
FRUITS_COLOR_LAYER = 10
FRUIT_COLORS = {"Apple": "#E53935", "Banana": "#FDD835", "WaterMelon": "#43A047", "Goat": "#FFFFFF"}
# A hole: a gap in the ground on one side lane, clear of the revive line down the middle by more than
# the widest player's capsule.
HOLE_SIDE = 3.0
HOLE_WIDTH = 2.4
HOLE_LENGTH = 5.0


def catmull_rom(points, samples_per_segment=20):
    """Dense samples of a uniform Catmull-Rom curve through the points (close to the game's path)."""
    pts = [points[0]] + points + [points[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for s in range(samples_per_segment):
            t = s / samples_per_segment
            t2, t3 = t * t, t * t * t
            out.append([0.5 * ((2 * p1[k]) + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2 +
                               (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in range(3)])
    out.append(points[-1])
    return out


def along(samples, step):
    """Points every `step` metres along the sampled curve, with the heading (yaw degrees) there."""
    result, acc, target = [], 0.0, 0.0
    for a, b in zip(samples, samples[1:]):
        seg = math.dist(a, b)
        while seg > 0 and acc + seg >= target:
            f = (target - acc) / seg
            p = [a[k] + (b[k] - a[k]) * f for k in range(3)]
            yaw = math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))
            result.append((p, yaw))
            target += step
        acc += seg
    return result


def point_at(samples, distance):
    """The point `distance` metres along the sampled curve and the heading (yaw degrees) there."""
    acc = 0.0
    for a, b in zip(samples, samples[1:]):
        seg = math.dist(a, b)
        if seg > 0 and acc + seg >= distance:
            f = (distance - acc) / seg
            return [a[k] + (b[k] - a[k]) * f for k in range(3)], math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))
        acc += seg
    a, b = samples[-2], samples[-1]
    return list(b), math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))


def distance_to_z(samples, z):
    """How far along the sampled curve it first reaches world z."""
    acc = 0.0
    for a, b in zip(samples, samples[1:]):
        seg = math.dist(a, b)
        if b[2] >= z:
            f = (z - a[2]) / (b[2] - a[2]) if b[2] != a[2] else 0.0
            return acc + seg * f
        acc += seg
    return acc


def beside(samples, distance, side, height):
    """A world position `side` metres to the right of the path at `distance`, `height` above the ground."""
    p, yaw = point_at(samples, distance)
    r = math.radians(yaw)
    return [p[0] + side * math.cos(r), height, p[2] - side * math.sin(r)], yaw


def mesh(shape, color, emission=None):
    material = {"color": color}
    if emission:
        material["emission"] = emission
    return {"type": "MeshRenderer", "shape": shape, "material": material}


def write_resource(path, obj):
    full = os.path.join(RESOURCES, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, indent=1)
        f.write("\n")


def burst(name, color, count, speed, size, gravity=0.0, cone=40):
    """A one-shot particle burst that removes itself when its particles are gone."""
    return {"name": name, "rotation": [-90, 0, 0], "components": [
        {"type": "ParticleSystem", "duration": 0.6, "looping": False, "playOnAwake": True, "startLifetime": 0.6,
         "startSpeed": speed, "startSize": size, "startColor": color, "gravityModifier": gravity,
         "burstCount": count, "emissionRate": 0, "coneAngle": cone, "stopAction": "Destroy"}]}



def write_anim(path, kind, obj):
    full = os.path.join(ANIM, f"{path}.{kind}.json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, indent=1)
        f.write("\n")


def one_shot_controller(params, clip, move, seconds, start="Still", moving="Moving", done="Done", any_state=False):
    """A controller that waits in `start`, and when all `params` hold plays one clip that slides the object by
    `move` (its own axes) over `seconds`, then rests in `done`."""
    name = clip.split("/")[-1]
    write_anim(clip, "clip", {"name": name, "length": seconds,
                              "rootMotion": [m / seconds for m in move]})
    kinds = {p: k for p, k in params.items()}
    when = [{"param": p} for p in params]
    return {"parameters": kinds, "clips": [clip],
            "states": [{"name": start}, {"name": moving, "clip": name}, {"name": done}],
            "entry": start,
            "transitions": [{"from": "any" if any_state else start, "to": moving, "when": when},
                            {"from": moving, "to": done, "exitTime": 1}]}


def solid(size, center=(0, 0, 0), trigger=False):
    return {"type": "BoxCollider", "isTrigger": trigger, "size": list(size), "center": list(center)}


def part(name, pos, scale, color, shape="Box", rotation=None, components=None, tag=None, children=None, pid=None):
    entry = {"name": name, "position": list(pos), "scale": list(scale),
             "components": [mesh(shape, color)] + (components or [])}
    if rotation:
        entry["rotation"] = list(rotation)
    if tag:
        entry["tag"] = tag
    if children:
        entry["children"] = children
    if pid is not None:
        entry["id"] = pid
    return entry


def volume_part(name, tag, size, center=(0, 1.5, 0), pos=(0, 0, 0), components=None):
    entry = {"name": name, "position": list(pos), "components": [solid(size, center, True)] + (components or [])}
    if tag:
        entry["tag"] = tag
    return entry



def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


# The one look of every screen: a dimmed backdrop with a rounded card, rounded buttons, labels with a soft
# drop shadow (corner radii in pixels of the canvas's 720 x 1280 reference).
CARD_COLOR = [0.13, 0.19, 0.31, 0.97]
CARD_RADIUS = 28
BUTTON_RADIUS = 22


def text(value, size, color="#FFFFFF", align="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align, "shadow": True}


# Cards end above the advert banner along the bottom edge (110 of the reference's 1280), with a margin.
def card(anchor_min=(0.06, 0.12), anchor_max=(0.94, 0.84), color=None):
    return {"name": "Card", "components": [rect(anchor_min, anchor_max), {
        "type": "Image", "color": color or CARD_COLOR, "cornerRadius": CARD_RADIUS, "raycastTarget": False}]}


def panel(pid, name, children=None, active=True, color=None):
    comps = [rect((0, 0), (1, 1))]
    children = children or []
    if color:
        comps.append({"type": "Image", "color": color, "raycastTarget": False})
        # A backdrop dims the run behind; the card under the panel's contents is what the player reads.
        if not any(c.get("name") == "Card" for c in children):
            children = [card()] + children
    return {"id": pid, "name": name, "active": active, "components": comps, "children": children}



def button(bid, name, label, anchor, size, color, clicks, label_size=40):
    return {"id": bid, "name": name, "components": [
        rect(anchor, anchor, size=size), {"type": "Image", "color": color, "cornerRadius": BUTTON_RADIUS},
        {"type": "Button", "onClick": clicks}],
        "children": [{"name": "Label", "components": [rect((0, 0), (1, 1)), text(label, label_size)]}]}


def icon_button(bid, name, label, icon, anchor, size, color, clicks, label_size=40):
    """A button with its icon at the left end and its label beside it."""
    b = button(bid, name, label, anchor, size, color, clicks, label_size)
    pad = size[1] * 0.6
    b["children"][0]["components"][0] = rect((0, 0), (1, 1), pos=(pad / 2, 0), size=(-pad, 0))
    b["children"].append({"name": "Icon", "components": [
        rect((0, 0.5), (0, 0.5), pos=(size[1] * 0.55, 0), size=(pad, pad)),
        {"type": "Image", "sprite": "Icons/" + icon, "raycastTarget": False}]})
    return b


def click(target, component, op):
    return {"target": target, "component": component, "op": op}


def find_by_id(objects, oid):
    """The object entry with scene id `oid` among `objects` and their children, or None."""
    for o in objects:
        if o.get("id") == oid:
            return o
        found = find_by_id(o.get("children", []), oid)
        if found:
            return found
    return None
