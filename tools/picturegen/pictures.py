#!/usr/bin/env python3
"""Writes the pictures of the screen widgets as small PNG files under content/images/.

Every picture is drawn here from shapes (distance functions, edges smoothed over one pixel),
so each can be rebuilt and reviewed as code. Python's standard library only.

    tools/picturegen/pictures.py            # writes content/images/*.png
    tools/picturegen/pictures.py --check    # fails when a file's pixels differ from the code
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


class Picture:
    def __init__(self, size=SIZE):
        self.size = size
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]

    def fill(self, shape, colour, soft=1.0):
        """Paints `colour` over the picture where `shape` is, edges smoothed over `soft` px."""
        r, g, b, a = colour
        for y in range(self.size):
            for x in range(self.size):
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
        return self

    def shadow(self, shape, blur=6.0, alpha=0.35, dy=4.0):
        moved = lambda x, y: shape(x, y - dy)
        return self.fill(grow(moved, blur / 2), (0, 0, 0, alpha), soft=blur)

    def rgba(self):
        out = bytearray()
        for p in self.px:
            out += bytes(int(round(max(0.0, min(1.0, v)) * 255)) for v in p)
        return bytes(out)


def encode_png(size, rgba):
    row = size * 4
    raw = b"".join(b"\x00" + rgba[y * row:(y + 1) * row] for y in range(size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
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
}


def main():
    check = "--check" in sys.argv[1:]
    os.makedirs(OUT, exist_ok=True)
    wrong = []
    for name, draw in sorted(PICTURES.items()):
        picture = draw()
        png = encode_png(picture.size, picture.rgba())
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
