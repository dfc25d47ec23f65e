"""What the runner's big moments look like: the burst where the runner falls dead, the confetti of the
victory after the final kick or shot, the confetti fountains of the bonus level's hammer blow at three
spots around the runner, and the hammer badge on the screen that pops up and pulses with the blow."""
from scenelib import find_by_id, rect, text, write_anim, write_resource

PLAYER = 101
CANVAS = 320
# Put on the canvas ahead of this panel, so the result panel covers the badge.
RESULT_PANEL = 420
WIN_LEVEL_ID = 3000
HAMMER_SPOT_IDS = (3001, 3002, 3003)
HAMMER_BUTTON_ID = 3005
HAMMER_ICON_ID = 3006
CONFETTI = ["#FF5252", "#FFD740", "#69F0AE", "#40C4FF", "#E040FB"]
HAMMER_BUTTON_ANIM = "UI/HammerButton"


def _particles(color, count, speed, size, lifetime, gravity, cone, rate=0.0, looping=False, stop="Destroy"):
    return {"type": "ParticleSystem", "duration": lifetime, "looping": looping, "playOnAwake": True,
            "startLifetime": lifetime, "startSpeed": speed, "startSize": size, "startColor": color,
            "gravityModifier": gravity, "burstCount": count, "emissionRate": rate, "coneAngle": cone,
            "maxParticles": 300, "stopAction": stop}


def death_burst():
    """Where the runner falls: a grey puff rising off the body and yellow stars thrown up around it. The
    runner spawns it 2.2 below its effect anchor and a little behind; the bursts are lifted from there onto
    the chest of the body lying on its back; the root only times the whole effect out."""
    lift = [0, 1.6, -0.6]
    return {"name": "DeathBurst", "components": [_particles("#FFFFFF", 0, 0, 0.1, 1.4, 0, 0)], "children": [
        {"name": "Puff", "position": lift, "rotation": [-90, 0, 0],
         "components": [_particles("#ECEFF1", 36, 2.5, 0.55, 1.2, -0.05, 85, stop="None")]},
        {"name": "Stars", "position": lift, "rotation": [-90, 0, 0],
         "components": [_particles("#FFEB3B", 24, 6, 0.22, 1.2, 0.8, 55, stop="None")]}]}


def hammer_confetti():
    """One fountain of confetti in every colour, shot up (the runner turns it to point up) and raining down."""
    first, *rest = CONFETTI
    return {"name": "HammerConfetti", "components": [_particles(first, 30, 11, 0.28, 1.8, 0.9, 30)],
            "children": [{"name": f"Confetti{i}",
                          "components": [_particles(c, 30, 11, 0.28, 1.8, 0.9, 30, stop="None")]}
                         for i, c in enumerate(rest)]}


def win_level():
    """The victory effect around the runner, hidden until the final blow: two fountains of confetti either
    side that keep going until the level is claimed."""
    fountains = []
    for side in (-1, 1):
        for i, color in enumerate(CONFETTI):
            fountains.append({"name": f"Fountain{'L' if side < 0 else 'R'}{i}", "position": [side * 1.6, 0.2, 0.4],
                              "rotation": [-90, 0, side * -12], "components": [
                                  _particles(color, 6, 8, 0.24, 2.0, 0.7, 18, rate=7, looping=True, stop="None")]})
    return {"id": WIN_LEVEL_ID, "name": "WinLevel", "active": False, "children": fountains}


def hammer_spots():
    """Beside and ahead of the runner, in its own axes (it is big in the bonus level)."""
    spots = [(-1.8, 0.1, 1.0), (1.8, 0.1, 1.0), (0, 0.1, 2.6)]
    return [{"id": sid, "name": f"HammerSpot{i}", "position": list(p)}
            for i, (sid, p) in enumerate(zip(HAMMER_SPOT_IDS, spots))]


