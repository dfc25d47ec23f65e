"""The ragdoll bosses' clips and controller (data/anim/RagdollBoss): an idle sway, the fight stance, the
strike, the kick that knocks the runner down, the flinch when hit and the win. The ragdoll's bones are all
children of "Root", so a clip cannot turn a limb by turning its parent: every pose is worked out bone by
bone here, each limb turned about the joint it hangs from, and written as per-bone position and rotation
keys sampled densely enough that the joints stay closed between keys."""
import math

from rigs import cycle
from scenelib import write_anim

FOLDER = "RagdollBoss"
CONTROLLER = f"{FOLDER}/Ragdoll"
SAMPLE_STEP = 1 / 60

# bone -> (rest position, joint: (parent bone, pivot in the bone's own space) or None); kept in step with
# ragdoll_fight.BONES, which the generator checks when it writes the rigs.
REST = {
    "Hips": ((0, 0.45, 0), None),
    "Chest": ((0, 0.66, 0), ("Hips", (0, -0.13, 0))),
    "Head": ((0, 0.90, 0), ("Chest", (0, -0.11, 0))),
    "ArmL": ((-0.29, 0.70, 0), ("Chest", (0.11, 0, 0))),
    "ArmR": ((0.29, 0.70, 0), ("Chest", (-0.11, 0, 0))),
    "LegL": ((-0.08, 0.20, 0), ("Hips", (0, 0.17, 0))),
    "LegR": ((0.08, 0.20, 0), ("Hips", (0, 0.17, 0))),
}
# Parents before children.
ORDER = ["Hips", "Chest", "Head", "ArmL", "ArmR", "LegL", "LegR"]

PARAMS = {"death": "bool", "HitReact": "bool", "strike": "bool", "BossKick": "bool", "BossWin": "bool",
          "StartFight": "trigger", "shooting": "trigger"}


def _axis(axis, deg):
    h = math.radians(deg) / 2
    s = math.sin(h)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(h))


def _mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def _rotate(q, v):
    x, y, z, w = _mul(_mul(q, (v[0], v[1], v[2], 0)), (-q[0], -q[1], -q[2], q[3]))
    return (x, y, z)


def _turn(angles):
    """Degrees about x (a lean towards -z, where the boss faces, is negative), then y, then z."""
    rx, ry, rz = angles
    return _mul(_axis((0, 0, 1), rz), _mul(_axis((0, 1, 0), ry), _axis((1, 0, 0), rx)))


def solve(pose):
    """Root-space position and rotation of every bone for a pose: bone -> Euler degrees about its joint
    (relative to its parent), plus "pos", the hips' offset."""
    out = {}
    for bone in ORDER:
        rest, joint = REST[bone]
        local = _turn(pose.get(bone, (0, 0, 0)))
        if joint is None:
            off = pose.get("pos", (0, 0, 0))
            out[bone] = (tuple(r + o for r, o in zip(rest, off)), local)
            continue
        parent, anchor = joint
        p_pos, p_rot = out[parent]
        p_rest = REST[parent][0]
        pivot_rest = tuple(r + a for r, a in zip(rest, anchor))
        arm = _rotate(p_rot, tuple(a - b for a, b in zip(pivot_rest, p_rest)))
        pivot = tuple(p + a for p, a in zip(p_pos, arm))
        rot = _mul(p_rot, local)
        back = _rotate(rot, anchor)
        out[bone] = (tuple(p - b for p, b in zip(pivot, back)), rot)
    return out


def _blend(a, b, u):
    keys = set(a) | set(b)
    return {k: tuple(x + (y - x) * u for x, y in zip(a.get(k, (0, 0, 0)), b.get(k, (0, 0, 0)))) for k in keys}


def _pose_at(keys, t):
    for (t0, p0), (t1, p1) in zip(keys, keys[1:]):
        if t <= t1:
            u = 0 if t1 == t0 else (t - t0) / (t1 - t0)
            return _blend(p0, p1, u * u * (3 - 2 * u))
    return keys[-1][1]


def clip(name, length, keys, loop=False):
    """Writes data/anim/RagdollBoss/<name>.clip.json from pose keys [(time, pose)], sampled bone by bone."""
    steps = max(1, round(length / SAMPLE_STEP))
    times = [round(length * i / steps, 4) for i in range(steps + 1)]
    poses = [solve(_pose_at(keys, t)) for t in times]
    curves = []
    for bone in ORDER:
        rots, last = [], None
        for p in poses:
            q = p[bone][1]
            # Neighbouring keys on the same side, so each step turns the short way.
            if last and sum(x * y for x, y in zip(q, last)) < 0:
                q = tuple(-x for x in q)
            rots.append(q)
            last = q
        path = f"Root/{bone}"
        curves.append({"path": path, "property": "position", "interp": "linear",
                       "keys": [[t, [round(v, 5) for v in p[bone][0]]] for t, p in zip(times, poses)]})
        curves.append({"path": path, "property": "rotation", "interp": "linear",
                       "keys": [[t, [round(v, 6) for v in q]] for t, q in zip(times, rots)]})
    data = {"name": name, "length": length}
    if loop:
        data["loop"] = True
    data["curves"] = curves
    write_anim(f"{FOLDER}/{name}", "clip", data)
    return f"{FOLDER}/{name}"


# Arms hang 45 degrees below the shoulder line, within the joints' swing limit, so the ragdoll takes over
# from any of these poses without a jolt.
IDLE_A = {"Hips": (0, 6, 0), "Chest": (-3, 0, 4), "Head": (4, -8, 0), "ArmL": (0, 0, 45), "ArmR": (0, 0, -45),
          "LegL": (0, 0, -4), "LegR": (0, 0, 4)}
