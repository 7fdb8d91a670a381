"""The vehicles some levels bring of their own, which the garage does not sell: the combine
harvester and the cotton picker with the fronts they fit at a marker (the header, the picking
heads), the motor grader with its blade, and the pickup with its trailer for the long hauls.

Like the tractors, each stands on the ground at its origin, front towards +z, its wheels
wheel_front_* (steered) and wheel_rear_* at their hubs. A front or a blade is a model of its
own: the level shows it standing at its marker, then on the vehicle once it is fitted.
"""

import math

from gltf import Node
from shapes import oriented_box, wheel
from vehicles import car_cabin

# Where the fitted fronts sit on their vehicles (the templates place the mounted machine
# there): the combine's header and the picker's heads ahead of the front axle, the grader's
# blade between its axles, under the frame.
COMBINE_HEADER_Z = 3.35
PICKER_HEADS_Z = 3.0
GRADER_BLADE_Z = 0.6


def cab(body, paint, center, size, roof="white"):
    """A glass cab on a painted floor with four pillars and a roof."""
    x, y, z = center
    w, h, d = size
    body.box(paint, (x, y + 0.08, z), (w, 0.16, d))
    body.box("cab_glass", (x, y + h / 2 + 0.08, z), (w - 0.06, h - 0.16, d - 0.06))
    for sx in (-1, 1):
        for sz in (-1, 1):
            body.box(paint, (x + sx * (w / 2 - 0.04), y + h / 2 + 0.08, z + sz * (d / 2 - 0.04)), (0.08, h - 0.16, 0.08))
    body.box(roof, (x, y + h, z), (w + 0.12, 0.14, d + 0.12), taper=(0.96, 0.96))
    for sx in (-1, 1):
        body.box("light", (x + sx * (w / 2 - 0.15), y + h + 0.1, z + d / 2), (0.18, 0.08, 0.06))


def ladder(body, x, z, top, material="dark_metal"):
    body.box(material, (x, top / 2, z - 0.18), (0.04, top, 0.04))
    body.box(material, (x, top / 2, z + 0.18), (0.04, top, 0.04))
    rungs = int(top / 0.3)
    for k in range(1, rungs + 1):
        body.box(material, (x, 0.3 * k, z), (0.04, 0.03, 0.36))


def combine():
    """A combine harvester without its header: the feeder house in front, the cab over it,
    the grain tank behind the cab, the engine and the straw chopper at the back, the
    unloading auger folded along the left side. Big driven wheels in front, small ones behind."""
    root = Node("combine")
    body = root.child("body")
    paint, trim = "combine_green", "yellow"
    # The main body between the wheels, narrowing a little upwards.
    body.box(paint, (0, 1.75, -0.6), (2.2, 1.9, 5.0), taper=(0.95, 0.98))
    body.box("dark_metal", (0, 0.7, -0.6), (1.6, 0.3, 4.8))
    for side in (-1, 1):
        body.box(trim, (side * 1.105, 1.35, -0.6), (0.02, 0.14, 4.9))
        body.box("grille", (side * 1.09, 2.2, -2.3), (0.04, 0.7, 1.2))  # engine vents
    # The feeder house: a sloping throat from the header up into the body.
    oriented_box(body, paint, (0, 1.2, 2.25), (1.3, 0.8, 1.6), pitch=-18)
    body.box("dark_metal", (0, 0.82, 2.95), (1.4, 0.5, 0.2))
    # The cab sits high over the feeder house, the grain tank behind it.
    cab(body, paint, (0, 2.7, 1.35), (1.6, 1.35, 1.5))
    ladder(body, -1.2, 0.8, 2.7)
    body.box("dark_metal", (-0.9, 2.74, 0.7), (0.6, 0.06, 0.5))  # the platform at the ladder's top
    body.box(paint, (0, 3.15, -0.85), (2.3, 0.9, 2.4), taper=(1.1, 1.1))
    body.box(trim, (0, 3.62, -0.85), (2.6, 0.06, 2.66))
    body.box("wheat", (0, 3.58, -0.85), (2.4, 0.06, 2.5))  # grain in the tank
    # The engine behind the tank, its exhaust and the straw chopper at the back.
    body.box(paint, (0, 2.95, -2.55), (1.8, 0.5, 1.0))
    body.cylinder("dark_metal", (0.6, 3.5, -2.5), 0.07, 0.7, "y", 6)
    oriented_box(body, "dark_metal", (0, 1.0, -3.2), (1.8, 0.7, 0.6), pitch=25)
    body.box("light", (0.7, 2.0, -3.13), (0.16, 0.1, 0.04))
    body.box("red", (-0.7, 2.0, -3.13), (0.16, 0.1, 0.04))
    # The unloading auger, folded back along the left side over the tank.
    body.cylinder(trim, (-1.25, 3.2, -0.9), 0.16, 4.2, "z", 8)
    body.box(trim, (-1.25, 3.2, 1.25), (0.3, 0.2, 0.3))
    body.box("dark_metal", (-1.25, 2.6, -2.6), (0.12, 1.1, 0.12))  # its rest
    for side, tag in ((-1, "left"), (1, "right")):
        wheel(root, "wheel_front_" + tag, (side * 1.35, 0.85, 1.3), 0.85, 0.6, trim, lugs=14)
        wheel(root, "wheel_rear_" + tag, (side * 1.1, 0.5, -2.5), 0.5, 0.35, trim, lugs=10)
        # Guards over the big front wheels.
        body.box(paint, (side * 1.35, 1.78, 1.3), (0.66, 0.06, 1.4))
    return root


