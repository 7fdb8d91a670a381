#!/usr/bin/env python3
"""Writes every model of the game as content/models/<name>.gltf.

    tools/modelgen/generate.py            rewrites the files
    tools/modelgen/generate.py --check    exits 1, naming them, when a file differs from
                                          what this program writes (or is missing or extra)
"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import decor  # noqa: E402
import farm  # noqa: E402
import hired  # noqa: E402
import obstacles  # noqa: E402
import vehicles  # noqa: E402
import yard  # noqa: E402
from gltf import write_gltf  # noqa: E402

# Colours of the parts as the eye sees them (sRGB, 0..1).
PALETTE = {
    "red": (0.82, 0.14, 0.10),
    "blue": (0.16, 0.38, 0.82),
    "green": (0.22, 0.60, 0.22),
    "yellow": (0.96, 0.78, 0.14),
    "teal": (0.10, 0.58, 0.58),
    "maroon": (0.52, 0.12, 0.16),
    "cream": (0.93, 0.88, 0.72),
    "silver": (0.74, 0.76, 0.79),
    "orange": (0.96, 0.52, 0.12),
    "white": (0.94, 0.94, 0.90),
    "black": (0.12, 0.12, 0.12),
    "pink": (0.94, 0.62, 0.62),
    "tyre": (0.11, 0.11, 0.12),
    "rim": (0.80, 0.80, 0.78),
    "metal": (0.62, 0.64, 0.66),
    "dark_metal": (0.24, 0.25, 0.27),
    "grille": (0.16, 0.16, 0.17),
    "light": (1.0, 0.95, 0.70),
    "glass": (0.58, 0.78, 0.88),
    "cab_glass": (0.62, 0.80, 0.90, 0.3),  # see-through: the driver shows in the cab
    "seat": (0.15, 0.15, 0.15),
    "tank_white": (0.92, 0.92, 0.88),
    "display": (0.20, 0.70, 0.30),
    "concrete": (0.66, 0.66, 0.63),
    "paint": (0.96, 0.96, 0.96),
    "blue_paint": (0.20, 0.45, 0.90),
    "skin": (0.95, 0.74, 0.58),
    "shirt": (0.86, 0.22, 0.18),
    "overalls": (0.20, 0.35, 0.78),
    "boots": (0.36, 0.22, 0.12),
    "moustache": (0.40, 0.25, 0.14),
    "straw": (0.90, 0.76, 0.38),
    "wheat": (0.94, 0.78, 0.30),
    "stalk": (0.84, 0.72, 0.32),
    "stubble": (0.80, 0.70, 0.42),
    "seed": (0.92, 0.85, 0.55),
    "leaf": (0.36, 0.68, 0.22),
    "leaf_dark": (0.22, 0.50, 0.18),
    "leaf_dry": (0.46, 0.50, 0.24),
    "cotton": (0.98, 0.98, 0.96),
    "pine": (0.14, 0.44, 0.24),
    "trunk": (0.46, 0.30, 0.18),
    "wood": (0.58, 0.38, 0.20),
    "wood_light": (0.72, 0.52, 0.30),
    "barn_red": (0.68, 0.16, 0.12),
    "roof": (0.36, 0.36, 0.40),
    "milk_can": (0.86, 0.88, 0.90),
    "soil": (0.50, 0.34, 0.20),
    "soil_dark": (0.30, 0.19, 0.10),
    "soil_worked": (0.42, 0.27, 0.15),
    "stone": (0.78, 0.74, 0.66),
    "stone_dark": (0.52, 0.50, 0.46),
    "roof_tile": (0.66, 0.26, 0.16),
    "roof_blue": (0.22, 0.38, 0.70),
    "sack": (0.92, 0.88, 0.78),
    "pad_fill": (0.30, 0.32, 0.30),
    "combine_green": (0.18, 0.50, 0.20),
    "picker_red": (0.74, 0.20, 0.12),
    "pickup_blue": (0.16, 0.30, 0.52),
    "tex_grass": (0.56, 0.74, 0.36),
    "tex_dirt": (0.74, 0.64, 0.50),
    "tex_soil": (0.62, 0.46, 0.30),
}


# The models the minimap shows, each as the palette colour it stands for there: the level's
# ground to work and drive (fields, tiles by their stage, roads), what the player drives and
# pulls, and the places to reach. Scenery (trees, fences, buildings, signs) stays off it.
MINIMAP = {
    "tractor_red": "red", "tractor_blue": "blue", "tractor_green": "green", "tractor_yellow": "yellow",
    "tractor_orchard": "teal", "tractor_vintage": "maroon", "tractor_express": "silver", "tractor_titan": "orange",
    "car": "orange", "drone": "orange", "drone_body": "orange",
    "combine": "combine_green", "combine_header": "yellow", "cotton_picker": "picker_red", "picker_heads": "picker_red",
    "grader": "yellow", "grader_blade": "yellow", "pickup": "pickup_blue", "pickup_trailer": "pickup_blue",
    "plough": "yellow", "planer": "red", "seeder": "green", "water_tank": "blue", "sprayer": "orange",
    "harvester": "yellow", "trolley": "red",
    "field_soil": "soil", "crop_soil": "soil", "crop_worked": "soil_worked", "crop_seeded": "seed",
    "crop_plant": "leaf", "crop_bush": "leaf", "crop_bush_fruit": "red", "crop_wheat": "wheat",
    "crop_cut": "stubble", "crop_cotton": "cotton",
    "road": "tex_dirt", "yard": "tex_dirt",
    "pad_coupling": "paint", "pad_delivery": "paint", "pad_takeoff": "paint", "parking_mark": "blue_paint",
    "checkpoint_gate": "orange", "petrol_pump": "red",
}


def write_model(path, name, node):
    shown = MINIMAP.get(name)
    write_gltf(path, node, PALETTE, PALETTE[shown] if shown else None)


def all_models():
    out = {}
    out.update(vehicles.models())
    out.update(hired.models())
    out.update(farm.models())
    out.update(yard.models())
    out.update(decor.models())
    out.update(obstacles.models())
    return dict(sorted(out.items()))


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    target = os.path.join(root, "content", "models")
    check = "--check" in argv
    models = all_models()
    unknown = sorted(set(MINIMAP) - set(models))
    if unknown:
        print("MINIMAP names models the generator does not make: " + ", ".join(unknown))
        return 1
    if not check:
        os.makedirs(target, exist_ok=True)
        for name, node in models.items():
            write_model(os.path.join(target, name + ".gltf"), name, node)
        for f in sorted(os.listdir(target)):
            if f.endswith(".gltf") and f[:-5] not in models:
                os.remove(os.path.join(target, f))
        print("wrote %d models to %s" % (len(models), target))
        return 0
    faults = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, node in models.items():
            fresh = os.path.join(tmp, name + ".gltf")
            write_model(fresh, name, node)
            stored = os.path.join(target, name + ".gltf")
            if not os.path.exists(stored):
                faults.append("content/models/%s.gltf: missing" % name)
                continue
            with open(fresh, "rb") as a, open(stored, "rb") as b:
                if a.read() != b.read():
                    faults.append("content/models/%s.gltf: differs from what the generator writes" % name)
    if os.path.isdir(target):
        for f in sorted(os.listdir(target)):
            if f.endswith(".gltf") and f[:-5] not in models:
                faults.append("content/models/%s: no model of the generator writes it" % f)
    for f in faults:
        print(f)
    if faults:
        print("run tools/modelgen/generate.py to rewrite them")
        return 1
    print("%d models match the generator" % len(models))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
