"""What a row of a series table is, and the small pieces a level is made of.

A row is a `Level`: its index in the series, its file under content/levels/, its briefing
line and, for a level this program writes, the level it is a variant of and the pieces that
make it its own. Each piece gives the overrides (changes to objects of the base level) and
the added objects for one thing a player meets: the field, the pump, the gates, the
machine. A piece that needs to know the base (where its objects stand,
which of them it has) is a function of the base's `Base`. Positions are metres on the
ground (x across, z along the road from the farmyard); the tractor always starts at the
origin facing +z, and the way home always leads back there (the parking spot stays by it).
"""

import copy
import json
import math
import os


class Level:
    """One level of a series.

    Without `base` the file is written by hand and only listed; with it the file is
    written here as a variant of `levels/<base>.json` made of `pieces`.
    """

    def __init__(self, index, file, briefing, base=None, pieces=()):
        self.index = index
        self.file = file
        self.briefing = briefing
        self.base = base
        self.pieces = list(pieces)

    @property
    def path(self):
        return "levels/" + self.file

    def content(self, content_dir, made=None):
        """The variant file's JSON value, or None for a hand-written level. `made` holds the
        levels written here by path, so a base that is one of them is read as made, not as
        its file (which may be stale)."""
        if self.base is None:
            return None
        base = Base(content_dir, "levels/" + self.base + ".json", made or {})
        overrides, objects = [], []
        for piece in self.pieces:
            if callable(piece):
                piece = piece(base)
            overrides += piece.get("overrides", [])
            objects += piece.get("objects", [])
        out = {"format": 1, "base": "levels/" + self.base + ".json", "overrides": overrides}
        if objects:
            out["objects"] = objects
        return out


class Base:
    """The objects of a base level as its file (and the files it is a variant of) leave them:
    each one's place, and its components as written."""

    def __init__(self, content_dir, path, made):
        self.content_dir = content_dir
        self.made = made
        self.objects = {}
        self._read(content_dir, path)

    def borrowed(self, level, *objs):
        """Objects of another level, as written there, for a piece the base lacks."""
        other = Base(self.content_dir, "levels/" + level + ".json", self.made)
        return [copy.deepcopy(other.objects[o]) for o in objs]

    def _read(self, content_dir, path):
        if path in self.made:
            doc = self.made[path].content(content_dir, self.made)
        else:
            full = os.path.join(content_dir, path)
            try:
                with open(full, encoding="utf-8") as f:
                    doc = json.load(f)
            except (OSError, ValueError) as e:
                raise SystemExit(f"content/{path}: cannot be read as a base: {e}")
        if "base" in doc:
            self._read(content_dir, doc["base"])
        for o in doc.get("objects", []):
            self.objects[o["id"]] = copy.deepcopy(o)
        for o in doc.get("overrides", []):
            mine = self.objects.get(o["object"])
            if mine is None:
                continue
            for key in ("position", "rotation", "active"):
                if key in o:
                    mine[key] = o[key]
            if "component" in o:
                for c in mine.get("components", []):
                    if c["type"] == o["component"]:
                        c.setdefault("fields", {}).update(o.get("fields", {}))
                        break

    def has(self, obj):
        return obj in self.objects

    def position(self, obj):
        if obj not in self.objects:
            raise SystemExit(f"tools/levelgen: the base has no object \"{obj}\"")
        return list(self.objects[obj].get("position", [0, 0, 0]))

    def size(self, obj, component="BoxCollider"):
        for c in self.objects[obj].get("components", []):
            if c["type"] == component:
                return list(c["fields"]["size"])
        raise SystemExit(f"tools/levelgen: \"{obj}\" in the base has no {component} size")

    def first(self, *objs):
        """The first of these ids the base has (the machines' ids differ by kind)."""
        for o in objs:
            if o in self.objects:
                return o
        raise SystemExit(f"tools/levelgen: the base has none of {', '.join(objs)}")

    def gates(self):
        """The base's gates in the order they are passed."""
        out, gate = [], "gate_1"
        while gate in self.objects:
            out.append(gate)
            nxt = None
            for c in self.objects[gate].get("components", []):
                if c["type"] == "Trigger_CheckPoint":
                    nxt = c["fields"].get("NextCheckPoint")
            gate = nxt
        return out


def _num(v):
    """Writes whole numbers without a fraction, as the hand-written files do."""
    if isinstance(v, float):
        v = round(v, 3)
        if v.is_integer():
            return int(v)
    return v


def _vec(*v):
    return [_num(x) for x in v]


def heading(a, b):
    """The yaw in degrees that faces from ground point a (x, z) to b."""
    return _num(math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])))


def changes(*overrides, objects=()):
    """Overrides written out in full, for what no piece below covers."""
    return {"overrides": list(overrides), "objects": list(objects)}


def script(**fields):
    """Fields of the level's LevelScript: target (`MaxSliderValue`), instruction lines."""
    return changes({"object": "level", "component": "LevelScript", "fields": fields})


