"""Shapes that several models share: wheels that turn about their node's x axis, oriented
boxes for tilted parts, rows of small things."""

import math


def oriented_box(node, material, center, size, yaw=0.0, pitch=0.0, roll=0.0):
    """A box turned by degrees: roll about z, then pitch about x, then yaw about y."""
    cy_, sy_ = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    cp, sp = math.cos(math.radians(pitch)), math.sin(math.radians(pitch))
    cr, sr = math.cos(math.radians(roll)), math.sin(math.radians(roll))

    def turn(v):
        x, y, z = v
        x, y = x * cr - y * sr, x * sr + y * cr
        y, z = y * cp - z * sp, y * sp + z * cp
        x, z = x * cy_ + z * sy_, -x * sy_ + z * cy_
        return (center[0] + x, center[1] + y, center[2] + z)

    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    bottom = [turn((-hx, -hy, -hz)), turn((hx, -hy, -hz)), turn((hx, -hy, hz)), turn((-hx, -hy, hz))]
    top = [turn((-hx, hy, -hz)), turn((hx, hy, -hz)), turn((hx, hy, hz)), turn((-hx, hy, hz))]
    node.hull(material, bottom, top)


def wheel(parent, name, center, radius, width, rim="rim", tyre="tyre", lugs=0, segments=12):
    """A wheel node at its hub: the tyre, the rim and, on tractor tyres, tread lugs that
    show it turning. The node turns about its own x axis (and about y when it steers)."""
    w = parent.child(name, center)
    w.cylinder(tyre, (0, 0, 0), radius - (0.05 if lugs else 0.0), width, "x", segments)
    for side in (-1, 1):
        w.cylinder(rim, (side * width * 0.5, 0, 0), radius * 0.62, 0.04, "x", segments)
        w.cylinder("dark_metal", (side * (width * 0.5 + 0.03), 0, 0), radius * 0.18, 0.06, "x", 6)
    for k in range(lugs):
        a = 360.0 * k / lugs
        r = radius - 0.035
        c = (0.0, r * math.cos(math.radians(a)), r * math.sin(math.radians(a)))
        oriented_box(w, tyre, c, (width * 0.9, 0.07, radius * 0.22), pitch=a)
    return w


def grid(rows, columns, spacing_x, spacing_z):
    """Centres of a rows x columns grid around the origin, row by row."""
    for r in range(rows):
        for c in range(columns):
            yield ((c - (columns - 1) / 2) * spacing_x, (r - (rows - 1) / 2) * spacing_z)
