"""The farm's buildings and the marks on the ground: the mill and its silo, the dairy and
its milk tank, the yard in front of them, the shed the garage shows the tractors in, the pads where machines couple, cargo is
delivered and the drone takes off, the painted arrows and stripes of the roads, the sign
a finished field shows, the parking flag and the unlevelled heaps of a field.

Buildings stand on the ground at their origin, doors towards -z (the yard in front of
them). Marks lie flat, a few centimetres thick, at their origin.
"""

import math

from gltf import Node
from shapes import oriented_box


def windows(node, x_positions, y, z, size=(1.0, 1.0), frame="white", glass="glass", sign=-1):
    """A row of framed windows on the wall at depth z (sign: the side the wall faces)."""
    for x in x_positions:
        node.box(frame, (x, y, z + sign * 0.02), (size[0] + 0.2, size[1] + 0.2, 0.04))
        node.box(glass, (x, y, z + sign * 0.04), (size[0], size[1], 0.04))


def mill():
    """A flour mill 10 m wide and 8 m deep: stone walls, a red tiled roof, a loading door
    with a hoist beam above it and sacks by the door."""
    root = Node("mill")
    m = root.child("mill")
    m.box("stone", (0, 3.0, 0), (10.0, 6.0, 8.0))
    m.box("stone_dark", (0, 0.3, 0), (10.2, 0.6, 8.2))
    m.prism("roof_tile", (0, 7.4, 0), (10.8, 2.8, 8.6))
    m.box("roof_tile", (0, 6.05, 0), (10.6, 0.1, 8.4))
    # Loading door and hoist towards the yard.
    m.box("wood", (0, 1.6, -4.02), (3.2, 3.2, 0.06))
    for k in range(5):
        m.box("wood_light", (-1.28 + 0.64 * k, 1.6, -4.06), (0.08, 3.0, 0.04))
    m.box("wood", (0, 5.4, -4.5), (0.25, 0.25, 1.2))
    m.box("dark_metal", (0, 4.6, -5.05), (0.04, 1.5, 0.04))
    windows(m, (-3.4, 3.4), 2.2, -4.0)
    windows(m, (-3.4, 0.0, 3.4), 4.6, -4.0, (0.8, 0.8))
    windows(m, (-2.0, 2.0), 3.0, 4.0, sign=1)
    # The sign board: a wheat ear on white.
    m.box("white", (0, 6.9, -3.6), (2.4, 0.9, 0.08))
    m.cone("wheat", (0, 6.55, -3.68), 0.22, 0.7, 6)
    # Sacks of flour stacked by the door.
    for x, y in ((2.4, 0.25), (3.0, 0.25), (2.7, 0.65)):
        m.box("sack", (x, y, -4.6), (0.55, 0.4, 0.7), taper=(0.8, 0.8))
    return root


def silo():
    """A grain silo 4 m across and 11 m high with a cone roof, a ladder and a chute."""
    root = Node("silo")
    s = root.child("silo")
    s.cylinder("concrete", (0, 0.2, 0), 2.2, 0.4, "y", 14)
    s.cylinder("metal", (0, 5.2, 0), 2.0, 9.6, "y", 14)
    for y in (2.0, 4.4, 6.8, 9.2):
        s.cylinder("dark_metal", (0, y, 0), 2.04, 0.12, "y", 14)
    s.cylinder("metal", (0, 10.6, 0), 2.1, 1.2, "y", 14, top_radius=0.3)
    s.cylinder("dark_metal", (0, 11.3, 0), 0.35, 0.3, "y", 8)
    for side in (-1, 1):
        s.box("dark_metal", (side * 0.22, 5.5, -2.05), (0.05, 10.0, 0.05))
    for k in range(20):
        s.box("dark_metal", (0, 0.8 + 0.5 * k, -2.05), (0.44, 0.04, 0.04))
    oriented_box(s, "dark_metal", (-1.6, 2.2, -1.6), (0.3, 0.3, 2.2), yaw=45, pitch=35)
    return root


