"""Item pictures (240 x 240 px, transparent): the picture kinds of the colour and
size games, drawn in a colour word, and the shapes of the shape game with
their colours, patterns and versions.

Every drawing is made in a 200-unit design space and then scaled, by its
measured ink, so that its longer side fills FILL of the canvas and it sits in
the middle: every kind fills the same box, and in the size game the item's
scale alone decides how big it looks.

The main colour of a picture covers most of it; secondary parts are kept
neutral (white, cream, brown, metal) or small so the colour stays the cue."""

import math

from .fit import fit_transform
from .svg import (BROWN, cue_badge, CREAM, DARK_BROWN, METAL, METAL_DARK, OUTLINE, STROKE, WHITE, base, circle, dark,
                  doc, ellipse, fmt, g, heart_d, light, line, path, polygon, rect, rounded_polygon_d, shape_d,
                  shine, small_face, star_d, wavy_circle_d)

DESIGN = 200  # the design space of the drawings below
SIZE = 240    # canvas in pixels: 2.4 world units at scale 1
FILL = 0.85   # longer side of the ink, as a part of the canvas side
LEAF_GREEN = ("#46b649", "#2a7f31")


def leaf_colours(color):
    # A green apple keeps a leaf that still reads as a leaf.
    return ("#2a7f31", "#1c5a22") if color == "yesil" else LEAF_GREEN


# ---------------------------------------------------------------- g1: forest

def elma(c):
    body = ("M100,58 C80,40 34,42 30,92 C26,140 58,184 84,184 C94,184 96,178 100,178 "
            "C104,178 106,184 116,184 C142,184 174,140 170,92 C166,42 120,40 100,58 Z")
    lf, ld = leaf_colours(c)
    return (path("M100,60 Q98,34 108,18", "none", stroke=DARK_BROWN, sw=10) +
            path("M104,40 C114,18 146,14 158,26 C146,44 120,50 104,40 Z", lf, sw=STROKE * 0.8) +
            path("M108,38 Q130,30 150,26", "none", stroke=ld, sw=3) +
            path(body, base(c)) +
            path("M150,80 C162,108 156,146 132,168", "none", stroke=dark(c), sw=8, opacity=0.5) +
            shine(62, 88, 14, 26, rot=25))


def mantar(c):
    cap = "M22,112 C20,52 60,22 100,22 C140,22 180,52 178,112 C150,124 50,124 22,112 Z"
    stem = "M72,116 C70,150 64,178 76,184 C92,190 108,190 124,184 C136,178 130,150 128,116 Z"
    spots = (circle(70, 64, 14, WHITE, sw=STROKE * 0.6) + circle(124, 52, 11, WHITE, sw=STROKE * 0.6) +
             circle(146, 92, 10, WHITE, sw=STROKE * 0.6) + circle(96, 96, 9, WHITE, sw=STROKE * 0.6) +
             circle(46, 98, 7, WHITE, sw=STROKE * 0.5))
    return (path(stem, CREAM) + path(cap, base(c)) +
            path("M30,110 C60,118 140,118 170,110", "none", stroke=dark(c), sw=6, opacity=0.45) + spots)


def yaprak(c):
    leaf = "M32,170 C18,106 48,38 172,24 C182,112 140,174 32,170 Z"
    veins = (path("M32,170 C80,124 118,80 160,38", "none", stroke=dark(c), sw=7) +
             path("M72,132 L66,88", "none", stroke=dark(c), sw=5) +
             path("M96,108 L96,62", "none", stroke=dark(c), sw=5) +
             path("M86,118 L132,124", "none", stroke=dark(c), sw=5) +
             path("M116,84 L152,92", "none", stroke=dark(c), sw=5))
    return (path("M40,162 Q24,176 18,190", "none", stroke=DARK_BROWN, sw=10) +
            path(leaf, base(c)) + veins + shine(70, 90, 10, 22, rot=40, opacity=0.4))


