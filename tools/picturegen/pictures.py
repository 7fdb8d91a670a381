#!/usr/bin/env python3
"""Writes the pictures of the screen widgets as small PNG files under content/images/.

Every picture is drawn here from shapes (distance functions, edges smoothed over one pixel),
so each can be rebuilt and reviewed as code. Python's standard library only.

    tools/picturegen/pictures.py            # writes content/images/*.png
    tools/picturegen/pictures.py --check    # fails when a file's pixels differ from the code
    tools/picturegen/pictures.py --web-icons DIR   # the browser build's app icons and favicon
"""
import math
import os
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "content", "images")
SIZE = 128


def hex_colour(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255, int(text[2:4], 16) / 255, int(text[4:6], 16) / 255, alpha)


WHITE = (1.0, 1.0, 1.0, 1.0)

# --- distance functions: negative inside, in pixels ----------------------------------------


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(x0, y0, x1, y1, r=0.0):
    cx, cy, hw, hh = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def d(x, y):
        qx, qy = abs(x - cx) - hw, abs(y - cy) - hh
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def segment(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def polygon(points, r=0.0):
    def d(x, y):
        best = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[i - 1]
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / vy:
                inside = not inside
        return (-best if inside else best) - r
    return d


def ring(cx, cy, r, half):
    c = circle(cx, cy, r)
    return lambda x, y: abs(c(x, y)) - half


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def cut(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def grow(shape, by):
    return lambda x, y: shape(x, y) - by


def star_points(cx, cy, outer, inner, n=5):
    pts = []
    for i in range(2 * n):
        a = -math.pi / 2 + i * math.pi / n
        r = outer if i % 2 == 0 else inner
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# --- painting ------------------------------------------------------------------------------


BLOCK = 8  # pixels a side of the blocks `fill` skips where a shape is far off


class Picture:
    def __init__(self, size=SIZE, height=None):
        self.size = size  # the width
        self.height = size if height is None else height
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * self.height)]

    def fill(self, shape, colour, soft=1.0):
        """Paints `colour` over the picture where `shape` is, edges smoothed over `soft` px.
        The shapes are distances that change by at most a pixel per pixel, so a block whose
        middle is further off than half its diagonal and the soft edge is left as it is."""
        r, g, b, a = colour
        reach = BLOCK * 0.7072 + 0.5 * soft
        for by in range(0, self.height, BLOCK):
            for bx in range(0, self.size, BLOCK):
                if shape(bx + BLOCK / 2, by + BLOCK / 2) > reach:
                    continue
                self.fill_block(shape, (r, g, b, a), soft, bx, by)
        return self

    def fill_block(self, shape, colour, soft, bx, by):
        r, g, b, a = colour
        for y in range(by, min(by + BLOCK, self.height)):
            for x in range(bx, min(bx + BLOCK, self.size)):
                cover = 0.5 - shape(x + 0.5, y + 0.5) / soft
                if cover <= 0:
                    continue
                sa = a * min(1.0, cover)
                p = self.px[y * self.size + x]
                da = p[3] * (1 - sa)
                out = sa + da
                p[0] = (r * sa + p[0] * da) / out
                p[1] = (g * sa + p[1] * da) / out
                p[2] = (b * sa + p[2] * da) / out
                p[3] = out

    def shadow(self, shape, blur=6.0, alpha=0.35, dy=4.0):
        moved = lambda x, y: shape(x, y - dy)
        return self.fill(grow(moved, blur / 2), (0, 0, 0, alpha), soft=blur)

    def rgba(self):
        out = bytearray()
        for p in self.px:
            out += bytes(int(round(max(0.0, min(1.0, v)) * 255)) for v in p)
        return bytes(out)