def dairy():
    """A dairy 12 m wide and 8 m deep: white walls, a blue roof, a wide door to the yard
    with a milk can painted above it."""
    root = Node("dairy")
    d = root.child("dairy")
    d.box("white", (0, 2.5, 0), (12.0, 5.0, 8.0))
    d.box("concrete", (0, 0.25, 0), (12.2, 0.5, 8.2))
    d.prism("roof_blue", (0, 5.9, 0), (12.8, 1.8, 8.6))
    d.box("roof_blue", (0, 5.05, 0), (12.6, 0.1, 8.4))
    d.box("blue", (0, 1.6, -4.02), (3.6, 3.2, 0.06))
    d.box("dark_metal", (0, 1.6, -4.06), (0.06, 3.2, 0.04))
    windows(d, (-4.2, 4.2), 2.6, -4.0, (1.4, 1.0))
    windows(d, (-3.0, 0.0, 3.0), 2.6, 4.0, (1.4, 1.0), sign=1)
    # The milk can sign over the door.
    d.box("blue", (0, 4.15, -4.04), (1.6, 1.3, 0.04))
    d.cylinder("milk_can", (0, 4.05, -4.1), 0.3, 0.7, "y", 10)
    d.cylinder("milk_can", (0, 4.5, -4.1), 0.3, 0.2, "y", 10, top_radius=0.14)
    return root


def milk_tank():
    """A steel milk tank 3 m across and 6.5 m high on four legs, with a walkway on top."""
    root = Node("milk_tank")
    t = root.child("tank")
    for sx in (-1, 1):
        for sz in (-1, 1):
            t.box("dark_metal", (sx * 1.0, 0.6, sz * 1.0), (0.15, 1.2, 0.15))
    t.cylinder("milk_can", (0, 3.6, 0), 1.5, 4.8, "y", 14)
    t.cylinder("milk_can", (0, 1.0, 0), 1.5, 0.4, "y", 14, top_radius=1.5)
    t.cylinder("milk_can", (0, 6.2, 0), 1.5, 0.4, "y", 14, top_radius=0.9)
    t.cylinder("blue", (0, 3.6, 0), 1.53, 0.5, "y", 14)
    t.box("dark_metal", (0, 6.5, 0), (3.2, 0.06, 0.8))
    for side in (-1, 1):
        t.box("dark_metal", (side * 1.58, 6.9, 0), (0.05, 0.8, 0.8))
    t.cylinder("dark_metal", (0, 0.8, -1.5), 0.1, 0.8, "z", 6)
    return root


def yard():
    """A gravel yard 24 m square edged with kerb stones; scenes scale it to their yard."""
    root = Node("yard")
    y = root.child("yard")
    y.box("tex_dirt", (0, 0.015, 0), (24.0, 0.03, 24.0))
    for k in range(12):
        c = -11.0 + 2.0 * k
        for x, z, size in ((c, -12.0, (1.9, 0.14, 0.3)), (c, 12.0, (1.9, 0.14, 0.3)),
                           (-12.0, c, (0.3, 0.14, 1.9)), (12.0, c, (0.3, 0.14, 1.9))):
            y.box("concrete", (x, 0.07, z), size)
    # A patch of concrete where the loads are dropped.
    y.box("concrete", (0, 0.02, 0), (9.0, 0.04, 9.0))
    return root


def outline(node, material, width, depth, line=0.25, height=0.03):
    """A painted rectangle's border, centred on the origin."""
    for side in (-1, 1):
        node.box(material, (side * (width - line) / 2, height / 2, 0), (line, height, depth))
        node.box(material, (0, height / 2, side * (depth - line) / 2), (width - 2 * line, height, line))


def chevron(node, material, center, width, length, line=0.3, height=0.03):
    """A painted chevron pointing +z."""
    x, z = center
    angle = math.degrees(math.atan2(width / 2, length))
    arm = math.hypot(width / 2, length)
    for side in (-1, 1):
        oriented_box(node, material, (x + side * width / 4, height / 2, z - length / 2), (line, height, arm), yaw=-side * angle)


def pad_coupling():
    """Where a machine is picked up or left: an 8 x 3 m frame with chevrons towards +z."""
    root = Node("pad_coupling")
    p = root.child("pad")
    p.box("pad_fill", (0, 0.01, 0), (7.6, 0.02, 2.6))
    outline(p, "paint", 8.0, 3.0)
    for x in (-2.4, 0.0, 2.4):
        chevron(p, "paint", (x, 0.6), 1.4, 0.9)
    return root