def target(value):
    return script(MaxSliderValue=value)


def _place(obj, x, z, y=0, rotation=None):
    o = {"object": obj, "position": _vec(x, y, z)}
    if rotation is not None:
        o["rotation"] = _vec(0, rotation, 0)
    return o


def move(obj, x, z, y=0, rotation=None):
    return changes(_place(obj, x, z, y, rotation))


def off(*objs):
    """Switches objects of the base off (a gate fewer, a sign the layout does not need)."""
    return changes(*({"object": o, "active": False} for o in objs))


def field(width, length, x=None, z=None, info=None):
    """The field's size (and place when x or z is given); `info` also resizes the strip
    before it that starts the field's introduction, to the field's width plus two metres."""
    out = []
    if x is not None or z is not None:
        out.append({"object": "field", "position": _vec(x or 0, 0, z if z is not None else 108)})
    out.append({"object": "field", "component": "BoxCollider", "fields": {"size": _vec(width, 2, length)}})
    out.append({"object": "field", "component": "MeshRenderer", "fields": {"size": _vec(width, 1, length)}})
    if info:
        out.append({"object": "field_info", "component": "BoxCollider", "fields": {"size": _vec(width + 2, 3, 2)}})
    return changes(*out)


def grid(obj, x, z, rows=None, columns=None):
    """The field's grid of tiles or bushes: its first corner (relative to the field's
    middle) and how many rows (along z) and columns (across) it has."""
    repeat = {}
    if rows is not None:
        repeat["rows"] = rows
    if columns is not None:
        repeat["columns"] = columns
    o = {"object": obj, "position": _vec(x, 0, z)}
    if repeat:
        o["repeat"] = repeat
    return changes(o)


def tiles(x, z, rows=None, columns=None):
    return grid("tile", x, z, rows, columns)


def bushes(x, z, rows=None, columns=None):
    return grid("bush", x, z, rows, columns)


def sign(x, z):
    """The sign that shows by the field once it is done."""
    return move("field_done_sign", x, z)


# --- pieces that read the base ----------------------------------------------------------------

def tile_field(columns, rows, x=0, z=108, margin=0.2):
    """A ploughing or levelling field of whole one-metre tiles, `columns` across and `rows`
    long, its middle at (x, z); its sign, its introduction strip and camera, the arrows before
    it and the marker where the machine comes off move with it."""
    width, length = columns + 2 * margin, rows + 2 * margin
    return _field_moved(width, length, x, z, grid("tile", -(columns - 1) / 2, -(rows - 1) / 2, rows, columns))


def bush_field(columns, rows, x=0, z=108, column_step=4.5, row_step=2):
    """A field of plants in `columns` rows along z, `rows` plants each, its middle at (x, z)."""
    width = (columns - 1) * column_step + 6
    length = (rows - 1) * row_step + 6
    return _field_moved(width, length, x, z, grid("bush", -(columns - 1) * column_step / 2,
                                                  -(rows - 1) * row_step / 2, rows, columns))


def _field_moved(width, length, x, z, grid_piece):
    def piece(base):
        fx, _, fz = base.position("field")
        base_edge = fz - base.size("field")[2] / 2
        edge = z - length / 2  # the near end, where the way from the road comes in
        dx, dz = x - fx, edge - base_edge
        out = [_place("field", x, z)] + field(width, length, info=base.has("field_info"))["overrides"]
        out += grid_piece["overrides"]
        out.append(_place("field_done_sign", x + width / 2 + 3, z))
        # What stands before the field keeps its place before the near end.
        for obj in ("field_info", "field_intro", "directions_field"):
            if base.has(obj) and (dx or dz):
                p = base.position(obj)
                out.append(_place(obj, p[0] + dx, p[2] + dz, p[1]))
        if base.has("field_intro") and (dx or dz):
            out.append(_intro_moved(base, dx, dz))
        return changes(*out)
    return piece


def _intro_moved(base, dx, dz):
    """The field's introduction flies the same path, moved with the field: each keyframe is
    "time x y z pitch yaw roll"."""
    for c in base.objects["field_intro"]["components"]:
        if c["type"] == "TimelineAnimation":
            frames = []
            for frame in c["fields"]["keyframes"]:
                t, x, y, z, *angles = frame.split()
                moved = [t, _text(float(x) + dx), y, _text(float(z) + dz)] + angles
                frames.append(" ".join(moved))
            return {"object": "field_intro", "component": "TimelineAnimation", "fields": {"keyframes": frames}}
    raise SystemExit("tools/levelgen: the field's introduction has no TimelineAnimation")


def _text(v):
    return str(_num(float(v)))


def pump(x, z, side=1):
    """The petrol pump's stop across the way at (x, z), its kiosk beside it on one side
    (1 right, -1 left)."""
    parts = (("petrol_pump", 0), ("pump_column", 5 * side), ("pump_house", 6.5 * side))

    def piece(base):
        if base.has("petrol_pump"):
            return changes(*(_place(o, x + dx, z) for o, dx in parts))
        added = base.borrowed(PATTERN, *(o for o, _ in parts))
        for o, (_, dx) in zip(added, parts):
            o["position"] = _vec(x + dx, 0, z)
        return changes(objects=added)
    return piece