def encode_png(size, rgba, height=None):
    height = size if height is None else height
    row = size * 4
    raw = b"".join(b"\x00" + rgba[y * row:(y + 1) * row] for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def decode_pixels(data):
    """The raw scanlines of a PNG this script wrote (unfiltered rows), for --check."""
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    return zlib.decompress(idat)


# --- the pictures --------------------------------------------------------------------------


def coin():
    p = Picture()
    p.shadow(circle(64, 62, 56))
    p.fill(circle(64, 62, 56), hex_colour("#E89B12"))
    p.fill(circle(64, 60, 50), hex_colour("#FFC83D"))
    p.fill(ring(64, 60, 42, 2.5), hex_colour("#F0A81E"))
    # The dollar sign: two open arcs and the bar through them.
    top = cut(ring(64, 48, 13, 5), box(64, 48, 90, 70))
    bottom = cut(ring(64, 72, 13, 5), box(38, 50, 64, 72))
    bar = segment(64, 26, 64, 94, 4)
    p.fill(union(top, bottom, bar), hex_colour("#C77A06"))
    p.fill(circle(46, 36, 7), (1, 1, 1, 0.55))
    return p


def fuel():
    p = Picture()
    body = box(26, 18, 80, 110, 10)
    p.shadow(body)
    p.fill(body, hex_colour("#E53935"))
    p.fill(box(34, 28, 72, 56, 5), hex_colour("#FFF3E0"))
    p.fill(box(20, 100, 86, 114, 4), hex_colour("#8E1B18"))
    hose = union(segment(80, 40, 98, 50, 4), segment(98, 50, 98, 86, 4), segment(98, 86, 90, 94, 4))
    p.fill(hose, hex_colour("#37474F"))
    p.fill(box(84, 26, 104, 42, 4), hex_colour("#37474F"))
    p.fill(polygon([(53, 64), (62, 80), (53, 92), (44, 80)], 1), hex_colour("#FFD54F"))
    return p


def engine():
    p = Picture()
    arc = cut(ring(64, 70, 34, 7), polygon([(64, 70), (40, 18), (88, 18)]))
    p.fill(union(arc, segment(64, 24, 64, 64, 7)), WHITE)
    return p


def pause():
    p = Picture()
    p.fill(union(box(38, 26, 58, 102, 6), box(70, 26, 90, 102, 6)), WHITE)
    return p


def next_arrow():
    p = Picture()
    p.fill(union(box(20, 54, 76, 74, 4), polygon([(62, 24), (108, 64), (62, 104)], 3)), WHITE)
    return p


def home():
    p = Picture()
    house = union(polygon([(64, 16), (112, 60), (16, 60)], 3), box(30, 52, 98, 108, 4))
    p.fill(cut(house, box(54, 76, 74, 112, 3)), WHITE)
    return p


def restart():
    p = Picture()
    arc = cut(ring(64, 66, 36, 7), polygon([(64, 66), (80, 0), (128, 0), (128, 40)]))
    head = polygon([(66, 12), (96, 30), (66, 46)], 2)
    p.fill(union(arc, head), WHITE)
    return p


def lock():
    p = Picture()
    shackle = cut(ring(64, 50, 22, 6), box(30, 52, 98, 90))
    p.fill(union(shackle, segment(42, 50, 42, 62, 6), segment(86, 50, 86, 62, 6)), hex_colour("#B0BEC5"))
    body = box(26, 58, 102, 114, 12)
    p.shadow(body)
    p.fill(body, hex_colour("#F9B233"))
    p.fill(box(26, 58, 102, 66, 0), hex_colour("#FFD27A"))
    p.fill(union(circle(64, 82, 8), box(60, 84, 68, 102, 3)), hex_colour("#6D4C00"))
    return p


def star():
    p = Picture()
    shape = polygon(star_points(64, 68, 56, 24), 4)
    p.shadow(shape)
    p.fill(grow(shape, 4), hex_colour("#F08C00"))
    p.fill(shape, hex_colour("#FFD43B"))
    p.fill(polygon(star_points(64, 68, 30, 13), 2), (1, 1, 1, 0.35))
    return p


def arrow(direction):
    p = Picture()
    pts = [(40, 20), (100, 64), (40, 108)]
    if direction < 0:
        pts = [(SIZE - x, y) for x, y in pts]
    p.shadow(polygon(pts, 6), alpha=0.25)
    p.fill(polygon(pts, 6), WHITE)
    return p


def pedal(accent, wide):
    p = Picture()
    x0, x1 = (18, 110) if wide else (36, 92)
    body = box(x0, 14, x1, 114, 12)
    p.shadow(body)
    p.fill(body, hex_colour("#37474F"))
    for y in range(34, 106, 14):
        p.fill(box(x0 + 10, y, x1 - 10, y + 6, 3), hex_colour("#78909C"))
    p.fill(box(x0, 14, x1, 26, 0), accent)
    p.fill(cut(box(x0, 14, x1, 30, 12), box(x0 - 2, 24, x1 + 2, 40)), accent)
    return p


def steering_wheel():
    p = Picture()
    rim = ring(64, 64, 52, 9)
    p.shadow(rim, alpha=0.3)
    p.fill(rim, hex_colour("#263238"))
    p.fill(ring(64, 62, 52, 3), hex_colour("#546E7A"))
    spokes = union(segment(64, 64, 16, 60, 7), segment(64, 64, 112, 60, 7), segment(64, 64, 64, 112, 7))
    p.fill(spokes, hex_colour("#37474F"))
    p.fill(circle(64, 64, 16), hex_colour("#455A64"))
    p.fill(circle(64, 64, 7), hex_colour("#E53935"))
    p.fill(box(58, 8, 70, 22, 3), hex_colour("#FFC83D"))  # the top mark shows how far it is turned
    return p


def icon_cash():
    # A stack of green banknotes with a band round them, the top one showing its dollar.
    p = Picture()
    for k, y in enumerate((78, 66, 54)):
        note = box(14, y - 16, 114, y + 16, 5)
        if k == 0:
            p.shadow(note)
        p.fill(grow(note, 2), hex_colour("#2E7D32"))
        p.fill(note, hex_colour("#66BB6A"))
    p.fill(box(22, 44, 106, 64, 3), hex_colour("#A5D6A7"))
    p.fill(circle(72, 54, 15), hex_colour("#43A047"))
    dollar = union(cut(ring(72, 48, 6, 2.2), box(72, 48, 80, 54)), cut(ring(72, 60, 6, 2.2), box(64, 54, 72, 60)),
                   segment(72, 38, 72, 70, 1.8))
    p.fill(dollar, hex_colour("#E8F5E9"))
    p.fill(box(28, 36, 42, 96, 2), hex_colour("#FFC83D"))
    p.fill(box(28, 36, 42, 42, 0), hex_colour("#FFE082"))
    return p


def icon_diamond():
    # A cut gem: the crown's facets lighter than the pavilion below the girdle.
    p = Picture()
    outline = polygon([(30, 42), (46, 22), (82, 22), (98, 42), (64, 108)], 2)
    p.shadow(outline)
    p.fill(grow(outline, 3), hex_colour("#0D47A1"))
    p.fill(polygon([(30, 42), (98, 42), (64, 108)], 1), hex_colour("#1E88E5"))
    p.fill(polygon([(46, 42), (82, 42), (64, 108)], 1), hex_colour("#42A5F5"))
    p.fill(polygon([(30, 42), (46, 22), (82, 22), (98, 42)], 1), hex_colour("#90CAF9"))
    p.fill(polygon([(46, 42), (56, 22), (72, 22), (82, 42)], 1), hex_colour("#E3F2FD"))
    p.fill(circle(50, 32, 4), (1, 1, 1, 0.9))
    return p


def icon_special():
    # A gift box tied with a ribbon and a bow.
    p = Picture()
    body = box(22, 56, 106, 112, 6)
    lid = box(16, 40, 112, 60, 5)
    p.shadow(union(body, lid))
    p.fill(body, hex_colour("#E53935"))
    p.fill(lid, hex_colour("#EF5350"))
    p.fill(box(16, 56, 112, 62, 0), hex_colour("#B71C1C"))
    p.fill(box(56, 40, 72, 112, 0), hex_colour("#FFC83D"))
    bow = union(polygon([(64, 40), (36, 20), (38, 44)], 3), polygon([(64, 40), (92, 20), (90, 44)], 3))
    p.fill(bow, hex_colour("#FFB300"))
    p.fill(circle(64, 40, 8), hex_colour("#FFD54F"))
    return p


def joystick():
    p = Picture()
    p.fill(ring(64, 64, 58, 3), (1, 1, 1, 0.9))
    for pts in ([(64, 14), (74, 26), (54, 26)], [(64, 114), (54, 102), (74, 102)],
                [(14, 64), (26, 54), (26, 74)], [(114, 64), (102, 74), (102, 54)]):
        p.fill(polygon(pts, 1), (1, 1, 1, 0.85))
    return p


def panel():
    # Drawn nine-sliced and tinted by the widget's colour: white, with a lighter top edge
    # and a thin darker rim. Its corners are the outer 24 pixels of each side.
    p = Picture(64)
    p.fill(box(0, 0, 64, 64, 20), (0.82, 0.82, 0.82, 1))
    p.fill(box(2, 2, 62, 62, 18), WHITE)
    p.fill(cut(box(6, 4, 58, 60, 16), box(0, 12, 64, 64)), (1, 1, 1, 1))
    return p


# --- the kinds of work on the level buttons -------------------------------------------------

STEEL, STEEL_DARK, WOOD, SOIL = hex_colour("#B0BEC5"), hex_colour("#546E7A"), hex_colour("#8D5A2B"), hex_colour("#6D4C41")


def kind_plough():
    # A plough seen from the side: the beam, three curved shares under it and a land wheel.
    p = Picture()
    beam = segment(18, 40, 110, 40, 6)
    p.shadow(beam)
    p.fill(beam, hex_colour("#E53935"))
    for x in (34, 60, 86):
        p.fill(segment(x, 40, x + 6, 76, 4), STEEL_DARK)
        share = polygon([(x + 2, 74), (x + 22, 92), (x + 6, 96), (x - 4, 84)], 1.5)
        p.fill(share, STEEL)
    p.fill(circle(104, 78, 16), hex_colour("#37474F"))
    p.fill(circle(104, 78, 7), STEEL)
    p.fill(box(10, 100, 118, 110, 4), SOIL)
    return p


def kind_leveller():
    # A levelling blade pushing a heap of soil flat.
    p = Picture()
    p.fill(polygon([(62, 96), (96, 58), (122, 96)], 2), hex_colour("#A1887F"))
    blade = box(28, 44, 54, 100, 5)
    p.shadow(blade)
    p.fill(segment(8, 70, 36, 70, 6), STEEL_DARK)
    p.fill(blade, hex_colour("#FFB300"))
    p.fill(box(28, 92, 54, 100, 2), STEEL_DARK)
    p.fill(box(6, 100, 122, 110, 4), SOIL)
    return p


def kind_seeder():
    # A sack of seed and a seedling coming up out of the soil beside it.
    p = Picture()
    sack = polygon([(22, 50), (62, 50), (70, 104), (14, 104)], 8)
    p.shadow(sack)
    p.fill(sack, hex_colour("#D7B98E"))
    p.fill(box(26, 38, 58, 52, 4), hex_colour("#B89464"))
    for x, y in ((32, 76), (44, 84), (52, 72), (38, 94)):
        p.fill(circle(x, y, 3.5), hex_colour("#8D6E36"))
    p.fill(box(72, 100, 122, 110, 4), SOIL)
    p.fill(segment(96, 100, 96, 66, 3.5), hex_colour("#388E3C"))
    p.fill(polygon([(96, 72), (78, 56), (82, 46), (98, 64)], 3), hex_colour("#66BB6A"))
    p.fill(polygon([(96, 66), (114, 46), (120, 54), (98, 74)], 3), hex_colour("#43A047"))
    return p


def kind_watering():
    # A watering can with water falling from its rose.
    p = Picture()
    body = box(28, 50, 82, 104, 10)
    p.shadow(body)
    p.fill(ring(55, 48, 20, 5), hex_colour("#1565C0"))
    p.fill(segment(80, 86, 108, 56, 6), hex_colour("#1E88E5"))
    p.fill(polygon([(102, 50), (116, 44), (120, 58), (110, 62)], 2), hex_colour("#1565C0"))
    p.fill(body, hex_colour("#42A5F5"))
    p.fill(box(34, 58, 44, 96, 4), (1, 1, 1, 0.35))
    for x, y in ((114, 74), (122, 88), (108, 92), (118, 104)):
        p.fill(polygon([(x, y - 7), (x + 4, y), (x, y + 4), (x - 4, y)], 1.5), hex_colour("#81D4FA"))
    return p


def kind_sickle():
    # A sickle's curved blade on its wooden grip, beside an ear of wheat.
    p = Picture()
    blade = cut(ring(70, 54, 34, 7), polygon([(70, 54), (20, 120), (128, 128), (128, 80)]))
    p.shadow(blade)
    p.fill(blade, STEEL)
    p.fill(cut(ring(70, 54, 38, 2.5), polygon([(70, 54), (20, 120), (128, 128), (128, 80)])), hex_colour("#ECEFF1"))
    p.fill(segment(40, 80, 22, 110, 7), WOOD)
    p.fill(segment(104, 112, 104, 40, 2.5), hex_colour("#C8A23C"))
    for k in range(4):
        y = 44 + k * 12
        p.fill(polygon([(104, y), (96, y + 6), (98, y + 14), (104, y + 10)], 1.5), hex_colour("#F2C14E"))
        p.fill(polygon([(104, y), (112, y + 6), (110, y + 14), (104, y + 10)], 1.5), hex_colour("#E0A82E"))
    return p


def kind_sprayer():
    # A spray boom's tank and the mist it lays over the crop.
    p = Picture()
    tank = box(34, 24, 94, 64, 14)
    p.shadow(tank)
    p.fill(tank, hex_colour("#FFCA28"))
    p.fill(box(14, 64, 114, 72, 3), STEEL_DARK)
    for x in (22, 46, 70, 94):
        p.fill(polygon([(x, 72), (x - 10, 98), (x + 10, 98)], 2), (0.7, 0.9, 1.0, 0.7))
    p.fill(box(8, 100, 120, 112, 4), hex_colour("#43A047"))
    return p


def kind_trolley():
    # A farm trolley heaped with a load, on two wheels with its drawbar.
    p = Picture()
    p.fill(polygon([(26, 56), (44, 30), (84, 26), (104, 56)], 6), hex_colour("#F2C14E"))
    bed = box(18, 54, 110, 84, 5)
    p.shadow(bed)
    p.fill(bed, hex_colour("#E53935"))
    p.fill(box(18, 54, 110, 60, 2), hex_colour("#EF5350"))
    p.fill(segment(4, 80, 20, 78, 4), STEEL_DARK)
    for x in (44, 84):
        p.fill(circle(x, 94, 16), hex_colour("#263238"))
        p.fill(circle(x, 94, 7), STEEL)
    return p


def kind_drone():
    # A spraying drone from above: four rotors on arms round its body.
    p = Picture()
    arms = union(segment(30, 30, 98, 98, 5), segment(98, 30, 30, 98, 5))
    p.shadow(arms)
    for x, y in ((30, 30), (98, 30), (30, 98), (98, 98)):
        p.fill(circle(x, y, 22), (0.75, 0.8, 0.85, 0.55))
        p.fill(ring(x, y, 22, 2), hex_colour("#546E7A"))
    p.fill(arms, hex_colour("#37474F"))
    for x, y in ((30, 30), (98, 30), (30, 98), (98, 98)):
        p.fill(circle(x, y, 7), hex_colour("#263238"))
    p.fill(box(46, 46, 82, 82, 10), hex_colour("#ECEFF1"))
    p.fill(circle(64, 64, 9), hex_colour("#43A047"))
    return p


def done_mark():
    # A completed level: a green disc with a white tick.
    p = Picture()
    p.shadow(circle(64, 62, 54))
    p.fill(circle(64, 62, 54), hex_colour("#2E7D32"))
    p.fill(circle(64, 60, 48), hex_colour("#43A047"))
    p.fill(union(segment(38, 62, 56, 80, 9), segment(56, 80, 92, 42, 9)), WHITE)
    return p


# --- the menu buttons' icons ----------------------------------------------------------------


def icon_tractor():
    return draw_tractor(Picture())


def draw_tractor(p):
    # A red tractor from the side: big back wheel, small front one, cab and exhaust.
    body = union(box(34, 50, 76, 86, 6), box(70, 62, 116, 86, 6))
    p.shadow(body)
    p.fill(segment(96, 62, 96, 40, 3.5), hex_colour("#37474F"))
    p.fill(box(36, 26, 72, 56, 5), hex_colour("#263238"))
    p.fill(box(42, 32, 66, 52, 3), hex_colour("#90CAF9"))
    p.fill(body, hex_colour("#E53935"))
    p.fill(circle(46, 92, 26), hex_colour("#263238"))
    p.fill(circle(46, 92, 12), hex_colour("#FFC83D"))
    p.fill(circle(100, 100, 15), hex_colour("#263238"))
    p.fill(circle(100, 100, 7), hex_colour("#FFC83D"))
    return p


def icon_gear():
    p = Picture()
    teeth = union(*[segment(64 + 30 * math.cos(math.radians(a)), 64 + 30 * math.sin(math.radians(a)),
                            64 + 48 * math.cos(math.radians(a)), 64 + 48 * math.sin(math.radians(a)), 9)
                    for a in range(0, 360, 45)])
    gear = cut(union(circle(64, 64, 38), teeth), circle(64, 64, 16))
    p.shadow(gear, alpha=0.25)
    p.fill(gear, WHITE)
    return p


def icon_info():
    p = Picture()
    p.fill(ring(64, 64, 48, 6), WHITE)
    p.fill(circle(64, 38, 8), WHITE)
    p.fill(box(56, 54, 72, 96, 4), WHITE)
    return p


def icon_more():
    # Four tiles: more games.
    p = Picture()
    for x, y in ((22, 22), (70, 22), (22, 70), (70, 70)):
        p.fill(box(x, y, x + 36, y + 36, 8), WHITE)
    return p


def icon_exit():
    # A door with an arrow leaving it.
    p = Picture()
    p.fill(cut(box(20, 16, 72, 112, 6), box(30, 26, 62, 112)), WHITE)
    p.fill(union(segment(48, 64, 96, 64, 6), polygon([(88, 44), (114, 64), (88, 84)], 2)), WHITE)
    return p


def speaker(p):
    p.fill(union(box(16, 46, 42, 82, 3), polygon([(36, 48), (66, 22), (66, 106), (36, 80)], 3)), WHITE)


def sound_on():
    p = Picture()
    speaker(p)
    for r in (22, 40):
        p.fill(cut(ring(66, 64, r, 5), box(0, 0, 80, 128)), WHITE)
    return p


def sound_off():
    p = Picture()
    speaker(p)
    p.fill(union(segment(80, 46, 112, 82, 6), segment(112, 46, 80, 82, 6)), hex_colour("#FF6B5B"))
    return p


# --- the game's name ------------------------------------------------------------------------

# Stroke letters on a box 1 wide and 1 tall, y downwards: polylines.
def _arc(cx, cy, rx, ry, a0, a1, n=14):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * k / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * k / n))) for k in range(n + 1)]


