"""Machines, cargo, crops and the things along the way.

Machines stand on the ground at their origin with the drawbar towards +z (the tractor).
Crop models fill one 1 m square tile, soil top at 0.06 m. Materials named tex_* (grass,
dirt, soil) are drawn with the game's ground textures over their colour.
"""

import math

from gltf import Node
from shapes import grid, oriented_box, wheel


def drawbar(node, length, height, z0):
    node.box("dark_metal", (0, height, z0 + length / 2), (0.14, 0.12, length))
    node.box("dark_metal", (0, height, z0 + length), (0.22, 0.16, 0.2))


def plough():
    root = Node("plough")
    frame = root.child("frame")
    frame.box("yellow", (0, 0.62, 0), (2.6, 0.16, 0.18))
    frame.box("yellow", (0, 0.62, -0.45), (2.2, 0.14, 0.14))
    for x in (-0.6, 0.6):
        oriented_box(frame, "yellow", (x * 0.5, 0.66, 0.3), (0.12, 0.12, 0.8), yaw=-x * 40)
    drawbar(frame, 0.5, 0.66, 0.55)
    for k in range(4):
        x = -1.05 + 0.7 * k
        frame.box("yellow", (x, 0.42, -0.15), (0.1, 0.4, 0.1))
        oriented_box(frame, "metal", (x + 0.12, 0.16, -0.22), (0.42, 0.3, 0.05), yaw=35, roll=-15)
        oriented_box(frame, "dark_metal", (x - 0.06, 0.05, -0.02), (0.08, 0.06, 0.4), yaw=35)
    wheel(root, "wheel_depth", (1.35, 0.3, -0.45), 0.3, 0.14, "yellow")
    return root


def seeder():
    root = Node("seeder")
    frame = root.child("frame")
    frame.box("green", (0, 0.95, 0), (2.6, 0.6, 0.8), taper=(1.0, 1.0))
    frame.box("green", (0, 0.5, 0), (2.3, 0.3, 0.5), taper=(1.13, 1.6))
    frame.box("yellow", (0, 1.27, 0), (2.66, 0.06, 0.86))  # lid
    frame.box("dark_metal", (0, 0.32, 0.05), (2.7, 0.1, 0.12))
    for k in range(8):
        x = -1.2 + k * (2.4 / 7)
        frame.box("dark_metal", (x, 0.2, -0.05), (0.04, 0.24, 0.05))
        frame.cylinder("metal", (x, 0.12, -0.15), 0.12, 0.03, "x", 8)
    drawbar(frame, 0.45, 0.6, 0.3)
    wheel(root, "wheel_left", (-1.45, 0.3, -0.1), 0.3, 0.16, "yellow")
    wheel(root, "wheel_right", (1.45, 0.3, -0.1), 0.3, 0.16, "yellow")
    return root


def water_tank():
    root = Node("water_tank")
    frame = root.child("frame")
    frame.cylinder("blue", (0, 0.85, -0.1), 0.55, 2.3, "x", 12, cap_material="white")
    frame.cylinder("white", (0, 1.42, -0.1), 0.16, 0.12, "y", 8)
    frame.box("dark_metal", (0, 0.3, -0.1), (2.2, 0.12, 0.9))
    for x in (-0.8, 0.8):
        frame.box("dark_metal", (x, 0.45, -0.1), (0.1, 0.3, 0.8))
    frame.box("metal", (0, 0.18, -0.65), (2.5, 0.06, 0.06))  # the watering bar
    for k in range(9):
        frame.box("dark_metal", (-1.2 + 0.3 * k, 0.12, -0.65), (0.03, 0.08, 0.03))
    drawbar(frame, 0.5, 0.45, 0.35)
    wheel(root, "wheel_left", (-1.25, 0.35, -0.1), 0.35, 0.2, "white")
    wheel(root, "wheel_right", (1.25, 0.35, -0.1), 0.35, 0.2, "white")
    return root


