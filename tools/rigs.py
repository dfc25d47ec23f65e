"""Character rigs and their clips: one jointed humanoid of rounded parts (hips, chest, head, upper and lower
arms, hands, upper and lower legs, feet) built for the player, the shop's preview model, the sword soldier
and the bosses, and the keyframed clips that pose it, written as JSON under data/anim.

A rig hangs under the animated object as one pivot at hip height ("Body" for the player and the soldier,
"Root/Hips" for a boss). The pivots never carry a scale or a mesh: every shape sits on a child of its
joint, so turning a joint swings what hangs below it without shearing it.

Joint angles follow the game's frame (left-handed, +x right, +y up, +z forward): a negative x turn swings an
arm or a leg forwards, a positive one a knee backwards; in the poses below a side angle ("out") raises a limb
away from the body on either side, and the writer mirrors it for the right."""
import json
import math
import os

from names import BOSS_PATHS
from scenelib import ANIM, part, write_anim

SKIN = "#FFD7A8"
PLAYER_BODY = "#3D7BFF"
PLAYER_SHORTS = "#27408B"
INK = "#2D2D2D"

# Dresses and shorts index the same list; entry 0 is the look the player starts with.
DRESS_MATERIALS = [{"color": c} for c in (PLAYER_BODY, "#FF5C8A", "#3DCB6F", "#FFC93C", "#9B59B6", "#FF7A3D",
                                          "#1ABC9C", "#ECEFF1", "#2D2D2D")]

# Scene ids of the player's customizable parts (the customization component refers to them by these).
PLAYER_HAT_IDS = [110, 111, 112, 113, 114]
PLAYER_DRESS_ID = 118
PLAYER_SHORTS_ID = 119
# The shop's preview model, its hats, dress and shorts.
PREVIEW_ID = 1100
PREVIEW_HAT_IDS = [1101, 1102, 1103, 1104, 1105]
PREVIEW_DRESS_ID = 1108
PREVIEW_SHORTS_ID = 1109

# Every joint a clip turns, by its path under the rig's pivot ("" is the pivot).
JOINTS = {
    "Body": "", "Chest": "Chest", "Head": "Chest/Head",
    "ArmL": "Chest/ArmL", "ElbowL": "Chest/ArmL/ElbowL", "ArmR": "Chest/ArmR", "ElbowR": "Chest/ArmR/ElbowR",
    "LegL": "LegL", "KneeL": "LegL/KneeL", "LegR": "LegR", "KneeR": "LegR/KneeR",
}
PLAYER_PIVOT = "Body"
SOLDIER_PIVOT = "Body"
BOSS_PIVOT = BOSS_PATHS["kPivot"]


def _m(name, pos, scale, color, shape="Sphere", rotation=None, pid=None, active=None):
    entry = part(name, pos, scale, color, shape, rotation=rotation, pid=pid)
    if active is not None:
        entry["active"] = active
    return entry


def hats():
    """Distinct hat shapes, each standing on the top of the head (the hat slot)."""
    return [
        # A cap: a squashed dome and a peak reaching forwards.
        [_m("Crown", [0, 0.0, 0], [0.74, 0.34, 0.74], "#E53935"), _m("Peak", [0, -0.04, 0.36], [0.5, 0.05, 0.34],
                                                                      "#B71C1C", "Cylinder")],
        # A top hat: a tall drum on a wide brim, with a band.
        [_m("Brim", [0, -0.02, 0], [0.9, 0.03, 0.9], INK, "Cylinder"),
         _m("Drum", [0, 0.28, 0], [0.56, 0.28, 0.56], INK, "Cylinder"),
         _m("Band", [0, 0.1, 0], [0.58, 0.05, 0.58], "#FF4D4D", "Cylinder")],
        # A crown: a gold ring with five points and a jewel.
        [_m("Ring", [0, 0.06, 0], [0.62, 0.09, 0.62], "#FFC93C", "Cylinder")] +
        [_m(f"Point{i}", [0.27 * math.sin(i * 1.2566), 0.2, 0.27 * math.cos(i * 1.2566)], [0.12, 0.18, 0.12],
            "#FFC93C", "Sphere") for i in range(5)] + [_m("Jewel", [0, 0.1, 0.31], [0.1, 0.1, 0.06], "#E53935")],
        # A party hat: stacked drums narrowing to a pom-pom.
        [_m(f"Tier{i}", [0, 0.07 + 0.13 * i, 0], [0.52 - 0.12 * i, 0.07, 0.52 - 0.12 * i],
            "#3DCB6F" if i % 2 == 0 else "#FFC93C", "Cylinder") for i in range(4)] +
        [_m("PomPom", [0, 0.62, 0], [0.16, 0.16, 0.16], "#FF5C8A")],
        # A horned helmet: a dome and two curved horns.
        [_m("Dome", [0, 0.0, 0], [0.8, 0.4, 0.8], "#9AA3AD"),
         _m("HornL", [-0.38, 0.16, 0], [0.12, 0.2, 0.12], "#F2E6C9", "Capsule", rotation=[0, 0, 40]),
         _m("HornR", [0.38, 0.16, 0], [0.12, 0.2, 0.12], "#F2E6C9", "Capsule", rotation=[0, 0, -40])],
    ]


