"""The driven things: the garage's tractors, the car, the drone, the farmer and the seated driver,
and the round badges of the level series they carry (a wheat ear, a cotton boll).

Every vehicle stands on the ground at its origin, front towards +z. Wheels are nodes named
wheel_front_left/right and wheel_rear_left/right at their hubs; the game turns every
wheel_* node with the speed and steers the wheel_front_* ones. The drone comes whole and in
parts (body, turbine) so that the game can spin each turbine with its engine; the farmer's
arms and legs are nodes at the shoulder and hip, so the game can swing them.
"""

import math

from gltf import Node
from shapes import oriented_box, wheel


def tractor(name, paint, trim, rim, scale=1.0, style="classic"):
    s = scale
    root = Node(name)
    body = root.child("body")
    rear_r, front_r = 0.7 * s, 0.45 * s
    rear_z, front_z = -1.15 * s, 1.15 * s
    bonnet_len = (1.9 if style == "long" else 1.6) * s
    bonnet_z = front_z - 0.3 * s
    # Chassis and engine block under the bonnet.
    body.box("dark_metal", (0, 0.62 * s, 0.1 * s), (0.8 * s, 0.45 * s, 3.1 * s))
    body.box(paint, (0, 1.08 * s, bonnet_z), (1.16 * s, 0.62 * s, bonnet_len), taper=(0.86, 0.97))
    body.box("grille", (0, 1.02 * s, bonnet_z + bonnet_len / 2 + 0.02 * s), (0.9 * s, 0.46 * s, 0.06 * s))
    for side in (-1, 1):
        body.box("light", (side * 0.34 * s, 1.24 * s, bonnet_z + bonnet_len / 2 + 0.04 * s), (0.16 * s, 0.1 * s, 0.04 * s))
        # A trim stripe along each side of the bonnet.
        body.box(trim, (side * 0.55 * s, 1.2 * s, bonnet_z), (0.03 * s, 0.08 * s, bonnet_len * 0.9))
    body.cylinder("dark_metal", (0.32 * s, 1.7 * s, bonnet_z + 0.3 * s), 0.05 * s, 0.9 * s, "y", 6)
    if style == "big":
        body.cylinder("dark_metal", (-0.32 * s, 1.7 * s, bonnet_z + 0.3 * s), 0.05 * s, 0.9 * s, "y", 6)
        # Front weights on a carrier.
        for k in range(4):
            body.box("dark_metal", (0, 0.62 * s, bonnet_z + bonnet_len / 2 + (0.12 + 0.1 * k) * s), (0.95 * s, 0.4 * s, 0.08 * s))
    # Mudguards over the big wheels and the steps.
    for side in (-1, 1):
        x = side * 1.0 * s
        body.box(paint, (x, rear_r * 2 + 0.08 * s, rear_z), (0.48 * s, 0.06 * s, 1.1 * s))
        body.box(paint, (x, rear_r * 1.75, rear_z + 0.6 * s), (0.48 * s, 0.5 * s, 0.06 * s))
        body.box("dark_metal", (side * 0.7 * s, 0.45 * s, -0.2 * s), (0.3 * s, 0.05 * s, 0.35 * s))
    # The cab: a painted tub, glass all round, four pillars and the roof.
    cab_z = (-0.5 if style == "long" else -0.4) * s
    body.box(paint, (0, 1.12 * s, cab_z), (1.5 * s, 0.5 * s, 1.25 * s))
    body.box("seat", (0, 1.45 * s, cab_z - 0.3 * s), (0.5 * s, 0.2 * s, 0.45 * s))
    if style == "open":
        # A roll bar with a sun canopy instead of a closed cab.
        for side in (-1, 1):
            body.box("dark_metal", (side * 0.68 * s, 1.85 * s, cab_z - 0.5 * s), (0.08 * s, 1.0 * s, 0.08 * s))
        body.box("dark_metal", (0, 2.33 * s, cab_z - 0.5 * s), (1.44 * s, 0.08 * s, 0.08 * s))
        body.box(trim, (0, 2.42 * s, cab_z - 0.2 * s), (1.6 * s, 0.06 * s, 1.2 * s))
        body.cylinder("dark_metal", (0, 1.62 * s, cab_z + 0.35 * s), 0.2 * s, 0.04 * s, "y", 8)
    else:
        body.box("cab_glass", (0, 1.78 * s, cab_z), (1.44 * s, 0.82 * s, 1.15 * s))
        for sx in (-1, 1):
            for sz in (-1, 1):
                body.box(paint, (sx * 0.72 * s, 1.78 * s, cab_z + sz * 0.58 * s), (0.07 * s, 0.84 * s, 0.07 * s))
        roof = "white" if style == "classic" else paint
        body.box(roof, (0, 2.24 * s, cab_z), (1.62 * s, 0.12 * s, 1.38 * s), taper=(0.96, 0.96))
        body.box("light", (0.5 * s, 2.33 * s, cab_z + 0.5 * s), (0.12 * s, 0.08 * s, 0.12 * s))
    # The hitch at the back, where the machines couple.
    body.box("dark_metal", (0, 0.7 * s, -2.0 * s), (0.3 * s, 0.3 * s, 0.5 * s))
    body.box("dark_metal", (0, 0.55 * s, -1.75 * s), (1.2 * s, 0.08 * s, 0.08 * s))
    for side, tag in ((-1, "left"), (1, "right")):
        wheel(root, "wheel_front_" + tag, (side * 0.95 * s, front_r, front_z), front_r, 0.3 * s, rim, lugs=8)
        wheel(root, "wheel_rear_" + tag, (side * 1.0 * s, rear_r, rear_z), rear_r, 0.42 * s, rim, lugs=12)
    return root


