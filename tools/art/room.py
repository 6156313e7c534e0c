"""The toy room's own pictures: the room itself (opaque, the size of the
backgrounds, so it covers every screen shape from 3:4 portrait to 21:9) with
a wall high enough for the fridge and the bookshelf to stand against and a
wide floor where all 37 toys fit side by side, and the wrapped present of the
room.

Drawn, like the backgrounds, in a band 3584 x 1536 px whose wall and floor go
on above, below and past both ends. The wall meets the floor at y = 668 px of
the band (world y 1.0): the fridge and the bookshelf stand on that line, the
toys lie on the floor below it. The detail sits in the side margins that only
wide screens show; the reference area (x 768-2816) is kept calm behind the
toys."""

import math

from .backgrounds import FULL, PAD, TALL, TOP, WIDE, X0, cloud
from .svg import OUTLINE, base, circle, doc, ellipse, line, linear_gradient, path, polygon, rect, star_d

W, H = 3584, 1536
MID_L, MID_R = 768, 2816
FLOOR_Y = 668
SOFT = "#6d6d84"
SW = 6

RED, BLUE, YELLOW, GREEN = (base(c) for c in ("kirmizi", "mavi", "sari", "yesil"))


def wallpaper():
    defs = ('<pattern id="paper" width="180" height="180" patternUnits="userSpaceOnUse">'
            '<rect width="180" height="180" fill="#fdf1dc"/><rect width="90" height="180" fill="#fbe8cb"/>'
            '<circle cx="45" cy="45" r="9" fill="#ffd1dc"/><circle cx="135" cy="135" r="9" fill="#d7ecff"/></pattern>')
    body = rect(X0, -TOP, FULL, FLOOR_Y + TOP, "url(#paper)", stroke=None)
    # A soft band of colour under the ceiling (and a frieze where a 4:3
    # screen's top edge is), and a rail halfway down.
    body += rect(X0, -TOP, FULL, 40, "#ffd9a8", stroke=None) + rect(X0, 0, FULL, 40, "#ffd9a8", stroke=None)
    body += rect(X0, 420, FULL, 18, "#f4c99a", stroke=None)
    return defs, body


def floor():
    defs = linear_gradient("boards", [(0, "#f2c88e"), (1, "#e5b276")])
    bottom = TALL - TOP  # the picture's bottom edge in band coordinates
    body = rect(X0, FLOOR_Y, FULL, H - FLOOR_Y, "url(#boards)", stroke=None)
    body += rect(X0, H - 2, FULL, bottom - H + 2, "#e5b276", stroke=None)
    rows = list(range(FLOOR_Y + 12, bottom, 108))
    for i, y in enumerate(rows):
        body += line(X0, y, W + PAD, y, stroke="#d49a5c", sw=4)
        offset = 0 if i % 2 == 0 else 260
        body += "".join(line(x, y, x, min(y + 108, bottom), stroke="#d49a5c", sw=4) for x in range(offset - 520, W + PAD, 520))
    # Skirting board along the wall.
    body += rect(X0 - 10, FLOOR_Y - 22, FULL + 20, 34, "#ffffff", stroke=SOFT, sw=SW)
    return defs, body


def rug():
    cx, cy = W / 2, 1120
    body = ellipse(cx, cy + 14, 960, 370, "#000000", stroke=None, opacity=0.06)
    body += ellipse(cx, cy, 950, 360, "#bfe3f5", stroke=SOFT, sw=SW)
    body += ellipse(cx, cy, 860, 300, "#d5efe0", stroke=None)
    body += ellipse(cx, cy, 760, 245, "#fff3c4", stroke=None)
    # Tassels at the two ends.
    for side in (-1, 1):
        x0 = cx + side * 950
        body += "".join(line(x0, cy + dy, x0 + side * 34, cy + dy, stroke="#8ab6e8", sw=8) for dy in range(-120, 121, 40))
    return body


def window(cx, cy):
    w, h = 420, 300
    x0, y0 = cx - w / 2, cy - h / 2
    sky = linear_gradient("win", [(0, "#9fd8ff"), (1, "#e3f6ff")])
    body = rect(x0 - 18, y0 - 18, w + 36, h + 36, "#ffffff", rx=24, stroke=SOFT, sw=SW)
    body += rect(x0, y0, w, h, "url(#win)", rx=12, stroke=SOFT, sw=SW)
    body += circle(x0 + 320, y0 + 80, 42, "#fff08a", stroke=None) + cloud(x0 + 140, y0 + 110, 0.55)
    body += path(f"M{x0},{y0 + h} C{x0 + 120},{y0 + h - 60} {x0 + 260},{y0 + h - 40} {x0 + w},{y0 + h - 90} "
                 f"L{x0 + w},{y0 + h} Z", "#b4de98", stroke=None)
    body += line(cx, y0, cx, y0 + h, stroke=SOFT, sw=SW) + line(x0, cy, x0 + w, cy, stroke=SOFT, sw=SW)
    # Curtains tied back on both sides, and the sill.
    for side in (-1, 1):
        xe = cx + side * (w / 2 + 20)
        xi = cx + side * (w / 2 - 70)
        body += path(f"M{xe},{y0 - 40} L{xe + side * 70},{y0 - 40} C{xi},{cy} {xe + side * 40},{cy + 60} {xe + side * 70},{y0 + h + 30} "
                     f"L{xe},{y0 + h + 30} Z", "#ff9aa8", stroke=SOFT, sw=SW)
        body += circle(xe + side * 30, cy + 40, 14, "#fff08a", stroke=SOFT, sw=4)
    body += rect(cx - w / 2 - 60, y0 - 54, w + 120, 20, "#d09254", rx=10, stroke=SOFT, sw=SW)
    body += rect(x0 - 40, y0 + h + 14, w + 80, 26, "#ffffff", rx=10, stroke=SOFT, sw=SW)
    return sky, body