def pad_delivery():
    """Where cargo is dropped: an 8 m square frame with an arrow pointing down into a box."""
    root = Node("pad_delivery")
    p = root.child("pad")
    p.box("pad_fill", (0, 0.01, 0), (7.6, 0.02, 7.6))
    outline(p, "paint", 8.0, 8.0)
    outline(p, "paint", 3.2, 2.4, 0.2)
    p.box("paint", (0, 0.015, 2.3), (0.5, 0.03, 1.6))
    chevron(p, "paint", (0, 1.7), 1.8, 1.0, 0.35)
    for sx in (-1, 1):
        for sz in (-1, 1):
            p.box("paint", (sx * 3.3, 0.015, sz * 3.3), (0.6, 0.03, 0.6))
    return root


def pad_takeoff():
    """The drone's take-off pad: a 7 m square with a ring and an H."""
    root = Node("pad_takeoff")
    p = root.child("pad")
    p.box("concrete", (0, 0.01, 0), (7.0, 0.02, 7.0))
    outline(p, "paint", 7.0, 7.0, 0.2)
    segments = 20
    for k in range(segments):
        a = 360.0 * k / segments
        r = 2.6
        oriented_box(p, "paint", (r * math.sin(math.radians(a)), 0.015, r * math.cos(math.radians(a))),
                     (0.85, 0.03, 0.25), yaw=a + 90)
    for side in (-1, 1):
        p.box("pad_fill", (side * 0.7, 0.02, 0), (0.35, 0.03, 2.4))
    p.box("pad_fill", (0, 0.02, 0), (1.4, 0.03, 0.35))
    return root


def road_arrows():
    """Direction marks painted on a road: three chevrons along 6 m, pointing +z."""
    root = Node("road_arrows")
    a = root.child("arrows")
    for z in (-2.0, 0.0, 2.0):
        chevron(a, "paint", (0, z + 0.6), 1.6, 0.9, 0.28)
    return root


def paint_stripe():
    """One square metre of road paint; scenes stretch it into stripes."""
    root = Node("paint_stripe")
    root.child("stripe").box("paint", (0, 0.015, 0), (1.0, 0.03, 1.0))
    return root


def field_sign():
    """The board a finished field shows: 3 x 1.5 m on two posts, a green tick on white."""
    root = Node("field_sign")
    s = root.child("sign")
    for side in (-1, 1):
        s.box("wood", (side * 1.3, 1.6, 0.08), (0.14, 3.2, 0.14))
    s.box("wood", (0, 2.5, 0), (3.1, 1.6, 0.1))
    s.box("white", (0, 2.5, -0.06), (2.8, 1.3, 0.04))
    oriented_box(s, "display", (-0.35, 2.35, -0.09), (0.22, 0.6, 0.04), roll=40)
    oriented_box(s, "display", (0.2, 2.55, -0.09), (0.22, 1.1, 0.04), roll=-35)
    return root


def flag():
    """A blue flag on a 6 m pole, the cloth towards +x."""
    root = Node("flag")
    f = root.child("flag")
    f.cylinder("concrete", (0, 0.1, 0), 0.3, 0.2, "y", 8)
    f.cylinder("white", (0, 3.0, 0), 0.07, 6.0, "y", 8)
    f.sphere("yellow", (0, 6.05, 0), 0.12, 3, 6)
    # A cloth in three panels, each a little turned, as if the wind moved it.
    for k, yaw in enumerate((6, -8, 5)):
        oriented_box(f, "blue_paint", (0.3 + 0.6 * k, 5.4, 0.04 * (k % 2)), (0.62, 1.1, 0.04), yaw=yaw)
    return root


def soil_heap():
    """A tile of unlevelled ground, 1 m square and about 0.25 m high, lumpy on top."""
    root = Node("soil_heap")
    h = root.child("heap")
    h.box("soil", (0, 0.07, 0), (1.0, 0.14, 1.0))
    for x, z, r, s in ((-0.22, -0.2, 0.3, 0.45), (0.25, -0.18, 0.26, 0.5), (-0.18, 0.24, 0.27, 0.42), (0.22, 0.22, 0.3, 0.38)):
        h.sphere("soil_worked", (x, 0.14, z), r, 3, 6, squash=s)
    h.box("stone_dark", (0.05, 0.2, 0.02), (0.09, 0.07, 0.08))
    return root


