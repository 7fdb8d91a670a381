"""The things a level puts in the tractor's way: a stack of hay bales, a boulder, and the
striped posts that mark a narrow passage. Each stands on the ground about its own origin;
the level's template gives it the solid box it is driven round by (content/templates/)."""

from gltf import Node
from shapes import oriented_box


def bale_stack():
    """Round bales stacked two high, 2.4 m along x and 3.8 m along z: three side by side
    below, two in the grooves above, in two rows along x."""
    root = Node("bale_stack")
    s = root.child("bales")
    for x in (-0.62, 0.62):
        for z in (-1.25, 0.0, 1.25):
            s.cylinder("wheat", (x, 0.6, z), 0.6, 1.2, "x", 10, cap_material="straw")
        for z in (-0.625, 0.625):
            s.cylinder("wheat", (x, 1.64, z), 0.6, 1.2, "x", 10, cap_material="straw")
    # The twine round each bale of the top layer.
    for z in (-0.625, 0.625):
        s.cylinder("wood_light", (0, 1.64, z), 0.61, 0.06, "x", 10)
    return root


def rock():
    """A grey boulder about 3.2 m across and 1.8 m high, with a smaller stone against it."""
    root = Node("rock")
    r = root.child("rock")
    r.sphere("stone_dark", (0, 0.75, 0), 1.5, 4, 9, squash=0.6)
    r.sphere("stone", (0.35, 1.05, -0.25), 1.05, 3, 8, squash=0.7)
    r.sphere("stone_dark", (-1.1, 0.35, 0.9), 0.55, 3, 7, squash=0.7)
    return root


def gate_post():
    """A post 2.2 m tall striped red and white, that marks each side of a narrow passage."""
    root = Node("gate_post")
    p = root.child("post")
    for k in range(5):
        p.box("red" if k % 2 == 0 else "white", (0, 0.22 + 0.44 * k, 0), (0.3, 0.44, 0.3))
    oriented_box(p, "yellow", (0, 2.3, 0), (0.24, 0.24, 0.24), yaw=45, pitch=35)
    return root


def models():
    return {
        "bale_stack": bale_stack(),
        "rock": rock(),
        "gate_post": gate_post(),
    }