def humanoid(pivot_name, look):
    """The rig's pivot object. `look` holds colours (skin, dress, shorts, arms, legs, feet, hands), a build
    (width, height and head multipliers) and, where the character is customized, the ids of its hats, dress
    and shorts; "extras" maps a joint name to more parts hung on it (a helmet, a sword, brows)."""
    w = look.get("width", 1.0)
    h = look.get("height", 1.0)
    hd = look.get("head", 1.0)
    skin = look.get("skin", SKIN)
    arms = look.get("arms", skin)
    legs = look.get("legs", skin)
    feet = look.get("feet", INK)
    hands = look.get("hands", skin)
    extras = look.get("extras", {})

    def more(joint):
        return extras.get(joint, [])

    head_parts = [_m("Face", [0, 0.36 * hd, 0.02], [0.78 * hd, 0.74 * hd, 0.74 * hd], skin),
                  _m("EyeL", [-0.15 * hd, 0.42 * hd, 0.33 * hd], [0.11 * hd, 0.14 * hd, 0.06], INK),
                  _m("EyeR", [0.15 * hd, 0.42 * hd, 0.33 * hd], [0.11 * hd, 0.14 * hd, 0.06], INK)]
    if look.get("brows"):
        head_parts += [_m("BrowL", [-0.15 * hd, 0.55 * hd, 0.33 * hd], [0.2 * hd, 0.05, 0.05], INK, "Box",
                          rotation=[0, 0, -20]),
                       _m("BrowR", [0.15 * hd, 0.55 * hd, 0.33 * hd], [0.2 * hd, 0.05, 0.05], INK, "Box",
                          rotation=[0, 0, 20])]
    if "hat_ids" in look:
        slot = {"name": "HatSlot", "position": [0, 0.7 * hd, 0], "children": [
            {"name": f"Hat{i}", "id": pid, "active": False, "children": shapes}
            for i, (pid, shapes) in enumerate(zip(look["hat_ids"], hats()))]}
        head_parts.append(slot)
    head = {"name": "Head", "position": [0, 0.54 * h, 0], "children": head_parts + more("Head")}

    def arm(side):
        s = -1 if side == "L" else 1
        elbow = {"name": f"Elbow{side}", "position": [0, -0.3 * h, 0], "children": [
            _m("ForeArm", [0, -0.12 * h, 0], [0.19 * w, 0.15 * h, 0.19 * w], arms, "Capsule"),
            _m(f"Hand{side}", [0, -0.33 * h, 0.02], [0.27 * w, 0.27 * w, 0.27 * w], hands)] + more(f"Hand{side}")}
        return {"name": f"Arm{side}", "position": [s * 0.39 * w, 0.44 * h, 0], "rotation": [0, 0, s * 8],
                "children": [_m("UpperArm", [0, -0.13 * h, 0], [0.21 * w, 0.16 * h, 0.21 * w], arms, "Capsule"),
                             elbow]}

    def leg(side):
        s = -1 if side == "L" else 1
        knee = {"name": f"Knee{side}", "position": [0, -0.36 * h, 0], "children": [
            _m("Shin", [0, -0.14 * h, 0], [0.23 * w, 0.15 * h, 0.23 * w], legs, "Capsule"),
            _m(f"Foot{side}", [0, -0.3 * h, 0.08], [0.28 * w, 0.17, 0.42], feet)]}
        return {"name": f"Leg{side}", "position": [s * 0.17 * w, -0.04 * h, 0],
                "children": [_m("Thigh", [0, -0.17 * h, 0], [0.25 * w, 0.18 * h, 0.25 * w], legs, "Capsule"),
                             knee]}

    dress = _m("Dress", [0, 0.27 * h, 0], [0.64 * w, 0.3 * h, 0.5 * w], look.get("dress", PLAYER_BODY), "Capsule",
               pid=look.get("dress_id"))
    chest = {"name": "Chest", "position": [0, 0.1 * h, 0], "children": [dress, head, arm("L"), arm("R")] +
             more("Chest")}
    shorts = _m("Shorts", [0, 0.02, 0], [0.6 * w, 0.34 * h, 0.46 * w], look.get("shorts", PLAYER_SHORTS),
                pid=look.get("shorts_id"))
    return {"name": pivot_name.split("/")[-1], "position": [0, hip_height(look), 0],
            "children": [shorts, chest, leg("L"), leg("R")] + more("Body")}


def hip_height(look):
    """Where the pivot stands so the soles touch the ground."""
    return 0.85 * look.get("height", 1.0) + 0.085


PLAYER_LOOK = {"dress": PLAYER_BODY, "shorts": PLAYER_SHORTS, "arms": SKIN, "legs": SKIN, "feet": "#FF7A3D",
               "hands": SKIN}


def player_rig():
    """The player character's visual parts, to hang under the player object (whose animator poses them)."""
    look = dict(PLAYER_LOOK, hat_ids=PLAYER_HAT_IDS, dress_id=PLAYER_DRESS_ID, shorts_id=PLAYER_SHORTS_ID)
    return [humanoid(PLAYER_PIVOT, look)]


def preview_rig(position=(0, 0, 0), rotation=(0, 180, 0), active=False):
    """The shop's preview model: the same rig with its own hats, dress and shorts, and an animator whose
    controller plays its "Custom" clip while "Start" is set."""
    look = dict(PLAYER_LOOK, hat_ids=PREVIEW_HAT_IDS, dress_id=PREVIEW_DRESS_ID, shorts_id=PREVIEW_SHORTS_ID)
    return {"id": PREVIEW_ID, "name": "CustomPlayer", "active": active, "position": list(position),
            "rotation": list(rotation), "components": [{"type": "Animator", "controller": "Player/Preview"}],
            "children": [humanoid(PLAYER_PIVOT, look)]}


# ---- poses and clips ----------------------------------------------------------------------------------

SIDED = ("Arm", "Elbow", "Leg", "Knee")
REST = {"ArmL": (0, 0, 8), "ArmR": (0, 0, 8), "ElbowL": (-10, 0, 0), "ElbowR": (-10, 0, 0)}


def pose(**joints):
    """A pose: joint name -> Euler degrees (sides with the out-angle convention); "pos" lifts the pivot,
    "scale" squashes it."""
    return joints


def _world_angle(joint, angle):
    x, y, z = angle
    if joint.startswith(SIDED):
        # A turn about +z swings a hanging limb towards +x: outwards on the right, inwards on the left.
        return [x, -y, z] if joint.endswith("R") else [x, y, -z]
    return [x, y, z]


def clip_curves(pivot, keys, rest_height):
    """Rotation curves for every joint, a position curve for the pivot and, where a key squashes, a scale
    curve; joints a key leaves out stand at rest."""
    curves = []
    for joint, path in JOINTS.items():
        full = pivot if not path else f"{pivot}/{path}"
        rk = [[t, _world_angle(joint, p.get(joint, REST.get(joint, (0, 0, 0))))] for t, p in keys]
        curves.append({"path": full, "property": "rotation", "interp": "smooth", "keys": rk})
    curves.append({"path": pivot, "property": "position", "interp": "smooth", "keys": [
        [t, [p.get("pos", (0, 0, 0))[0], rest_height + p.get("pos", (0, 0, 0))[1], p.get("pos", (0, 0, 0))[2]]]
        for t, p in keys]})
    if any("scale" in p for _, p in keys):
        curves.append({"path": pivot, "property": "scale", "interp": "smooth",
                       "keys": [[t, list(p.get("scale", (1, 1, 1)))] for t, p in keys]})
    return curves


def write_clip(path, pivot, rest_height, length, keys, loop=False, events=None, extra=None):
    """Writes data/anim/<path>.clip.json; the clip's name is the last part of the path."""
    name = path.split("/")[-1]
    clip = {"name": name, "length": length}
    if loop:
        clip["loop"] = True
    if events:
        clip["events"] = [{"time": t, "op": op} for t, op in events]
    clip.update(extra or {})
    clip["curves"] = clip_curves(pivot, keys, rest_height)
    write_anim(path, "clip", clip)
    return path


def cycle(length, frames):
    """Keys spread evenly over a looping clip, the first pose repeated at its end."""
    n = len(frames)
    return [(round(length * i / n, 4), f) for i, f in enumerate(frames)] + [(length, frames[0])]


# The run: contacts at a quarter and three quarters of the cycle, where the walk sounds fall.
def run_keys(length=0.6, swing=38, lift=70):
    up, down = 0.07, -0.05
    left_front = pose(pos=(0, up, 0), Body=(8, 0, 0), Chest=(4, -8, 0), Head=(-6, 6, 0),
                      LegL=(-swing, 0, 0), KneeL=(25, 0, 0), LegR=(swing * 0.7, 0, 0), KneeR=(lift, 0, 0),
                      ArmL=(swing, 0, 10), ElbowL=(-30, 0, 0), ArmR=(-swing, 0, 10), ElbowR=(-70, 0, 0))
    contact_l = pose(pos=(0, down, 0), Body=(10, 0, 0), Chest=(2, -4, 0), Head=(-4, 3, 0),
                     LegL=(-swing * 0.6, 0, 0), KneeL=(10, 0, 0), LegR=(swing * 0.6, 0, 0), KneeR=(45, 0, 0),
                     ArmL=(swing * 0.6, 0, 10), ElbowL=(-35, 0, 0), ArmR=(-swing * 0.6, 0, 10), ElbowR=(-60, 0, 0))

    def mirror(p):
        q = dict(p)
        for a, b in (("LegL", "LegR"), ("KneeL", "KneeR"), ("ArmL", "ArmR"), ("ElbowL", "ElbowR")):
            q[a], q[b] = p[b], p[a]
        q["Chest"] = (p["Chest"][0], -p["Chest"][1], p["Chest"][2])
        q["Head"] = (p["Head"][0], -p["Head"][1], p["Head"][2])
        return q
    return cycle(length, [left_front, contact_l, mirror(left_front), mirror(contact_l)])


