#!/usr/bin/env python3
"""Writes all of the game's generated content under data/, every generator in its order, or checks it.

  tools/make_content.py           # regenerates data/ (the sounds only when their generator changed)
  tools/make_content.py --check   # writes everything into a scratch copy and lists each file of data/
                                  # (and each generated header of src/) that differs from what the
                                  # generators write; exit status 1 if any does

Each generator is an ordinary script of this folder that writes beside it, into ../data; the check runs
them in a copy of tools/ and data/ in a temporary folder, so nothing in the checkout is touched.

The sounds take longest to make, so they are made again only when tools/make_sounds.py differs from the
one that made them (its digest is kept in data/audio/generator.sha256).
"""

import argparse
import filecmp
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)

# In order: the game scene reads the pictures and the rigs' clips the first two write. The names' headers
# (src/*/...Names.h) are the one output outside data/.
GENERATORS = ["make_names.py", "make_tutorial_art.py", "make_screen_art.py", "make_rigs.py", "make_game_scene.py", "make_start_scene.py",
              "make_sdk_scenes.py", "make_sample_store.py", "make_showcase.py"]
SOUNDS = "make_sounds.py"
SOUND_STAMP = os.path.join("data", "audio", "generator.sha256")


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def run_all(root):
    """Runs every generator of root/tools, writing into root/data. Gives the seconds each took."""
    timings = []
    for name in GENERATORS:
        start = time.monotonic()
        done = subprocess.run([sys.executable, os.path.join(root, "tools", name)], cwd=root,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if done.returncode != 0:
            sys.stderr.write(done.stdout)
            sys.exit(f"{name} failed (exit status {done.returncode})")
        timings.append((name, time.monotonic() - start))
    stamp = os.path.join(root, SOUND_STAMP)
    want = digest(os.path.join(root, "tools", SOUNDS))
    have = open(stamp).read().strip() if os.path.exists(stamp) else ""
    if have != want:
        start = time.monotonic()
        subprocess.run([sys.executable, os.path.join(root, "tools", SOUNDS)], cwd=root, check=True,
                       stdout=subprocess.DEVNULL)
        with open(stamp, "w") as f:
            f.write(want + "\n")
        timings.append((SOUNDS, time.monotonic() - start))
    else:
        timings.append((SOUNDS + " (unchanged, kept)", 0.0))
    return timings


def differing(committed, written):
    """The files under data/ that are not as the generators write them: changed or never committed. The
    copy starts from what is committed, so the hand-written files (scripts, scene lists) stay as they are."""
    out = []
    for here, dirs, files in os.walk(written):
        rel = os.path.relpath(here, written)
        for name in files:
            path = os.path.normpath(os.path.join(rel, name))
            mine = os.path.join(committed, path)
            if not os.path.exists(mine):
                out.append(("not committed", path))
            elif not filecmp.cmp(mine, os.path.join(here, name), shallow=False):
                out.append(("differs", path))
    return sorted(out, key=lambda item: item[1])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true",
                        help="write into a scratch copy and list every committed file that differs")
    args = parser.parse_args()
    start = time.monotonic()
    if not args.check:
        for name, seconds in run_all(ROOT):
            print(f"{name}: {seconds:.1f} s")
        print(f"content written in {time.monotonic() - start:.1f} s")
        return
    with tempfile.TemporaryDirectory(prefix="gobble-content-") as scratch:
        shutil.copytree(os.path.join(ROOT, "tools"), os.path.join(scratch, "tools"),
                        ignore=shutil.ignore_patterns("__pycache__"))
        shutil.copytree(os.path.join(ROOT, "data"), os.path.join(scratch, "data"))
        run_all(scratch)
        bad = [(why, "data/" + path) for why, path in differing(os.path.join(ROOT, "data"),
                                                                 os.path.join(scratch, "data"))]
        bad += [(why, "src/" + path) for why, path in differing(os.path.join(ROOT, "src"),
                                                                 os.path.join(scratch, "src"))]
    if bad:
        for why, path in bad:
            print(f"{path}: {why}")
        print(f"{len(bad)} file(s) are not what tools/ writes: run tools/make_content.py and commit "
              "the result", file=sys.stderr)
        sys.exit(1)
    print(f"data/ and the generated headers are what tools/ writes ({time.monotonic() - start:.1f} s)")


if __name__ == "__main__":
    main()