def hammer_button():
    """The hammer badge above the middle of the screen: nothing shows until the blow, when it pops up, then
    it pulses gently."""
    def block(name, pos, size, color, radius=0):
        return {"name": name, "components": [rect((0.5, 0.5), (0.5, 0.5), pos=pos, size=size),
                                             {"type": "Image", "color": color, "cornerRadius": radius,
                                              "raycastTarget": False}]}
    icon = {"id": HAMMER_ICON_ID, "name": "Icon", "active": False, "components": [
        rect((0.5, 0.5), (0.5, 0.5), size=(240, 240)),
        {"type": "Image", "color": "#FF7043", "cornerRadius": 120, "raycastTarget": False}],
        "children": [block("Handle", (0, -22), (34, 130), "#8D6E63", 10),
                     block("Head", (0, 52), (150, 66), "#ECEFF1", 14),
                     {"name": "Label", "components": [rect((0.5, 0), (0.5, 0), pos=(0, -40), size=(420, 70)),
                                                      text("锤击!  SMASH!", 44, "#FFEB3B")]}]}
    return {"id": HAMMER_BUTTON_ID, "name": "HammerButton", "components": [
        rect((0.5, 0.74), (0.5, 0.74), size=(240, 240)), {"type": "Animator", "controller": HAMMER_BUTTON_ANIM}],
        "children": [icon]}


def write_hammer_button_anim():
    shown = [[0, True]]
    write_anim(HAMMER_BUTTON_ANIM + "Pop", "clip", {"name": "HammerButtonPop", "length": 0.6, "curves": [
        {"path": "Icon", "property": "active", "keys": shown},
        {"path": "Icon", "property": "scale", "interp": "smooth",
         "keys": [[0, [0.2, 0.2, 1]], [0.2, [1.35, 1.35, 1]], [0.35, [0.9, 0.9, 1]], [0.5, [1.1, 1.1, 1]],
                  [0.6, [1, 1, 1]]]}]})
    write_anim(HAMMER_BUTTON_ANIM + "Pulse", "clip", {"name": "HammerButtonPulse", "length": 1.0, "loop": True,
                                                      "curves": [
        {"path": "Icon", "property": "active", "keys": shown},
        {"path": "Icon", "property": "scale", "interp": "smooth",
         "keys": [[0, [1, 1, 1]], [0.5, [1.08, 1.08, 1]], [1.0, [1, 1, 1]]]}]})
    write_anim(HAMMER_BUTTON_ANIM, "controller", {
        "parameters": {"ButtonON": "trigger"},
        "clips": [HAMMER_BUTTON_ANIM + "Pop", HAMMER_BUTTON_ANIM + "Pulse"],
        "states": [{"name": "Hidden"}, {"name": "Pop", "clip": "HammerButtonPop"},
                   {"name": "Pulse", "clip": "HammerButtonPulse"}],
        "entry": "Hidden",
        "transitions": [{"from": "any", "to": "Pop", "when": [{"param": "ButtonON"}]},
                        {"from": "Pop", "to": "Pulse", "exitTime": 1}]})


def install_celebrations(objects):
    """Writes the effect templates and the badge's animation, and gives the runner its victory effect, its
    death burst, the hammer's confetti with its three spots, the hammer badge and the end of its glide (the
    fight's stop, which the gun levels and the wall run put away)."""
    write_resource("Effects/DeathBurst", death_burst())
    write_resource("Effects/HammerConfetti", hammer_confetti())
    write_hammer_button_anim()
    player = find_by_id(objects, PLAYER)
    player["children"] += [win_level()] + hammer_spots()
    controller = next(c for c in player["components"] if c["type"] == "PlayerController")
    controller.update({
        "WinLevel": WIN_LEVEL_ID, "deathEffect": "Effects/DeathBurst", "HammerEfx": "Effects/HammerConfetti",
        "Hammer_BonusLevel_Transform": HAMMER_SPOT_IDS[0], "Hammer_BonusLevel_Transform1": HAMMER_SPOT_IDS[1],
        "Hammer_BonusLevel_Transform2": HAMMER_SPOT_IDS[2], "HammerButtonON": {"ref": HAMMER_BUTTON_ID},
        "End": {"path": "Ending/BossFight/Target"}})
    canvas = find_by_id(objects, CANVAS)
    at = next(i for i, c in enumerate(canvas["children"]) if c.get("id") == RESULT_PANEL)
    canvas["children"].insert(at, hammer_button())