def combine_header():
    """The grain header, 4.6 m wide, on the ground at its origin and facing +z like the
    combine it fits: the cutter bar in front, the auger and the reel above it, crop dividers
    at the ends. The reel turns as the combine drives, like its wheels."""
    root = Node("combine_header")
    frame = root.child("frame")
    width = 4.6
    frame.box("combine_green", (0, 0.35, -0.1), (width, 0.18, 1.4))  # floor
    frame.box("combine_green", (0, 0.75, -0.75), (width, 0.8, 0.12))  # back wall
    frame.box("dark_metal", (0, 0.75, -0.85), (1.3, 0.5, 0.12))  # where it fits the feeder house
    frame.cylinder("metal", (0, 0.55, -0.3), 0.2, width - 0.2, "x", 10)  # the auger
    frame.box("metal", (0, 0.25, 0.65), (width, 0.04, 0.12))  # the cutter bar
    for k in range(22):
        frame.box("metal", (-width / 2 + 0.15 + 0.2 * k, 0.24, 0.76), (0.05, 0.03, 0.16))
    for side in (-1, 1):
        frame.box("combine_green", (side * width / 2, 0.6, -0.15), (0.08, 0.7, 1.5))
        oriented_box(frame, "yellow", (side * width / 2, 0.35, 0.8), (0.1, 0.3, 0.6), pitch=20)
        frame.box("dark_metal", (side * (width / 2 - 0.05), 1.25, 0.0), (0.08, 0.08, 1.3))  # reel arms
    reel = root.child("wheel_reel", (0, 1.2, 0.35))
    reel.cylinder("dark_metal", (0, 0, 0), 0.07, width - 0.2, "x", 6)
    for k in range(6):
        a = math.radians(60 * k)
        reel.box("yellow", (0, 0.42 * math.cos(a), 0.42 * math.sin(a)), (width - 0.3, 0.05, 0.05))
        oriented_box(reel, "dark_metal", (0, 0.21 * math.cos(a), 0.21 * math.sin(a)), (0.04, 0.42, 0.04), pitch=-60 * k)
    return root