def cicek(c):
    petals = ""
    for i in range(6):
        petals += ellipse(100, 58, 30, 40, base(c)).replace("/>", f' transform="rotate({i * 60} 100 100)"/>')
    inner = ""
    for i in range(6):
        inner += ellipse(100, 62, 13, 20, light(c), stroke=None, opacity=0.7).replace(
            "/>", f' transform="rotate({i * 60} 100 100)"/>')
    return petals + inner + circle(100, 100, 34, CREAM) + circle(100, 100, 16, light("sari"), stroke=None, opacity=0.8)


# ---------------------------------------------------------------- g2: forest animals

def salyangoz(c):
    body = "M16,172 C16,150 40,150 60,150 L150,150 C160,120 160,96 176,92 C196,90 196,130 178,160 C172,174 160,180 140,180 L30,180 C20,180 16,178 16,172 Z"
    shell_spiral = ("M96,104 C96,92 112,92 112,104 C112,122 86,124 82,104 C78,78 118,72 126,100 "
                    "C134,132 96,148 74,128")
    return (path("M170,96 L164,60", "none", sw=6) + path("M182,98 L188,62", "none", sw=6) +
            circle(164, 58, 8, "#ffd7a0", sw=5) + circle(188, 60, 8, "#ffd7a0", sw=5) +
            path(body, "#ffd7a0") +
            circle(98, 104, 56, base(c)) +
            path(shell_spiral, "none", stroke=dark(c), sw=9) +
            shine(76, 72, 10, 18, rot=-40) +
            circle(172, 118, 5, OUTLINE, stroke=None) +
            path("M166,136 Q174,142 182,134", "none", sw=4))


def kelebek(c):
    wings = (path("M96,96 C60,30 14,34 22,74 C28,104 60,108 96,100 Z", base(c)) +
             path("M104,96 C140,30 186,34 178,74 C172,104 140,108 104,100 Z", base(c)) +
             path("M96,104 C60,108 30,130 44,158 C60,180 88,150 98,112 Z", base(c)) +
             path("M104,104 C140,108 170,130 156,158 C140,180 112,150 102,112 Z", base(c)))
    spots = (circle(52, 70, 13, light(c), sw=STROKE * 0.5) + circle(148, 70, 13, light(c), sw=STROKE * 0.5) +
             circle(64, 142, 9, light(c), sw=STROKE * 0.5) + circle(136, 142, 9, light(c), sw=STROKE * 0.5))
    body = (path("M100,56 Q86,30 78,22", "none", sw=5) + path("M100,56 Q114,30 122,22", "none", sw=5) +
            circle(78, 22, 6, OUTLINE, stroke=None) + circle(122, 22, 6, OUTLINE, stroke=None) +
            ellipse(100, 112, 13, 52, "#5b4a6b") + circle(100, 64, 20, "#5b4a6b") +
            circle(93, 61, 4, WHITE, stroke=None) + circle(107, 61, 4, WHITE, stroke=None) +
            path("M93,71 Q100,77 107,71", "none", stroke=WHITE, sw=3))
    return wings + spots + body


def bocek(c):
    legs = ""
    for y, dx in ((96, 0), (126, 6), (154, 0)):
        legs += line(40 - dx, y + 8, 62, y, sw=7) + line(160 + dx, y + 8, 138, y, sw=7)
    shell = circle(100, 120, 66, base(c))
    split = line(100, 62, 100, 186, sw=6)
    spots = (circle(72, 100, 12, OUTLINE, stroke=None) + circle(128, 100, 12, OUTLINE, stroke=None) +
             circle(66, 146, 10, OUTLINE, stroke=None) + circle(134, 146, 10, OUTLINE, stroke=None) +
             circle(100, 166, 8, OUTLINE, stroke=None))
    head = (path("M62,62 C66,24 134,24 138,62 Z", "#3c3a4a") +
            path("M84,32 Q76,14 66,10", "none", sw=5) + path("M116,32 Q124,14 134,10", "none", sw=5) +
            circle(86, 48, 7, WHITE, stroke=None) + circle(114, 48, 7, WHITE, stroke=None) +
            circle(88, 49, 3.5, OUTLINE, stroke=None) + circle(116, 49, 3.5, OUTLINE, stroke=None))
    return legs + shell + split + spots + head + shine(70, 80, 9, 18, rot=-40, opacity=0.45)