def idle_keys(length=1.5):
    a = pose(pos=(0, 0, 0), Chest=(0, 0, 0), Head=(0, 0, 0), ArmL=(0, 0, 10), ArmR=(0, 0, 10))
    b = pose(pos=(0, -0.025, 0), Chest=(-4, 0, 0), Head=(4, 8, 0), ArmL=(4, 0, 14), ArmR=(-4, 0, 14),
             KneeL=(6, 0, 0), KneeR=(6, 0, 0), LegL=(-3, 0, 0), LegR=(-3, 0, 0))
    return cycle(length, [a, b])


def fight_stance(bounce=0.0):
    return pose(pos=(0, -0.08 + bounce, 0), Body=(10, -15, 0), Chest=(5, 10, 0), Head=(-8, 5, 0),
                LegL=(-25, 0, 10), KneeL=(30, 0, 0), LegR=(20, 0, 10), KneeR=(25, 0, 0),
                ArmL=(-60, 0, 20), ElbowL=(-100, 0, 0), ArmR=(-40, 0, 20), ElbowR=(-110, 0, 0))


KICK_EVENTS = [(0.3, "Kick"), (0.32, "shake")]
VICTORY_EVENTS = [(0.3, "CheeringSound")]


def kick_variants():
    """Five kicks, each 0.6 s with the foot's strike at 0.3 s: front snap, roundhouse, spinning back kick,
    flying kick, axe kick."""
    stand = pose()
    front = [(0, stand),
             (0.15, pose(pos=(0, 0.02, 0), Body=(-8, 0, 0), Chest=(-6, 0, 0), LegR=(-80, 0, 0), KneeR=(100, 0, 0),
                         KneeL=(15, 0, 0), ArmL=(-40, 0, 30), ElbowL=(-80, 0, 0), ArmR=(20, 0, 30))),
             (0.3, pose(pos=(0, 0.04, 0), Body=(-14, 0, 0), Chest=(-8, 0, 0), LegR=(-95, 0, 0), KneeR=(0, 0, 0),
                        KneeL=(10, 0, 0), ArmL=(-30, 0, 50), ArmR=(30, 0, 50))),
             (0.45, pose(Body=(-6, 0, 0), LegR=(-60, 0, 0), KneeR=(90, 0, 0), ArmL=(-30, 0, 30), ArmR=(10, 0, 30))),
             (0.6, stand)]
    round_house = [(0, stand),
                   (0.15, pose(Body=(0, -30, 8), LegR=(-50, 0, 40), KneeR=(110, 0, 0), ArmL=(-50, 0, 30),
                               ElbowL=(-90, 0, 0), ArmR=(0, 0, 40))),
                   (0.3, pose(pos=(0, 0.05, 0), Body=(0, 40, -25), Chest=(0, 20, 0), LegR=(-20, 0, 85),
                              KneeR=(5, 0, 0), KneeL=(20, 0, 0), ArmL=(-20, 0, 70), ArmR=(0, 0, 20))),
                   (0.45, pose(Body=(0, 20, -10), LegR=(-40, 0, 40), KneeR=(90, 0, 0), ArmL=(-30, 0, 40))),
                   (0.6, stand)]
    spin_back = [(0, stand),
                 (0.1, pose(Body=(0, -70, 0), Head=(0, 60, 0), ArmL=(-30, 0, 40), ArmR=(-30, 0, 40))),
                 (0.2, pose(Body=(10, -140, 0), Head=(0, 80, 0), LegR=(20, 0, 0), KneeR=(100, 0, 0),
                            ArmL=(0, 0, 60), ArmR=(0, 0, 60))),
                 (0.3, pose(pos=(0, 0.06, 0), Body=(30, -190, 0), Chest=(10, 0, 0), Head=(-20, 60, 0),
                            LegR=(70, 0, 10), KneeR=(0, 0, 0), ArmL=(10, 0, 70), ArmR=(10, 0, 70))),
                 (0.45, pose(Body=(10, -270, 0), LegR=(20, 0, 0), KneeR=(70, 0, 0), ArmL=(0, 0, 40))),
                 (0.6, pose(Body=(0, -360, 0)))]
    flying = [(0, stand),
              (0.1, pose(pos=(0, -0.2, 0), Body=(20, 0, 0), LegL=(-40, 0, 0), KneeL=(80, 0, 0), LegR=(-40, 0, 0),
                         KneeR=(80, 0, 0), ArmL=(40, 0, 20), ArmR=(40, 0, 20))),
              (0.22, pose(pos=(0, 0.7, 0), Body=(-10, 0, 0), LegL=(-20, 0, 0), KneeL=(120, 0, 0), LegR=(-60, 0, 0),
                          KneeR=(90, 0, 0), ArmL=(-90, 0, 30), ArmR=(-40, 0, 60))),
              (0.3, pose(pos=(0, 0.8, 0.2), Body=(-25, 0, -10), LegL=(10, 0, 0), KneeL=(100, 0, 0),
                         LegR=(-100, 0, 0), KneeR=(0, 0, 0), ArmL=(-20, 0, 80), ArmR=(-20, 0, 80))),
              (0.48, pose(pos=(0, 0.1, 0.2), Body=(5, 0, 0), LegL=(-30, 0, 0), KneeL=(50, 0, 0), LegR=(-30, 0, 0),
                          KneeR=(50, 0, 0), ArmL=(-30, 0, 40), ArmR=(-30, 0, 40))),
              (0.54, pose(pos=(0, -0.15, 0.1), Body=(15, 0, 0), LegL=(-40, 0, 0), KneeL=(70, 0, 0),
                          LegR=(-40, 0, 0), KneeR=(70, 0, 0), scale=(1.12, 0.88, 1.12))),
              (0.6, stand)]
    axe = [(0, stand),
           (0.12, pose(Body=(-10, 0, 0), LegR=(-70, 0, 25), KneeR=(60, 0, 0), ArmL=(-60, 0, 40), ArmR=(0, 0, 60))),
           (0.22, pose(pos=(0, 0.05, 0), Body=(-20, 0, 0), LegR=(-150, 0, 10), KneeR=(0, 0, 0),
                       ArmL=(-20, 0, 70), ArmR=(-20, 0, 70))),
           (0.3, pose(pos=(0, -0.06, 0), Body=(15, 0, 0), Chest=(10, 0, 0), LegR=(-50, 0, 0), KneeR=(0, 0, 0),
                      KneeL=(25, 0, 0), ArmL=(20, 0, 40), ArmR=(20, 0, 40))),
           (0.45, pose(Body=(5, 0, 0), LegR=(-20, 0, 0), KneeR=(30, 0, 0))),
           (0.6, stand)]
    return [front, round_house, spin_back, flying, axe]