def cab(body, paint, roof, center, size, roof_top):
    """A closed cab from the centre of its painted tub: glass all round above the tub, four
    pillars and a roof whose top is at `roof_top`."""
    x, y, z = center
    w, h, d = size
    body.box(paint, (x, y, z), (w, h, d))
    glass_bottom, glass_top = y + h / 2, roof_top - 0.12
    glass_mid = (glass_bottom + glass_top) / 2
    body.box("cab_glass", (x, glass_mid, z), (w - 0.06, glass_top - glass_bottom, d - 0.1))
    for sx in (-1, 1):
        for sz in (-1, 1):
            body.box(paint, (x + sx * (w / 2 - 0.04), glass_mid, z + sz * (d / 2 - 0.06)),
                     (0.07, glass_top - glass_bottom, 0.07))
    body.box(roof, (x, roof_top - 0.06, z), (w + 0.12, 0.12, d + 0.14), taper=(0.96, 0.96))


def seat(body, center, width=0.46):
    """The driver's seat (pan and backrest) from the pan's centre."""
    x, y, z = center
    body.box("seat", (x, y, z), (width, 0.16, 0.42))
    body.box("seat", (x, y + 0.22, z - 0.22), (width, 0.34, 0.08))


def axles(root, rim, front, rear):
    """The four wheels, front and rear each given as (half track, z, radius, width, lugs);
    returns the wheel nodes, front left first, then rear left."""
    nodes = []
    for axle, (x, z, radius, width, lugs) in (("front", front), ("rear", rear)):
        for side, tag in ((-1, "left"), (1, "right")):
            nodes.append(wheel(root, "wheel_%s_%s" % (axle, tag), (side * x, radius, z), radius, width, rim, lugs=lugs))
    return nodes


