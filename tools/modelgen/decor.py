"""The farm's turning decorations beside the wind pump (farm.py) and the heading markers
under the farmer and the vehicles.

A part that spins is a model of its own, drawn by an object of its own that turns it about
its local y axis: the weather vane's arrow and the roof ventilator's head. The heading
markers lie flat on the ground, their point towards +z.
"""

import math

from gltf import Node
from shapes import oriented_box


def vane_post():
    """The weather vane's post and its four arms with the points of the compass, 1.6 m."""
    root = Node("vane_post")
    p = root.child("post")
    p.cylinder("dark_metal", (0, 0.8, 0), 0.03, 1.6, "y", 6)
    p.box("dark_metal", (0, 1.0, 0), (1.0, 0.03, 0.03))
    p.box("dark_metal", (0, 1.0, 0), (0.03, 0.03, 1.0))
    # N, E, S, W as small plates at the arms' ends, N marked in red.
    for (x, z), mat in (((0, 0.5), "red"), ((0.5, 0), "dark_metal"), ((0, -0.5), "dark_metal"), ((-0.5, 0), "dark_metal")):
        p.box(mat, (x, 1.0, z), (0.12, 0.14, 0.12))
    p.sphere("yellow", (0, 1.6, 0), 0.06, 3, 6)
    return root


def weather_vane():
    """The weather vane's arrow with a cockerel on it, 1.2 m long, turning about y."""
    root = Node("weather_vane")
    v = root.child("vane")
    v.box("dark_metal", (0, 0, 0.05), (0.03, 0.03, 1.2))
    oriented_box(v, "dark_metal", (0, 0, 0.68), (0.02, 0.12, 0.12), pitch=45)
    v.box("dark_metal", (0, 0, -0.5), (0.02, 0.22, 0.26))
    # The cockerel: body, tail and comb, flat.
    v.box("dark_metal", (0, 0.2, 0.05), (0.02, 0.22, 0.36))
    v.box("dark_metal", (0, 0.34, 0.2), (0.02, 0.14, 0.1))
    v.box("red", (0, 0.44, 0.22), (0.02, 0.06, 0.08))
    oriented_box(v, "dark_metal", (0, 0.32, -0.16), (0.02, 0.3, 0.12), pitch=-30)
    return root


def roof_fan():
    """A turbine ventilator for a roof, 0.7 m across: a neck and a round head of curved
    vanes, turning about y."""
    root = Node("roof_fan")
    f = root.child("fan")
    f.cylinder("metal", (0, 0.2, 0), 0.18, 0.4, "y", 10)
    f.cylinder("metal", (0, 0.45, 0), 0.34, 0.06, "y", 12)
    for k in range(12):
        a = 360.0 * k / 12
        c = (0.32 * math.sin(math.radians(a)), 0.72, 0.32 * math.cos(math.radians(a)))
        oriented_box(f, "white" if k % 3 == 0 else "metal", c, (0.16, 0.5, 0.03), yaw=a + 60, roll=0)
    f.sphere("metal", (0, 0.98, 0), 0.3, 3, 10, squash=0.4)
    return root


def heading_marker():
    """The ring under a walker or a vehicle that shows which way it faces: a flat band
    1 m across with a notch at +z where its pointer sits."""
    root = Node("heading_marker")
    m = root.child("marker")
    n = 20
    for k in range(n):
        a = 360.0 * (k + 0.5) / n
        if abs(a - 0) < 12 or abs(a - 360) < 12:
            continue  # the notch
        c = (0.5 * math.sin(math.radians(a)), 0.02, 0.5 * math.cos(math.radians(a)))
        oriented_box(m, "yellow", c, (0.17, 0.02, 0.06), yaw=a)
    return root


def heading_pointer():
    """The marker's pointer: a flat chevron 0.5 m wide pointing towards +z."""
    root = Node("heading_pointer")
    p = root.child("pointer")
    for side in (-1, 1):
        oriented_box(p, "yellow", (side * 0.11, 0.025, -0.02), (0.08, 0.02, 0.34), yaw=-side * 35)
    return root


def models():
    return {
        "vane_post": vane_post(),
        "weather_vane": weather_vane(),
        "roof_fan": roof_fan(),
        "heading_marker": heading_marker(),
        "heading_pointer": heading_pointer(),
    }