def kus(c):
    body = "M40,112 C40,62 76,38 110,40 C150,42 172,72 168,110 C166,150 136,176 100,176 C64,176 40,150 40,112 Z"
    wing = "M124,104 C116,82 80,82 62,106 C56,114 50,126 44,138 C72,140 116,132 124,104 Z"
    return (path("M84,174 L80,192 M112,174 L116,192", "none", stroke="#f08a24", sw=7) +
            path("M40,110 L10,96 L16,124 Z", dark(c)) +
            path(body, base(c)) +
            ellipse(112, 140, 40, 26, light(c), stroke=None, opacity=0.8) +
            path(wing, dark(c)) +
            path("M160,82 L192,92 L160,104 Z", "#f7a22a") +
            circle(136, 74, 10, WHITE, sw=4) + circle(139, 75, 5, OUTLINE, stroke=None) +
            path("M96,44 Q100,26 114,22 M104,42 Q116,30 128,30", "none", stroke=dark(c), sw=6) +
            shine(70, 70, 9, 16, rot=-30))


# ---------------------------------------------------------------- g3: hangar tools

def cekic(c):
    # A chunky mallet: a thick handle and a big barrel head, T-shaped.
    handle = rect(78, 76, 44, 118, base(c), rx=18)
    grip = "".join(line(82, y, 118, y, stroke=dark(c), sw=6) for y in (140, 158, 176))
    head = rect(18, 14, 164, 72, base(c), rx=26)
    return (handle + grip + head + rect(82, 10, 36, 80, METAL, rx=8) +
            rect(18, 28, 22, 44, dark(c), rx=8, stroke=None) + rect(160, 28, 22, 44, dark(c), rx=8, stroke=None) +
            rect(18, 14, 164, 72, "none", rx=26) + shine(136, 32, 20, 7, rot=0) +
            shine(92, 110, 5, 22, rot=0, opacity=0.4))


def anahtar(c):
    # A fat open-ended spanner, drawn across the picture.
    d = ("M58,14 C24,16 8,48 16,78 L46,62 L66,76 L66,100 L40,114 C56,138 86,140 104,126 "
         "L150,176 C160,188 180,190 190,178 C200,166 196,150 186,140 L138,94 C152,64 136,22 98,14 L84,42 "
         "L62,42 Z")
    return (path(d, base(c), sw=STROKE * 1.1) + path("M112,112 L168,164", "none", stroke=dark(c), sw=12, opacity=0.6) +
            circle(172, 164, 9, WHITE, sw=4) + shine(46, 32, 7, 13, rot=-50, opacity=0.5))


def kova(c):
    handle = path("M34,78 C34,10 166,10 166,78", "none", stroke=METAL_DARK, sw=10)
    body = "M24,72 L176,72 L156,184 C154,190 148,192 142,192 L58,192 C52,192 46,190 44,184 Z"
    return (handle + path(body, base(c)) + rect(16, 62, 168, 24, light(c), rx=12) +
            path("M40,110 L160,110", "none", stroke=dark(c), sw=6, opacity=0.5) +
            circle(32, 78, 7, METAL, sw=4) + circle(168, 78, 7, METAL, sw=4) +
            shine(58, 132, 7, 24, rot=-10, opacity=0.45))


def tornavida(c):
    # A screwdriver with a big, round-shouldered handle and a short thick blade.
    shaft = rect(86, 118, 28, 50, METAL, rx=5) + polygon([(86, 166), (114, 166), (108, 194), (92, 194)], METAL_DARK)
    handle = "M40,34 C40,4 160,4 160,34 L164,96 C164,118 146,126 136,126 L64,126 C54,126 36,118 36,96 Z"
    ribs = "".join(line(x, 32, x, 104, stroke=dark(c), sw=8) for x in (72, 100, 128))
    return shaft + path(handle, base(c)) + ribs + rect(62, 114, 76, 20, dark(c), rx=8) + shine(56, 58, 7, 24, rot=0)


