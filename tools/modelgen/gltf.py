"""Low-poly geometry and the glTF 2.0 writer behind the game's models.

Parts are built in the game's own axes (x right, y up, z forward, metres) from flat-shaded
boxes, prisms, cylinders, cones and spheres, one colour (material) each. A model is a tree
of named nodes; write_gltf turns it into one .gltf file with its buffer embedded as a data
URI. glTF is right-handed with the asset's front towards +Z, so x is mirrored on the way
out (the game mirrors it back when it loads the file).
"""

import base64
import json
import math
import struct


def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


class Part:
    """Triangles of one material: positions, normals and indices."""

    def __init__(self, material):
        self.material = material
        self.positions = []
        self.normals = []
        self.indices = []

    def face(self, points, normal=None):
        """A flat convex polygon, corners counter-clockwise seen from outside."""
        if normal is None:
            normal = polygon_normal(points)
        base = len(self.positions)
        for p in points:
            self.positions.append(tuple(p))
            self.normals.append(normal)
        for k in range(1, len(points) - 1):
            self.indices.extend((base, base + k, base + k + 1))


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def normalize(v):
    length = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    if length < 1e-12:
        return (0.0, 1.0, 0.0)
    return (v[0] / length, v[1] / length, v[2] / length)


def polygon_normal(points):
    # Newell's method: robust for any planar polygon. The game's axes are left-handed, so a
    # polygon counter-clockwise seen from outside has its normal along b x a.
    n = [0.0, 0.0, 0.0]
    for i, p in enumerate(points):
        q = points[(i + 1) % len(points)]
        n[0] += (p[1] - q[1]) * (p[2] + q[2])
        n[1] += (p[2] - q[2]) * (p[0] + q[0])
        n[2] += (p[0] - q[0]) * (p[1] + q[1])
    return tuple(-x for x in normalize(n))