def sprayer():
    root = Node("sprayer")
    frame = root.child("frame")
    frame.box("tank_white", (0, 0.85, 0), (1.0, 0.8, 0.8), taper=(0.9, 0.9))
    frame.box("orange", (0, 0.4, 0), (1.1, 0.12, 0.9))
    frame.cylinder("orange", (0, 1.3, 0), 0.14, 0.1, "y", 8)
    frame.box("orange", (0, 0.75, -0.48), (0.6, 0.5, 0.12))
    for side in (-1, 1):
        frame.box("orange", (side * 0.95, 0.55, -0.5), (0.9, 0.08, 0.08))
        frame.box("orange", (side * 1.45, 0.5, -0.5), (0.5, 0.06, 0.06))
        oriented_box(frame, "orange", (side * 0.95, 0.7, -0.5), (0.9, 0.04, 0.04), roll=side * 12)
        for k in range(5):
            frame.box("dark_metal", (side * (0.55 + 0.28 * k), 0.45, -0.5), (0.03, 0.12, 0.03))
    drawbar(frame, 0.45, 0.45, 0.4)
    return root


def harvester():
    root = Node("harvester")
    frame = root.child("frame")
    # The header: a trough with a cutter bar, the reel above it and crop dividers.
    frame.box("yellow", (0, 0.3, 0), (3.0, 0.22, 1.1))
    frame.box("yellow", (0, 0.65, 0.45), (3.0, 0.6, 0.12))
    for side in (-1, 1):
        frame.box("yellow", (side * 1.5, 0.5, 0), (0.08, 0.6, 1.2))
        frame.prism("yellow", (side * 1.5, 0.3, -0.75), (0.08, 0.3, 0.4))
    frame.box("metal", (0, 0.2, -0.6), (3.0, 0.04, 0.12))
    for k in range(15):
        frame.box("metal", (-1.4 + 0.2 * k, 0.2, -0.7), (0.05, 0.03, 0.14))
    frame.cylinder("metal", (0, 0.36, 0.05), 0.16, 2.8, "x", 8)  # the auger
    for side in (-1, 1):
        frame.box("dark_metal", (side * 1.45, 0.85, 0.0), (0.06, 0.06, 0.9))
    # The reel turns as the machine drives, like a wheel (the game turns wheel_* nodes).
    reel = root.child("wheel_reel", (0, 0.95, -0.35))
    reel.cylinder("dark_metal", (0, 0, 0), 0.06, 2.9, "x", 6)
    for k in range(6):
        a = math.radians(60 * k)
        reel.box("red", (0, 0.35 * math.cos(a), 0.35 * math.sin(a)), (2.8, 0.05, 0.05))
    drawbar(frame, 0.4, 0.45, 0.5)
    return root


def planer():
    """The leveller that smooths a field before ploughing."""
    root = Node("planer")
    frame = root.child("frame")
    oriented_box(frame, "metal", (0, 0.3, -0.2), (2.8, 0.5, 0.08), pitch=-12)
    frame.box("red", (0, 0.62, -0.15), (2.8, 0.12, 0.14))
    for side in (-1, 1):
        frame.box("red", (side * 1.42, 0.35, -0.15), (0.06, 0.6, 0.6))
    frame.box("red", (0, 0.62, 0.25), (0.14, 0.12, 0.7))
    oriented_box(frame, "red", (-0.6, 0.62, 0.1), (0.1, 0.1, 1.0), yaw=-50)
    oriented_box(frame, "red", (0.6, 0.62, 0.1), (0.1, 0.1, 1.0), yaw=50)
    drawbar(frame, 0.35, 0.62, 0.5)
    return root