IDLE_B = {"Hips": (0, -6, 0), "Chest": (-6, 0, -4), "Head": (-2, 8, 0), "ArmL": (0, 10, 38),
          "ArmR": (0, -10, -38), "LegL": (0, 0, -4), "LegR": (0, 0, 4), "pos": (0, -0.012, 0)}
STANCE = {"Hips": (0, -12, 0), "Chest": (-12, 14, 0), "Head": (6, -6, 0), "ArmL": (0, -40, 25),
          "ArmR": (0, 40, -25), "LegL": (-12, 0, -12), "LegR": (12, 0, 12), "pos": (0, -0.02, 0)}
# The bounce of the stance: down, the fists come up and in.
STANCE_LOW = dict(STANCE, pos=(0, -0.05, 0), Hips=(0, -16, 0), Chest=(-18, 18, 0), Head=(10, -8, 0),
                  ArmL=(0, -50, 18), ArmR=(0, 50, -18), LegL=(-16, 0, -14), LegR=(16, 0, 14))
STRIKE_BACK = dict(STANCE, Chest=(-4, -28, 0), ArmR=(0, -35, -30), ArmL=(0, -55, 30))
STRIKE_HIT = dict(STANCE, pos=(0, -0.03, -0.05), Hips=(0, 10, 0), Chest=(-22, 30, 0), ArmR=(0, 88, -5),
                  ArmL=(0, -20, 45), LegL=(-30, 0, -10), LegR=(18, 0, 12))
KICK_UP = dict(STANCE, Chest=(16, 0, 0), Head=(-8, 0, 0), LegR=(60, 0, 8), ArmL=(0, 0, -20), ArmR=(0, 0, 20))
KICK_OUT = dict(STANCE, pos=(0, 0.02, 0.03), Chest=(24, 0, 0), Head=(-12, 0, 0), LegR=(95, 0, 5),
                LegL=(-10, 0, -6), ArmL=(0, 20, -35), ArmR=(0, -20, 35))
FLINCH = dict(STANCE, pos=(0, 0, 0.06), Chest=(28, -10, 8), Head=(25, 15, 0), ArmL=(0, 30, -40),
              ArmR=(0, -30, 40))
CHEER_A = {"Chest": (8, 0, 0), "Head": (12, 0, 0), "ArmL": (0, 0, -70), "ArmR": (0, 0, 70)}
CHEER_B = {"pos": (0, 0.06, 0), "Chest": (10, 0, 0), "Head": (18, 0, 0), "ArmL": (0, 15, -85),
           "ArmR": (0, -15, 85), "LegL": (0, 0, -10), "LegR": (0, 0, 10)}


def write_ragdoll_clips():
    clips = {
        "Idle": clip("Idle", 1.6, cycle(1.6, [IDLE_A, IDLE_B]), loop=True),
        "Fight": clip("Fight", 0.8, cycle(0.8, [STANCE, STANCE_LOW]), loop=True),
        # The blow lands at 0.3 s, before the fighter takes the runner's health half a second in.
        "Strike": clip("Strike", 0.5, [(0, STANCE), (0.15, STRIKE_BACK), (0.3, STRIKE_HIT), (0.5, STANCE)]),
        "Kick": clip("Kick", 0.4, [(0, STANCE), (0.12, KICK_UP), (0.2, KICK_OUT), (0.4, STANCE)]),
        "HitReact": clip("HitReact", 0.3, [(0, STANCE), (0.08, FLINCH), (0.3, STANCE)]),
        "Win": clip("Win", 1.0, cycle(1.0, [CHEER_A, CHEER_B]), loop=True),
    }

    def when(*params):
        return [{"param": x} if not x.startswith("!") else {"param": x[1:], "is": False} for x in params]
    states = [("Idle", "Idle"), ("Fight", "Fight"), ("Strike", "Strike"), ("BossKick", "Kick"),
              ("HitReact", "HitReact"), ("BossWin", "Win")]
    write_anim(CONTROLLER, "controller", {
        "parameters": PARAMS, "clips": list(clips.values()),
        "states": [{"name": s, "clip": c} for s, c in states],
        "entry": "Idle",
        "transitions": [
            # As the ordinary bosses': each any-state entry excludes the conditions of those above it. The
            # blows start and end in the fight stance, so they cut in and out without a crossfade, which
            # would part the sibling bones at their joints.
            {"from": "any", "to": "BossWin", "when": when("BossWin"), "duration": 0.2},
            {"from": "any", "to": "BossKick", "when": when("BossKick", "!BossWin"), "duration": 0},
            {"from": "any", "to": "HitReact", "when": when("HitReact", "!BossKick", "!BossWin"),
             "duration": 0},
            {"from": "any", "to": "Strike", "when": when("strike", "!HitReact", "!BossKick", "!BossWin"),
             "duration": 0},
            {"from": "Idle", "to": "Fight", "when": when("StartFight"), "duration": 0.2},
            {"from": "Idle", "to": "Fight", "when": when("shooting"), "duration": 0.2},
            {"from": "Strike", "to": "Fight", "when": when("!strike"), "duration": 0},
            {"from": "BossKick", "to": "Fight", "when": when("!BossKick"), "duration": 0},
            {"from": "HitReact", "to": "Fight", "when": when("!HitReact"), "duration": 0}]})
    return CONTROLLER