def tractor_orchard():
    """A compact orchard tractor: low and narrow to pass under branches, small wheels, flat
    mudguards, and a roll bar behind an open seat."""
    root = Node("tractor_orchard")
    body = root.child("body")
    body.box("dark_metal", (0, 0.5, 0.0), (0.7, 0.35, 2.5))
    # The low bonnet slopes down to the nose.
    body.box("teal", (0, 0.85, 0.55), (0.86, 0.5, 1.5), taper=(0.75, 0.92))
    body.box("grille", (0, 0.8, 1.31), (0.6, 0.3, 0.05))
    body.box("dark_metal", (0, 0.55, 1.4), (0.7, 0.3, 0.15))  # front weight
    for side in (-1, 1):
        body.box("light", (side * 0.26, 0.98, 1.28), (0.14, 0.08, 0.04))
        body.box("white", (side * 0.44, 0.95, 0.5), (0.03, 0.07, 1.2))
        # Flat, wide mudguards that brush through leaves rather than catch them.
        body.box("teal", (side * 0.74, 1.2, -0.95), (0.44, 0.06, 1.25))
        body.box("teal", (side * 0.53, 0.98, -0.95), (0.04, 0.44, 1.1))
    body.cylinder("dark_metal", (0.34, 0.7, 0.95), 0.05, 0.5, "z", 6)  # exhaust, low along the side
    body.box("dark_metal", (0, 0.86, -0.6), (0.95, 0.05, 0.95))  # the platform
    seat(body, (0, 1.2, -0.62), 0.44)
    # The roll bar: two posts and a cross bar behind the seat, its top the highest point.
    for side in (-1, 1):
        body.box("dark_metal", (side * 0.55, 1.5, -1.25), (0.08, 1.2, 0.08))
    body.box("dark_metal", (0, 2.05, -1.25), (1.18, 0.08, 0.08))
    body.box("white", (0, 1.4, -1.25), (1.02, 0.05, 0.05))
    body.box("dark_metal", (0, 0.62, -1.6), (0.26, 0.26, 0.45))
    body.box("dark_metal", (0, 0.5, -1.4), (1.0, 0.07, 0.07))
    axles(root, "white", (0.68, 0.95, 0.38, 0.24, 8), (0.74, -0.95, 0.58, 0.36, 10))
    return root


def tractor_vintage():
    """An old row-crop tractor: a narrow bonnet with the engine showing under it, a tall
    radiator, the front wheels close together under the nose, big spoked rear wheels under
    round mudguards, an open seat in the shade of a parasol."""
    root = Node("tractor_vintage")
    body = root.child("body")
    body.box("dark_metal", (0, 0.72, 0.5), (0.55, 0.35, 1.4))  # the engine block
    body.box("maroon", (0, 1.12, 0.55), (0.7, 0.5, 1.7), taper=(0.9, 0.98))
    body.box("maroon", (0, 1.05, 1.41), (0.74, 0.82, 0.06))  # the radiator's frame
    body.box("grille", (0, 1.05, 1.45), (0.58, 0.64, 0.04))
    for side in (-1, 1):
        body.cylinder("light", (side * 0.45, 1.25, 1.36), 0.08, 0.06, "z", 8)
        body.box("cream", (side * 0.36, 1.2, 0.55), (0.02, 0.06, 1.5))
    body.cylinder("dark_metal", (0.18, 1.7, 1.0), 0.05, 0.7, "y", 6)  # exhaust stack
    body.cylinder("dark_metal", (0.18, 2.07, 1.0), 0.07, 0.05, "y", 6)
    body.cylinder("metal", (-0.18, 1.55, 0.95), 0.07, 0.4, "y", 8)  # air cleaner
    # The front pedestal carries the narrow axle.
    body.box("dark_metal", (0, 0.58, 1.3), (0.2, 0.45, 0.22))
    body.box("dark_metal", (0, 0.36, 1.3), (0.5, 0.08, 0.08))
    body.box("dark_metal", (0, 0.85, -1.1), (0.72, 0.6, 0.8))  # the gearbox
    body.box("dark_metal", (0, 0.78, -1.2), (1.5, 0.14, 0.14))  # rear axle housing
    body.box("dark_metal", (0, 0.97, -0.85), (0.95, 0.05, 0.6))  # the platform
    # Round mudguards over the rear wheels, in five flat pieces each.
    for side in (-1, 1):
        for k in range(5):
            a = math.radians(-60 + 30 * k)
            c = (side * 0.9, 0.78 + 0.88 * math.cos(a), -1.2 + 0.88 * math.sin(a))
            oriented_box(body, "maroon", c, (0.36, 0.05, 0.48), pitch=math.degrees(a))
    body.box("dark_metal", (0, 1.25, -1.05), (0.08, 0.4, 0.08))  # the seat's spring post
    seat(body, (0, 1.45, -1.05), 0.44)
    # The parasol over the seat, on a pole behind it.
    body.box("dark_metal", (0, 1.95, -1.42), (0.05, 1.0, 0.05))
    body.cylinder("cream", (0, 2.42, -1.2), 0.85, 0.14, "y", 10, top_radius=0.08)
    body.box("dark_metal", (0, 0.62, -1.72), (0.25, 0.2, 0.5))  # drawbar
    for w in axles(root, "cream", (0.3, 1.3, 0.36, 0.16, 0), (0.9, -1.2, 0.78, 0.3, 14))[2:]:
        for k in range(6):  # spokes
            oriented_box(w, "cream", (0, 0, 0), (0.2, 0.06, 0.9), pitch=30 * k)
    return root