def trolley():
    root = Node("trolley")
    bed = root.child("bed")
    bed.box("wood", (0, 0.95, 0), (2.1, 0.12, 3.8))
    bed.box("dark_metal", (0, 0.78, 0), (1.4, 0.2, 3.6))
    for side in (-1, 1):
        bed.box("red", (side * 1.02, 1.25, 0), (0.06, 0.48, 3.8))
    bed.box("red", (0, 1.25, 1.88), (2.1, 0.48, 0.06))
    bed.box("red", (0, 1.25, -1.88), (2.1, 0.48, 0.06))
    for side in (-1, 1):
        bed.box("light", (side * 0.8, 1.05, -1.92), (0.2, 0.08, 0.04))
    drawbar(bed, 1.0, 0.7, 1.8)
    # Its wheels turn as it rolls but none steers: a trailer follows its drawbar, not the
    # tractor's steering (wheel_front_* nodes would steer).
    for side, tag in ((-1, "left"), (1, "right")):
        wheel(root, "wheel_axle_front_" + tag, (side * 0.85, 0.45, 1.0), 0.45, 0.28, "red")
        wheel(root, "wheel_axle_rear_" + tag, (side * 0.85, 0.45, -1.0), 0.45, 0.28, "red")
    return root


# --- cargo: standing on the trolley bed at their origin -----------------------------------


def cargo_wheat():
    root = Node("cargo_wheat")
    for layer, count in ((0, 3), (1, 2)):
        for k in range(count):
            x = (k - (count - 1) / 2) * 0.62
            for z in (-0.9, 0.9):
                root.cylinder("wheat", (x, 0.3 + layer * 0.55, z), 0.3, 1.3, "z", 10)
                root.cylinder("straw", (x, 0.3 + layer * 0.55, z), 0.22, 1.34, "z", 10)
    return root


def cargo_cow():
    root = Node("cargo_cow")
    body = root.child("body")
    body.box("white", (0, 0.95, 0), (0.62, 0.6, 1.35))
    body.box("black", (0.2, 1.1, 0.2), (0.24, 0.32, 0.4))
    body.box("black", (-0.22, 0.95, -0.3), (0.2, 0.4, 0.36))
    body.box("black", (0.05, 1.26, -0.35), (0.3, 0.02, 0.3))
    body.box("pink", (0, 0.62, -0.35), (0.24, 0.1, 0.22))  # udder
    body.box("white", (0, 1.05, -0.7), (0.06, 0.35, 0.06))  # tail
    head = root.child("head", (0, 1.2, 0.72))
    head.box("white", (0, 0, 0.1), (0.36, 0.36, 0.4))
    head.box("pink", (0, -0.1, 0.34), (0.32, 0.18, 0.12))
    head.box("black", (-0.1, 0.06, 0.31), (0.05, 0.05, 0.02))
    head.box("black", (0.1, 0.06, 0.31), (0.05, 0.05, 0.02))
    for side in (-1, 1):
        head.cone("straw", (side * 0.14, 0.17, 0.0), 0.04, 0.14, 5)
        head.box("black", (side * 0.24, 0.08, 0.0), (0.14, 0.06, 0.08))
    for sx in (-1, 1):
        for sz in (-1, 1):
            leg = root.child("leg_%s_%s" % ("front" if sz > 0 else "rear", "left" if sx < 0 else "right"),
                             (sx * 0.2, 0.66, sz * 0.5))
            leg.box("white", (0, -0.28, 0), (0.14, 0.56, 0.14))
            leg.box("black", (0, -0.6, 0), (0.15, 0.1, 0.15))
    return root


def cargo_milk():
    root = Node("cargo_milk")
    for x, z in grid(3, 2, 0.55, 0.6):
        root.cylinder("milk_can", (x, 0.32, z), 0.2, 0.64, "y", 10)
        root.cylinder("milk_can", (x, 0.7, z), 0.2, 0.12, "y", 10, top_radius=0.1)
        root.cylinder("blue", (x, 0.8, z), 0.11, 0.08, "y", 10)
        root.cylinder("blue", (x, 0.4, z), 0.205, 0.06, "y", 10)
    return root


# --- crops: one tile each ----------------------------------------------------------------


def soil_slab(node, material="soil", height=0.06):
    node.box(material, (0, height / 2, 0), (1.0, height, 1.0))