def victory_variants():
    """Six victory poses of 2 s, each struck within 0.4 s and held at least 0.5 s."""
    stand = pose()
    hop_up = pose(pos=(0, 0.35, 0), Body=(-5, 0, 0), Head=(-15, 0, 0), ArmL=(-160, 0, 50), ArmR=(-160, 0, 50),
                  ElbowL=(0, 0, 0), ElbowR=(0, 0, 0), LegL=(-10, 0, 8), LegR=(-10, 0, 8), KneeL=(40, 0, 0),
                  KneeR=(40, 0, 0))
    hop_down = pose(pos=(0, -0.1, 0), Head=(-15, 0, 0), ArmL=(-150, 0, 60), ArmR=(-150, 0, 60),
                    ElbowL=(-20, 0, 0), ElbowR=(-20, 0, 0), KneeL=(25, 0, 0), KneeR=(25, 0, 0), LegL=(-10, 0, 5),
                    LegR=(-10, 0, 5))
    cheer = [(0, stand), (0.15, pose(pos=(0, -0.12, 0), KneeL=(40, 0, 0), KneeR=(40, 0, 0), LegL=(-20, 0, 0),
                                     LegR=(-20, 0, 0), ArmL=(-40, 0, 10), ArmR=(-40, 0, 10))),
             (0.4, hop_up), (0.65, hop_down), (0.9, hop_up), (1.15, hop_down), (2.0, hop_down)]
    pump_up = pose(Body=(0, 15, 0), Head=(-10, 10, 0), ArmR=(-165, 0, 35), ElbowR=(-5, 0, 0), ArmL=(-30, 0, 30),
                   ElbowL=(-100, 0, 0), LegL=(-10, 0, 10), LegR=(5, 0, 10))
    pump_down = pose(Body=(0, 15, 0), Head=(-6, 10, 0), ArmR=(-150, 0, 30), ElbowR=(-110, 0, 0),
                     ArmL=(-30, 0, 30), ElbowL=(-100, 0, 0), LegL=(-10, 0, 10), LegR=(5, 0, 10), pos=(0, -0.05, 0))
    fist_pump = [(0, stand), (0.3, pump_up), (0.55, pump_down), (0.8, pump_up), (1.05, pump_down), (1.3, pump_up),
                 (2.0, pump_up)]
    spin_point = [(0, stand), (0.12, pose(Body=(0, 120, 0), ArmL=(0, 0, 60), ArmR=(0, 0, 60))),
                  (0.25, pose(pos=(0, 0.1, 0), Body=(0, 240, 0), ArmL=(0, 0, 80), ArmR=(0, 0, 80))),
                  (0.4, pose(Body=(0, 360, 0), Chest=(-8, -10, 0), Head=(-10, -15, 0), ArmR=(-130, 0, 30),
                             ElbowR=(0, 0, 0), ArmL=(10, 0, 20), ElbowL=(-110, 0, 0), LegR=(-25, 0, 15),
                             KneeR=(10, 0, 0))),
                  (2.0, pose(Body=(0, 360, 0), Chest=(-10, -10, 0), Head=(-12, -15, 0), ArmR=(-135, 0, 30),
                             ElbowR=(0, 0, 0), ArmL=(10, 0, 20), ElbowL=(-110, 0, 0), LegR=(-25, 0, 15),
                             KneeR=(10, 0, 0)))]
    sway_l = pose(pos=(-0.12, -0.04, 0), Body=(0, 0, 12), Chest=(0, 0, -20), Head=(0, 0, 14), ArmL=(-40, 0, 60),
                  ElbowL=(-90, 0, 0), ArmR=(-40, 0, 60), ElbowR=(-90, 0, 0), KneeL=(20, 0, 0), LegL=(-10, 0, 0))
    sway_r = pose(pos=(0.12, -0.04, 0), Body=(0, 0, -12), Chest=(0, 0, 20), Head=(0, 0, -14), ArmL=(-60, 0, 40),
                  ElbowL=(-120, 0, 0), ArmR=(-60, 0, 40), ElbowR=(-120, 0, 0), KneeR=(20, 0, 0), LegR=(-10, 0, 0))
    dance = [(0, stand), (0.3, sway_l), (0.6, sway_r), (0.9, sway_l), (1.2, sway_r), (1.5, sway_l), (2.0, sway_l)]
    flex = pose(pos=(0, -0.08, 0), Chest=(-10, 0, 0), Head=(-12, 0, 0), ArmL=(0, 0, 90), ElbowL=(0, 0, 90),
                ArmR=(0, 0, 90), ElbowR=(0, 0, 90), LegL=(-5, 0, 18), LegR=(-5, 0, 18), KneeL=(20, 0, 0),
                KneeR=(20, 0, 0))
    flex_hard = dict(flex, Chest=(-14, 0, 0), ElbowL=(-20, 0, 105), ElbowR=(-20, 0, 105), scale=(1.06, 0.97, 1.06))
    strongman = [(0, stand), (0.35, flex), (0.6, flex_hard), (0.9, flex), (1.2, flex_hard), (2.0, flex_hard)]
    wave_a = pose(Body=(0, -10, 0), Head=(-8, -10, 4), ArmR=(-10, 0, 150), ElbowR=(0, 0, 20), ArmL=(0, 0, 12),
                  LegL=(-8, 0, 6))
    wave_b = dict(wave_a, ElbowR=(0, 0, -30))
    bow = pose(Body=(45, 0, 0), Chest=(20, 0, 0), Head=(10, 0, 0), ArmL=(-20, 0, 5), ArmR=(-90, 0, 0),
               ElbowR=(-110, 0, 0), LegL=(-35, 0, 0), LegR=(-35, 0, 0), pos=(0, -0.05, -0.1))
    wave_and_bow = [(0, stand), (0.3, wave_a), (0.5, wave_b), (0.7, wave_a), (0.9, wave_b), (1.1, wave_a),
                    (1.45, bow), (2.0, bow)]
    return [cheer, fist_pump, spin_point, dance, strongman, wave_and_bow]