def tractor_express():
    """A fast road tractor: four equal wheels, all mudguarded, the cab between the axles and
    a load deck behind it."""
    root = Node("tractor_express")
    body = root.child("body")
    body.box("dark_metal", (0, 0.68, 0.0), (0.9, 0.4, 3.6))
    body.box("silver", (0, 1.12, 1.05), (1.2, 0.55, 1.6), taper=(0.88, 0.9))
    body.box("grille", (0, 1.05, 1.86), (0.95, 0.35, 0.05))
    for side in (-1, 1):
        body.box("light", (side * 0.45, 1.28, 1.86), (0.26, 0.08, 0.04))
        body.box("black", (side * 0.6, 1.22, 1.05), (0.03, 0.1, 1.4))
    cab(body, "silver", "black", (0, 1.2, -0.15), (1.6, 0.45, 1.3), 2.47)
    body.box("light", (0.55, 2.52, 0.3), (0.12, 0.08, 0.12))
    seat(body, (0, 1.55, -0.35))
    # The load deck with its rails, over the rear axle.
    body.box("silver", (0, 1.3, -1.45), (1.9, 0.1, 1.1))
    for side in (-1, 1):
        body.box("black", (side * 0.92, 1.45, -1.45), (0.06, 0.2, 1.1))
    body.box("black", (0, 1.45, -1.98), (1.9, 0.2, 0.06))
    for side in (-1, 1):
        for z in (-1.45, 1.45):
            body.box("black", (side * 1.0, 1.43, z), (0.5, 0.05, 1.0))
    body.box("dark_metal", (0, 0.8, -2.2), (0.3, 0.3, 0.5))
    body.box("dark_metal", (0, 0.62, -1.95), (1.2, 0.08, 0.08))
    axles(root, "silver", (1.0, 1.45, 0.68, 0.4, 12), (1.0, -1.45, 0.68, 0.4, 12))
    return root


def tractor_titan():
    """The biggest tractor: four equal twin wheels, a pivot between the engine frame and the
    rear frame, the cab high over the pivot, a tall exhaust and a beacon on the roof."""
    root = Node("tractor_titan")
    body = root.child("body")
    body.box("dark_metal", (0, 1.0, 0.0), (1.0, 0.55, 4.4))
    body.cylinder("black", (0, 1.0, 0.1), 0.32, 0.7, "y", 8)  # the pivot
    body.box("orange", (0, 1.65, 1.55), (1.35, 0.9, 2.0), taper=(0.9, 0.95))
    body.box("grille", (0, 1.55, 2.57), (1.1, 0.7, 0.05))
    for side in (-1, 1):
        body.box("light", (side * 0.5, 2.0, 2.57), (0.22, 0.1, 0.04))
        body.box("black", (side * 0.68, 1.85, 1.55), (0.03, 0.12, 1.8))
    cab(body, "orange", "black", (0, 1.75, -0.1), (1.9, 0.55, 1.7), 3.14)
    body.cylinder("orange", (0.6, 3.2, -0.6), 0.09, 0.12, "y", 8)  # beacon
    seat(body, (0, 1.95, -0.35), 0.5)
    body.cylinder("dark_metal", (0.5, 2.6, 1.1), 0.08, 1.4, "y", 6)
    body.box("orange", (0, 1.5, -1.6), (1.4, 0.7, 1.3))  # rear frame
    for side in (-1, 1):
        body.box("black", (side * 0.85, 1.1, -0.3), (0.35, 0.5, 0.9))  # tanks and steps
        for z in (-1.75, 1.75):
            body.box("black", (side * 1.35, 1.98, z), (0.85, 0.06, 1.3))
    body.box("dark_metal", (0, 1.0, -2.55), (0.4, 0.4, 0.6))
    body.box("dark_metal", (0, 0.8, -2.3), (1.6, 0.1, 0.1))
    for w in axles(root, "yellow", (1.35, 1.75, 0.95, 0.75, 14), (1.35, -1.75, 0.95, 0.75, 14)):
        w.cylinder("dark_metal", (0, 0, 0), 0.8, 0.06, "x", 12)  # the twin tyres' gap
    return root