def furrows(node, material="soil_worked", count=4):
    """Ridges along z with the dark troughs between them."""
    soil_slab(node, "soil_dark", 0.04)
    width = 1.0 / count
    for k in range(count):
        x = -0.5 + width * (k + 0.5)
        node.prism(material, (x, 0.07, 0), (width, 0.06, 1.0))


def crop_stage(name):
    root = Node(name)
    tile = root.child("tile")
    if name == "crop_soil":
        soil_slab(tile)
    elif name == "crop_worked":
        furrows(tile)
    elif name == "crop_seeded":
        furrows(tile)
        for x, z in grid(5, 4, 0.25, 0.2):
            tile.box("seed", (x, 0.1, z), (0.04, 0.03, 0.04))
    elif name == "crop_plant":
        furrows(tile)
        for x, z in grid(3, 4, 0.25, 0.32):
            tile.cone("leaf", (x, 0.08, z), 0.07, 0.22, 5)
            oriented_box(tile, "leaf", (x + 0.05, 0.16, z), (0.1, 0.02, 0.05), roll=-30)
            oriented_box(tile, "leaf", (x - 0.05, 0.16, z), (0.1, 0.02, 0.05), roll=30)
    elif name == "crop_wheat":
        soil_slab(tile, "soil_dark", 0.04)
        for x, z in grid(4, 4, 0.25, 0.25):
            tile.cylinder("stalk", (x, 0.37, z), 0.07, 0.66, "y", 5, top_radius=0.09)
            tile.cone("wheat", (x, 0.7, z), 0.1, 0.28, 5)
    elif name == "crop_cut":
        soil_slab(tile, "soil_dark", 0.04)
        for x, z in grid(6, 6, 0.16, 0.16):
            tile.box("stubble", (x, 0.08, z), (0.05, 0.08, 0.05))
    return root


# A watered plant grows from a seedling to its full size in this many seconds, quickly at first.
GROW_TIMES = (0.0, 0.6, 1.4, 2.4, 3.5)
GROW_SCALES = (0.3, 0.5, 0.72, 0.9, 1.0)


def growing(root):
    """The model's "grow" animation: the whole plant scaled up from a seedling."""
    root.animate("grow", "scale", GROW_TIMES, [(s, s, s) for s in GROW_SCALES])
    return root


def crop_bush(name, flower):
    """A crop plant of the bush fields, about 0.9 m tall, that grows when watered."""
    root = Node(name)
    plant = root.child("plant")
    plant.cylinder("trunk", (0, 0.2, 0), 0.05, 0.4, "y", 5)
    plant.sphere("leaf", (0, 0.55, 0), 0.4, 3, 7, squash=0.85)
    plant.sphere("leaf_dark", (0.15, 0.4, 0.12), 0.25, 3, 6)
    if flower:
        for k in range(6):
            a = math.radians(60 * k + 15)
            plant.sphere(flower, (0.3 * math.cos(a), 0.62 + 0.1 * (k % 2), 0.3 * math.sin(a)), 0.08, 2, 5)
    return growing(root)


def crop_cotton():
    """A ripe cotton plant, about 0.9 m tall: dry leaves and open white bolls all over."""
    root = Node("crop_cotton")
    plant = root.child("plant")
    plant.cylinder("trunk", (0, 0.25, 0), 0.04, 0.5, "y", 5)
    plant.sphere("leaf_dry", (0, 0.55, 0), 0.34, 3, 7, squash=0.85)
    for k in range(10):
        a = math.radians(36 * k + 10)
        r = 0.22 + 0.1 * (k % 2)
        plant.sphere("cotton", (r * math.cos(a), 0.5 + 0.2 * ((k * 7) % 3) / 2, r * math.sin(a)), 0.11, 3, 6)
    plant.sphere("cotton", (0, 0.86, 0), 0.12, 3, 6)
    return growing(root)


# --- along the way -----------------------------------------------------------------------