# ---------------------------------------------------------------- g4: the house

def fincan(c):
    saucer = ellipse(100, 176, 86, 16, WHITE)
    cup = "M34,70 L166,70 C166,130 144,170 100,170 C56,170 34,130 34,70 Z"
    handle = path("M160,88 C196,84 196,140 150,140", "none", stroke=OUTLINE, sw=STROKE + 14) + \
        path("M160,88 C196,84 196,140 150,140", "none", stroke=base(c), sw=14)
    steam = (path("M78,54 C68,40 88,32 78,16", "none", stroke="#c9c9d6", sw=7) +
             path("M116,54 C106,40 126,32 116,16", "none", stroke="#c9c9d6", sw=7))
    return (steam + saucer + handle + path(cup, base(c)) + ellipse(100, 72, 66, 12, "#8a5634", sw=STROKE * 0.7) +
            path("M44,104 C70,112 130,112 156,104", "none", stroke=light(c), sw=12) +
            shine(56, 126, 6, 20, rot=-15, opacity=0.45))


def corap(c):
    sock = ("M70,16 L134,16 L134,120 C134,120 176,132 178,160 C180,182 160,190 140,188 "
            "L92,184 C66,182 56,164 60,140 L66,110 Z")
    cuff = rect(64, 12, 76, 34, WHITE, rx=8)
    stripes = line(68, 70, 136, 70, stroke=light(c), sw=12) + line(68, 92, 136, 92, stroke=light(c), sw=12)
    heel_toe = (path("M150,132 C170,140 178,156 176,168 C166,176 154,178 146,176 C146,160 146,146 150,132 Z",
                     light(c), sw=STROKE * 0.6) +
                path("M64,124 C80,128 92,140 92,156 C80,170 64,168 60,150 Z", light(c), sw=STROKE * 0.6))
    return (path(sock, base(c)) + stripes + heel_toe + path(sock, "none") + cuff +
            "".join(line(x, 18, x, 40, stroke="#d8d8e4", sw=4) for x in (80, 94, 108, 122)))


def top(c):
    seams = ""
    for d in ("M50,24 C92,60 92,140 50,176", "M150,24 C108,60 108,140 150,176"):
        seams += path(d, "none", stroke=OUTLINE, sw=30) + path(d, "none", stroke=WHITE, sw=16)
    return (circle(100, 100, 84, base(c)) + f'<g clip-path="url(#ball)">{seams}</g>' +
            circle(100, 100, 84, "none") + shine(62, 58, 12, 22, rot=40))


TOP_DEFS = '<clipPath id="ball"><circle cx="100" cy="100" r="84"/></clipPath>'


def sapka(c):
    hat = "M30,150 C26,80 56,44 100,44 C144,44 174,80 170,150 Z"
    brim = rect(18, 136, 164, 42, dark(c), rx=20)
    ribs = "".join(line(x, 142, x, 172, stroke=base(c), sw=6) for x in range(38, 170, 16))
    pom = circle(100, 34, 24, WHITE)
    knit = "".join(path(f"M{x},62 Q{x + 6},100 {x},134", "none", stroke=light(c), sw=6, opacity=0.8)
                   for x in (66, 100, 134))
    return pom + path(hat, base(c)) + knit + brim + ribs + rect(18, 136, 164, 42, "none", rx=20)


KINDS = {
    "elma": elma, "mantar": mantar, "yaprak": yaprak, "cicek": cicek,
    "salyangoz": salyangoz, "kelebek": kelebek, "bocek": bocek, "kus": kus,
    "cekic": cekic, "anahtar": anahtar, "kova": kova, "tornavida": tornavida,
    "fincan": fincan, "corap": corap, "top": top, "sapka": sapka,
}
KIND_DEFS = {"top": TOP_DEFS}


def kind_picture(kind, color):
    if kind not in KINDS:
        raise KeyError(f"the picture kind {kind!r}")
    return KINDS[kind](color), KIND_DEFS.get(kind, "")