def tractors():
    return {
        "tractor_red": tractor("tractor_red", "red", "white", "yellow", 1.0, "classic"),
        "tractor_blue": tractor("tractor_blue", "blue", "white", "white", 1.25, "big"),
        "tractor_green": tractor("tractor_green", "green", "yellow", "yellow", 1.1, "long"),
        "tractor_yellow": tractor("tractor_yellow", "yellow", "orange", "dark_metal", 1.4, "open"),
        "tractor_orchard": tractor_orchard(),
        "tractor_vintage": tractor_vintage(),
        "tractor_express": tractor_express(),
        "tractor_titan": tractor_titan(),
    }


def car_cabin(body, paint, base, size, taper, belt=0.1, roof=0.06, pillar=0.08):
    """The car's upper body from its base centre: a painted belt, windows all round between
    four corner pillars, and the roof, narrowing upwards by `taper` like one box would."""
    cx, y0, cz = base
    w, h, d = size

    def ring(y, inset=0.0):
        t = (y - y0) / h
        hx = w / 2 * (1 + (taper[0] - 1) * t) - inset
        hz = d / 2 * (1 + (taper[1] - 1) * t) - inset
        return [(cx - hx, y, cz - hz), (cx + hx, y, cz - hz), (cx + hx, y, cz + hz), (cx - hx, y, cz + hz)]

    y1, y2, y3 = y0 + belt, y0 + h - roof, y0 + h
    body.hull(paint, ring(y0), ring(y1))
    body.hull("cab_glass", ring(y1, 0.01), ring(y2, 0.01))
    body.hull(paint, ring(y2), ring(y3))
    for corner in range(4):
        def post(y):
            x, _, z = ring(y)[corner]
            px = x + (pillar if x < cx else -pillar)
            pz = z + (pillar if z < cz else -pillar)
            xa, xb = min(x, px), max(x, px)
            za, zb = min(z, pz), max(z, pz)
            return [(xa, y, za), (xb, y, za), (xb, y, zb), (xa, y, zb)]
        body.hull(paint, post(y1), post(y2))


def car():
    root = Node("car")
    body = root.child("body")
    body.box("orange", (0, 0.62, 0), (1.8, 0.6, 4.2), taper=(0.98, 0.97))
    car_cabin(body, "orange", (0, 0.905, -0.35), (1.62, 0.55, 2.3), (0.86, 0.8))
    body.box("dark_metal", (0, 0.42, 2.1), (1.7, 0.2, 0.08))
    body.box("dark_metal", (0, 0.42, -2.1), (1.7, 0.2, 0.08))
    body.box("grille", (0, 0.7, 2.11), (1.0, 0.22, 0.04))
    for side in (-1, 1):
        body.box("light", (side * 0.65, 0.8, 2.11), (0.26, 0.12, 0.04))
        body.box("red", (side * 0.7, 0.8, -2.11), (0.24, 0.12, 0.04))
    body.box("dark_metal", (0, 1.5, -0.35), (1.3, 0.05, 1.6))  # roof rack
    for side, tag in ((-1, "left"), (1, "right")):
        wheel(root, "wheel_front_" + tag, (side * 0.82, 0.38, 1.35), 0.38, 0.26, "rim")
        wheel(root, "wheel_rear_" + tag, (side * 0.82, 0.38, -1.35), 0.38, 0.26, "rim")
    return root