def petrol_pump():
    root = Node("petrol_pump")
    pump = root.child("pump")
    pump.box("concrete", (0, 0.08, 0), (0.9, 0.16, 0.9))
    pump.box("red", (0, 0.95, 0), (0.6, 1.6, 0.5))
    pump.box("white", (0, 1.3, 0.26), (0.48, 0.5, 0.02))
    pump.box("display", (0, 1.38, 0.275), (0.36, 0.16, 0.02))
    pump.box("white", (0, 1.85, 0), (0.66, 0.22, 0.56))
    pump.box("yellow", (0, 1.85, 0.285), (0.5, 0.12, 0.02))
    pump.box("dark_metal", (0.34, 0.9, 0.1), (0.06, 0.9, 0.06))  # hose
    pump.box("dark_metal", (0.34, 1.3, 0.18), (0.08, 0.18, 0.12))  # nozzle
    return root


def pump_kiosk():
    root = Node("pump_kiosk")
    house = root.child("house")
    house.box("concrete", (0, 0.05, 0), (2.3, 0.1, 2.3))
    house.box("white", (0, 1.2, 0), (2.0, 2.2, 2.0))
    house.box("red", (0, 2.4, 0), (2.3, 0.2, 2.3))
    house.box("glass", (0, 1.4, -1.01), (1.2, 0.8, 0.02))
    house.box("wood", (0.0, 0.9, 1.01), (0.8, 1.6, 0.02))
    return root


def checkpoint_gate():
    """Posts 8 m apart with a chequered banner 4 m up."""
    root = Node("checkpoint_gate")
    gate = root.child("gate")
    for side in (-1, 1):
        gate.box("concrete", (side * 4.1, 0.1, 0), (0.6, 0.2, 0.6))
        gate.cylinder("white", (side * 4.1, 2.2, 0), 0.14, 4.2, "y", 8)
        gate.sphere("orange", (side * 4.1, 4.4, 0), 0.22, 3, 6)
    for k in range(16):
        gate.box("black" if k % 2 else "white", (-3.75 + 0.5 * k, 4.0, 0), (0.5, 0.5, 0.12))
    gate.box("orange", (0, 4.3, 0), (8.2, 0.1, 0.16))
    gate.box("orange", (0, 3.7, 0), (8.2, 0.1, 0.16))
    return root


def parking_mark():
    """A 6 m square painted on the ground with a P in it."""
    root = Node("parking_mark")
    mark = root.child("mark")
    h = 0.02
    for side in (-1, 1):
        mark.box("paint", (side * 2.9, h / 2, 0), (0.2, h, 6.0))
        mark.box("paint", (0, h / 2, side * 2.9), (5.6, h, 0.2))
    # The letter P, read from behind the parked vehicle (facing +z).
    mark.box("blue_paint", (0, h / 4, 0), (5.6, h / 2, 5.6))
    mark.box("paint", (0.6, h, 0), (0.3, h, 2.6))
    mark.box("paint", (0.0, h, 1.15), (1.2, h, 0.3))
    mark.box("paint", (0.0, h, 0.15), (1.2, h, 0.3))
    mark.box("paint", (-0.6, h, 0.65), (0.3, h, 1.3))
    return root


def arrow():
    """A guidance arrow pointing +z, 2 m long."""
    root = Node("arrow")
    a = root.child("arrow")
    a.box("yellow", (0, 0, 0.35), (0.3, 0.25, 1.3))
    h = 0.125
    tip = [(-0.45, 0, 1.0), (0.45, 0, 1.0), (0, 0, 1.8)]
    bottom = [(x, -h, z) for x, _, z in tip]
    top = [(x, h, z) for x, _, z in tip]
    a.hull("orange", bottom, top)
    return root


def tree_round():
    root = Node("tree_round")
    t = root.child("tree")
    t.cylinder("trunk", (0, 1.2, 0), 0.22, 2.4, "y", 6, top_radius=0.15)
    t.sphere("leaf", (0, 3.2, 0), 1.6, 4, 8, squash=0.9)
    t.sphere("leaf_dark", (0.8, 2.6, 0.5), 0.9, 3, 7)
    t.sphere("leaf", (-0.7, 2.7, -0.4), 0.9, 3, 7)
    return root


