#!/usr/bin/env python3
"""The beat lists' reader and writer: a moved or deleted beat changes only its own lines of the written
layout, the written text is stable, and a bad list is refused naming its file, line and word.

  python3 tools/test_make_layouts.py     (ctest runs it as Content.BeatLists)
"""
import difflib
import json
import os
import re
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_layouts  # noqa: E402
from make_layouts import BeatError, build_layout, dump, fmt, parse_beats, write_layouts  # noqa: E402

HEADER = "path Untagged\nlook grass\nending boss\n"
BEATS = """z 3: tutorial SelectedFruitTut
z 6: changer Apple
z 10: fruit Apple, count 6, step 3
z 16: fruit Banana, lane 2.5, count 2
z 40: wall
z 60: coins, lane -2.8, count 4
z 80: template Level/Crusher
z 90: key, lane 2.8
z 120: hole, lane 3
"""


def written(beats, header=HEADER, name="Level5"):
    return dump(build_layout(name, header + beats, "layouts/Test.txt"))


def content(text):
    return next(c for c in json.loads(text)["children"] if c["name"] == "Content")["children"]


def changed_lines(a, b):
    return [line for line in difflib.unified_diff(a.splitlines(), b.splitlines(), lineterm="", n=0)
            if line[:1] in "+-" and not line.startswith(("+++", "---"))]


class OneBeatOneChange(unittest.TestCase):
    def test_moving_a_beat_changes_only_that_beats_lines(self):
        before = written(BEATS)
        after = written(BEATS.replace("z 40: wall", "z 44: wall"))
        old, new = content(before), content(after)
        self.assertEqual([c["name"] for c in old if c["name"] != "z40 wall"],
                         [c["name"] for c in new if c["name"] != "z44 wall"])
        for a, b in zip([c for c in old if c["name"] != "z40 wall"], [c for c in new if c["name"] != "z44 wall"]):
            self.assertEqual(a, b, a["name"])
        moved = next(c for c in new if c["name"] == "z44 wall")
        block = dump(moved).count("\n")
        diff = changed_lines(before, after)
        self.assertTrue(diff)
        # Each changed line is one of the wall's: its name and its pieces' numbers, before and after.
        self.assertLessEqual(len(diff), 2 * block, "\n".join(diff))
        self.assertEqual(json.loads(before)["children"][0], json.loads(after)["children"][0], "the track moved")

    def test_deleting_a_beat_removes_only_its_child(self):
        before = written(BEATS)
        after = written(BEATS.replace("z 60: coins, lane -2.8, count 4\n", ""))
        self.assertEqual([c for c in content(before) if not c["name"].startswith("z60 ")], content(after))
        self.assertTrue(all(line.startswith("-") for line in changed_lines(before, after)))

    def test_the_same_list_writes_the_same_text_with_sorted_keys_and_short_numbers(self):
        text = written(BEATS)
        self.assertEqual(text, written(BEATS))
        self.assertEqual(json.loads(text), json.loads(json.dumps(json.loads(text), sort_keys=True)))
        parsed = json.loads(text)
        self.assertEqual(dump(parsed), text, "keys are not in sorted order")
        for number in re.findall(r"(?<![\w#\"])-?\d+\.\d+", text):
            self.assertLessEqual(len(number.split(".")[1]), 3, number)
            self.assertFalse(number.endswith("0"), number)

    def test_beats_are_named_from_themselves(self):
        names = [c["name"] for c in content(written(BEATS + "z 40: wall\nz 80: template Level/Crusher\n"))]
        self.assertIn("z10 fruit Apple lane0", names)
        self.assertIn("z16 fruit Banana lane2.5", names)
        self.assertIn("z40 wall", names)
        self.assertIn("z40 wall #2", names)
        self.assertIn("z80 template Level.Crusher lane0", names)
        self.assertIn("z80 template Level.Crusher lane0 #2", names)

    def test_a_beat_places_templates_with_only_what_differs(self):
        beats = {c["name"]: c["children"] for c in content(written(BEATS))}
        apples = beats["z10 fruit Apple lane0"]
        self.assertEqual(len(apples), 6)
        for apple in apples:
            self.assertEqual(apple["template"], "Pickups/Apple")
            self.assertEqual(set(apple), {"template", "position", "rotation"})
        zs = [a["position"][2] for a in apples]
        self.assertEqual(zs, sorted(zs))
        self.assertEqual(len(beats["z60 coins lane-2.8"]), 4)