# The level whose pump and gates a base without them borrows.
PATTERN = "normal_10"


def gates(*points):
    """The checkpoint gates, passed in this order, each at a ground point (x, z) and facing
    from the one before (the first from the start). Gates the base has are moved; more are
    added; fewer leave the rest unused."""
    def piece(base):
        have = base.gates()
        out, added = [], []
        if have:
            pattern = base.objects[have[0]]
        else:
            holder, after, pattern = base.borrowed(PATTERN, "checkpoints", "after_gates", "gate_1")
            added += [holder, after]
        previous = (0, 0)
        for k, p in enumerate(points, start=1):
            gid = f"gate_{k}"
            last = k == len(points)
            fields = {"NextCheckPoint": "after_gates" if last else f"gate_{k + 1}",
                      "Last_CheckPoint": last, "Parent_": "checkpoints" if last else None}
            yaw = heading(previous, p)
            previous = p
            if gid in have:
                out.append(_place(gid, p[0], p[1], rotation=yaw))
                out.append({"object": gid, "component": "Trigger_CheckPoint", "fields": fields})
            else:
                gate = copy.deepcopy(pattern)
                gate.update({"id": gid, "parent": "checkpoints", "position": _vec(p[0], 0, p[1]),
                             "rotation": _vec(0, yaw, 0)})
                if k > 1:
                    gate["active"] = False  # each gate shows once the one before is passed
                else:
                    gate.pop("active", None)
                for c in gate["components"]:
                    if c["type"] == "Trigger_CheckPoint":
                        c["fields"] = fields
                added.append(gate)
        for gid in have[len(points):]:
            out.append({"object": gid, "active": False})
        return changes(*out, objects=added)
    return piece


MACHINES = ("free_machine", "free_plough", "free_planer")


def machine(x, z, toward=None):
    """Where the machine waits: its coupling marker at (x, z), the machine 4 m further
    along the way it faces (toward a ground point, default straight up the road)."""
    def piece(base):
        yaw = heading((x, z), toward) if toward else 0
        r = math.radians(yaw)
        mx, mz = x + 4 * math.sin(r), z + 4 * math.cos(r)
        return changes(_place("coupling_point", x, z, rotation=yaw),
                       _place(base.first(*MACHINES), mx, mz, rotation=yaw))
    return piece


def drop(x, z):
    """The marker where the machine comes off after the field (and, on levels with one,
    the turning place beyond it)."""
    def piece(base):
        out = [_place("uncoupling_point", x, z)]
        if base.has("turning_place"):
            ux, _, uz = base.position("uncoupling_point")
            tx, _, tz = base.position("turning_place")
            out.append(_place("turning_place", x + tx - ux, z + tz - uz))
        return changes(*out)
    return piece


# What stands at each kind of delivery point, moved with it.
DESTINATIONS = ("yard", "mill", "mill_silo", "dairy", "dairy_tank", "barn", "barn_fence")


def deliver(x, z, road=40):
    """A transport level's delivery point at (x, z): the yard and its buildings move with it,
    its road leads `road` metres from the yard back toward home, and the arrows painted on
    the way there and back stand evenly along the straight way, facing along it."""
    def piece(base):
        bx, _, bz = base.position("delivery_point")
        dx, dz = x - bx, z - bz
        out = [_place("delivery_point", x, z)]
        for obj in DESTINATIONS:
            if base.has(obj):
                p = base.position(obj)
                out.append({"object": obj, "position": _vec(p[0] + dx, p[1], p[2] + dz)})
        if base.has("road_0"):
            home = heading((x, z), (0, 0))
            r = math.radians(home)
            out.append(_place("road_0", x + math.sin(r) * road / 2, z + math.cos(r) * road / 2, rotation=home))
            out.append({"object": "road_0", "component": "MeshRenderer", "fields": {"size": _vec(8, 1, road)}})
        out += _marks(base, "directions_delivery_", (0, 0), (x, z))
        out += _marks(base, "directions_home_", (x, z), (0, 0))
        return changes(*out)
    return piece


def _marks(base, prefix, start, end):
    ids = []
    while base.has(f"{prefix}{len(ids)}"):
        ids.append(f"{prefix}{len(ids)}")
    yaw = heading(start, end)
    out = []
    for k, obj in enumerate(ids, start=1):
        f = k / (len(ids) + 1)
        out.append(_place(obj, start[0] + (end[0] - start[0]) * f, start[1] + (end[1] - start[1]) * f, rotation=yaw))
    return out


def road_gates(count, first=30, step=8, sway=0):
    """`count` gates up the fenced road from z = `first`, every `step` metres, swaying
    `sway` metres left and right of its middle."""
    return gates(*((sway * (1 if k % 2 else -1) if sway else 0, first + step * k) for k in range(count)))
