#!/usr/bin/env python3
"""Writes the C++ headers of the names the code and the generators share (src/player/PlayerNames.h,
src/level/LevelNames.h, ...) from data/names.json, which the generators read too (tools/names.py)."""
import os
import re
import sys

from names import load

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
IDENTIFIER = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")


def fail(where, what):
    sys.exit(f"data/names.json: {where}: {what}")


def cpp_string(text, where):
    if any(c in text for c in '"\\\n'):
        fail(where, f"{text!r} holds a quote, a backslash or a line break")
    return f'"{text}"'


def header_text(header):
    where = header["file"]
    lines = [f"// {line}" for line in header["about"]]
    lines.append("// Written by tools/make_names.py from data/names.json: edit the names there.")
    lines += ["#pragma once", "", "#include <string_view>"]
    spaces = set()
    for space in header["namespaces"]:
        name = space["name"]
        if not IDENTIFIER.match(name) or name in spaces:
            fail(where, f"namespace {name!r} is not a C++ name or comes twice")
        spaces.add(name)
        lines.append("")
        lines += [f"// {line}" for line in space.get("about", [])]
        lines.append(f"namespace {name} {{")
        seen = set()
        for entry in space["names"]:
            if isinstance(entry, str):
                lines.append(f"// {entry}")
                continue
            constant, value = entry
            at = f"{where} {name}::{constant}"
            if not IDENTIFIER.match(constant) or constant in seen:
                fail(at, "not a C++ name, or named twice")
            seen.add(constant)
            if isinstance(value, bool) or not isinstance(value, (str, int)):
                fail(at, f"{value!r} is neither a string nor a whole number")
            if isinstance(value, str):
                lines.append(f"inline constexpr std::string_view {constant} = {cpp_string(value, at)};")
            else:
                lines.append(f"inline constexpr int {constant} = {value};")
        lines.append(f"}}  // namespace {name}")
    return "\n".join(lines) + "\n"


def main():
    for header in load()["headers"]:
        path = os.path.join(ROOT, header["file"])
        os.makedirs(os.path.dirname(path), exist_ok=True)
        text = header_text(header)
        # Rewritten only when it changes, so a build does not recompile what includes it.
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                if f.read() == text:
                    continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
