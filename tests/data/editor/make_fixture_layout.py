#!/usr/bin/env python3
"""A small stand-in for the layout generator, for the editor's tests: reads DATA/layouts/NAME.txt (the beat
list) and writes DATA/resources/NewLevelsMain/NAME.json, the shipped layout of that name from BASE with one
"Content" group per beat in place of its own, named from the beat, holding copies of the shipped layout's
own pieces (or, where it has none, placed templates) laid along the layout's path. Stable output: sorted keys, rounded numbers.

  make_fixture_layout.py --base REPO/data --data DIR --only NAME"""
import argparse
import copy
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))

import paths  # noqa: E402
from scenelib import beside, catmull_rom  # noqa: E402

# The kinds it lays, with their keys' defaults (the lane is named for each kind that has the key).
KINDS = {"fruit": {"lane": 0.0, "count": 1, "step": 3.0}, "changer": {}, "coins": {"lane": 0.0, "count": 1, "step": 2.0},
         "key": {"lane": 0.0}, "wall": {}, "soldier": {"lane": 0.0}, "template": {"lane": 0.0}}


def fmt(v):
    s = "%.3f" % round(v, 3)
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def parse(text, name):
    header, beats = {}, []
    for n, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        if not line.startswith("z "):
            word, _, rest = line.partition(" ")
            header[word] = rest.strip()
            continue
        dist, _, body = line[2:].partition(":")
        parts = [p.strip() for p in body.split(",")]
        head = parts[0].split()
        if head[0] not in KINDS:
            sys.exit("%s.txt: line %d: unknown kind '%s'" % (name, n, head[0]))
        beat = {"z": float(dist), "kind": head[0], "arg": head[1] if len(head) > 1 else "", "keys": dict(KINDS[head[0]])}
        for p in parts[1:]:
            k, _, v = p.partition(" ")
            beat["keys"][k] = float(v)
        beats.append(beat)
    return header, beats


def group_name(b):
    s = "z" + fmt(b["z"]) + " " + b["kind"] + (" " + b["arg"].replace("/", ".") if b["arg"] else "")
    if "lane" in b["keys"]:
        s += " lane" + fmt(b["keys"]["lane"])
    return s


def rounded(v):
    if isinstance(v, float):
        return round(v, 4)
    if isinstance(v, list):
        return [rounded(x) for x in v]
    if isinstance(v, dict):
        return {k: rounded(x) for k, x in v.items()}
    return v


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--base", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--only", required=True)
    a = ap.parse_args()
    with open(os.path.join(a.data, "layouts", a.only + ".txt"), encoding="utf-8") as f:
        header, beats = parse(f.read(), a.only)
    with open(os.path.join(a.base, "resources", "NewLevelsMain", a.only + ".json"), encoding="utf-8") as f:
        layout = json.load(f)
    # The shipped beats give way to the list's; a layout written before beat lists keeps its own run.
    layout["children"] = [c for c in layout["children"] if c["name"] != "Content"]
    run = next((c for c in layout["children"] if c["name"] == "Level"), {"children": []})

    def shipped(test, template, height):
        """A copy of the shipped layout's own piece, or else a placed template, and its height."""
        found = next((c for c in run["children"] if test(c)), None)
        if found is None:
            return {"name": template.split("/")[-1], "template": template}, height
        return copy.deepcopy(found), found["position"][1]

    samples = catmull_rom(paths.path_for_tag(header.get("path", layout.get("tag", "Untagged"))))
    content = {"name": "Content", "children": []}
    seen = {}
    for b in beats:
        name = group_name(b)
        seen[name] = seen.get(name, 0) + 1
        if seen[name] > 1:
            name += " #%d" % seen[name]
        lane = b["keys"].get("lane", 0.0)
        count = int(b["keys"].get("count", 1))
        step = b["keys"].get("step", 0.0)
        pieces = []
        for i in range(count):
            kind = b["kind"]
            if kind == "template":
                piece, height = {"name": b["arg"].split("/")[-1], "template": b["arg"]}, 0.0
            elif kind == "soldier":
                piece, height = {"name": "SwordSoldier", "template": "Level/SwordSoldier"}, 0.0
            elif kind == "fruit":
                piece, height = shipped(lambda c: c.get("tag") == "Apple", "Pickups/" + b["arg"], 0.7)
                piece["tag"] = b["arg"]
            elif kind == "changer":
                piece, height = shipped(lambda c: c.get("tag") == "Apple_Changer", "Level/%s_Changer" % b["arg"], 1.1)
                piece["tag"] = b["arg"] + "_Changer"
            elif kind == "coins":
                piece, height = shipped(lambda c: c.get("tag") == "coin", "Pickups/Coin", 0.8)
            elif kind == "key":
                piece, height = shipped(lambda c: c.get("tag") == "key", "Pickups/Key", 0.9)
            else:
                piece, height = shipped(lambda c: c["name"].startswith("Wall"), "Level/Wall", 0.0)
            piece["name"] = "%s%d" % (piece["name"].split("@")[0], i)
            pos, yaw = beside(samples, b["z"] + i * step, lane, height)
            piece["position"] = pos
            piece["rotation"] = [0, 180 if kind == "soldier" else yaw, 0]
            pieces.append(piece)
        content["children"].append({"name": name, "children": pieces})
    layout["children"].append(content)
    out = os.path.join(a.data, "resources", "NewLevelsMain")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, a.only + ".json"), "w", encoding="utf-8") as f:
        json.dump(rounded(layout), f, indent=1, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
