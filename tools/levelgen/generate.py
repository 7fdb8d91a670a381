#!/usr/bin/env python3
"""Writes the levels of both series from their tables (normal.py, cotton.py), and every list
that names a series' levels: the gameplay scenes' `Levels`, the briefing lines, and the
level selection's buttons, pages and level files.

    tools/levelgen/generate.py            rewrites the files
    tools/levelgen/generate.py --check    exits 1, naming them, when a file differs from
                                          what this program writes (or is missing)
    --content-dir DIR                     works on another copy of content/ (the tests')

To add a level: add a row to its series' table (see layout.py for the pieces), run this
program and check the files it wrote in.
"""

import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cotton import COTTON  # noqa: E402
from normal import NORMAL  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONTENT = os.path.join(ROOT, "content")

# The places of a page's twelve buttons, two rows of six sideways and four rows of three
# upright; a later page puts its buttons in the same places.
SLOTS = [((-720 + 288 * (i % 6), 200 if i < 6 else -50),
          (-300 + 300 * (i % 3), 560 - 300 * (i // 3))) for i in range(12)]


class Series:
    def __init__(self, rows, gameplay, briefing, button, select, screen, files_field, buttons_field):
        self.rows = rows
        self.gameplay = gameplay  # the scene whose LevelsManager plays the series
        self.briefing = briefing  # the template whose TypeWriterEffects holds the briefing lines
        self.button = button  # the level buttons' id before the index
        self.select = select  # the MissionsManager operation a button calls
        self.screen = screen  # the selection screen holding the buttons and their LevelPages
        self.files_field = files_field
        self.buttons_field = buttons_field


SERIES = [
    Series(NORMAL, "scenes/Gameplay.json", "templates/briefing_normal.json", "level_", "SelectLevel",
           "wheat_screen", "LevelFiles", "Levels"),
    Series(COTTON, "scenes/C_Gameplay.json", "templates/briefing_cotton.json", "cotton_level_",
           "Select_Cotton_Level", "cotton_screen", "Cotton_LevelFiles", "Cotton_Lvls"),
]


def dump(value):
    return json.dumps(value, indent=1, ensure_ascii=False) + "\n"


def check_table(series):
    for i, row in enumerate(series.rows):
        if row.index != i:
            raise SystemExit(f"tools/levelgen: {series.gameplay}: row {i} has index {row.index}; "
                             "the rows must run 0, 1, 2 ... in order")


def component(objects, obj_id, type_name):
    for o in objects:
        if o.get("id") == obj_id:
            for c in o.get("components", []):
                if c["type"] == type_name:
                    return c
    raise SystemExit(f"tools/levelgen: no {type_name} on \"{obj_id}\"")


def with_levels(path, series, files):
    """The gameplay scene with the series' level list: the normal scene's own object, the
    cotton scene's override of it."""
    doc = files[path]
    paths = [row.path for row in series.rows]
    if "base" in doc:
        for o in doc["overrides"]:
            if o.get("object") == "levels" and o.get("component") == "LevelsManager":
                o["fields"]["Levels"] = paths
                return
        raise SystemExit(f"tools/levelgen: {path}: no override of levels' LevelsManager")
    component(doc["objects"], "levels", "LevelsManager")["fields"]["Levels"] = paths


def with_briefings(path, series, files):
    doc = files[path]
    for o in doc["objects"]:
        for c in o.get("components", []):
            if c["type"] == "TypeWriterEffects":
                c["fields"]["LevelsDescription"] = [row.briefing for row in series.rows]
                return
    raise SystemExit(f"tools/levelgen: {path}: no TypeWriterEffects")


def button_of(objects_by_id, obj, prefix):
    """The index of the level button an object belongs to (itself or an ancestor), or None."""
    while obj is not None:
        oid = obj.get("id", "")
        if oid.startswith(prefix) and oid[len(prefix):].isdigit():
            return int(oid[len(prefix):])
        obj = objects_by_id.get(obj.get("parent"))
    return None


def renamed(value, old, new, ids):
    if isinstance(value, str):
        return new + value[len(old):] if value in ids else value
    if isinstance(value, list):
        return [renamed(v, old, new, ids) for v in value]
    if isinstance(value, dict):
        return {k: renamed(v, old, new, ids) for k, v in value.items()}
    return value


def make_button(pattern, series, index):
    """The button of one level: the first level's button with its ids, number, operation
    argument and place on the page changed."""
    old, new = series.button + "0", series.button + str(index)
    ids = {o["id"] for o in pattern}
    out = []
    for o in pattern:
        o = renamed(copy.deepcopy(o), old, new, ids)
        for c in o.get("components", []):
            f = c.get("fields", {})
            if o["id"] == new:
                if c["type"] == "RectLayout":
                    f["anchoredPosition"] = list(SLOTS[index % 12][0])
                elif c["type"] == "PortraitLayout":
                    f["anchoredPosition"] = list(SLOTS[index % 12][1])
                elif c["type"] == "Button":
                    for call in f["onClick"]:
                        if call.get("operation") == series.select:
                            call["argument"] = index
            if o["id"] == new + "_text" and c["type"] == "Text":
                f["text"] = str(index)
        out.append(o)
    return out


def with_buttons(path, series, files):
    doc = files[path]
    objects = doc["objects"]
    by_id = {o["id"]: o for o in objects}
    owner = [button_of(by_id, o, series.button) for o in objects]
    pattern = [o for o, n in zip(objects, owner) if n == 0]
    if not pattern:
        raise SystemExit(f"tools/levelgen: {path}: no \"{series.button}0\" to make the buttons from")
    at = owner.index(0)
    kept = [o for o, n in zip(objects, owner) if n is None]
    before = sum(1 for n in owner[:at] if n is None)
    buttons = []
    for row in series.rows:
        buttons += pattern if row.index == 0 else make_button(pattern, series, row.index)
    doc["objects"] = kept[:before] + buttons + kept[before:]
    names = [series.button + str(row.index) for row in series.rows]
    component(doc["objects"], series.screen, "LevelPages")["fields"]["buttons"] = names
    missions = component(doc["objects"], "missions", "MissionsManager")["fields"]
    missions[series.buttons_field] = names
    missions[series.files_field] = [row.path for row in series.rows]


def build(content):
    """Every file this program writes, by its path under content/, as text."""
    wanted = {}
    made = {row.path: row for series in SERIES for row in series.rows if row.base is not None}
    for series in SERIES:
        check_table(series)
        for row in series.rows:
            level = row.content(content, made)
            if level is not None:
                wanted[row.path] = level
    edited = {}

    def doc(path):
        if path not in edited:
            try:
                with open(os.path.join(content, path), encoding="utf-8") as f:
                    edited[path] = json.load(f)
            except (OSError, ValueError) as e:
                raise SystemExit(f"content/{path}: cannot be read: {e}")
        return edited

    for series in SERIES:
        with_levels(series.gameplay, series, doc(series.gameplay))
        with_briefings(series.briefing, series, doc(series.briefing))
        with_buttons("scenes/LevelSelection.json", series, doc("scenes/LevelSelection.json"))
    wanted.update(edited)
    return {path: dump(value) for path, value in wanted.items()}


def main(argv):
    args = argv[1:]
    check = "--check" in args
    content = CONTENT
    if "--content-dir" in args:
        content = args[args.index("--content-dir") + 1]
    stale = []
    for path, text in sorted(build(content).items()):
        full = os.path.join(content, path)
        try:
            with open(full, encoding="utf-8") as f:
                same = f.read() == text
        except FileNotFoundError:
            same = False
        if same:
            continue
        stale.append("content/" + path)
        if not check:
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
    listed = {row.path for series in SERIES for row in series.rows}
    orphans = sorted("content/levels/" + name for name in os.listdir(os.path.join(content, "levels"))
                     if name.endswith(".json") and "levels/" + name not in listed)
    for path in orphans:
        print(f"{path}: in no row of tools/levelgen/normal.py or cotton.py; add its row or delete it",
              file=sys.stderr)
    if check and stale:
        for path in stale:
            print(f"{path}: not what tools/levelgen/generate.py writes; run it and check the result in",
                  file=sys.stderr)
    if check and (stale or orphans):
        return 1
    if not check:
        for path in stale:
            print("wrote " + path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