class Node:
    """A named node: where it sits in its parent, its parts and its children."""

    def __init__(self, name, translation=(0.0, 0.0, 0.0)):
        self.name = name
        self.translation = translation
        self.parts = {}
        self.children = []
        self.animations = []  # on a model's root: (name, path, times, values), see animate

    def animate(self, name, path, times, values):
        """An animation of this node (the model's root): `path` "scale", "translation" or
        "rotation" (quaternions x, y, z, w in the game's axes), one value per time, seconds
        from the start. The game's Animator plays it on the object when it is switched on."""
        self.animations.append((name, path, list(times), [tuple(v) for v in values]))

    def part(self, material):
        if material not in self.parts:
            self.parts[material] = Part(material)
        return self.parts[material]

    def child(self, name, translation=(0.0, 0.0, 0.0)):
        node = Node(name, translation)
        self.children.append(node)
        return node

    # --- shapes (positions in this node's space) ---------------------------------------

    def box(self, material, center, size, taper=(1.0, 1.0)):
        """A box; `taper` shrinks the top face in x and z (bonnets, roofs, hoppers)."""
        cx, cy, cz = center
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        tx, tz = hx * taper[0], hz * taper[1]
        b = [(cx - hx, cy - hy, cz - hz), (cx + hx, cy - hy, cz - hz), (cx + hx, cy - hy, cz + hz), (cx - hx, cy - hy, cz + hz)]
        t = [(cx - tx, cy + hy, cz - tz), (cx + tx, cy + hy, cz - tz), (cx + tx, cy + hy, cz + tz), (cx - tx, cy + hy, cz + tz)]
        self.hull(material, b, t)

    def hull(self, material, bottom, top):
        """A solid between two quads (or polygons) of equal corner count, bottom and top
        listed in the same order, counter-clockwise seen from above."""
        p = self.part(material)
        p.face(list(reversed(bottom)))
        p.face(top)
        n = len(bottom)
        for i in range(n):
            j = (i + 1) % n
            p.face([bottom[i], bottom[j], top[j], top[i]])

    def prism(self, material, center, size):
        """A roof: a triangular prism along z, ridge on top."""
        cx, cy, cz = center
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        p = self.part(material)
        for z, flip in ((cz - hz, False), (cz + hz, True)):
            tri = [(cx - hx, cy - hy, z), (cx + hx, cy - hy, z), (cx, cy + hy, z)]
            p.face(list(reversed(tri)) if flip else tri)
        p.face([(cx - hx, cy - hy, cz - hz), (cx, cy + hy, cz - hz), (cx, cy + hy, cz + hz), (cx - hx, cy - hy, cz + hz)])
        p.face([(cx + hx, cy - hy, cz + hz), (cx, cy + hy, cz + hz), (cx, cy + hy, cz - hz), (cx + hx, cy - hy, cz - hz)])
        p.face([(cx - hx, cy - hy, cz + hz), (cx + hx, cy - hy, cz + hz), (cx + hx, cy - hy, cz - hz), (cx - hx, cy - hy, cz - hz)])

    def cylinder(self, material, center, radius, length, axis="y", segments=10, top_radius=None, cap_material=None):
        """A faceted cylinder (or cone frustum with `top_radius`) along an axis."""
        top_radius = radius if top_radius is None else top_radius

        def place(a, r, h):
            u, v = r * math.cos(a), r * math.sin(a)
            if axis == "y":
                return (center[0] + u, center[1] + h, center[2] + v)
            if axis == "x":
                return (center[0] + h, center[1] + v, center[2] + u)
            return (center[0] + v, center[1] + u, center[2] + h)

        angles = [2 * math.pi * (i + 0.5) / segments for i in range(segments)]
        bottom = [place(a, radius, -length / 2) for a in angles]
        top = [place(a, max(top_radius, 1e-4), length / 2) for a in angles]
        # Rings run counter-clockwise seen from the +axis end.
        p = self.part(material)
        caps = self.part(cap_material or material)
        caps.face(list(reversed(bottom)))
        if top_radius > 0:
            caps.face(top)
        n = len(bottom)
        for i in range(n):
            j = (i + 1) % n
            if top_radius > 0:
                p.face([bottom[i], bottom[j], top[j], top[i]])
            else:
                p.face([bottom[i], bottom[j], top[i]])

    def cone(self, material, center, radius, height, segments=8):
        """A cone standing on its base centred at `center`."""
        c = (center[0], center[1] + height / 2, center[2])
        self.cylinder(material, c, radius, height, "y", segments, top_radius=0.0)

    def sphere(self, material, center, radius, rings=4, segments=8, squash=1.0):
        """A faceted ball; `squash` scales its height (tree crowns, bales)."""
        p = self.part(material)

        def at(r, s):
            phi = -math.pi / 2 + math.pi * r / rings
            a = 2 * math.pi * s / segments
            rr = radius * math.cos(phi)
            return (center[0] + rr * math.cos(a), center[1] + radius * squash * math.sin(phi), center[2] + rr * math.sin(a))

        for r in range(rings):
            for s in range(segments):
                a, b, c, d = at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s)
                if r == 0:
                    p.face([a, c, d])
                elif r == rings - 1:
                    p.face([a, b, d])
                else:
                    p.face([a, b, c, d])


# --- the writer --------------------------------------------------------------------------


def _num(x):
    """Rounded for stable, readable text."""
    x = round(float(x), 5)
    return 0.0 if x == 0 else x


class _Buffer:
    def __init__(self):
        self.data = bytearray()
        self.views = []
        self.accessors = []

    def add(self, blob, target, count, component, kind, minmax=None):
        while len(self.data) % 4:
            self.data.append(0)
        view = {"buffer": 0, "byteOffset": len(self.data), "byteLength": len(blob)}
        if target is not None:
            view["target"] = target
        self.views.append(view)
        self.data.extend(blob)
        accessor = {"bufferView": len(self.views) - 1, "componentType": component, "count": count, "type": kind}
        if minmax:
            accessor["min"], accessor["max"] = minmax
        self.accessors.append(accessor)
        return len(self.accessors) - 1