def cotton_picker():
    """A cotton picker without its picking heads: a tall cage basket full of cotton over the
    body, the cab in front under the basket's lip, the air ducts that blow the cotton up."""
    root = Node("cotton_picker")
    body = root.child("body")
    paint, trim = "picker_red", "white"
    body.box(paint, (0, 1.55, -0.4), (2.3, 1.5, 4.6), taper=(0.95, 0.97))
    body.box("dark_metal", (0, 0.65, -0.4), (1.7, 0.3, 4.4))
    for side in (-1, 1):
        body.box(trim, (side * 1.155, 1.2, -0.4), (0.02, 0.12, 4.5))
    # The basket: a painted frame of posts and rails with the cotton heaped inside.
    body.box(paint, (0, 2.4, -0.6), (2.7, 0.2, 3.6))
    body.box("cotton", (0, 3.35, -0.6), (2.5, 1.6, 3.4), taper=(0.97, 0.97))
    for sx in (-1, 1):
        for z in (-2.36, -1.2, 0.0, 1.16):
            body.box(paint, (sx * 1.3, 3.4, z), (0.08, 1.8, 0.08))
        for y in (2.95, 3.5, 4.05):
            body.box("dark_metal", (sx * 1.3, y, -0.6), (0.05, 0.05, 3.5))
    for z in (-2.36, 1.16):
        for y in (2.95, 3.5, 4.05):
            body.box("dark_metal", (0, y, z), (2.6, 0.05, 0.05))
    body.box(paint, (0, 4.32, -0.6), (2.76, 0.1, 3.6))
    for k in range(5):
        body.sphere("cotton", (-1.0 + 0.5 * k, 4.42, -0.6 + 0.5 * (k % 2) - 0.25), 0.32, 3, 8, squash=0.6)
    # The cab ahead of the basket, lower, with the ducts rising behind it.
    cab(body, paint, (0, 2.0, 1.75), (1.6, 1.35, 1.3))
    ladder(body, 1.15, 1.6, 2.0)
    for x in (-0.8, -0.3, 0.3, 0.8):
        oriented_box(body, "metal", (x, 2.75, 1.1), (0.26, 1.5, 0.26), pitch=-25)
    body.box(paint, (0, 1.05, 2.45), (1.8, 0.8, 0.6))  # where the heads fit
    body.box(paint, (0, 2.6, -2.6), (1.8, 0.5, 0.8))  # engine
    body.cylinder("dark_metal", (-0.6, 3.05, -2.6), 0.07, 0.6, "y", 6)
    body.box("light", (0.7, 1.7, -2.72), (0.16, 0.1, 0.04))
    body.box("red", (-0.7, 1.7, -2.72), (0.16, 0.1, 0.04))
    for side, tag in ((-1, "left"), (1, "right")):
        wheel(root, "wheel_front_" + tag, (side * 1.3, 0.8, 1.2), 0.8, 0.55, trim, lugs=14)
        wheel(root, "wheel_rear_" + tag, (side * 1.05, 0.5, -2.2), 0.5, 0.35, trim, lugs=10)
        body.box(paint, (side * 1.3, 1.68, 1.2), (0.62, 0.06, 1.3))
    return root


def picker_heads():
    """The picking heads: four row units side by side, each a tall box with a pointed snout
    that lifts the plants in and spindle drums that strip the bolls."""
    root = Node("picker_heads")
    frame = root.child("frame")
    frame.box("dark_metal", (0, 0.9, -0.7), (4.2, 0.2, 0.3))
    for k in range(4):
        x = -1.5 + k
        frame.box("picker_red", (x, 0.75, -0.1), (0.7, 1.1, 1.2))
        frame.box("yellow", (x, 1.33, -0.1), (0.72, 0.06, 1.22))
        oriented_box(frame, "picker_red", (x, 0.35, 0.75), (0.5, 0.3, 0.8), pitch=15)
        frame.box("metal", (x, 0.6, 0.5), (0.12, 0.6, 0.2))
    # The spindle drums turn as the picker drives, like its wheels.
    for side, tag in ((-1, "left"), (1, "right")):
        drum = root.child("wheel_drum_" + tag, (side * 2.2, 0.6, -0.1))
        drum.cylinder("metal", (0, 0, 0), 0.3, 0.12, "x", 10)
        for k in range(6):
            a = math.radians(60 * k)
            drum.box("dark_metal", (0, 0.28 * math.cos(a), 0.28 * math.sin(a)), (0.14, 0.05, 0.05))
    return root


