"""Ambient and utility props: light chains, a windmill, a hovering orb, a turning sign, a vase that shatters
when tapped (and its broken pieces), tumbling crates, a box that falls when pushed, the dragon-fire sound
hooks, a coin pool and the pair of corridor switches, as templates under data/resources/Props/; and the
few of them placed along the first level, clear of the track."""
from scenelib import beside, mesh, write_resource

LED_POSTS = 6
LED_SPACING = 3.0


def led_chain():
    """Posts in a row along +z, each with a bulb; the first fires on its own timer, the light runs along
    the chain one post every half second."""
    posts = []
    for i in range(LED_POSTS):
        bulb = {"type": "LEDNode", "isFirstNode": i == 0, "isPointLightEn": True, "slowProgress": True}
        if i > 0:
            bulb["prevNode"] = 100 + i - 1
        posts.append({"name": f"Post{i}", "position": [0, 0, i * LED_SPACING], "children": [
            {"name": "Pole", "position": [0, 1, 0], "scale": [0.15, 2, 0.15], "components": [mesh("Cylinder", "#455A64")]},
            {"id": 100 + i, "name": "Bulb", "position": [0, 2.2, 0], "scale": [0.5, 0.5, 0.5], "components": [
                mesh("Sphere", "#FFEE58"), {"type": "Light", "lightType": "Point", "intensity": 1.5, "range": 4,
                                            "color": "#FFEE58"}, bulb]}]})
    return {"name": "LEDChain", "children": posts}


def windmill():
    return {"name": "Windmill", "children": [
        {"name": "Tower", "position": [0, 3, 0], "scale": [0.6, 6, 0.6], "components": [mesh("Cylinder", "#ECEFF1")]},
        {"name": "Rotor", "position": [0, 6, -0.5], "rotation": [90, 0, 0], "components": [
            {"type": "rotate", "RotateSpeed": 2}], "children": [
            {"name": "BladeA", "scale": [0.5, 0.1, 5], "components": [mesh("Box", "#E53935")]},
            {"name": "BladeB", "scale": [5, 0.1, 0.5], "components": [mesh("Box", "#E53935")]}]}]}


def hover_orb():
    return {"name": "HoverOrb", "position": [0, 2, 0], "scale": [1.2, 1.2, 1.2], "components": [
        mesh("Sphere", "#4FC3F7", "#0288D1"), {"type": "SphereHover", "Speed": 0.02, "Offset": 1}]}


def turning_sign():
    return {"name": "TurningSign", "children": [
        {"name": "Pole", "position": [0, 1.5, 0], "scale": [0.2, 3, 0.2], "components": [mesh("Cylinder", "#795548")]},
        {"name": "Board", "position": [0, 3.2, 0], "components": [{"type": "PlaneRotation"}], "children": [
            {"name": "Face", "scale": [2.4, 1.2, 0.15], "components": [mesh("Box", "#FFB300")]}]}]}


def vase():
    return {"name": "Vase", "position": [0, 0.9, 0], "components": [
        {"type": "BoxCollider", "size": [1.2, 1.8, 1.2]},
        {"type": "Destructable", "destructableBricks": "Props/VaseBroken"}], "children": [
        {"name": "Body", "scale": [1.2, 1.8, 1.2], "components": [mesh("Cylinder", "#7E57C2")]}]}


def vase_broken():
    shards = []
    for k, (x, z) in enumerate([(-0.3, -0.3), (0.3, -0.3), (-0.3, 0.3), (0.3, 0.3)]):
        shards.append({"name": f"Shard{k}", "position": [x, 0, z], "scale": [0.5, 0.6, 0.5], "components": [
            mesh("Box", "#7E57C2"), {"type": "BoxCollider"}, {"type": "RigidBody", "mass": 0.3},
            {"type": "RandomTorque"}]})
    return {"name": "VaseBroken", "children": shards}


def crates():
    return {"name": "Crates", "children": [
        {"name": f"Crate{k}", "position": [k * 0.2, 0.6 + k * 1.1, k * 0.1], "components": [
            mesh("Box", "#A1887F"), {"type": "BoxCollider"}, {"type": "RigidBody", "mass": 1},
            {"type": "RandomTorque"}]} for k in range(3)]}


def zigzag_box():
    return {"name": "ZigZagBox", "position": [0, 4, 0], "components": [
        mesh("Box", "#26A69A"), {"type": "BoxCollider"}, {"type": "RigidBody", "useGravity": False},
        {"type": "ZigZagBoxCollider"}]}


def dragon_fire():
    return {"name": "DragonFire", "components": [{"type": "DragonFire"}]}


def coin_pool():
    return {"name": "CoinPool", "components": [{"type": "Pool", "pooledobject": ["Props/PooledCoin"], "maxpool": 5}]}


def pooled_coin():
    return {"name": "PooledCoin", "tag": "coin", "scale": [0.7, 0.7, 0.15], "components": [
        {"type": "BoxCollider", "isTrigger": True}, mesh("Box", "#FFC107")]}


def corridor_switches():
    """A corridor piece and the two switches that move it, each re-arming the other; the switches find the
    scene's player when they are created (a template cannot refer to it)."""
    return {"name": "CorridorSwitches", "children": [
        {"id": 1, "name": "Corridor", "components": [{"type": "BoxCollider", "size": [4, 0.5, 12]}], "children": [
            {"name": "Floor", "scale": [4, 0.5, 12], "components": [mesh("Box", "#90A4AE")]}]},
        {"id": 2, "name": "Switch1", "position": [0, 0.5, -4], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [4, 1, 1]},
            {"type": "SwitchMoveCorridor1", "corridor": 1, "switch2": 3}]},
        {"id": 3, "name": "Switch2", "active": False, "position": [0, 0.5, 4], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [4, 1, 1]},
            {"type": "SwitchMoveCorridor2", "corridor": 1, "switch1": 2}]}]}


def write_prop_resources():
    for name, build in [("LEDChain", led_chain), ("Windmill", windmill), ("HoverOrb", hover_orb),
                        ("TurningSign", turning_sign), ("Vase", vase), ("VaseBroken", vase_broken),
                        ("Crates", crates), ("ZigZagBox", zigzag_box), ("DragonFire", dragon_fire),
                        ("CoinPool", coin_pool), ("PooledCoin", pooled_coin),
                        ("CorridorSwitches", corridor_switches)]:
        write_resource(f"Props/{name}", build())


def ambient_props(samples):
    """A few props beside the first level's track, outside the tiles: a light chain, a windmill, an orb, a
    turning sign, a vase to tap and a stack of crates."""
    placed = []

    def place(name, distance, side, yaw_offset=0):
        pos, yaw = beside(samples, distance, side, 0)
        placed.append({"name": name, "template": f"Props/{name}", "position": pos, "rotation": [0, yaw + yaw_offset, 0]})

    place("LEDChain", 20, -8)
    place("Windmill", 70, 10)
    place("HoverOrb", 110, -8.5)
    place("Vase", 40, 7.5)
    place("TurningSign", 160, 8.5)
    place("Crates", 200, -8)
    return placed
