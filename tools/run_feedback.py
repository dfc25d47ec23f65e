"""What tells the player what just happened: the floating pickup counts over the runner, the character's
squash as it grows, and the shot and landing effects of the gun fight and the ragdoll flight."""
from scenelib import find_by_id, mesh, rect, text, write_resource

IN_GAME_PANEL = 331
PICKUPS_ID, FRUIT_POP_ID, COIN_POP_ID = 345, 346, 347


def particles(name, color, count, speed, size, lifetime, gravity=0.0, cone=40, children=None):
    """A one-shot burst that removes itself when its particles are gone; it leaves along its forward axis."""
    return {"name": name, "components": [
        {"type": "ParticleSystem", "duration": lifetime, "looping": False, "playOnAwake": True,
         "startLifetime": lifetime, "startSpeed": speed, "startSize": size, "startColor": color,
         "gravityModifier": gravity, "burstCount": count, "emissionRate": 0, "coneAngle": cone,
         "stopAction": "Destroy"}], "children": children or []}


def tracer():
    """A bright streak with its head at the object's origin, flown from the gun to the boss."""
    return {"name": "Tracer", "components": [{"type": "ShotTracer"}], "children": [
        {"name": "Streak", "position": [0, 0, -0.45], "scale": [0.08, 0.08, 0.9],
         "components": [mesh("Box", "#FFF59D", "#FFD740")]}]}


def landing_burst():
    """Where the flying boss comes down: a ring of dust and clods thrown up, and sparks in the trail's
    yellow, sized for a ragdoll boss several metres tall. Faces up when made with its forward axis up."""
    sparks = particles("Sparks", "#FFEB3B", 36, 24, 0.7, 0.9, gravity=1.5, cone=70)
    return particles("LandingBurst", "#D7CCC8", 44, 16, 1.5, 1.2, gravity=1.2, cone=85, children=[
        particles("Clods", "#6D4C41", 28, 20, 0.9, 1.0, gravity=2.0, cone=60),
        sparks])


def write_feedback_effects():
    write_resource("Effects/MuzzleFlash", particles("MuzzleFlash", "#FFD54F", 10, 4, 0.4, 0.08, cone=30))
    write_resource("Effects/Tracer", tracer())
    write_resource("Effects/HitSpark", particles("HitSpark", "#FFF59D", 20, 8, 0.4, 0.3, gravity=0.5, cone=75))
    write_resource("Effects/LandingBurst", landing_burst())


def pop_label(lid, name, color):
    return {"id": lid, "name": name, "active": False, "components": [
        rect((0.5, 0.5), (0.5, 0.5), size=(200, 80)), text("+1", 64, color)]}


def install_run_feedback(objects):
    """The pickup counts on the run's screen and the squash on the runner's model."""
    panel = find_by_id(objects, IN_GAME_PANEL)
    panel["children"].append({"id": PICKUPS_ID, "name": "PickupPopups", "components": [
        rect((0, 0), (1, 1)),
        {"type": "PickupPopups", "player": 101, "fruitLabel": FRUIT_POP_ID, "coinLabel": COIN_POP_ID}],
        "children": [pop_label(FRUIT_POP_ID, "Fruit", "#FFFFFF"), pop_label(COIN_POP_ID, "Coins", "#FFD54F")]})
    runner = find_by_id(objects, 101)
    runner["components"].append({"type": "GrowthSquash", "model": {"path": "PlayerPath/Player/Body"}})