def write_gltf(path, root, palette, minimap=None):
    """Writes the node tree `root` as a .gltf file; `palette` maps material names to sRGB
    colours (r, g, b) in 0..1, stored as linear baseColorFactor, or (r, g, b, a) for a
    see-through material (glass), written blended with that opacity. `minimap`, the sRGB
    colour the model stands for on the minimap, goes into the scene's extras as
    "minimapColor"; without it the model stays off the map."""
    buf = _Buffer()
    nodes, meshes, materials, material_index = [], [], [], {}

    def material(name):
        if name not in material_index:
            r, g, b, *alpha = palette[name]
            a = alpha[0] if alpha else 1.0
            entry = {
                "name": name,
                "pbrMetallicRoughness": {
                    "baseColorFactor": [_num(srgb_to_linear(r)), _num(srgb_to_linear(g)), _num(srgb_to_linear(b)), _num(a)],
                    "metallicFactor": 0.0,
                    "roughnessFactor": 0.9,
                },
            }
            if a < 1.0:
                entry["alphaMode"] = "BLEND"
                entry["doubleSided"] = True
            materials.append(entry)
            material_index[name] = len(materials) - 1
        return material_index[name]

    def mirrored(v):
        return (-v[0], v[1], v[2])

    def primitive(part):
        pos = [tuple(_num(c) for c in mirrored(p)) for p in part.positions]
        nor = [mirrored(n) for n in part.normals]
        lo = [_num(min(p[i] for p in pos)) for i in range(3)]
        hi = [_num(max(p[i] for p in pos)) for i in range(3)]
        pos_blob = struct.pack("<%df" % (3 * len(pos)), *[c for p in pos for c in p])
        nor_blob = struct.pack("<%df" % (3 * len(nor)), *[c for n in nor for c in n])
        # The same triangles seen from glTF's axes: the corners keep their order, since
        # mirroring the axes is not mirroring the shape.
        idx = part.indices
        if len(pos) > 65535:
            raise ValueError("a part holds more than 65535 corners")
        idx_blob = struct.pack("<%dH" % len(idx), *idx)
        return {
            "attributes": {
                "POSITION": buf.add(pos_blob, 34962, len(pos), 5126, "VEC3", (lo, hi)),
                "NORMAL": buf.add(nor_blob, 34962, len(nor), 5126, "VEC3"),
            },
            "indices": buf.add(idx_blob, 34963, len(idx), 5123, "SCALAR"),
            "material": material(part.material),
        }

    def visit(node):
        entry = {"name": node.name}
        t = mirrored(node.translation)
        if any(abs(c) > 1e-9 for c in t):
            entry["translation"] = [_num(c) for c in t]
        index = len(nodes)
        nodes.append(entry)
        parts = [p for p in node.parts.values() if p.indices]
        if parts:
            meshes.append({"name": node.name, "primitives": [primitive(p) for p in parts]})
            entry["mesh"] = len(meshes) - 1
        if node.children:
            entry["children"] = [visit(c) for c in node.children]
        return index

    visit(root)
    animations = {}
    for name, moved, times, values in root.animations:
        if moved == "translation":
            values = [mirrored(v) for v in values]
        elif moved == "rotation":
            values = [(v[0], -v[1], -v[2], v[3]) for v in values]  # x mirrored
        width = 4 if moved == "rotation" else 3
        times_blob = struct.pack("<%df" % len(times), *[_num(t) for t in times])
        values_blob = struct.pack("<%df" % (width * len(values)), *[_num(c) for v in values for c in v])
        anim = animations.setdefault(name, {"name": name, "samplers": [], "channels": []})
        anim["samplers"].append({
            "input": buf.add(times_blob, None, len(times), 5126, "SCALAR", ([_num(min(times))], [_num(max(times))])),
            "output": buf.add(values_blob, None, len(values), 5126, "VEC4" if width == 4 else "VEC3"),
            "interpolation": "LINEAR",
        })
        anim["channels"].append({"sampler": len(anim["samplers"]) - 1, "target": {"node": 0, "path": moved}})
    scene = {"name": root.name, "nodes": [0]}
    if minimap is not None:
        scene["extras"] = {"minimapColor": [_num(c) for c in minimap[:3]]}
    doc = {
        "asset": {"version": "2.0", "generator": "farmsim modelgen"},
        "scene": 0,
        "scenes": [scene],
        "nodes": nodes,
        "meshes": meshes,
        "materials": materials,
        **({"animations": list(animations.values())} if animations else {}),
        "accessors": buf.accessors,
        "bufferViews": buf.views,
        "buffers": [{
            "byteLength": len(buf.data),
            "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(buf.data)).decode("ascii"),
        }],
    }
    text = json.dumps(doc, indent=1) + "\n"
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