def tree_pine():
    root = Node("tree_pine")
    t = root.child("tree")
    t.cylinder("trunk", (0, 0.6, 0), 0.2, 1.2, "y", 6)
    for k, (r, y, h) in enumerate(((1.6, 1.0, 2.2), (1.25, 2.2, 2.0), (0.85, 3.4, 1.8))):
        t.cone("pine" if k % 2 == 0 else "leaf_dark", (0, y, 0), r, h, 7)
    return root


def shrub():
    root = Node("shrub")
    s = root.child("shrub")
    s.sphere("leaf_dark", (0, 0.4, 0), 0.6, 3, 7, squash=0.7)
    s.sphere("leaf", (0.35, 0.35, 0.2), 0.4, 3, 6)
    return root


def fence():
    """A 4 m length of wooden fence along x: posts at each end and in the middle."""
    root = Node("fence")
    f = root.child("fence")
    for x in (-2.0, 0.0, 2.0):
        f.box("wood", (x, 0.55, 0), (0.12, 1.1, 0.12))
        f.prism("wood", (x, 1.15, 0), (0.12, 0.1, 0.12))
    for y in (0.45, 0.85):
        f.box("wood_light", (0, y, 0.07), (4.1, 0.12, 0.04))
    return root


def fence_long():
    """A 16 m run of the same fence along x, in one piece: posts every 2 m."""
    root = Node("fence_long")
    f = root.child("fence")
    for k in range(9):
        x = -8.0 + 2.0 * k
        f.box("wood", (x, 0.55, 0), (0.12, 1.1, 0.12))
        f.prism("wood", (x, 1.15, 0), (0.12, 0.1, 0.12))
    for y in (0.45, 0.85):
        f.box("wood_light", (0, y, 0.07), (16.1, 0.12, 0.04))
    return root


def barn():
    """A red barn 8 m wide and 10 m deep, doors towards +z."""
    root = Node("barn")
    b = root.child("barn")
    b.box("barn_red", (0, 2.5, 0), (8.0, 5.0, 10.0))
    b.prism("barn_red", (0, 6.25, 0), (8.0, 2.5, 10.0))
    b.prism("roof", (0, 6.35, 0), (8.8, 2.7, 10.4))
    b.box("roof", (0, 5.0, 0), (8.6, 0.1, 10.4))
    for z, sign in ((5.0, 1), (-5.0, -1)):
        b.box("white", (0, 2.0, z + sign * 0.02), (4.0, 4.0, 0.04))
        b.box("barn_red", (0, 2.0, z + sign * 0.04), (3.6, 3.6, 0.04))
        oriented_box(b, "white", (0, 2.0, z + sign * 0.06), (0.2, 5.0, 0.04), roll=42)
        oriented_box(b, "white", (0, 2.0, z + sign * 0.06), (0.2, 5.0, 0.04), roll=-42)
        b.box("white", (0, 6.2, z + sign * 0.03), (1.2, 1.0, 0.04))
        b.box("glass", (0, 6.2, z + sign * 0.05), (0.9, 0.7, 0.04))
    for side in (-1, 1):
        for z in (-2.5, 2.5):
            b.box("white", (side * 4.01, 2.6, z), (0.04, 1.2, 1.2))
            b.box("glass", (side * 4.03, 2.6, z), (0.04, 0.9, 0.9))
    return root


def road():
    """One square metre of dirt road; scenes stretch it to the road's length."""
    root = Node("road")
    r = root.child("road")
    r.box("tex_dirt", (0, 0.01, 0), (1.0, 0.02, 1.0))
    return root


def field_soil():
    """One square metre of a field's bare soil; scenes stretch it over the field."""
    root = Node("field_soil")
    r = root.child("soil")
    r.box("tex_soil", (0, 0.02, 0), (1.0, 0.04, 1.0))
    return root


def hay_bale():
    root = Node("hay_bale")
    root.cylinder("wheat", (0, 0.6, 0), 0.6, 1.2, "x", 10, cap_material="straw")
    return root