def write_player_clips():
    """The player's clips under data/anim/Player (lengths and events the runner's sequences count on), its
    controller additions and the preview model's controller."""
    p, hip = PLAYER_PIVOT, hip_height(PLAYER_LOOK)
    stand = pose()

    write_clip("Player/Idle", p, hip, 1.5, idle_keys(), loop=True)
    write_clip("Player/Run", p, hip, 0.6, run_keys(), loop=True, events=[(0.15, "PlayWalkSound"),
                                                                          (0.45, "PlayWalkSound")])
    # The start: a crouch, then a hop that spins the rig once round to face the track again.
    write_clip("Player/Turn", p, hip, 0.7, [
        (0, stand),
        (0.12, pose(pos=(0, -0.1, 0), Body=(10, 0, 0), KneeL=(35, 0, 0), KneeR=(35, 0, 0), LegL=(-20, 0, 0),
                    LegR=(-20, 0, 0))),
        (0.25, pose(pos=(0, 0.2, 0), Body=(0, 120, 0), ArmL=(0, 0, 50), ArmR=(0, 0, 50), KneeL=(50, 0, 0),
                    KneeR=(20, 0, 0))),
        (0.4, pose(pos=(0, 0.25, 0), Body=(0, 240, 0), ArmL=(0, 0, 60), ArmR=(0, 0, 60), KneeL=(40, 0, 0),
                   KneeR=(30, 0, 0))),
        (0.55, pose(pos=(0, -0.06, 0), Body=(5, 340, 0), KneeL=(25, 0, 0), KneeR=(25, 0, 0), LegL=(-12, 0, 0),
                    LegR=(-12, 0, 0))),
        (0.7, pose(Body=(0, 360, 0)))])
    write_clip("Player/Ready", p, hip, 0.7, [
        (0, stand),
        (0.35, pose(pos=(0, -0.14, 0), Body=(25, 0, 0), Chest=(10, 0, 0), Head=(-25, 0, 0), LegL=(-45, 0, 0),
                    KneeL=(60, 0, 0), LegR=(15, 0, 0), KneeR=(40, 0, 0), ArmL=(30, 0, 10), ArmR=(-50, 0, 10),
                    ElbowR=(-80, 0, 0))),
        (0.7, pose(pos=(0, -0.12, 0), Body=(22, 0, 0), Chest=(10, 0, 0), Head=(-22, 0, 0), LegL=(-45, 0, 0),
                   KneeL=(60, 0, 0), LegR=(15, 0, 0), KneeR=(40, 0, 0), ArmL=(30, 0, 10), ArmR=(-50, 0, 10),
                   ElbowR=(-80, 0, 0)))])
    # A backwards topple: the head snaps back, the body falls flat by 0.9 s and squashes as it lands.
    flat = pose(pos=(0, -0.6, -0.2), Body=(-88, 0, 0), Head=(10, 25, 0), ArmL=(-150, 0, 50), ArmR=(-120, 0, 40),
                LegL=(-20, 0, 10), LegR=(-35, 0, 15), KneeR=(40, 0, 0))
    write_clip("Player/Die", p, hip, 1.2, [
        (0, stand),
        (0.15, pose(pos=(0, 0.05, 0), Body=(-15, 0, 5), Head=(-30, 0, 0), ArmL=(-60, 0, 60), ArmR=(-70, 0, 50),
                    LegL=(-15, 0, 0), KneeL=(10, 0, 0))),
        (0.5, pose(pos=(0, -0.15, -0.1), Body=(-45, 0, 8), Head=(-20, 0, 0), ArmL=(-120, 0, 60),
                   ArmR=(-110, 0, 60), LegL=(-35, 0, 10), LegR=(-20, 0, 10), KneeL=(30, 0, 0), KneeR=(30, 0, 0))),
        (0.9, dict(flat, scale=(1.15, 0.8, 1.15))),
        (1.05, dict(flat, scale=(0.95, 1.05, 0.95))),
        (1.2, flat)], events=[(0.1, "playDeathSound"), (0.9, "shake"), (0.95, "DeathFX")])
    # Two jabs, right then left, each wound up before its hit at 0.15 s and 0.4 s.
    guard = pose(Body=(5, 0, 0), Chest=(0, 0, 0), ArmL=(-50, 0, 15), ElbowL=(-110, 0, 0), ArmR=(-50, 0, 15),
                 ElbowR=(-110, 0, 0), LegL=(-15, 0, 5), KneeL=(15, 0, 0), LegR=(10, 0, 5), KneeR=(15, 0, 0))
    write_clip("Player/Punch", p, hip, 0.6, [
        (0, guard),
        (0.07, dict(guard, Chest=(0, 25, 0), ArmR=(-20, 0, 25), ElbowR=(-130, 0, 0))),
        (0.15, dict(guard, Body=(12, 0, 0), Chest=(0, -35, 0), ArmR=(-95, 0, 5), ElbowR=(0, 0, 0))),
        (0.27, guard),
        (0.32, dict(guard, Chest=(0, -25, 0), ArmL=(-20, 0, 25), ElbowL=(-130, 0, 0))),
        (0.4, dict(guard, Body=(12, 0, 0), Chest=(0, 35, 0), ArmL=(-95, 0, 5), ElbowL=(0, 0, 0))),
        (0.52, guard), (0.6, guard)], loop=True, events=[(0.15, "Punch"), (0.17, "shake"), (0.4, "Punch")])
    kicks = kick_variants()
    write_clip("Player/Kick", p, hip, 0.6, kicks[0], events=KICK_EVENTS)
    for i, keys in enumerate(kicks):
        write_clip(f"Player/Kick{i}", p, hip, 0.6, keys, events=KICK_EVENTS)
    victories = victory_variants()
    write_clip("Player/Victory", p, hip, 2.0, victories[0], events=VICTORY_EVENTS)
    for i, keys in enumerate(victories):
        write_clip(f"Player/Victory{i}", p, hip, 2.0, keys, events=VICTORY_EVENTS)
    # The shop preview's slot, until a kick or a victory is put in it.
    write_clip("Player/Custom", p, hip, 2.0, victories[0])
    write_clip("Player/Shoot", p, hip, 0.4, [
        (0, pose(ArmR=(-90, 0, 0), ElbowR=(0, 0, 0), Chest=(0, -20, 0))),
        (0.1, pose(ArmR=(-115, 0, 0), ElbowR=(-20, 0, 0), Chest=(-8, -20, 0), Body=(-5, 0, 0))),
        (0.25, pose(ArmR=(-90, 0, 0), ElbowR=(0, 0, 0), Chest=(0, -20, 0))),
        (0.4, pose(ArmR=(-90, 0, 0), ElbowR=(0, 0, 0), Chest=(0, -20, 0)))], events=[(0.1, "ShootSound")])
    # An overhead hammer-fist on the soldier, landing at 0.2 s.
    write_clip("Player/HitSoldier", p, hip, 0.5, [
        (0, stand),
        (0.1, pose(Body=(-10, 0, 0), Chest=(-10, 15, 0), ArmR=(-170, 0, 10), ElbowR=(-60, 0, 0), LegL=(-20, 0, 0))),
        (0.2, pose(pos=(0, -0.1, 0), Body=(20, 0, 0), Chest=(10, -15, 0), ArmR=(-60, 0, 10), ElbowR=(0, 0, 0),
                   LegL=(-35, 0, 0), KneeL=(35, 0, 0), KneeR=(20, 0, 0))),
        (0.35, pose(Body=(10, 0, 0), ArmR=(-40, 0, 10), ElbowR=(-30, 0, 0))),
        (0.5, stand)], events=[(0.2, "PlayerhitEnemy"), (0.25, "Punch")])
    # A shoulder charge through the wall, the impact at 0.15 s throwing the body back.
    write_clip("Player/WallHit", p, hip, 0.5, [
        (0, pose(Body=(15, 0, 0))),
        (0.1, pose(Body=(30, -25, 0), Chest=(0, -20, 0), ArmL=(-90, 0, 0), ElbowL=(-110, 0, 0), ArmR=(-60, 0, 30),
                   ElbowR=(-90, 0, 0))),
        (0.15, pose(pos=(0, 0, -0.1), Body=(-10, -10, 0), Head=(-25, 0, 0), ArmL=(-40, 0, 50), ArmR=(-30, 0, 60))),
        (0.3, pose(Body=(5, 0, 0), ArmL=(-20, 0, 20), ArmR=(-20, 0, 20))),
        (0.5, pose(Body=(8, 0, 0)))], events=[(0.15, "WallBreaksound"), (0.15, "shake")])
    # A trip: the feet stop, the body pitches over with flailing arms, then catches itself.
    write_clip("Player/Stumble", p, hip, 0.8, [
        (0, pose(Body=(8, 0, 0))),
        (0.2, pose(pos=(0, -0.1, 0), Body=(45, 0, -10), Head=(-30, 0, 0), ArmL=(-120, 0, 50), ArmR=(-40, 0, 80),
                   LegR=(50, 0, 0), KneeR=(60, 0, 0), LegL=(-30, 0, 0))),
        (0.4, pose(pos=(0, -0.2, 0), Body=(55, 0, 10), Head=(-35, 0, 0), ArmL=(-60, 0, 80), ArmR=(-130, 0, 40),
                   LegL=(-70, 0, 0), KneeL=(80, 0, 0), LegR=(20, 0, 0))),
        (0.6, pose(Body=(20, 0, 0), ArmL=(-30, 0, 30), ArmR=(-30, 0, 30), LegL=(-30, 0, 0), KneeL=(30, 0, 0))),
        (0.8, pose(Body=(8, 0, 0)))], events=[(0.2, "FumbleSound")])
    fly = pose(pos=(0, 0.3, 0), Body=(75, 0, 0), Head=(-60, 0, 0), ArmR=(-170, 0, 5), ElbowR=(0, 0, 0),
               ArmL=(-20, 0, 20), ElbowL=(-40, 0, 0), LegL=(5, 0, 5), LegR=(15, 0, 5), KneeR=(45, 0, 0))
    write_clip("Player/Superman", p, hip, 1.0, cycle(1.0, [
        fly, dict(fly, pos=(0, 0.42, 0), Body=(72, 0, 5), LegR=(10, 0, 5), KneeR=(30, 0, 0))]),
        loop=True, events=[(0.0, "SwirlEffect")])
    # Both fists raised over the head, then slammed down at 0.5 s.
    write_clip("Player/HammerHit", p, hip, 1.0, [
        (0, stand),
        (0.35, pose(pos=(0, 0.05, 0), Body=(-15, 0, 0), Chest=(-15, 0, 0), Head=(-15, 0, 0), ArmL=(-175, 0, 5),
                    ElbowL=(-50, 0, 0), ArmR=(-175, 0, 5), ElbowR=(-50, 0, 0), LegL=(-10, 0, 15), LegR=(-10, 0, 15))),
        (0.5, pose(pos=(0, -0.25, 0), Body=(35, 0, 0), Chest=(15, 0, 0), Head=(-25, 0, 0), ArmL=(-70, 0, 0),
                   ElbowL=(0, 0, 0), ArmR=(-70, 0, 0), ElbowR=(0, 0, 0), LegL=(-50, 0, 15), KneeL=(70, 0, 0),
                   LegR=(-50, 0, 15), KneeR=(70, 0, 0))),
        (0.7, pose(pos=(0, -0.2, 0), Body=(30, 0, 0), ArmL=(-60, 0, 0), ArmR=(-60, 0, 0), LegL=(-45, 0, 15),
                   KneeL=(60, 0, 0), LegR=(-45, 0, 15), KneeR=(60, 0, 0))),
        (1.0, stand)], events=[(0.5, "shake"), (0.55, "Confitte")])
    # The jump pad's tuck in the air, and the landing that squashes and recovers into the run.
    write_clip("Player/Jump", p, hip, 1.0, [
        (0, pose(pos=(0, -0.1, 0), Body=(15, 0, 0), LegL=(-30, 0, 0), KneeL=(50, 0, 0), LegR=(-30, 0, 0),
                 KneeR=(50, 0, 0), ArmL=(40, 0, 20), ArmR=(40, 0, 20))),
        (0.2, pose(pos=(0, 0.15, 0), Body=(-10, 0, 0), Head=(-15, 0, 0), LegL=(-70, 0, 5), KneeL=(110, 0, 0),
                   LegR=(-20, 0, 5), KneeR=(60, 0, 0), ArmL=(-150, 0, 30), ArmR=(-150, 0, 30))),
        (0.6, pose(pos=(0, 0.2, 0), Body=(-5, 0, 0), Head=(-10, 0, 0), LegL=(-60, 0, 5), KneeL=(100, 0, 0),
                   LegR=(-35, 0, 5), KneeR=(80, 0, 0), ArmL=(-120, 0, 50), ArmR=(-120, 0, 50))),
        (1.0, pose(pos=(0, 0.05, 0), Body=(5, 0, 0), LegL=(-35, 0, 5), KneeL=(30, 0, 0), LegR=(-20, 0, 5),
                   KneeR=(25, 0, 0), ArmL=(-60, 0, 45), ArmR=(-60, 0, 45)))], loop=False)
    write_clip("Player/Land", p, hip, 0.3, [
        (0, pose(pos=(0, -0.22, 0), Body=(25, 0, 0), Head=(-20, 0, 0), LegL=(-50, 0, 8), KneeL=(80, 0, 0),
                 LegR=(-30, 0, 8), KneeR=(70, 0, 0), ArmL=(20, 0, 40), ArmR=(20, 0, 40),
                 scale=(1.1, 0.9, 1.1))),
        (0.3, run_keys()[0][1])])

    write_clip("Player/Fight", p, hip, 0.8, cycle(0.8, [fight_stance(), fight_stance(-0.06)]), loop=True)

    write_anim("Player/Preview", "controller", {
        "parameters": {"Start": "bool"},
        "clips": ["Player/Idle", "Player/Custom"],
        "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Custom", "clip": "Custom"}],
        "entry": "Idle",
        "transitions": [{"from": "Idle", "to": "Custom", "when": [{"param": "Start"}], "duration": 0.15},
                        {"from": "Custom", "to": "Idle", "when": [{"param": "Start", "is": False}],
                         "duration": 0.25}]})