def grader():
    """A motor grader without its blade: a long arched frame from the front axle back to the
    cab and the engine over the tandem rear wheels, the ring the blade hangs from under the
    frame's middle."""
    root = Node("grader")
    body = root.child("body")
    paint = "yellow"
    # The arched main frame: low at the back, rising over the blade, down to the front axle.
    body.box(paint, (0, 1.35, 0.9), (0.5, 0.45, 3.4))
    oriented_box(body, paint, (0, 1.05, 2.85), (0.5, 0.4, 0.9), pitch=30)
    body.box(paint, (0, 0.85, 3.25), (1.9, 0.25, 0.3))  # front axle beam
    body.box("dark_metal", (0, 0.85, 3.5), (0.7, 0.3, 0.2))  # front weight
    # The blade ring and its lift arms (the blade hangs from them when fitted).
    body.cylinder("dark_metal", (0, 0.95, GRADER_BLADE_Z), 0.85, 0.1, "y", 14)
    for side in (-1, 1):
        oriented_box(body, "dark_metal", (side * 0.6, 1.45, GRADER_BLADE_Z + 0.3), (0.1, 0.9, 0.1), roll=side * 30)
    # Cab and engine over the tandem.
    cab(body, paint, (0, 1.25, -1.0), (1.6, 1.45, 1.4), roof=paint)
    body.box(paint, (0, 1.0, -1.8), (2.2, 0.35, 3.2))
    body.box(paint, (0, 1.55, -2.6), (1.6, 0.8, 1.5), taper=(0.95, 0.9))
    body.box("grille", (0, 1.55, -3.36), (1.3, 0.6, 0.04))
    body.cylinder("dark_metal", (0.5, 2.2, -2.3), 0.06, 0.6, "y", 6)
    body.box("dark_metal", (0, 0.6, -3.4), (1.2, 0.4, 0.3))  # rear ripper bar
    for side in (-1, 1):
        body.box("dark_metal", (side * 1.12, 0.75, -2.05), (0.14, 0.3, 1.9))  # tandem cases
        body.box("light", (side * 0.7, 1.05, 3.42), (0.16, 0.1, 0.04))
        body.box("red", (side * 0.6, 1.1, -3.38), (0.14, 0.1, 0.04))
    for side, tag in ((-1, "left"), (1, "right")):
        wheel(root, "wheel_front_" + tag, (side * 1.05, 0.62, 3.25), 0.62, 0.4, "dark_metal", lugs=10)
        wheel(root, "wheel_rear_" + tag, (side * 1.12, 0.62, -1.5), 0.62, 0.4, "dark_metal", lugs=10)
        wheel(root, "wheel_rear2_" + tag, (side * 1.12, 0.62, -2.65), 0.62, 0.4, "dark_metal", lugs=10)
    return root


def grader_blade():
    """The grader's mouldboard: a long curved blade with its cutting edge, set a little
    across, on two brackets that hang it from the grader's ring."""
    root = Node("grader_blade")
    frame = root.child("frame")
    yaw = 12
    for k, (y, pitch) in enumerate(((0.25, -25), (0.55, 0), (0.82, 25))):
        oriented_box(frame, "yellow", (0, y, -0.05 * k), (3.6, 0.32, 0.06), yaw=yaw, pitch=pitch)
    oriented_box(frame, "metal", (0, 0.07, 0.08), (3.6, 0.1, 0.08), yaw=yaw)  # cutting edge
    for x in (-0.7, 0.7):
        frame.box("dark_metal", (x, 0.95, -0.2), (0.14, 0.35, 0.14))
    return root