LETTERS = {
    "F": [[(0, 1), (0, 0), (0.9, 0)], [(0, 0.48), (0.72, 0.48)]],
    "A": [[(0, 1), (0.5, 0), (1, 1)], [(0.22, 0.62), (0.78, 0.62)]],
    "R": [[(0, 1), (0, 0)] + _arc(0.52, 0.25, 0.42, 0.25, -90, 90, 8) + [(0, 0.5)], [(0.48, 0.5), (0.98, 1)]],
    "M": [[(0, 1), (0, 0), (0.5, 0.62), (1, 0), (1, 1)]],
    "T": [[(0, 0), (1, 0)], [(0.5, 0), (0.5, 1)]],
    "C": [_arc(0.55, 0.5, 0.5, 0.5, -50, -310, 16)],
    "O": [_arc(0.5, 0.5, 0.5, 0.5, 0, 360, 20)],
}


def word(text, x, y, height, width, gap, stroke):
    """Each letter of `text` as one shape, from (x, y) at the top-left, `height` tall."""
    shapes = []
    for ch in text:
        strokes = []
        for line in LETTERS[ch]:
            pts = [(x + px * width, y + py * height) for px, py in line]
            strokes += [segment(ax, ay, bx, by, stroke) for (ax, ay), (bx, by) in zip(pts, pts[1:])]
        shapes.append(union(*strokes))
        x += width + gap
    return shapes