# ---------------------------------------------------------------- shape game

def plain_shape(shape, color, with_face=True):
    d = shape_d(shape, 100, 100, 80)
    out = path(d, base(color)) + shine(66, 62, 12, 22, rot=35)
    if with_face:
        out += small_face(100, 108 if shape != "ucgen" else 124, 40)
    return out


def pattern_shape(shape, color, pattern):
    d = shape_d(shape, 100, 100, 80)
    clip = f'<clipPath id="s"><path d="{d}"/></clipPath>'
    fill = path(d, base(color), stroke=None)
    if pattern == "duz":
        deco = ""
    elif pattern == "cizgili":
        deco = "".join(line(x, -20, x + 240, 220, stroke=WHITE, sw=17) for x in range(-220, 220, 44))
    elif pattern == "noktali":
        deco = ""
        for row, y in enumerate(range(22, 200, 34)):
            for x in range(10 + (row % 2) * 17, 200, 34):
                deco += circle(x, y, 9, WHITE, stroke=None)
    else:
        raise KeyError(f"the pattern {pattern!r}")
    body = fill + f'<g clip-path="url(#s)">{deco}</g>' + path(d, "none")
    if pattern == "duz":
        body += shine(66, 62, 12, 22, rot=35)
    return body, clip


def v_ball():
    return top("kirmizi")


def v_wheel():
    treads = ""
    for i in range(16):
        treads += rect(94, 8, 12, 14, "#3b3b48", rx=3, sw=4).replace(
            "/>", f' transform="rotate({i * 22.5} 100 100)"/>')
    bolts = "".join(circle(100 + 22 * math.cos(math.radians(a)), 100 + 22 * math.sin(math.radians(a)), 5,
                           METAL_DARK, sw=3) for a in range(-90, 270, 72))
    return (treads + circle(100, 100, 82, "#3b3b48") + circle(100, 100, 48, base("mavi")) +
            circle(100, 100, 34, METAL, sw=5) + bolts + circle(100, 100, 9, OUTLINE, stroke=None) +
            path("M52,52 A66,66 0 0,1 100,32", "none", stroke="#6b6b7a", sw=8))


def v_cookie_round():
    chips = "".join(path(f"M{x - 7},{y + 5} L{x},{y - 7} L{x + 7},{y + 5} Z", DARK_BROWN, stroke=None)
                    for x, y in ((70, 70), (120, 62), (142, 104), (104, 104), (66, 124), (112, 146), (86, 90),
                                 (138, 140)))
    return (path(wavy_circle_d(100, 100, 84, 14, 3), "#e0a25a") + circle(100, 100, 70, "#eab26c", stroke=None) +
            chips + shine(68, 58, 10, 18, rot=40, opacity=0.35))


def v_box():
    # A framed picture: a wooden square frame round a little sunny landscape.
    return (rect(14, 14, 172, 172, "#c98a55", rx=10) + rect(36, 36, 128, 128, "#bfe6ff", rx=3, sw=5) +
            polygon([(36, 164), (36, 120), (80, 86), (118, 124), (140, 106), (164, 126), (164, 164)], "#7cc46a",
                    stroke=None) +
            circle(128, 66, 16, "#ffd43b", sw=4) + rect(36, 36, 128, 128, "none", rx=3, sw=5) +
            "".join(circle(x, y, 5, "#9a5b2e", stroke=None) for x, y in ((25, 25), (175, 25), (25, 175), (175, 175))) +
            rect(14, 14, 172, 172, "none", rx=10))


def v_window():
    # A slice of toast: a square of crumb in a brown crust with a pat of butter.
    crust = "M18,58 C18,20 58,16 100,16 C142,16 182,20 182,58 L182,182 L18,182 Z"
    crumb = "M36,64 C36,38 66,34 100,34 C134,34 164,38 164,64 L164,164 L36,164 Z"
    holes = "".join(circle(x, y, r, "#e9c07e", stroke=None) for x, y, r in ((62, 120, 5), (136, 142, 4), (80, 150, 4),
                                                                        (140, 84, 5), (58, 80, 4)))
    return (path(crust, "#b86f31") + path(crumb, "#f6d9a0", sw=5) + holes +
            rect(72, 76, 58, 42, "#fff0a0", rx=8, sw=5).replace("/>", ' transform="rotate(-8 101 97)"/>') +
            shine(88, 84, 10, 5, rot=-8, opacity=0.7))