def tractor_shed():
    """The garage where the tractors are shown: four wooden walls round a floor 20 m square,
    open to the sky, the wall towards -z with a wide doorway, and a workbench, a stack of
    tyres and a window in the back wall. The garage's camera circles the tractor inside the
    walls, 9 m out at most. Its floor lies just under the ground's level, so the turntable
    stands on it."""
    half = 10.0
    root = Node("tractor_shed")
    s = root.child("shed")
    s.box("concrete", (0, -0.09, 0), (2 * half + 0.4, 0.06, 2 * half + 0.4))
    # The back and side walls of planks, posts at the corners and a beam along the top.
    s.box("wood", (0, 2.6, half), (2 * half, 5.2, 0.2))
    for side in (-1, 1):
        s.box("wood", (side * half, 2.6, 0), (0.2, 5.2, 2 * half))
        s.box("wood_light", (side * (half - 0.1), 2.6, -(half - 0.1)), (0.4, 5.2, 0.4))
        s.box("wood_light", (side * (half - 0.1), 2.6, half - 0.1), (0.4, 5.2, 0.4))
        # The front wall either side of the doorway, and its door posts.
        s.box("wood", (side * (half + 4.0) / 2, 2.6, -half), (half - 4.0, 5.2, 0.2))
        s.box("wood_light", (side * 4.0, 2.6, -half + 0.12), (0.4, 5.2, 0.4))
    s.box("wood", (0, 4.7, -half), (8.0, 1.0, 0.2))
    for k in range(19):
        s.box("wood_light", (-9.0 + k, 2.6, half - 0.12), (0.06, 5.2, 0.04))
    for side in (-1, 1):
        for k in range(19):
            s.box("wood_light", (side * (half - 0.12), 2.6, -9.0 + k), (0.04, 5.2, 0.06))
    for side in (-1, 1):
        s.box("wood_light", (0, 5.3, side * half), (2 * half + 0.4, 0.3, 0.3))
        s.box("wood_light", (side * half, 5.3, 0), (0.3, 0.3, 2 * half + 0.4))
    # A window with light coming in.
    s.box("white", (3.5, 3.0, half - 0.14), (2.6, 1.6, 0.06))
    s.box("light", (3.5, 3.0, half - 0.16), (2.3, 1.3, 0.04))
    s.box("white", (3.5, 3.0, half - 0.18), (0.1, 1.3, 0.04))
    # The workbench with a toolbox and tools on the wall.
    s.box("wood", (-3.5, 0.9, half - 0.7), (3.2, 0.1, 0.9))
    for x in (-4.95, -2.05):
        s.box("dark_metal", (x, 0.45, half - 0.7), (0.1, 0.9, 0.8))
    s.box("red", (-4.2, 1.1, half - 0.7), (0.7, 0.3, 0.35))
    s.box("dark_metal", (-3.5, 2.0, half - 0.14), (2.4, 1.2, 0.04))
    for k in range(5):
        s.box("metal", (-4.4 + 0.45 * k, 2.0, half - 0.18), (0.06, 0.7, 0.04))
    # Spare tyres stacked in the corner.
    for k in range(4):
        s.cylinder("tyre", (half - 1.4, 0.15 + 0.3 * k, half - 1.4), 0.55, 0.28, "y", 12)
        s.cylinder("dark_metal", (half - 1.4, 0.15 + 0.3 * k, half - 1.4), 0.3, 0.3, "y", 8)
    # Oil drums.
    for x, z in ((-(half - 1.0), half - 2.8), (-(half - 1.7), half - 2.4)):
        s.cylinder("blue", (x, 0.45, z), 0.3, 0.9, "y", 10)
        s.cylinder("dark_metal", (x, 0.6, z), 0.31, 0.05, "y", 10)
    return root


def models():
    return {
        "mill": mill(),
        "silo": silo(),
        "dairy": dairy(),
        "milk_tank": milk_tank(),
        "yard": yard(),
        "pad_coupling": pad_coupling(),
        "pad_delivery": pad_delivery(),
        "pad_takeoff": pad_takeoff(),
        "road_arrows": road_arrows(),
        "paint_stripe": paint_stripe(),
        "field_sign": field_sign(),
        "flag": flag(),
        "soil_heap": soil_heap(),
        "tractor_shed": tractor_shed(),
    }