def logo():
    # The title plate: a green field badge with a wheat ear each side, FARM in yellow over
    # TRACTOR in white, each letter outlined dark so it reads over any scene.
    w, h = 512, 232
    p = Picture(w, h)
    plate = box(6, 10, w - 6, h - 12, 36)
    p.shadow(plate, blur=10, alpha=0.4, dy=6)
    p.fill(plate, hex_colour("#2E5E1E"))
    p.fill(box(12, 16, w - 12, h - 18, 30), hex_colour("#5FA83A"))
    p.fill(cut(box(12, 16, w - 12, h - 18, 30), box(0, 58, w, h)), (1, 1, 1, 0.18))
    p.fill(box(12, h - 62, w - 12, h - 18, 30), hex_colour("#4E8F2E"))
    for side in (-1, 1):
        cx = w / 2 + side * 226
        p.fill(segment(cx, 190, cx - side * 6, 60, 3), hex_colour("#C8A23C"))
        for k in range(5):
            yy = 66 + k * 22
            p.fill(polygon([(cx - side * 4, yy), (cx - 16, yy + 10), (cx - 12, yy + 22), (cx - side * 2, yy + 16)], 2),
                   hex_colour("#F2C14E"))
            p.fill(polygon([(cx - side * 4, yy), (cx + 16, yy + 10), (cx + 12, yy + 22), (cx - side * 2, yy + 16)], 2),
                   hex_colour("#E0A82E"))
    letters_big = word("FARM", w / 2 - (4 * 66 + 3 * 18) / 2, 30, 84, 66, 18, 9)
    letters_small = word("TRACTOR", w / 2 - (7 * 40 + 6 * 12) / 2, 138, 56, 40, 12, 7)
    for shape in letters_big:
        p.fill(grow(shape, 7), hex_colour("#1B3A10"))
    for shape in letters_small:
        p.fill(grow(shape, 6), hex_colour("#1B3A10"))
    for shape in letters_big:
        p.fill(shape, hex_colour("#FFD43B"))
        p.fill(cut(shape, box(0, 74, w, h)), hex_colour("#FFE88A"))
    for shape in letters_small:
        p.fill(shape, WHITE)
    return p