def add_jump_and_fight_states(controller):
    """States the runner's controller gains here: the jump pad's, up while "StartJump" holds, then a landing
    that runs on; the boss fight's guard while "StartFight" or "shooting" holds; and the way up from the
    death pose into the run once a revive clears "death" (in a fight the run goes on into the guard).
    Rewrites the controller in place; a second call changes nothing."""
    params = controller["parameters"]
    for name in ("StartJump", "StartFight", "shooting"):
        params.setdefault(name, "bool")
    for clip in ("Player/Jump", "Player/Land", "Player/Fight"):
        if clip not in controller["clips"]:
            controller["clips"].append(clip)
    names = {s["name"] for s in controller["states"]}
    for state in ("Jump", "Land", "Fight"):
        if state not in names:
            controller["states"].append({"name": state, "clip": state})
    wanted = [{"from": "Run", "to": "Jump", "when": [{"param": "StartJump"}, {"param": "death", "is": False}],
               "duration": 0.1},
              {"from": "Jump", "to": "Land", "when": [{"param": "StartJump", "is": False}]},
              {"from": "Land", "to": "Run", "exitTime": 1, "duration": 0.1},
              {"from": "Run", "to": "Fight", "when": [{"param": "StartFight"}, {"param": "death", "is": False}],
               "duration": 0.2},
              {"from": "Run", "to": "Fight", "when": [{"param": "shooting"}, {"param": "death", "is": False}],
               "duration": 0.2},
              {"from": "Die", "to": "Run", "when": [{"param": "death", "is": False}], "duration": 0.3}]
    for t in wanted:
        if not any(x["from"] == t["from"] and x["to"] == t["to"] for x in controller["transitions"]):
            controller["transitions"].append(t)
    return controller


