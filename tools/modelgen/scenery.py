#!/usr/bin/env python3
"""Writes the farm around the levels into the gameplay scene (Gameplay; C_Gameplay is a
variant of it): the barn and its yard road by the start, hay bales, shrubs, fences along
the road, trees on either side, and the things that turn (wind pumps, a weather vane, roof
ventilators). Everything is drawn only (no rigid bodies; the fences alone are solid) and
stays clear of every level's roads, yards and fields: the levels drive along x = 0 to the
field at z = 90..126 and turn off at z = 92..140 towards yards as far as x = -66 and x = +60.

    tools/modelgen/scenery.py            rewrites the scenery objects of the scene
    tools/modelgen/scenery.py --check    exits 1 when the scene's scenery differs from this
"""

import json
import math
import os
import sys

SCENES = ("Gameplay",)
ROOT = "scenery"  # the scenery's root object; every object of the scenery is under it


def renderer(model, center=(0, 0, 0), size=1.0):
    s = [size, size, size] if isinstance(size, (int, float)) else list(size)
    return {"type": "MeshRenderer",
            "fields": {"model": model, "color": [1, 1, 1, 1], "size": s, "center": list(center)}}


def thing(oid, position, renderers, rotation=None):
    o = {"id": oid, "parent": ROOT, "position": list(position)}
    if rotation is not None:
        o["rotation"] = list(rotation)
    o["components"] = renderers
    return o


def trees(oid, spots):
    """A row of trees: (x, z, kind, size) each, kind "pine" or "round"."""
    return thing(oid, (0, 0, 0), [renderer("tree_" + kind, (x, 0, z), size) for x, z, kind, size in spots])


def fence_line(oid, start, count, along_z=True):
    """`count` runs of 16 m of fence from `start`, along z (or x); each run is one model, so
    a long fence costs few draws."""
    x, z = start
    runs = [renderer("fence_long", (16.0 * k - 8.0 * (count - 1), 0, 0)) for k in range(count)]
    # Solid along its whole length: no vehicle drives through it.
    runs.append({"type": "BoxCollider",
                 "fields": {"size": [round(16.0 * count + 0.12, 2), 1.2, 0.3], "center": [0, 0.6, 0.015]}})
    if along_z:
        return thing(oid, (x, 0, z + 8.0 * count), runs, (0, 90, 0))
    return thing(oid, (x + 8.0 * count, 0, z), runs)


def spinner(oid, position, model, y_amount, rotation=None):
    """A part that spins about its own y axis by `y_amount` degrees a frame (`Rotate_`)."""
    o = thing(oid, position, [renderer(model)], rotation)
    o["components"].append({"type": "Rotate_", "fields": {"yAmount": y_amount}})
    return o


def wind_pump(oid, x, z, yaw):
    """A wind pump at (x, z) turned by `yaw` (0: its wheel faces +z), the wheel's object laid
    on its side on the hub 7 m up so that its y axis is the axle."""
    a = math.radians(yaw)
    hub = (x + 0.5 * math.sin(a), 7.0, z + 0.5 * math.cos(a))
    return [thing(oid, (x, 0, z), [renderer("windmill")], (0, yaw, 0)),
            spinner(oid + "_wheel", tuple(round(v, 3) for v in hub), "windmill_rotor", 2, (90, yaw, 0))]


