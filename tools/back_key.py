"""The back key's controls in the game scene (Escape on a desktop), topmost screen first."""


def _find(objects, path):
    names = path.split("/")
    found = None
    for name in names:
        found = next((o for o in objects if o.get("name") == name), None)
        if found is None:
            return None
        objects = found.get("children", [])
    return found


def back_key(objects):
    """An object whose BackKey presses, of the controls shown, the first in this order: the advert
    stand-ins, a tutorial popup's close, the shop's back, the pause screen's Resume, the settings' and the
    missions' back, and last the heads-up display's pause (so during a run the key pauses)."""
    paths = ["AdCanvas/Video/Skip", "AdCanvas/BigNative/Close", "AdCanvas/Inter/Close"]
    tutorials = _find(objects, "TutorialCanvas")
    for popup in (tutorials or {}).get("children", []):
        path = "TutorialCanvas/" + popup["name"] + "/Card/Close"
        if _find(objects, path):
            paths.append(path)
    paths += ["ShopCanvas/TopBar/Back", "Canvas/resume/Resume", "Canvas/InSettings/Back", "Canvas/Missions/Back",
              "Canvas/InGame/Pause"]
    for path in paths:
        if _find(objects, path) is None:
            raise SystemExit("back key: no object at " + path)
    return {"name": "BackKey", "components": [{"type": "BackKey", "controls": [{"path": p} for p in paths]}]}