class BadLists(unittest.TestCase):
    CASES = [
        # (the list, what the error names)
        (HEADER + "z 40: walll\n", ["layouts/Test.txt:4", "unknown kind 'walll'"]),
        (HEADER + "z 40: fruit Apple, lan 2\n", ["layouts/Test.txt:4", "unknown key 'lan'"]),
        (HEADER + "z 40: fruit Apple, lane left\n", ["layouts/Test.txt:4", "'left' is not a number"]),
        (HEADER + "z 40: fruit Apple, count 2.5\n", ["layouts/Test.txt:4", "'2.5' is not a whole number"]),
        (HEADER + "z 40: fruit Pear\n", ["layouts/Test.txt:4", "unknown fruit 'Pear'"]),
        (HEADER + "z 40: fruit\n", ["layouts/Test.txt:4", "'fruit' takes one fruit"]),
        (HEADER + "z 40: wall Big\n", ["layouts/Test.txt:4", "'wall' takes no argument, not 'Big'"]),
        (HEADER + "z 40: tutorial NoSuchTut\n", ["layouts/Test.txt:4", "unknown tutorial 'NoSuchTut'"]),
        (HEADER + "z ten: wall\n", ["layouts/Test.txt:4", "'ten' is not a number"]),
        (HEADER + "z 45: hole, lane 3\n", ["layouts/Test.txt:4", "tile's middle", "45"]),
        (HEADER + "z 45: superman, lane 2\n", ["layouts/Test.txt:4", "free lane"]),
        ("path Sideways\nending boss\n", ["layouts/Test.txt:1", "'path'", "'Sideways'"]),
        ("path Untagged\nending boss\nending boss\n", ["layouts/Test.txt:3", "'ending' given twice"]),
        ("path Untagged\nz 4: wall\nending boss\n", ["layouts/Test.txt:3", "after the first beat"]),
        ("ending boss\nz 4: wall\n", ["layouts/Test.txt", "no 'path' header"]),
        ("path Untagged\nending boss\nspeed 4\n", ["layouts/Test.txt:3", "'speed'"]),
    ]

    def test_each_bad_list_names_its_file_line_and_word(self):
        for text, wants in self.CASES:
            with self.subTest(text=text):
                with self.assertRaises(BeatError) as caught:
                    build_layout("Level5", text, "layouts/Test.txt")
                for want in wants:
                    self.assertIn(want, str(caught.exception))

    def test_comments_and_blank_lines_are_skipped(self):
        header, beats = parse_beats("# a comment\n\npath LeftPath   # the left swing\nending boss\n\n"
                                    "z 12.5: coins, count 2  # two\n", "t.txt")
        self.assertEqual(header["path"], "LeftPath")
        self.assertEqual([(b.d, b.kind, b["count"]) for b in beats], [(12.5, "coins", 2)])

    def test_a_bad_list_writes_nothing(self):
        with tempfile.TemporaryDirectory() as data:
            os.makedirs(os.path.join(data, "layouts"))
            with open(os.path.join(data, "layouts", "Level3.txt"), "w") as f:
                f.write(HEADER + "z 40: walll\n")
            with self.assertRaises(BeatError):
                write_layouts(data, "Level3")
            self.assertFalse(os.path.exists(os.path.join(data, "resources", "NewLevelsMain", "Level3.json")))


class Numbers(unittest.TestCase):
    def test_numbers_have_at_most_three_decimals_and_no_trailing_zeros(self):
        for value, text in [(2.5, "2.5"), (40.0, "40"), (-0.0001, "0"), (1.23456, "1.235"), (-2.8, "-2.8"),
                            (0.1 + 0.2, "0.3")]:
            self.assertEqual(fmt(value), text)


if __name__ == "__main__":
    make_layouts.PATHS_FIXTURE = os.devnull
    unittest.main()