def v_present():
    return (rect(22, 46, 156, 140, base("kirmizi"), rx=10) + rect(88, 46, 24, 140, base("sari"), sw=5) +
            rect(22, 104, 156, 24, base("sari"), sw=5) +
            path("M100,46 C70,8 40,24 60,42 C70,50 90,48 100,46 Z", base("sari")) +
            path("M100,46 C130,8 160,24 140,42 C130,50 110,48 100,46 Z", base("sari")) +
            circle(100, 46, 10, base("sari")) + shine(48, 70, 6, 14, rot=20, opacity=0.5))


def v_pizza():
    tri = rounded_polygon_d([(100, 18), (178, 164), (22, 164)], 14)
    return (path(tri, "#ffd66b") + path("M18,160 C60,184 140,184 182,160 L178,150 C140,170 60,170 22,150 Z", "#d9893d") +
            circle(100, 80, 13, "#d6453a", sw=4) + circle(76, 128, 14, "#d6453a", sw=4) +
            circle(128, 130, 13, "#d6453a", sw=4) + circle(104, 114, 5, "#4a9a3a", stroke=None) +
            circle(86, 98, 5, "#4a9a3a", stroke=None))


def v_tent():
    tri = rounded_polygon_d([(100, 22), (184, 172), (16, 172)], 10)
    return (line(100, 22, 100, 4, sw=6) + polygon([(100, 4), (124, 10), (100, 18)], base("kirmizi"), sw=4) +
            path(tri, base("yesil")) + path("M100,40 L64,172 L136,172 Z", "#2f3a2a", sw=5) +
            path("M100,40 L76,172 L92,172 Z", base("yesil"), sw=4) + path("M100,40 L124,172 L108,172 Z", base("yesil"), sw=4) +
            line(10, 176, 190, 176, sw=7))


def v_party_hat():
    cone = rounded_polygon_d([(100, 28), (170, 178), (30, 178)], 10)
    dots = "".join(circle(x, y, 8, base("sari"), sw=4) for x, y in ((100, 76), (84, 118), (118, 122), (70, 158), (104, 160), (140, 156)))
    trim = path("M28,178 L42,164 L56,178 L70,164 L84,178 L98,164 L112,178 L126,164 L140,178 L154,164 L172,178 L172,190 L28,190 Z",
                base("sari"), sw=5)
    return path(cone, base("mor")) + dots + trim + circle(100, 24, 16, base("kirmizi"))


def v_starfish():
    d = star_d(100, 106, 90, 44, round_r=20)
    dots = "".join(circle(100 + dx, 106 + dy, 5, "#ffe0a0", stroke=None)
                   for dx, dy in ((0, -56), (0, -40), (52, -16), (38, -12), (-52, -16), (-38, -12), (32, 44), (-32, 44)))
    return path(d, base("turuncu")) + dots


def v_sheriff():
    tips = ""
    for i in range(5):
        a = math.radians(-90 + i * 72)
        tips += circle(100 + 84 * math.cos(a), 106 + 84 * math.sin(a), 12, base("sari"), sw=5)
    return (tips + path(star_d(100, 106, 82, 40, round_r=4), base("sari")) +
            circle(100, 106, 30, "#ffe680", sw=5) + path(star_d(100, 106, 18, 8, round_r=1), "#dd9f00", sw=3) +
            shine(70, 70, 6, 14, rot=-20))