# The drone at the size it flies: the body's centre at the origin, the four turbines 1.5 m
# out on the diagonals. The flying drone draws drone_body and one drone_turbine on each of
# its turbine objects, which the game turns with the engines' output; "drone" is the whole
# machine at rest (riding on the car's roof).
DRONE_TURBINES = {"front_left": (-1, 1), "front_right": (1, 1), "rear_left": (-1, -1), "rear_right": (1, -1)}
DRONE_REACH = 1.5
DRONE_TURBINE_HEIGHT = 0.15


def drone_shell(body):
    body.sphere("white", (0, 0.05, 0), 0.62, 4, 8, squash=0.45)
    body.box("orange", (0, -0.02, 0), (1.0, 0.2, 1.1), taper=(0.9, 0.9))
    body.box("dark_metal", (0, -0.12, 0.52), (0.26, 0.16, 0.16))  # camera
    body.box("light", (0, -0.12, 0.61), (0.12, 0.1, 0.03))
    body.box("tank_white", (0, -0.25, -0.05), (0.6, 0.26, 0.6))  # spray tank
    body.box("dark_metal", (0, -0.4, 0), (1.6, 0.05, 0.05))  # spray bar
    for side in (-1, 1):
        body.box("dark_metal", (side * 0.5, -0.55, 0), (0.06, 0.06, 1.3))  # skids
        for z in (-0.35, 0.35):
            body.box("dark_metal", (side * 0.45, -0.35, z), (0.05, 0.4, 0.05))
    for sx, sz in DRONE_TURBINES.values():
        x, z = sx * DRONE_REACH, sz * DRONE_REACH
        oriented_box(body, "dark_metal", (x / 2, 0.05, z / 2), (0.1, 0.08, DRONE_REACH * 1.414), yaw=45 * sx * sz)
        body.cylinder("dark_metal", (x, 0.05, z), 0.09, 0.2, "y", 6)


def drone_rotor(node):
    """One turbine about its axle: a duct ring, the hub and two blades."""
    node.cylinder("orange", (0, 0, 0), 0.5, 0.1, "y", 14)
    node.cylinder("dark_metal", (0, 0, 0), 0.45, 0.12, "y", 14)
    node.cylinder("white", (0, 0.02, 0), 0.07, 0.12, "y", 6)
    node.box("white", (0, 0.05, 0), (0.84, 0.02, 0.1))
    node.cylinder("red", (0, 0.08, 0), 0.04, 0.04, "y", 6)


def drone_body():
    root = Node("drone_body")
    drone_shell(root.child("body"))
    return root


def drone_turbine():
    root = Node("drone_turbine")
    drone_rotor(root.child("blades"))
    return root


def drone():
    root = Node("drone")
    drone_shell(root.child("body"))
    for tag, (sx, sz) in DRONE_TURBINES.items():
        turbine = root.child("turbine_" + tag, (sx * DRONE_REACH, DRONE_TURBINE_HEIGHT, sz * DRONE_REACH))
        drone_rotor(turbine)
    return root


def farmer_head(parent, neck):
    """The farmer's head on its neck: eyes, moustache and his straw hat."""
    head = parent.child("head", neck)
    head.box("skin", (0, 0.05, 0), (0.1, 0.1, 0.1))
    head.box("skin", (0, 0.2, 0), (0.24, 0.26, 0.24))
    head.box("dark_metal", (-0.06, 0.23, 0.12), (0.04, 0.04, 0.02))
    head.box("dark_metal", (0.06, 0.23, 0.12), (0.04, 0.04, 0.02))
    head.box("moustache", (0, 0.14, 0.125), (0.12, 0.035, 0.02))
    head.cylinder("straw", (0, 0.34, 0), 0.28, 0.03, "y", 10)
    head.cylinder("straw", (0, 0.42, 0), 0.15, 0.15, "y", 8, top_radius=0.13)
    head.cylinder("red", (0, 0.37, 0), 0.155, 0.04, "y", 8)
    return head