PICTURES = {
    "coin": coin,
    "fuel": fuel,
    "engine": engine,
    "pause": pause,
    "next": next_arrow,
    "home": home,
    "restart": restart,
    "lock": lock,
    "star": star,
    "btn_left": lambda: arrow(-1),
    "btn_right": lambda: arrow(1),
    "btn_gas": lambda: pedal(hex_colour("#43A047"), False),
    "btn_brake": lambda: pedal(hex_colour("#E53935"), True),
    "pedal": lambda: pedal(hex_colour("#43A047"), False),
    "steering_wheel": steering_wheel,
    "icon_cash": icon_cash,
    "icon_diamond": icon_diamond,
    "icon_special": icon_special,
    "joystick": joystick,
    "panel": panel,
    "kind_plough": kind_plough,
    "kind_leveller": kind_leveller,
    "kind_seeder": kind_seeder,
    "kind_watering": kind_watering,
    "kind_sickle": kind_sickle,
    "kind_sprayer": kind_sprayer,
    "kind_trolley": kind_trolley,
    "kind_drone": kind_drone,
    "done": done_mark,
    "logo": logo,
    "icon_tractor": icon_tractor,
    "icon_gear": icon_gear,
    "icon_info": icon_info,
    "icon_more": icon_more,
    "icon_exit": icon_exit,
    "sound_on": sound_on,
    "sound_off": sound_off,
}


