"""The gun fight: the runner's gun, the gun levels' end (the wall that stops the runner in front of the
boss), the fire button on the fight screen, the boss's shot box, and in the gun layouts the volume that
turns the run into a gun level."""
from scenelib import TILE_WIDTH, catmull_rom, click, find_by_id, part, rect, text
from bosses import fight_place
from paths import PATHS

GUN_LAYOUTS = {12, 17}
GUN_ID = 108
GUN_END_ID = 465
FIRE_BUTTON_ID = 466
MUZZLE_ID = 109
# The runner stops against the gun wall, this far before the scene's own fight wall, whose near face is
# half a metre before BOSS_TARGET_AT's point.
GUN_WALL_BEFORE = 2.7
GUN_WALL_DEPTH = 1.0
# The wall's bottom edge: above the runner's origin, so the shots (cast from the origin along the ground)
# pass under it, and low enough that even the smallest runner's capsule meets it.
GUN_WALL_BOTTOM = 0.3
# The boss's shot box lies flat on the floor from a little behind the gun wall's face, so a runner of any
# size stands clear of it and within a shot's 3 m, and it ends before the fight wall.
SHOT_BOX_FROM = 0.5
SHOT_BOX_LENGTH = 2.0
SHOT_BOX_LOW, SHOT_BOX_HIGH = -0.3, 0.2
# The gun view frames the runner at the screen's left edge, looking past its right shoulder: the boss stands
# this far to the runner's right, in the open middle of the screen, wherever the runner stopped.
BOSS_ASIDE_IN_GUN_FIGHT = 1.8


def fight_point():
    """Where the scene's fight wall stands (world axes) and the boss-fight object's origin."""
    return fight_place(catmull_rom(PATHS["lpath1"]))


def gun_wall_z():
    """The near face of the gun wall."""
    pos, _ = fight_point()
    return pos[2] - GUN_WALL_BEFORE


def gun_model():
    """A stubby blaster held in the right hand, its barrel along the forearm (the elbow's -y), so it points
    at the boss when the arm is raised to shoot."""
    return {"id": GUN_ID, "name": "Gun", "active": False, "position": [0, -0.4, 0.04], "rotation": [90, 0, 0],
            "scale": [1.6, 1.6, 1.6],
            "children": [
                part("Body", [0, 0.02, 0.08], [0.14, 0.16, 0.42], "#37474F"),
                part("Barrel", [0, 0.04, 0.36], [0.08, 0.1, 0.08], "#263238", "Cylinder"),
                part("Muzzle", [0, 0.04, 0.44], [0.1, 0.1, 0.04], "#FF7043", pid=MUZZLE_ID),
                part("Grip", [0, -0.12, -0.04], [0.1, 0.2, 0.1], "#5D4037"),
                part("Sight", [0, 0.12, 0.2], [0.04, 0.04, 0.06], "#FFCA28")]}


def fire_button():
    """The fire button of the fight screen, at the bottom right under the thumb; it fires while held."""
    return {"id": FIRE_BUTTON_ID, "name": "FireButton", "active": False, "components": [
        rect((1, 0), (1, 0), pos=(-150, 230), size=(220, 220)),
        {"type": "Image", "color": "#E53935", "cornerRadius": 110},
        {"type": "PointerTrigger", "onPointerDown": [click(FIRE_BUTTON_ID, "ShootButton", "PointerDown")],
         "onPointerUp": [click(FIRE_BUTTON_ID, "ShootButton", "PointerUp")]},
        {"type": "ShootButton"}],
        "children": [{"name": "Label", "components": [rect((0, 0), (1, 1)), text("开火\nFIRE", 40)]}]}


def install_gun_fight(objects):
    """Hangs the gun in the runner's right hand, the gun wall in the ending area, the fire button on the
    fight screen and the shot box on the boss-fight object, and wires them up."""
    runner = find_by_id(objects, 101)
    controller = next(c for c in runner["components"] if c["type"] == "PlayerController")
    controller["Gun"] = GUN_ID
    controller["GunEnd"] = GUN_END_ID
    elbow = find_path(runner, ["Body", "Chest", "ArmR", "ElbowR"])
    elbow.setdefault("children", []).append(gun_model())

    wall_at, origin = fight_point()
    ending = next(o for o in objects if o.get("name") == "Ending")
    ending["children"].append(gun_wall(wall_at))

    find_by_id(objects, 332)["children"].append(fire_button())

    fight = find_by_id(objects, 400)
    near = gun_wall_z() + SHOT_BOX_FROM
    fight["components"] += [
        {"type": "BoxCollider", "enabled": False,
         "center": [0, (SHOT_BOX_LOW + SHOT_BOX_HIGH) / 2, near + SHOT_BOX_LENGTH / 2 - origin[2]],
         "size": [TILE_WIDTH, SHOT_BOX_HIGH - SHOT_BOX_LOW, SHOT_BOX_LENGTH]},
        {"type": "GunFight", "button": FIRE_BUTTON_ID, "shotBox": {"ref": 400}, "tapText": 431,
         "bossAside": BOSS_ASIDE_IN_GUN_FIGHT, "muzzle": MUZZLE_ID, "muzzleFlash": "Effects/MuzzleFlash",
         "tracer": "Effects/Tracer", "hitSpark": "Effects/HitSpark"}]


def find_path(obj, names):
    for name in names:
        obj = next(c for c in obj.get("children", []) if c.get("name") == name)
    return obj


def gun_wall(wall_at):
    """The gun levels' end: across the whole track, the wall the runner's capsule meets and its shots pass
    under (world axes, like the fight). It stands hidden until a gun layout's volume shows it."""
    height = 3.0
    return {"id": GUN_END_ID, "name": "GunEnd", "tag": "Target2", "active": False,
            "position": [wall_at[0], GUN_WALL_BOTTOM + height / 2, gun_wall_z() + GUN_WALL_DEPTH / 2],
            "scale": [TILE_WIDTH, height, GUN_WALL_DEPTH], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]}


def gun_layout(lay, number):
    """In a gun layout, after the boss view: the volume that makes it a gun level."""
    if number in GUN_LAYOUTS:
        lay.add("GunChange", "GunChange", lay.end - 4, 0, [TILE_WIDTH, 4, 1.0], height=2)
