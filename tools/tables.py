"""The game's tables (data/tables/*.json) as the generators read them: the same files the game reads at
start-up, so a generator and the game cannot disagree on a wall-run wait or a price."""
import json
import os

TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "tables")


def load(name):
    """The parsed table data/tables/<name>.json."""
    with open(os.path.join(TABLES, name + ".json"), encoding="utf-8") as f:
        return json.load(f)


def wall_run_waits():
    """The fixed wall-run waits in seconds, by level number mod 100: {3: 1, 4: 2, ...}."""
    return {row["level"]: row["wait"] for row in load("wallrun")["waits"]}


def shop_prices(kind):
    """The shop's prices of one kind ("Hat", "Kick", "Victory", "Dress", "Short"), by item number."""
    return {row["number"]: row["price"] for row in load("shop")["kinds"][kind]}