def farmer():
    """Standing at the origin, 1.8 m tall, facing +z."""
    root = Node("farmer")
    body = root.child("body")
    body.box("overalls", (0, 1.15, 0), (0.44, 0.5, 0.26))
    body.box("shirt", (0, 1.46, 0), (0.46, 0.22, 0.27))
    body.box("overalls", (0, 1.42, 0.12), (0.3, 0.26, 0.04))  # bib
    body.box("dark_metal", (0, 0.93, 0), (0.45, 0.06, 0.27))  # belt
    farmer_head(root, (0, 1.57, 0))
    for side, tag in ((-1, "left"), (1, "right")):
        arm = root.child("arm_" + tag, (side * 0.29, 1.52, 0))
        arm.box("shirt", (side * 0.02, -0.2, 0), (0.13, 0.42, 0.14))
        arm.box("skin", (side * 0.02, -0.48, 0), (0.11, 0.14, 0.12))
        leg = root.child("leg_" + tag, (side * 0.11, 0.9, 0))
        leg.box("overalls", (0, -0.42, 0), (0.19, 0.84, 0.21))
        leg.box("boots", (0, -0.84, 0.04), (0.2, 0.12, 0.3))
    return root


def bone(node, material, vector, thickness, depth=None):
    """A limb's box from the node's origin along `vector`."""
    x, y, z = vector
    length = math.sqrt(x * x + y * y + z * z)
    level = math.sqrt(x * x + z * z)
    pitch = math.degrees(math.atan2(-level, -y)) if length else 0.0
    yaw = math.degrees(math.atan2(x, z)) if level > 1e-9 else 0.0
    oriented_box(node, material, (x / 2, y / 2, z / 2), (thickness, length, depth or thickness), yaw=yaw, pitch=pitch)


# The seated farmer's joints (origin at the seat, facing +z) and where his hands and feet
# rest: on the steering wheel's rim and on the pedals. The templates put the hand and foot
# goals on these points.
DRIVER_SHOULDER = (0.27, 0.52, 0.0)
DRIVER_ELBOW = (0.02, -0.26, 0.1)      # from the shoulder
DRIVER_HAND = (-0.03, 0.02, 0.28)      # from the elbow
DRIVER_HIP = (0.11, 0.04, 0.05)
DRIVER_KNEE = (0.0, 0.02, 0.42)        # from the hip
DRIVER_FOOT = (0.0, -0.44, 0.06)       # from the knee
DRIVER_WHEEL = (0.0, 0.42, 0.46)       # the steering wheel's centre
DRIVER_WHEEL_RADIUS = 0.2


def driver():
    """The farmer seated at the wheel, origin at the seat. Each arm is an upper_arm_<side> at
    the shoulder with a forearm_<side> at the elbow and an empty hand_<side> at the hand;
    each leg a thigh_<side>, shin_<side> and foot_<side>: the game bends them so that hands
    and feet reach their goals."""
    root = Node("driver")
    body = root.child("body")
    body.box("overalls", (0, 0.18, 0), (0.44, 0.36, 0.26))
    body.box("shirt", (0, 0.47, 0), (0.46, 0.22, 0.27))
    body.box("overalls", (0, 0.43, 0.12), (0.3, 0.2, 0.04))  # bib
    # The column stays with the body; the wheel on it turns about its own y axis with the
    # steering, so it has a rim, spokes and a knob that show how far it is turned.
    body.cylinder("dark_metal", (DRIVER_WHEEL[0], DRIVER_WHEEL[1] - 0.2, DRIVER_WHEEL[2]), 0.03, 0.4, "y", 6)
    wheel = body.child("steering_wheel", DRIVER_WHEEL)
    rim = DRIVER_WHEEL_RADIUS
    for k in range(12):
        a0, a1 = 2 * math.pi * k / 12, 2 * math.pi * (k + 1) / 12
        mid = (a0 + a1) / 2
        length = 2 * rim * math.sin(math.pi / 12) + 0.02
        oriented_box(wheel, "dark_metal", (rim * math.sin(mid), 0, rim * math.cos(mid)), (length, 0.04, 0.04),
                     yaw=math.degrees(mid))
    wheel.cylinder("grille", (0, 0, 0), rim * 0.25, 0.06, "y", 8)
    for a in (90, 210, 330):
        r = math.radians(a)
        oriented_box(wheel, "grille", (rim * 0.5 * math.sin(r), 0, rim * 0.5 * math.cos(r)), (rim, 0.025, 0.04), yaw=a - 90)
    wheel.box("yellow", (0, 0.02, -rim), (0.05, 0.05, 0.05))
    farmer_head(root, (0, 0.58, 0))
    for side, tag in ((-1, "left"), (1, "right")):
        shoulder = (side * DRIVER_SHOULDER[0], DRIVER_SHOULDER[1], DRIVER_SHOULDER[2])
        elbow = (side * DRIVER_ELBOW[0], DRIVER_ELBOW[1], DRIVER_ELBOW[2])
        hand = (side * DRIVER_HAND[0], DRIVER_HAND[1], DRIVER_HAND[2])
        upper = root.child("upper_arm_" + tag, shoulder)
        bone(upper, "shirt", elbow, 0.12)
        fore = upper.child("forearm_" + tag, elbow)
        bone(fore, "shirt", hand, 0.1)
        grip = fore.child("hand_" + tag, hand)
        grip.box("skin", (0, 0, 0), (0.09, 0.1, 0.1))
        hip = (side * DRIVER_HIP[0], DRIVER_HIP[1], DRIVER_HIP[2])
        thigh = root.child("thigh_" + tag, hip)
        bone(thigh, "overalls", DRIVER_KNEE, 0.18, 0.19)
        shin = thigh.child("shin_" + tag, DRIVER_KNEE)
        bone(shin, "overalls", DRIVER_FOOT, 0.16)
        foot = shin.child("foot_" + tag, DRIVER_FOOT)
        foot.box("boots", (0, -0.02, 0.06), (0.2, 0.1, 0.28))
    return root