def scenery():
    out = [{"id": ROOT, "name": "Scenery"}]
    # The farmyard by the start: the barn with its doors towards the road, a short yard road
    # from the main road to its doors, bales and shrubs.
    # Behind and left of the farmer at the start, so that his camera looks past it.
    out.append(thing("scenery_barn", (-25, 0, -12), [renderer("barn")], (0, 90, 0)))
    out.append(thing("scenery_yard_road", (-12.5, 0, -12), [renderer("road", size=(13, 1, 6))]))
    out.append(thing("scenery_bales", (0, 0, 0), [
        renderer("hay_bale", (-19.5, 0, -4.5)), renderer("hay_bale", (-18.2, 0, -3.4)),
        renderer("hay_bale", (-18.8, 1.2, -4.0)), renderer("hay_bale", (-31.5, 0, -20))]))
    out.append(thing("scenery_shrubs", (0, 0, 0), [
        renderer("shrub", (-8, 0, 4)), renderer("shrub", (-11, 0, -17), 1.3), renderer("shrub", (7, 0, -6)),
        renderer("shrub", (9, 0, 12), 1.2), renderer("shrub", (-18, 0, 26)), renderer("shrub", (10, 0, 58), 1.4),
        renderer("shrub", (-10, 0, 70), 1.2), renderer("shrub", (16, 0, 86))]))
    # Fences along the road between the start and the field, gaps where the farmer walks.
    out.append(fence_line("scenery_fence_left_far", (-7, 44), 2))
    out.append(fence_line("scenery_fence_right", (8, 30), 3))
    out.append(fence_line("scenery_fence_back", (-6, -18), 1, along_z=False))
    # Trees: behind the start, along both sides of the road and beside the field.
    out.append(trees("scenery_trees_back", [
        (-30, -22, "pine", 1.2), (-22, -24, "round", 1.0), (-12, -26, "pine", 1.1), (-3, -25, "round", 1.2),
        (6, -23, "pine", 1.0), (14, -26, "round", 1.1), (24, -22, "pine", 1.3)]))
    out.append(trees("scenery_trees_left", [
        (-16, 14, "round", 1.1), (-24, 22, "pine", 1.2), (-30, 36, "pine", 1.0), (-34, 47, "round", 1.3),
        (-38, 58, "round", 0.9), (-26, 70, "pine", 1.2), (-30, 84, "round", 1.0)]))
    out.append(trees("scenery_trees_right", [
        (16, 8, "pine", 1.0), (24, 18, "round", 1.2), (22, 36, "round", 1.0), (26, 54, "pine", 1.3),
        (19, 68, "pine", 1.1), (36, 76, "round", 1.1)]))
    out.append(trees("scenery_trees_field", [
        (-25, 106, "round", 1.2), (-28, 116, "pine", 1.1), (25, 100, "pine", 1.2), (28, 110, "round", 1.0)]))
    # Things that turn: two wind pumps with their wheels towards the start, and on the barn's ridge a weather
    # vane and two roof ventilators (the barn is turned, so its ridge runs along x).
    out += wind_pump("scenery_wind_pump", -11, 24, 200)
    out += wind_pump("scenery_wind_pump_far", 36, 62, 160)
    ridge = 7.6
    out.append(thing("scenery_vane_post", (-25, ridge, -12), [renderer("vane_post")]))
    out.append(spinner("scenery_weather_vane", (-25, ridge + 1.35, -12), "weather_vane", 0.6))
    out.append(spinner("scenery_roof_fan", (-28.5, ridge - 0.15, -12), "roof_fan", 4))
    out.append(spinner("scenery_roof_fan_2", (-21.5, ridge - 0.15, -12), "roof_fan", -4))
    return out


def with_scenery(doc):
    """The scene with its scenery objects replaced by those of this program, after the ground."""
    objects = [o for o in doc["objects"] if o["id"] != ROOT and o.get("parent") != ROOT]
    at = next(i for i, o in enumerate(objects) if o["id"] == "road") + 1
    doc = dict(doc)
    doc["objects"] = objects[:at] + scenery() + objects[at:]
    return doc


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    folder = os.path.join(here, "..", "..", "content", "scenes")
    faults = 0
    for name in SCENES:
        path = os.path.join(folder, name + ".json")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        fresh = json.dumps(with_scenery(json.loads(text)), indent=1) + "\n"
        if "--check" in argv:
            if fresh != text:
                print("content/scenes/%s.json: the scenery differs from what tools/modelgen/scenery.py writes" % name)
                faults += 1
        elif fresh != text:
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(fresh)
            print("wrote the scenery of content/scenes/%s.json" % name)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
