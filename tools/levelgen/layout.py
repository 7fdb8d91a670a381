"""What a row of a series table is, and the small pieces a level is made of.

A row is a `Level`: its index in the series, its file under content/levels/, its briefing
line and, for a level this program writes, the level it is a variant of and the changes
that make it its own. Each piece below returns the overrides (changes to objects of the
base level) or the added objects for one thing a player meets: the field, the pump, the
gates, the machine, the parking spot. Positions are metres on the ground (x across, z
along the road from the farmyard); the tractor always starts at the origin facing +z.
"""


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

    def content(self):
        """The variant file's JSON value, or None for a hand-written level."""
        if self.base is None:
            return None
        overrides, objects = [], []
        for piece in self.pieces:
            overrides += piece.get("overrides", [])
            objects += piece.get("objects", [])
        out = {"format": 1, "base": "levels/" + self.base + ".json", "overrides": overrides}
        if objects:
            out["objects"] = objects
        return out


def _num(v):
    """Writes whole numbers without a fraction, as the hand-written files do."""
    if isinstance(v, float) and v.is_integer():
        return int(v)
    return v


def _vec(*v):
    return [_num(x) for x in v]


def changes(*overrides, objects=()):
    """Overrides written out in full, for what no piece below covers."""
    return {"overrides": list(overrides), "objects": list(objects)}


def script(**fields):
    """Fields of the level's LevelScript: target (`MaxSliderValue`), instruction lines."""
    return changes({"object": "level", "component": "LevelScript", "fields": fields})


def target(value):
    return script(MaxSliderValue=value)


def move(obj, x, z, y=0, rotation=None):
    o = {"object": obj, "position": _vec(x, y, z)}
    if rotation is not None:
        o["rotation"] = _vec(0, rotation, 0)
    return changes(o)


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