# A series badge: a round plate standing upright on a small foot at the origin, its emblem
# on both faces (front and back, +z and -z), so it reads from behind the vehicle as well as
# from in front. Tractors carry it on the roof, the car on its rear bumper.
BADGE_FOOT = 0.04
BADGE_RADIUS = 0.17
BADGE_PLATE = 0.04


def badge_plate(plate):
    """The foot and the white-rimmed plate; returns the model, the node to draw the emblem
    in and the height of the plate's centre."""
    root = Node("badge")
    b = root.child("badge")
    b.box("dark_metal", (0, BADGE_FOOT / 2, 0), (0.12, BADGE_FOOT, 0.06))
    c = BADGE_FOOT + BADGE_RADIUS + 0.02
    b.cylinder("white", (0, c, 0), BADGE_RADIUS + 0.02, BADGE_PLATE * 0.75, "z", 16)
    b.cylinder(plate, (0, c, 0), BADGE_RADIUS, BADGE_PLATE, "z", 16)
    return root, b, c


def badge_wheat():
    root, b, c = badge_plate("green")
    for f in (1, -1):
        z = f * (BADGE_PLATE / 2 + 0.005)
        b.box("stalk", (0, c - 0.07, z), (0.018, 0.12, 0.01))
        for k in range(4):
            y = c - 0.01 + 0.03 * k
            for side in (-1, 1):
                oriented_box(b, "wheat", (side * 0.022, y, z), (0.03, 0.055, 0.012), roll=-side * 30)
        oriented_box(b, "wheat", (0, c + 0.12, z), (0.03, 0.055, 0.012))
    return root


def badge_cotton():
    root, b, c = badge_plate("blue")
    for f in (1, -1):
        z = f * (BADGE_PLATE / 2 + 0.005)
        b.box("trunk", (0, c - 0.08, z), (0.016, 0.1, 0.01))
        for side in (-1, 1):
            oriented_box(b, "leaf", (side * 0.05, c - 0.06, z), (0.07, 0.03, 0.01), roll=side * 25)
        for x, y in ((-0.045, c), (0.045, c), (0.0, c + 0.06)):
            b.sphere("cotton", (x, y, z), 0.045, 3, 8)
    return root


def models():
    out = tractors()
    out["car"] = car()
    out["drone"] = drone()
    out["drone_body"] = drone_body()
    out["drone_turbine"] = drone_turbine()
    out["farmer"] = farmer()
    out["driver"] = driver()
    out["badge_wheat"] = badge_wheat()
    out["badge_cotton"] = badge_cotton()
    return out