# ---- the soldier ---------------------------------------------------------------------------------------

SOLDIER_LOOK = {"dress": "#9AA3AD", "shorts": "#C0392B", "arms": "#C0392B", "legs": "#C0392B", "feet": "#5D4037",
                "hands": "#9AA3AD", "brows": True, "extras": {
                    "Head": [_m("Helmet", [0, 0.5, 0], [0.86, 0.56, 0.86], "#9AA3AD"),
                             _m("Plume", [0, 0.86, -0.05], [0.12, 0.3, 0.5], "#C0392B")],
                    "HandR": [{"name": "Sword", "position": [0, -0.31, 0.05], "rotation": [-90, 0, 0], "children": [
                        _m("Blade", [0, 0.75, 0], [0.08, 1.1, 0.22], "#E6E6E6", "Box"),
                        _m("Guard", [0, 0.18, 0], [0.12, 0.08, 0.5], "#5D4037", "Box"),
                        _m("Grip", [0, 0.02, 0], [0.1, 0.14, 0.1], "#5D4037", "Cylinder")]}],
                    "HandL": [_m("Shield", [-0.12, -0.3, 0.1], [0.1, 0.8, 0.7], "#FFC93C", "Cylinder",
                                 rotation=[0, 0, 90])]}}


def soldier_rig():
    return [humanoid(SOLDIER_PIVOT, SOLDIER_LOOK)]


def write_soldier_clips():
    """The soldier's walk, swing (its sound at 0.25 s) and fall, at the paths its controller names."""
    p, hip = SOLDIER_PIVOT, hip_height(SOLDIER_LOOK)
    armed = {"ArmR": (-40, 0, 10), "ElbowR": (-50, 0, 0), "ArmL": (-40, 0, 20), "ElbowL": (-90, 0, 0)}
    step = dict(armed, pos=(0, 0.04, 0), LegL=(-25, 0, 0), KneeL=(15, 0, 0), LegR=(20, 0, 0), KneeR=(30, 0, 0))
    mid = dict(armed, pos=(0, -0.03, 0), KneeL=(10, 0, 0), KneeR=(10, 0, 0))
    step_r = dict(armed, pos=(0, 0.04, 0), LegR=(-25, 0, 0), KneeR=(15, 0, 0), LegL=(20, 0, 0), KneeL=(30, 0, 0))
    write_clip("Level/SoldierWalk", p, hip, 0.8, cycle(0.8, [step, mid, step_r, mid]), loop=True)
    raised = dict(armed, Body=(-8, 20, 0), Chest=(-10, 25, 0), ArmR=(-170, 0, 25), ElbowR=(-40, 0, 0))
    struck = dict(armed, pos=(0, -0.08, 0), Body=(18, -20, 0), Chest=(12, -30, 0), ArmR=(-60, 0, 10),
                  ElbowR=(0, 0, 0), LegL=(-30, 0, 0), KneeL=(35, 0, 0))
    write_clip("Level/SoldierSwing", p, hip, 0.7, [(0, armed), (0.15, raised), (0.25, struck),
                                                    (0.45, dict(struck, ArmR=(-50, 0, 15))), (0.7, armed)],
               loop=True, events=[(0.25, "playSwingSound")])
    write_clip("Level/SoldierDown", p, hip, 0.5, [
        (0, armed),
        (0.15, dict(armed, Body=(-20, 0, 10), Head=(-30, 0, 0), ArmR=(-90, 0, 70), ArmL=(-90, 0, 70))),
        (0.5, pose(pos=(0, -0.6, -0.2), Body=(-85, 0, 10), Head=(-20, 20, 0), ArmR=(-150, 0, 60),
                   ArmL=(-150, 0, 50), LegL=(-20, 0, 10)))], extra={"rootMotion": [0, -2.6, 0]})


# ---- the bosses ----------------------------------------------------------------------------------------

BOSS_PARAMS = {"death": "bool", "DragonDeath": "bool", "startmidair": "bool", "HitReact": "bool", "strike": "bool",
               "BossKick": "bool", "BossWin": "bool", "StartFight": "trigger", "shooting": "trigger"}


def boss_look(color, build):
    """A boss of the given body colour; `build` holds its width, height and head multipliers."""
    dark = "#" + "".join(f"{int(int(color[i:i + 2], 16) * 0.6):02X}" for i in (1, 3, 5))
    return dict(build, dress=color, shorts=dark, arms=color, legs=dark, feet=INK, hands=color, skin="#FFCC80",
                brows=True)


def boss_rig(look, scale=1.0):
    """The boss template's "Root" (scaled for the big boss) holding the rig's "Hips"."""
    root = {"name": "Root", "children": [humanoid(BOSS_PIVOT, look)]}
    if scale != 1.0:
        root["scale"] = [scale, scale, scale]
    return root