def pickup():
    """A pickup: bonnet and a double cab in front, an open bed behind with its tailgate, a
    tow bar under the back for the trailer."""
    root = Node("pickup")
    body = root.child("body")
    paint = "pickup_blue"
    body.box(paint, (0, 0.75, 0.1), (1.9, 0.55, 5.3), taper=(0.99, 0.99))
    body.box(paint, (0, 1.12, 1.75), (1.84, 0.22, 1.6), taper=(0.97, 0.9))  # bonnet
    body.box("grille", (0, 0.85, 2.76), (1.2, 0.3, 0.04))
    for side in (-1, 1):
        body.box("light", (side * 0.72, 0.98, 2.76), (0.3, 0.14, 0.04))
        body.box("red", (side * 0.8, 0.95, -2.56), (0.16, 0.2, 0.04))
    body.box("dark_metal", (0, 0.48, 2.78), (1.9, 0.2, 0.12))  # bumper
    body.box("dark_metal", (0, 0.48, -2.58), (1.9, 0.2, 0.12))
    # The double cab from the windscreen to behind the rear seats.
    car_cabin(body, paint, (0, 1.02, 0.35), (1.8, 0.78, 2.2), (0.88, 0.82))
    # The bed: floor, sides and tailgate, a roll bar behind the cab.
    body.box("dark_metal", (0, 1.04, -1.45), (1.7, 0.04, 2.1))
    for side in (-1, 1):
        body.box(paint, (side * 0.92, 1.2, -1.45), (0.06, 0.36, 2.2))
        body.box("dark_metal", (side * 0.72, 1.75, -0.8), (0.06, 0.7, 0.06))
    body.box(paint, (0, 1.2, -2.53), (1.84, 0.36, 0.06))
    body.box("dark_metal", (0, 2.1, -0.8), (1.5, 0.06, 0.06))
    # The tow bar and its ball.
    body.box("dark_metal", (0, 0.45, -2.8), (0.12, 0.1, 0.45))
    body.sphere("metal", (0, 0.55, -3.0), 0.06, 3, 6)
    for side, tag in ((-1, "left"), (1, "right")):
        wheel(root, "wheel_front_" + tag, (side * 0.86, 0.42, 1.75), 0.42, 0.3, "rim")
        wheel(root, "wheel_rear_" + tag, (side * 0.86, 0.42, -1.55), 0.42, 0.3, "rim")
    return root


def pickup_trailer():
    """The pickup's flat trailer: a long plank bed with low drop sides, two axles close
    together in the middle, and an A-frame drawbar to the pickup's ball."""
    root = Node("pickup_trailer")
    bed = root.child("bed")
    bed.box("wood_light", (0, 0.95, 0), (2.0, 0.1, 4.2))
    bed.box("dark_metal", (0, 0.82, 0), (1.5, 0.16, 4.1))
    for side in (-1, 1):
        bed.box("pickup_blue", (side * 0.98, 1.15, 0), (0.05, 0.3, 4.2))
        oriented_box(bed, "dark_metal", (side * 0.3, 0.78, 2.55), (0.08, 0.08, 1.2), yaw=-side * 15)
        bed.box("pickup_blue", (side * 0.98, 0.98, 0.0), (0.3, 0.04, 1.6))  # mudguards
        bed.box("red", (side * 0.8, 0.95, -2.12), (0.16, 0.1, 0.04))
    bed.box("pickup_blue", (0, 1.15, 2.1), (2.0, 0.3, 0.05))
    bed.box("pickup_blue", (0, 1.15, -2.1), (2.0, 0.3, 0.05))
    bed.box("dark_metal", (0, 0.78, 3.15), (0.18, 0.14, 0.24))  # the coupling head
    for side, tag in ((-1, "left"), (1, "right")):
        wheel(root, "wheel_axle_front_" + tag, (side * 0.85, 0.4, 0.45), 0.4, 0.24, "rim")
        wheel(root, "wheel_axle_rear_" + tag, (side * 0.85, 0.4, -0.45), 0.4, 0.24, "rim")
    return root


def models():
    return {
        "combine": combine(),
        "combine_header": combine_header(),
        "cotton_picker": cotton_picker(),
        "picker_heads": picker_heads(),
        "grader": grader(),
        "grader_blade": grader_blade(),
        "pickup": pickup(),
        "pickup_trailer": pickup_trailer(),
    }