def v_star_cookie():
    sprinkles = "".join(rect(x, y, 12, 4, col, rx=2, stroke=None).replace("/>", f' transform="rotate({r} {x + 6} {y + 2})"/>')
                        for x, y, col, r in ((90, 80, "#ffffff", 20), (104, 108, "#7fd3ff", -30), (80, 118, "#ffe066", 60),
                                             (118, 96, "#a8e59a", 10), (96, 132, "#ffffff", -50)))
    return (path(star_d(100, 106, 92, 48, round_r=14), "#e0a25a") +
            path(star_d(100, 106, 70, 36, round_r=10), "#ff8fb1", sw=5) + sprinkles)


def v_balloon():
    return (path("M100,150 C90,168 114,176 100,196", "none", sw=4) +
            polygon([(92, 158), (108, 158), (100, 146)], base("kirmizi"), sw=5) +
            path(heart_d(100, 86, 74), base("kirmizi")) + shine(60, 52, 10, 20, rot=35))


def v_heart_cookie():
    return (path(heart_d(100, 100, 84), "#e0a25a") + path(heart_d(100, 100, 62), "#ff8fb1", sw=5) +
            "".join(circle(x, y, 4, WHITE, stroke=None) for x, y in ((76, 80), (122, 78), (100, 116), (86, 104), (114, 100))))


def v_heart_box():
    return (path(heart_d(100, 104, 82), base("mor")) + path(heart_d(100, 96, 66), "#b47ae8", sw=5) +
            path("M100,38 L100,170", "none", stroke=base("sari"), sw=10) +
            path("M100,40 C76,6 50,22 70,38 C80,46 92,44 100,40 Z", base("sari"), sw=5) +
            path("M100,40 C124,6 150,22 130,38 C120,46 108,44 100,40 Z", base("sari"), sw=5) +
            shine(58, 70, 7, 16, rot=35))


VERSIONS = {
    ("daire", "v1"): v_ball, ("daire", "v2"): v_wheel, ("daire", "v3"): v_cookie_round,
    ("kare", "v1"): v_box, ("kare", "v2"): v_window, ("kare", "v3"): v_present,
    ("ucgen", "v1"): v_pizza, ("ucgen", "v2"): v_tent, ("ucgen", "v3"): v_party_hat,
    ("yildiz", "v1"): v_starfish, ("yildiz", "v2"): v_sheriff, ("yildiz", "v3"): v_star_cookie,
    ("kalp", "v1"): v_balloon, ("kalp", "v2"): v_heart_cookie, ("kalp", "v3"): v_heart_box,
}


def shape_game_picture(rec):
    group, shape = rec["group"], rec["shape"]
    if group == "g5":
        return plain_shape(shape, rec["color"]), ""
    if group == "g6":
        return pattern_shape(shape, rec["color"], rec["pattern"])
    if group == "g7":
        key = (shape, rec["version"])
        if key not in VERSIONS:
            raise KeyError(f"the version {rec['version']!r} of {shape!r}")
        defs = TOP_DEFS if key == ("daire", "v1") else ""
        return VERSIONS[key](), defs
    raise KeyError(f"the shape-game group {group!r}")


def drawing(rec):
    """(body, defs) of a record's picture in the design space."""
    if rec["file"] == "objects.xml":
        return kind_picture(rec["shape"], rec["color"])
    return shape_game_picture(rec)


def resource(rec):
    return ("ShapeObjects/" if rec["file"] == "objects.xml" else "ShapeObjects/Game3/") + rec["name"]


# The small badge every colour-game item wears: its holder's motif, on a
# white disc at the lower right of the picture's box.
BADGE_X = BADGE_Y = SIZE * 0.78
BADGE_R = SIZE * 0.12


def pictures(records, measurer):
    drawings = [drawing(rec) for rec in records]
    boxes = measurer.boxes(drawings, DESIGN)
    out = []
    for rec, (body, defs), box in zip(records, drawings, boxes):
        body = g(body, transform=fit_transform(box, SIZE, FILL))
        if rec["file"] == "objects.xml":
            body += cue_badge(rec["color"], BADGE_X, BADGE_Y, BADGE_R)
        out.append((resource(rec), doc(SIZE, SIZE, body, defs=defs)))
    return out