def write_boss_clips():
    """The bosses' clips and controller: taunting idle, fight stance, strike, kick, hit reaction, knock-down
    (and the big boss's heavier fall), the flight after it and the win; one controller for all ten."""
    p, hip = BOSS_PIVOT, hip_height({})
    write_clip("Boss/Idle", p, hip, 1.6, cycle(1.6, [
        pose(Chest=(-5, 0, 0), Head=(-5, 0, 0), ArmL=(0, 0, 20), ArmR=(0, 0, 20), ElbowL=(-30, 0, 0),
             ElbowR=(-30, 0, 0)),
        pose(pos=(0, -0.04, 0), Chest=(2, 0, 0), Head=(5, 15, 0), ArmL=(5, 0, 25), ArmR=(-5, 0, 25),
             ElbowL=(-40, 0, 0), ElbowR=(-40, 0, 0), KneeL=(8, 0, 0), KneeR=(8, 0, 0))]), loop=True)
    write_clip("Boss/Fight", p, hip, 0.8, cycle(0.8, [fight_stance(), fight_stance(-0.06)]), loop=True)
    base = fight_stance()
    write_clip("Boss/Strike", p, hip, 0.5, [
        (0, base),
        (0.15, dict(base, Body=(-5, 30, 0), Chest=(-10, 30, 0), ArmR=(-160, 0, 40), ElbowR=(-70, 0, 0))),
        (0.3, dict(base, pos=(0, -0.12, 0.15), Body=(25, -25, 0), Chest=(15, -30, 0), ArmR=(-80, 0, 5),
                   ElbowR=(0, 0, 0), LegL=(-45, 0, 10), KneeL=(45, 0, 0))),
        (0.5, base)], loop=True)
    write_clip("Boss/Kick", p, hip, 0.4, [
        (0, base),
        (0.12, dict(base, Body=(-10, 0, 0), LegR=(-80, 0, 0), KneeR=(100, 0, 0), ArmL=(-20, 0, 50))),
        (0.2, dict(base, pos=(0, 0.05, 0.1), Body=(-20, 0, 0), LegR=(-100, 0, 0), KneeR=(0, 0, 0),
                   ArmL=(-10, 0, 70), ArmR=(-10, 0, 70))),
        (0.4, base)])
    write_clip("Boss/HitReact", p, hip, 0.3, [
        (0, base),
        (0.08, pose(pos=(0, 0, -0.2), Body=(-25, 0, 10), Head=(-35, -20, 0), ArmL=(-60, 0, 70), ArmR=(-40, 0, 80),
                    KneeL=(20, 0, 0), scale=(0.92, 1.08, 0.92))),
        (0.3, base)])
    flat = pose(pos=(0, -0.62, -0.2), Body=(-88, 0, 0), Head=(15, 30, 0), ArmL=(-160, 0, 60), ArmR=(-150, 0, 50),
                LegL=(-30, 0, 15), LegR=(-15, 0, 10))
    write_clip("Boss/KnockDown", p, hip, 1.0, [
        (0, base),
        (0.2, pose(pos=(0, 0.1, -0.1), Body=(-30, 0, 0), Head=(-40, 0, 0), ArmL=(-90, 0, 80), ArmR=(-90, 0, 80),
                   LegL=(-20, 0, 0), LegR=(-40, 0, 0))),
        (0.6, dict(flat, scale=(1.18, 0.8, 1.18))), (0.75, dict(flat, scale=(0.95, 1.05, 0.95))), (1.0, flat)])
    # The big boss spins once on its way down.
    write_clip("Boss/DragonKnockDown", p, hip, 1.4, [
        (0, base),
        (0.2, pose(pos=(0, 0.3, 0), Body=(-20, 90, 0), Head=(-40, 0, 0), ArmL=(0, 0, 90), ArmR=(0, 0, 90))),
        (0.45, pose(pos=(0, 0.4, 0), Body=(-40, 200, 0), ArmL=(-30, 0, 100), ArmR=(-30, 0, 100), LegL=(-40, 0, 20))),
        (0.7, pose(pos=(0, 0.1, 0), Body=(-60, 300, 0), ArmL=(-90, 0, 80), ArmR=(-90, 0, 80))),
        (0.95, dict(flat, Body=(-88, 360, 0), scale=(1.2, 0.78, 1.2))), (1.1, dict(flat, Body=(-88, 360, 0))),
        (1.4, dict(flat, Body=(-88, 360, 0)))])
    tumble = pose(pos=(0, 0.2, 0), Body=(-60, 0, 0), Head=(-30, 0, 0), ArmL=(-150, 0, 90), ArmR=(-150, 0, 90),
                  LegL=(-60, 0, 30), LegR=(-60, 0, 30), KneeL=(60, 0, 0), KneeR=(60, 0, 0))
    write_clip("Boss/Midair", p, hip, 0.8, cycle(0.8, [tumble, dict(tumble, Body=(-150, 0, 20)),
                                                       dict(tumble, Body=(-240, 0, 0)),
                                                       dict(tumble, Body=(-330, 0, -20))]), loop=True)
    write_clip("Boss/Win", p, hip, 1.0, cycle(1.0, [
        pose(Chest=(-10, 0, 0), Head=(-20, 0, 0), ArmL=(-170, 0, 30), ArmR=(-170, 0, 30)),
        pose(pos=(0, 0.2, 0), Chest=(-15, 0, 0), Head=(-25, 0, 0), ArmL=(-160, 0, 50), ArmR=(-160, 0, 50),
             ElbowL=(-60, 0, 0), ElbowR=(-60, 0, 0), KneeL=(30, 0, 0), KneeR=(30, 0, 0))]), loop=True)

    def when(*params):
        return [{"param": x} if not x.startswith("!") else {"param": x[1:], "is": False} for x in params]
    clips = ["Idle", "Fight", "Strike", "Kick", "HitReact", "KnockDown", "DragonKnockDown", "Midair", "Win"]
    write_anim("Boss/Boss", "controller", {
        "parameters": BOSS_PARAMS, "clips": [f"Boss/{c}" for c in clips],
        "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Fight", "clip": "Fight"},
                   {"name": "Strike", "clip": "Strike"}, {"name": "BossKick", "clip": "Kick"},
                   {"name": "HitReact", "clip": "HitReact"}, {"name": "Death", "clip": "KnockDown"},
                   {"name": "DragonDeath", "clip": "DragonKnockDown"}, {"name": "Midair", "clip": "Midair"},
                   {"name": "BossWin", "clip": "Win"}],
        "entry": "Idle",
        "transitions": [
            # Each any-state entry excludes the others' conditions, so two that hold at once never trade
            # the state back and forth.
            {"from": "any", "to": "Midair", "when": when("startmidair"), "duration": 0.2},
            {"from": "any", "to": "DragonDeath", "when": when("DragonDeath", "death", "!startmidair"),
             "duration": 0.1},
            {"from": "any", "to": "Death", "when": when("death", "!DragonDeath", "!startmidair"), "duration": 0.1},
            {"from": "any", "to": "BossWin", "when": when("BossWin", "!death", "!startmidair"), "duration": 0.2},
            {"from": "any", "to": "BossKick", "when": when("BossKick", "!BossWin", "!death", "!startmidair"),
             "duration": 0.05},
            {"from": "any", "to": "HitReact", "when": when("HitReact", "!BossKick", "!BossWin", "!death",
                                                          "!startmidair"), "duration": 0.05},
            {"from": "any", "to": "Strike", "when": when("strike", "!HitReact", "!BossKick", "!BossWin", "!death",
                                                        "!startmidair"), "duration": 0.08},
            {"from": "Idle", "to": "Fight", "when": when("StartFight"), "duration": 0.2},
            {"from": "Idle", "to": "Fight", "when": when("shooting"), "duration": 0.2},
            {"from": "Strike", "to": "Fight", "when": when("!strike"), "duration": 0.15},
            {"from": "BossKick", "to": "Fight", "when": when("!BossKick"), "duration": 0.15},
            {"from": "HitReact", "to": "Fight", "when": when("!HitReact"), "duration": 0.15}]})


FADES = {"Run": 0.15, "Turn": 0.15, "Ready": 0.15, "Die": 0.1, "Victory": 0.2}


def update_runner_controller():
    """Adds the jump states to the player's runner controller, keeping everything it already holds."""
    path = os.path.join(ANIM, "Player", "Runner.controller.json")
    with open(path, encoding="utf-8") as f:
        controller = json.load(f)
    # Short crossfades: long enough that no limb jumps between two poses, short enough that a hit still
    # reads at once.
    for t in controller["transitions"]:
        t.setdefault("duration", FADES.get(t["to"], 0.08))
    write_anim("Player/Runner", "controller", add_jump_and_fight_states(controller))


def write_rig_clips():
    write_player_clips()
    update_runner_controller()
    write_soldier_clips()
    write_boss_clips()