def windmill():
    """A farm wind pump's tower, 7 m tall: four legs leaning in to a platform, the rotor's
    hub bearing at (0, 7, 0.35) facing +z and a tail vane behind it."""
    root = Node("windmill")
    t = root.child("tower")
    for sx in (-1, 1):
        for sz in (-1, 1):
            oriented_box(t, "metal", (sx * 0.55, 3.4, sz * 0.55), (0.12, 6.9, 0.12), pitch=-sz * 8.5, roll=sx * 8.5)
    for y, half in ((1.6, 0.82), (3.6, 0.55), (5.6, 0.3)):
        for sz in (-1, 1):
            t.box("dark_metal", (0, y, sz * half), (2 * half, 0.08, 0.08))
            t.box("dark_metal", (sz * half, y, 0), (0.08, 0.08, 2 * half))
    t.box("wood", (0, 6.85, 0), (0.8, 0.1, 0.8))
    t.cylinder("dark_metal", (0, 7.0, 0.1), 0.14, 0.6, "z", 8)
    t.box("metal", (0, 7.0, -1.0), (0.06, 0.06, 1.8))
    t.hull("red", [(0, 6.6, -1.9), (0, 6.6, -1.2), (0, 7.4, -1.2), (0, 7.5, -1.9)],
           [(0.04, 6.6, -1.9), (0.04, 6.6, -1.2), (0.04, 7.4, -1.2), (0.04, 7.5, -1.9)])
    return root


def windmill_rotor():
    """The wind pump's wheel of twelve blades about its own y axis (a scene stands it up and
    turns it), 2.6 m across."""
    root = Node("windmill_rotor")
    r = root.child("rotor")
    r.cylinder("dark_metal", (0, 0, 0), 0.18, 0.2, "y", 8)
    for k in range(12):
        a = 360.0 * k / 12
        c = (0.8 * math.cos(math.radians(a)), 0.0, 0.8 * math.sin(math.radians(a)))
        oriented_box(r, "white" if k % 2 else "red", c, (1.0, 0.03, 0.32), yaw=-a, roll=0)
    for rad in (0.35, 1.25):
        for k in range(12):
            a0, a1 = math.radians(30 * k), math.radians(30 * (k + 1))
            mid = ((math.cos(a0) + math.cos(a1)) * rad / 2, 0.02, (math.sin(a0) + math.sin(a1)) * rad / 2)
            oriented_box(r, "dark_metal", mid, (2 * rad * math.sin(math.pi / 12), 0.05, 0.05), yaw=-(15 + 30 * k) + 90)
    return root


def models():
    out = {
        "windmill": windmill(),
        "windmill_rotor": windmill_rotor(),
        "plough": plough(),
        "seeder": seeder(),
        "water_tank": water_tank(),
        "sprayer": sprayer(),
        "harvester": harvester(),
        "planer": planer(),
        "trolley": trolley(),
        "cargo_wheat": cargo_wheat(),
        "cargo_cow": cargo_cow(),
        "cargo_milk": cargo_milk(),
        "crop_bush": crop_bush("crop_bush", None),
        "crop_bush_fruit": crop_bush("crop_bush_fruit", "red"),
        "crop_cotton": crop_cotton(),
        "petrol_pump": petrol_pump(),
        "pump_kiosk": pump_kiosk(),
        "checkpoint_gate": checkpoint_gate(),
        "parking_mark": parking_mark(),
        "arrow": arrow(),
        "tree_round": tree_round(),
        "tree_pine": tree_pine(),
        "shrub": shrub(),
        "fence": fence(),
        "fence_long": fence_long(),
        "barn": barn(),
        "road": road(),
        "field_soil": field_soil(),
        "hay_bale": hay_bale(),
    }
    for stage in ("crop_soil", "crop_worked", "crop_seeded", "crop_plant", "crop_wheat", "crop_cut"):
        out[stage] = crop_stage(stage)
    return out