class Placed(Picture):
    """A picture whose shapes are drawn in the 128-pixel space of the others, scaled by
    `scale` and moved by (dx, dy) pixels of this picture, so one drawing serves any size."""

    def __init__(self, size, scale, dx=0.0, dy=0.0):
        super().__init__(size)
        self.scale, self.dx, self.dy = scale, dx, dy

    def fill(self, shape, colour, soft=1.0):
        k, dx, dy = self.scale, self.dx, self.dy
        return super().fill(lambda x, y: shape((x - dx) / k, (y - dy) / k) * k, colour, soft)


def app_icon(size):
    """The game's icon for a phone's home screen: the red tractor on a field-green square
    that fills the icon to its edges (a phone may cut it to a circle or a rounded square,
    so the tractor keeps to the middle four fifths)."""
    full = Placed(size, size / SIZE)
    full.fill(box(-2, -2, SIZE + 2, SIZE + 2), hex_colour("#2E7D32"))
    full.fill(box(-2, 92, SIZE + 2, SIZE + 2), hex_colour("#7CB342"))
    scale = size / SIZE * 0.72
    # The tractor spans about x 20..116 and y 26..118 of its 128 pixels: centred.
    placed = Placed(size, scale, size / 2 - 68 * scale, size / 2 - 72 * scale)
    placed.px = full.px
    draw_tractor(placed)
    return full


