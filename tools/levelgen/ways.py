"""Pieces that make a level's way harder, and moving a stretch of a level further off.

The pieces are templates with a solid box (content/templates/) that both built-in players
steer round: "obstacle_bales", "obstacle_rock", "obstacle_fence" (16 m along x),
"narrow_gate" (a 7 m gap, 15.5 m across: between the farm road's fences at z = 44..76 it
closes the road but for the gap; elsewhere give it a fence run on either side) and "bend" /
"bend_left" (two 8 m wings from the two sides of that road, 20 m apart along z, so the way
swings right then left, or left then right). Leave 15 m or more between two pieces that close
the way, so a tractor with a machine behind can turn between them.
"""

import json
import math
import os

from layout import _vec, changes

def piece(oid, template, x, z, yaw=0):
    o = {"id": oid, "parent": "level", "template": "templates/" + template + ".json", "position": _vec(x, 0, z)}
    if yaw:
        o["rotation"] = _vec(0, yaw, 0)
    return changes(objects=[o])


def gate_in_fence(oid, x, z, yaw=0):
    """A narrow gate with a 16 m fence run on either side (47.5 m across), for open ground:
    `oid` is the gate, `oid`_l and `oid`_r the fences; turned by `yaw` as a whole."""
    a = math.radians(yaw)
    dx, dz = 15.75 * math.cos(a), -15.75 * math.sin(a)  # the gate's x side, turned as a transform turns it
    out = []
    for suffix, template, sx, sz in (("", "narrow_gate", x, z), ("_l", "obstacle_fence", x - dx, z - dz),
                                     ("_r", "obstacle_fence", x + dx, z + dz)):
        out += piece(oid + suffix, template, round(sx, 2), round(sz, 2), yaw)["objects"]
    return changes(objects=out)


def road(oid, x, z, width, length, yaw=0):
    """A stretch of dirt road drawn on the ground, `length` along z before it is turned."""
    o = {"id": oid, "parent": "level", "position": _vec(x, 0, z),
         "components": [{"type": "MeshRenderer", "fields": {"model": "road", "color": [1, 1, 1, 1],
                                                            "size": _vec(width, 1, length), "center": [0, 0, 0]}}]}
    if yaw:
        o["rotation"] = _vec(0, yaw, 0)
    return changes(objects=[o])


def pump_stop(oid, x, z):
    """A petrol pump more: the stop across the road at (x, z), its kiosk and column beside it
    on the right."""
    def drawn(suffix, dx, model):
        return {"id": oid + suffix, "parent": "level", "position": _vec(x + dx, 0, z),
                "components": [{"type": "MeshRenderer", "fields": {"model": model, "color": [1, 1, 1, 1],
                                                                   "size": [1, 1, 1], "center": [0, 0, 0]}}]}
    stop = {"id": oid, "parent": "level", "position": _vec(x, 0, z),
            "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [8, 3, 2], "center": [0, 1.5, 0]}},
                           {"type": "Petrolpump_Trigger"}]}
    return changes(objects=[stop, drawn("_house", 6.5, "pump_kiosk"), drawn("_column", 5, "petrol_pump")])


def _base_objects(base):
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "..", "content", "levels", base + ".json"), encoding="utf-8") as f:
        doc = json.load(f)
    return {o["id"]: o for o in doc.get("objects", [])}


def shift(base, dx, dz, *objs):
    """Moves objects of the base level by (dx, dz) from where the base has them (and a camera
    flight's keyframes with them): the field and what belongs to it further off, a longer way."""
    at = _base_objects(base)
    out = []
    for oid in objs:
        o = at[oid]
        p = o.get("position", [0, 0, 0])
        out.append({"object": oid, "position": _vec(p[0] + dx, p[1], p[2] + dz)})
        for c in o.get("components", []):
            if c["type"] == "TimelineAnimation":
                keys = []
                for key in c["fields"]["keyframes"]:
                    v = [float(x) for x in key.split()]
                    v[1] += dx
                    v[3] += dz
                    keys.append(" ".join("%g" % x for x in v))
                out.append({"object": oid, "component": "TimelineAnimation", "fields": {"keyframes": keys}})
    return changes(*out)