def bunting(y0, x_from, x_to):
    # Kept inside one zone (see the module's note), like every prop.
    cols = ("#ff9aa8", "#fff08a", "#8ab6e8", "#9bd18b", "#c3a3ef")
    n = int((x_to - x_from) / 150)
    pts = [(x_from + i * 150, y0 + 30 * math.sin(i * math.pi / max(n, 1))) for i in range(n + 1)]
    body = path(" ".join(f"{'M' if i == 0 else 'L'}{x},{y}" for i, (x, y) in enumerate(pts)), "none", stroke=SOFT, sw=5)
    for i in range(n):
        x, y = pts[i]
        body += polygon([(x + 30, y + 4), (x + 120, y + 4), (x + 75, y + 90)], cols[i % len(cols)], stroke=SOFT, sw=4)
    return body


def frame(cx, cy, w, h, inner):
    return rect(cx - w / 2, cy - h / 2, w, h, "#ffffff", rx=10, stroke=SOFT, sw=SW) + inner


def margin_left():
    # A framed sun picture and a toy chest in the outer margin, a lamp in the
    # margin a 16:9 screen adds.
    body = frame(213, 260, 260, 200, rect(109, 186, 208, 148, "#d7ecff", stroke=None) +
                 circle(213, 260, 46, "#fff08a", stroke=SOFT, sw=5))
    body += rect(580, 470, 40, 200, "#d09254", stroke=SOFT, sw=SW) + ellipse(600, 670, 90, 18, "#b06f32", stroke=SOFT, sw=SW)
    body += path("M510,470 L690,470 L640,330 L560,330 Z", "#ffc684", stroke=SOFT, sw=SW)
    body += rect(50, 900, 340, 280, "#ff9aa8", rx=30, stroke=SOFT, sw=SW) + rect(36, 860, 368, 70, "#ff7d94", rx=26, stroke=SOFT, sw=SW)
    body += path(star_d(220, 1040, 64, 29), "#fff08a", stroke=SOFT, sw=5)
    return body


def margin_right():
    # A plant in the margin a 16:9 screen adds; a clock and a stack of
    # cushions in the outer margin.
    body = circle(3371, 250, 110, "#ffffff", stroke=SOFT, sw=SW) + line(3371, 250, 3371, 175, stroke=SOFT, sw=8) + \
        line(3371, 250, 3426, 280, stroke=SOFT, sw=8) + circle(3371, 250, 12, SOFT, stroke=None)
    body += path("M2910,600 L3050,600 L3030,680 L2930,680 Z", "#d9893d", stroke=SOFT, sw=SW)
    for a, l in ((-60, 170), (-95, 200), (-125, 160), (-30, 130)):
        x = 2980 + l * math.cos(math.radians(a))
        y = 600 + l * math.sin(math.radians(a))
        body += path(f"M2980,600 Q{(2980 + x) / 2 - 30},{(600 + y) / 2} {x},{y}", "none", stroke="#7cc46a", sw=22)
    body += ellipse(3371, 1250, 190, 70, "#c3a3ef", stroke=SOFT, sw=SW) + ellipse(3371, 1160, 168, 62, "#9bd18b", stroke=SOFT, sw=SW) + \
        ellipse(3371, 1078, 140, 52, "#fff08a", stroke=SOFT, sw=SW)
    return body


def toyroom_floor():
    d1, wall = wallpaper()
    d2, boards = floor()
    d3, win = window(1900, 300)
    body = wall + boards + rug() + win + bunting(70, MID_L + 40, 1540) + bunting(70, 2260, MID_R - 40)
    body += margin_left() + margin_right()
    return doc(WIDE, TALL, f'<g transform="translate({PAD} {TOP})">{body}</g>', defs=d1 + d2 + d3)


def gift_box():
    s = 200
    body = rect(26, 78, 148, 104, RED, rx=14) + rect(16, 56, 168, 40, RED, rx=12)
    body += rect(88, 56, 24, 126, YELLOW, sw=5)
    body += path("M100,58 C70,10 30,30 52,56 Z", YELLOW, sw=6) + path("M100,58 C130,10 170,30 148,56 Z", YELLOW, sw=6)
    body += circle(100, 58, 12, YELLOW, sw=5)
    body += circle(56, 130, 10, "#ffffff", stroke=None, opacity=0.7) + circle(148, 150, 8, "#ffffff", stroke=None, opacity=0.7)
    return doc(s, s, body)


def pictures():
    return [("Backgrounds/toyroom_floor", toyroom_floor()), ("ToyRoom/gift_box", gift_box())]