# The browser build's icons: the manifest's two sizes and the tab's favicon.
WEB_ICONS = {"icon-192.png": 192, "icon-512.png": 512, "favicon.png": 48}


def write_web_icons(folder):
    os.makedirs(folder, exist_ok=True)
    for name, size in WEB_ICONS.items():
        picture = app_icon(size)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(encode_png(picture.size, picture.rgba(), picture.height))
    return 0


def main():
    if sys.argv[1:2] == ["--web-icons"] and len(sys.argv) == 3:
        return write_web_icons(sys.argv[2])
    check = "--check" in sys.argv[1:]
    os.makedirs(OUT, exist_ok=True)
    wrong = []
    for name, draw in sorted(PICTURES.items()):
        picture = draw()
        png = encode_png(picture.size, picture.rgba(), picture.height)
        path = os.path.join(OUT, name + ".png")
        if check:
            try:
                with open(path, "rb") as f:
                    same = decode_pixels(f.read()) == decode_pixels(png)
            except OSError:
                same = False
            if not same:
                wrong.append(path)
        else:
            with open(path, "wb") as f:
                f.write(png)
    if wrong:
        print("pictures that differ from tools/picturegen/pictures.py (run it to rewrite them):")
        for path in wrong:
            print("  " + os.path.relpath(path, ROOT))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
