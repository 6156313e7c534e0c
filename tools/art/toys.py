"""Toy room pictures: the 37 toys that can be won (200 x 200 px), their
put-away pictures (about 120 px: food in the fridge, books standing on the
shelf, a smaller neat version of every other toy), the fridge open and shut
and the bookshelf.

Toys 6, 13, 21 and 32-36 belong in the fridge, so they are food and drink;
toys 14-16 belong on the bookshelf, so they are books."""

import math

from .svg import (BROWN, CREAM, DARK_BROWN, METAL, METAL_DARK, OUTLINE, PINK, SKIN, STROKE, WHITE, WOOD, base, circle, dark,
                  doc, ellipse, face, heart_d, light, line, path, polygon, rect, rounded_polygon_d, shine, small_face,
                  star_d, text, wavy_circle_d)

S = 200
YER = 120
FRIDGE_TOYS = (6, 13, 21, 32, 33, 34, 35, 36)
SHELF_TOYS = (14, 15, 16)

# Fridge and bookshelf geometry, shared with the README so the scene can place
# the put-away pictures on the shelves.
FRIDGE_W, FRIDGE_H = 760, 760
SHELF_W, SHELF_H = 520, 700

RED, BLUE, YELLOW, GREEN, ORANGE, PURPLE = (base(c) for c in ("kirmizi", "mavi", "sari", "yesil", "turuncu", "mor"))
TEDDY = "#c68642"
TEDDY_LIGHT = "#ecc18f"


def wheel(cx, cy, r):
    return circle(cx, cy, r, "#3b3b48") + circle(cx, cy, r * 0.45, METAL, sw=4)


def teddy():
    return (circle(56, 40, 22, TEDDY) + circle(144, 40, 22, TEDDY) + circle(56, 40, 10, TEDDY_LIGHT, stroke=None) +
            circle(144, 40, 10, TEDDY_LIGHT, stroke=None) +
            ellipse(40, 130, 20, 28, TEDDY) + ellipse(160, 130, 20, 28, TEDDY) +
            ellipse(68, 178, 26, 18, TEDDY) + ellipse(132, 178, 26, 18, TEDDY) +
            ellipse(100, 140, 52, 50, TEDDY) + ellipse(100, 146, 30, 30, TEDDY_LIGHT, stroke=None) +
            circle(100, 72, 50, TEDDY) + ellipse(100, 90, 22, 16, TEDDY_LIGHT, sw=4) +
            ellipse(100, 83, 8, 6, OUTLINE, stroke=None) + eye_pair(100, 64, 20, 6) +
            path("M92,96 Q100,103 108,96", "none", sw=4) +
            path("M86,116 L100,126 L114,116 L114,134 L100,126 L86,134 Z", RED, sw=4))


def eye_pair(cx, cy, gap, r):
    return (circle(cx - gap, cy, r, OUTLINE, stroke=None) + circle(cx + gap, cy, r, OUTLINE, stroke=None) +
            circle(cx - gap + r * 0.35, cy - r * 0.35, r * 0.35, WHITE, stroke=None) +
            circle(cx + gap + r * 0.35, cy - r * 0.35, r * 0.35, WHITE, stroke=None))


def beach_ball():
    wedges = ""
    cols = (RED, WHITE, YELLOW, WHITE, BLUE, WHITE)
    for i, col in enumerate(cols):
        a0, a1 = math.radians(i * 60 - 90), math.radians(i * 60 - 30)
        wedges += (f'<path d="M100,100 L{100 + 90 * math.cos(a0):.1f},{100 + 90 * math.sin(a0):.1f} '
                   f'A90,90 0 0,1 {100 + 90 * math.cos(a1):.1f},{100 + 90 * math.sin(a1):.1f} Z" fill="{col}"/>')
    return (f'<g clip-path="url(#b)">{wedges}</g>' + circle(100, 100, 84, "none") + circle(100, 100, 16, WHITE, sw=5) +
            shine(64, 60, 12, 22, rot=40))


BALL_DEFS = '<clipPath id="b"><circle cx="100" cy="100" r="84"/></clipPath>'


def car():
    body = "M14,128 C14,108 26,100 44,98 L62,62 C66,54 72,50 82,50 L128,50 C138,50 144,54 150,62 L168,98 C180,100 188,110 188,128 L188,146 L14,146 Z"
    return (path(body, RED) + path("M72,96 L82,66 L104,66 L104,96 Z", "#bfe6ff", sw=5) +
            path("M116,96 L116,66 L132,66 L148,96 Z", "#bfe6ff", sw=5) + rect(176, 114, 14, 14, YELLOW, rx=4, sw=4) +
            rect(10, 114, 12, 12, "#ffe8a0", rx=3, sw=4) + wheel(56, 148, 24) + wheel(146, 148, 24) +
            shine(40, 112, 5, 10, rot=0, opacity=0.5))


def duck():
    body = "M30,128 C30,104 52,94 78,104 C80,70 96,44 126,44 C158,44 172,70 166,96 C186,96 190,118 180,138 C170,168 130,178 96,178 C56,178 30,158 30,128 Z"
    return (path(body, YELLOW) + path("M162,84 L194,90 L164,106 Z", ORANGE) +
            path("M60,130 C74,118 104,120 118,136 C102,154 72,154 60,130 Z", "#f3b700") +
            circle(136, 76, 8, OUTLINE, stroke=None) + circle(139, 73, 3, WHITE, stroke=None) +
            shine(110, 62, 8, 14, rot=-30))


def robot():
    return (line(100, 20, 100, 40, sw=6) + circle(100, 16, 9, RED) +
            rect(56, 38, 88, 62, METAL, rx=14) + rect(70, 54, 60, 30, "#3b3b48", rx=10, sw=5) +
            circle(86, 68, 7, "#7fffd4", stroke=None) + circle(114, 68, 7, "#7fffd4", stroke=None) +
            rect(48, 104, 104, 70, BLUE, rx=14) + circle(80, 130, 8, RED, sw=4) + circle(100, 130, 8, YELLOW, sw=4) +
            circle(120, 130, 8, GREEN, sw=4) + rect(78, 148, 44, 10, METAL, rx=4, sw=4) +
            rect(22, 110, 22, 50, METAL, rx=10) + rect(156, 110, 22, 50, METAL, rx=10) +
            rect(62, 174, 28, 20, METAL_DARK, rx=5) + rect(110, 174, 28, 20, METAL_DARK, rx=5))


def drum():
    zig = "M26,96 L50,150 L74,96 L98,150 L122,96 L146,150 L174,96"
    return (line(60, 20, 96, 70, stroke=BROWN, sw=9) + circle(58, 18, 9, "#f0c080") +
            line(148, 20, 110, 70, stroke=BROWN, sw=9) + circle(150, 18, 9, "#f0c080") +
            path("M22,84 L22,158 C22,182 178,182 178,158 L178,84 Z", RED) +
            path(zig, "none", stroke=WHITE, sw=8) + ellipse(100, 84, 78, 22, CREAM))


def boat():
    return (line(100, 24, 100, 126, sw=7) + path("M104,28 L166,112 L104,112 Z", WHITE) +
            path("M96,40 L44,112 L96,112 Z", YELLOW) + polygon([(100, 16), (128, 24), (100, 32)], RED, sw=4) +
            path("M18,128 L182,128 L158,176 C156,180 152,182 146,182 L54,182 C48,182 44,180 42,176 Z", RED) +
            line(30, 146, 170, 146, stroke=WHITE, sw=8) + circle(70, 162, 6, WHITE, sw=3) + circle(100, 162, 6, WHITE, sw=3) +
            circle(130, 162, 6, WHITE, sw=3))


def kite():
    d = rounded_polygon_d([(100, 12), (160, 78), (100, 160), (40, 78)], 8)
    return (path("M100,158 C84,172 116,182 100,196", "none", sw=4) +
            polygon([(86, 172), (100, 178), (86, 184)], RED, sw=3) + polygon([(114, 186), (100, 192), (114, 198)], BLUE, sw=3) +
            path(d, PURPLE) + polygon([(100, 12), (160, 78), (100, 78)], YELLOW, sw=0) +
            polygon([(100, 78), (40, 78), (100, 160)], YELLOW, sw=0) + path(d, "none") +
            line(100, 14, 100, 158, sw=4) + line(42, 78, 158, 78, sw=4))


def train():
    return (rect(30, 110, 140, 50, BLUE, rx=8) + rect(104, 50, 66, 70, RED, rx=8) + rect(116, 62, 42, 30, "#bfe6ff", rx=5, sw=5) +
            rect(44, 70, 22, 40, "#3b3b48", rx=4) + rect(38, 60, 34, 14, "#3b3b48", rx=4) +
            ellipse(52, 40, 14, 10, "#e6e6ee", sw=4) + ellipse(68, 26, 10, 8, "#e6e6ee", sw=4) +
            rect(98, 44, 78, 14, "#3b3b48", rx=5) + polygon([(30, 150), (12, 168), (30, 168)], YELLOW, sw=5) +
            wheel(56, 164, 18) + wheel(100, 164, 18) + wheel(144, 164, 18))


def rocket():
    body = "M100,12 C136,40 146,90 138,150 L62,150 C54,90 64,40 100,12 Z"
    return (path("M62,120 L30,164 L66,154 Z", RED) + path("M138,120 L170,164 L134,154 Z", RED) +
            path("M76,150 L124,150 L114,176 L86,176 Z", "#ffb347") + path("M86,176 L100,196 L114,176 Z", YELLOW, sw=4) +
            path(body, WHITE) + path("M100,12 C116,24 126,40 132,56 L68,56 C74,40 84,24 100,12 Z", RED) +
            circle(100, 94, 20, "#7fc8ff", sw=6) + line(100, 124, 100, 146, stroke=RED, sw=10))


def doll():
    return (circle(100, 58, 44, "#8a4b24") + path("M58,60 C56,116 66,134 74,136 L126,136 C134,134 144,116 142,60 Z", "#8a4b24") +
            path("M62,118 L44,186 L156,186 L138,118 Z", PURPLE) + path("M66,150 L134,150", "none", stroke=WHITE, sw=6) +
            line(66, 128, 44, 160, stroke=SKIN, sw=14) + line(134, 128, 156, 160, stroke=SKIN, sw=14) +
            circle(100, 66, 36, SKIN) + face(100, 70, 30, cheeks=True) +
            path("M64,50 C70,24 130,24 136,50 C118,40 82,40 64,50 Z", "#8a4b24") + circle(136, 36, 10, RED, sw=4) +
            rect(78, 186, 14, 10, RED, rx=3, sw=4) + rect(108, 186, 14, 10, RED, rx=3, sw=4))


def block(x, y, s, col, letter):
    return (rect(x, y, s, s, col, rx=8) + rect(x + 8, y + 8, s - 16, s - 16, "none", rx=4, sw=3) +
            text(x + s / 2, y + s * 0.72, letter, s * 0.56, WHITE, sw=5))


def blocks():
    return block(20, 108, 76, RED, "A") + block(104, 108, 76, BLUE, "B") + block(62, 30, 76, GREEN, "C")


def spinning_top():
    body = "M100,176 L36,98 C36,70 164,70 164,98 Z"
    return (rect(92, 14, 16, 46, BROWN, rx=6) + path(body, RED) +
            path("M56,122 C80,134 120,134 144,122", "none", stroke=YELLOW, sw=10) +
            path("M76,150 C90,156 110,156 124,150", "none", stroke=BLUE, sw=8) +
            ellipse(100, 86, 64, 18, YELLOW) + line(100, 176, 100, 192, sw=6))


def xylophone():
    bars = ""
    cols = (RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE)
    for i, col in enumerate(cols):
        x = 22 + i * 27
        h = 110 - i * 10
        bars += rect(x, 100 - h / 2 + 10, 22, h, col, rx=6, sw=5) + circle(x + 11, 100 - h / 2 + 22, 3, WHITE, stroke=None)
    return (path("M14,60 L186,84 M14,150 L186,126", "none", stroke=BROWN, sw=12) + bars +
            line(120, 190, 170, 150, stroke=BROWN, sw=7) + circle(172, 148, 12, RED))


def rattle():
    return (rect(88, 112, 24, 66, YELLOW, rx=10) + circle(100, 182, 14, RED) + circle(100, 66, 56, BLUE) +
            path("M56,40 Q100,66 144,40", "none", stroke=WHITE, sw=8) + circle(80, 74, 9, YELLOW, sw=4) +
            circle(118, 82, 9, RED, sw=4) + circle(100, 104, 7, GREEN, sw=4) + shine(72, 42, 8, 14, rot=40))


def dino():
    body = ("M24,150 C20,110 56,92 90,100 C100,70 110,40 140,34 C170,30 186,50 180,70 C176,84 160,86 148,84 "
            "C146,110 150,140 140,160 C152,168 168,170 188,160 C184,184 150,190 120,176 L112,188 L92,188 L94,174 "
            "L66,176 L64,190 L44,190 L46,170 C34,166 26,160 24,150 Z")
    spikes = "".join(polygon([(x, y), (x + 10, y - 18), (x + 20, y)], YELLOW, sw=4)
                     for x, y in ((40, 112), (62, 100), (84, 98)))
    return (spikes + path(body, GREEN) + path("M72,126 C88,118 112,120 124,134 C110,154 84,152 72,126 Z", "#a9e69b", sw=4) +
            circle(152, 54, 8, OUTLINE, stroke=None) + circle(155, 51, 3, WHITE, stroke=None) +
            path("M160,72 Q170,74 176,68", "none", sw=4))


def airplane():
    return (path("M20,104 C20,90 40,84 60,84 L160,84 C180,84 190,96 190,104 C190,112 180,120 160,120 L60,120 C40,120 20,116 20,104 Z", WHITE) +
            path("M96,86 L72,24 L96,24 L126,86 Z", RED) + path("M96,118 L72,180 L96,180 L126,118 Z", RED) +
            path("M34,88 L20,52 L38,52 L56,88 Z", BLUE) + circle(118, 102, 8, "#7fc8ff", sw=4) +
            circle(142, 102, 8, "#7fc8ff", sw=4) + circle(94, 102, 8, "#7fc8ff", sw=4) + path("M176,94 L190,104 L176,112 Z", "#7fc8ff", sw=4))


def bunny():
    return (ellipse(76, 44, 16, 40, "#f2f2f7") + ellipse(124, 44, 16, 40, "#f2f2f7") +
            ellipse(76, 46, 7, 28, "#ffb6c8", stroke=None) + ellipse(124, 46, 7, 28, "#ffb6c8", stroke=None) +
            ellipse(100, 152, 48, 42, "#f2f2f7") + ellipse(64, 184, 22, 12, "#f2f2f7") + ellipse(136, 184, 22, 12, "#f2f2f7") +
            circle(100, 100, 44, "#f2f2f7") + face(100, 104, 34) + ellipse(100, 150, 24, 24, "#ffd6e0", stroke=None))


def trumpet():
    return (path("M30,88 L120,80 L176,40 C186,70 186,130 176,160 L120,120 L30,112 Z", YELLOW) +
            ellipse(176, 100, 12, 60, "#f3b700") + rect(14, 86, 20, 28, "#dd9f00", rx=6) +
            rect(70, 60, 10, 26, "#dd9f00", rx=4, sw=4) + rect(88, 58, 10, 26, "#dd9f00", rx=4, sw=4) +
            path("M50,112 C60,150 120,150 130,120", "none", stroke="#dd9f00", sw=10) + shine(90, 92, 28, 5, rot=-5))


def pinwheel():
    vanes = ""
    cols = (RED, BLUE, YELLOW, GREEN)
    for i, col in enumerate(cols):
        vanes += path("M100,80 L100,14 C136,14 150,44 100,80 Z", col).replace(
            "/>", f' transform="rotate({i * 90} 100 80)"/>')
    return line(100, 86, 100, 196, stroke=BROWN, sw=10) + vanes + circle(100, 80, 10, WHITE, sw=5)


def jack_in_box():
    spring = path("M100,118 L80,110 L120,100 L80,90 L120,80 L100,72", "none", stroke=METAL_DARK, sw=6)
    return (spring + circle(100, 52, 30, SKIN) + small_face(100, 56, 30) + circle(100, 62, 7, RED, stroke=None) +
            path("M70,40 L100,4 L130,40 Z", PURPLE) + circle(100, 6, 8, YELLOW, sw=4) +
            rect(40, 118, 120, 72, RED, rx=8) + polygon([(40, 118), (20, 84), (96, 84), (100, 118)], BLUE) +
            path(star_d(100, 154, 22, 10), YELLOW, sw=4) + rect(156, 136, 24, 8, METAL_DARK, rx=3, sw=3))


def fire_truck():
    return (rect(16, 86, 118, 64, RED, rx=8) + path("M134,150 L134,70 L168,70 L188,108 L188,150 Z", RED) +
            path("M142,78 L164,78 L178,106 L142,106 Z", "#bfe6ff", sw=5) + rect(26, 62, 100, 10, METAL, rx=4, sw=4) +
            line(26, 56, 126, 56, stroke=METAL, sw=5) + rect(140, 56, 18, 14, BLUE, rx=4, sw=4) +
            rect(26, 100, 98, 14, WHITE, rx=4, sw=4) + wheel(48, 152, 22) + wheel(154, 152, 22))


def teapot():
    spout = "M52,128 C34,124 22,106 14,80 L30,74 C38,94 48,104 62,106 Z"
    handle = "M150,96 C188,92 190,152 148,150"
    return (path(handle, "none", stroke=OUTLINE, sw=24) + path(handle, "none", stroke=WHITE, sw=10) +
            path(spout, WHITE) + ellipse(100, 124, 62, 54, WHITE) + path("M56,92 C70,70 130,70 144,92 Z", "#7fc8ff") +
            circle(100, 62, 12, "#7fc8ff") + path(heart_d(100, 130, 20), RED, sw=4) +
            ellipse(100, 180, 44, 8, "#7fc8ff", sw=5))


def cat():
    return (polygon([(52, 62), (58, 18), (90, 48)], ORANGE) + polygon([(148, 62), (142, 18), (110, 48)], ORANGE) +
            path("M150,160 C190,150 190,110 168,100", "none", stroke=OUTLINE, sw=24) +
            path("M150,160 C190,150 190,110 168,100", "none", stroke=ORANGE, sw=10) +
            ellipse(100, 150, 52, 40, ORANGE) + ellipse(100, 78, 56, 46, ORANGE) +
            path("M86,40 L90,56 M100,36 L100,54 M114,40 L110,56", "none", stroke="#c25e08", sw=6) +
            face(100, 84, 38) + line(36, 96, 60, 100, sw=3) + line(140, 100, 164, 96, sw=3))


def rings():
    out = rect(92, 20, 16, 150, BROWN, rx=6) + circle(100, 22, 12, RED)
    for i, col in enumerate((PURPLE, BLUE, GREEN, YELLOW, RED)):
        y = 168 - i * 26
        w = 78 - i * 11
        out += ellipse(100, y, w, 16, col)
    return out + rect(30, 176, 140, 16, BROWN, rx=6)


def guitar():
    return (rect(92, 14, 16, 96, BROWN, rx=4) + rect(86, 8, 28, 20, DARK_BROWN, rx=6) +
            path("M100,90 C70,84 54,104 64,124 C42,132 40,178 72,188 C88,194 112,194 128,188 C160,178 158,132 136,124 C146,104 130,84 100,90 Z", ORANGE) +
            circle(100, 140, 16, DARK_BROWN) + rect(84, 168, 32, 8, DARK_BROWN, rx=3, sw=3) +
            "".join(line(x, 24, x, 170, stroke=WHITE, sw=2) for x in (96, 100, 104)))


# ---------------------------------------------------------------- fridge food

def milk():
    return (rect(70, 14, 60, 26, "#6fb6ff", rx=8) + path("M64,40 L136,40 L136,70 C152,82 156,96 156,112 L156,176 C156,186 150,190 140,190 L60,190 C50,190 44,186 44,176 L44,112 C44,96 48,82 64,70 Z", WHITE) +
            rect(44, 112, 112, 50, "#6fb6ff", sw=5) + text(100, 150, "MILK", 28, WHITE, sw=4) + shine(60, 90, 5, 14, rot=0))


def ice_cream():
    return (path("M60,100 L100,192 L140,100 Z", "#e6a85c") +
            path("M72,116 L124,150 M82,140 L116,116 M78,100 L128,130", "none", stroke="#b8783a", sw=4) +
            circle(78, 88, 30, PINK) + circle(122, 88, 30, "#fff2c4") + circle(100, 54, 32, "#8b5a3c") +
            circle(100, 22, 10, RED) + path("M100,14 Q104,4 112,2", "none", sw=3))


def cupcake():
    return (path("M46,110 L60,186 L140,186 L154,110 Z", "#7fc8ff") +
            "".join(line(x, 114, x + (x - 100) * 0.15, 182, stroke="#4a9ee8", sw=5) for x in (66, 86, 106, 126)) +
            path("M36,112 C26,80 54,70 66,74 C66,40 134,40 134,74 C146,70 174,80 164,112 Z", PINK) +
            circle(100, 30, 14, RED) +
            "".join(rect(x, y, 10, 4, col, rx=2, stroke=None) for x, y, col in ((70, 90, WHITE), (100, 70, YELLOW), (126, 92, WHITE), (90, 96, BLUE))))


def juice_box():
    return (line(120, 28, 136, 4, stroke=RED, sw=8) + rect(46, 28, 108, 162, ORANGE, rx=10) +
            polygon([(46, 28), (66, 12), (154, 12), (154, 28)], "#ffb347") +
            circle(100, 108, 34, "#ffa726", sw=5) + circle(100, 108, 24, "#ffd180", stroke=None) +
            "".join(line(100, 108, 100 + 24 * math.cos(math.radians(a)), 108 + 24 * math.sin(math.radians(a)), stroke="#ffa726", sw=3)
                    for a in range(0, 360, 60)) +
            path("M92,72 Q100,60 112,62", "none", stroke=GREEN, sw=6) + rect(60, 158, 80, 16, WHITE, rx=5, sw=4))


def cheese():
    return (path("M18,120 L150,40 L186,96 L186,170 L18,170 Z", "#ffd43b") + path("M18,120 L186,96", "none") +
            circle(60, 146, 12, "#e0a400", sw=4) + circle(120, 140, 9, "#e0a400", sw=4) + circle(156, 150, 10, "#e0a400", sw=4) +
            circle(100, 90, 8, "#e0a400", sw=4) + circle(150, 74, 7, "#e0a400", sw=4))


def watermelon():
    rind = "M14,70 L186,70 C186,140 146,180 100,180 C54,180 14,140 14,70 Z"
    flesh = "M30,70 L170,70 C170,126 138,162 100,162 C62,162 30,126 30,70 Z"
    seeds = "".join(ellipse(x, y, 4, 7, OUTLINE, stroke=None) for x, y in ((70, 96), (100, 110), (130, 96), (86, 132), (116, 132), (100, 84)))
    return path(rind, GREEN) + path(flesh, "#ff6b7a", sw=5) + seeds + path("M24,70 L176,70", "none")


def jelly():
    return (ellipse(100, 172, 84, 18, WHITE) +
            path("M40,168 L52,70 C54,54 146,54 148,70 L160,168 Z", "#ff4d6d") +
            path("M52,70 C54,54 146,54 148,70", "none") + line(70, 80, 62, 150, stroke=WHITE, sw=8, opacity=0.5) +
            path("M100,56 C96,36 112,28 120,34", "none", stroke=GREEN, sw=5) + circle(100, 50, 14, RED))


def strawberry():
    body = "M100,188 C60,170 26,120 32,84 C36,60 70,52 100,62 C130,52 164,60 168,84 C174,120 140,170 100,188 Z"
    seeds = "".join(ellipse(x, y, 3, 5, "#ffe066", stroke=None) for x, y in
                    ((70, 96), (100, 90), (130, 96), (84, 124), (116, 124), (100, 154), (60, 120), (140, 120)))
    return (path(body, RED) + seeds +
            path("M58,60 L80,64 L72,44 L94,56 L100,36 L106,56 L128,44 L120,64 L142,60 L124,76 L100,70 L76,76 Z", GREEN, sw=5) +
            rect(96, 18, 8, 24, DARK_BROWN, rx=3, sw=3) + shine(64, 100, 6, 16, rot=20, opacity=0.45))


# ---------------------------------------------------------------- books

BOOKS = {14: (RED, "star"), 15: (BLUE, "moon"), 16: (GREEN, "fish")}


def book_icon(kind, cx, cy, s):
    if kind == "star":
        return path(star_d(cx, cy, s, s * 0.5), YELLOW, sw=5)
    if kind == "moon":
        return path(f"M{cx + s * 0.2},{cy - s} A{s},{s} 0 1,0 {cx + s * 0.2},{cy + s} A{s * 0.75},{s * 0.75} 0 1,1 {cx + s * 0.2},{cy - s} Z",
                    YELLOW, sw=5)
    return (path(f"M{cx - s},{cy} C{cx - s * 0.4},{cy - s * 0.8} {cx + s * 0.5},{cy - s * 0.6} {cx + s * 0.7},{cy} "
                 f"C{cx + s * 0.5},{cy + s * 0.6} {cx - s * 0.4},{cy + s * 0.8} {cx - s},{cy} Z", ORANGE, sw=5) +
            polygon([(cx + s * 0.6, cy), (cx + s * 1.05, cy - s * 0.45), (cx + s * 1.05, cy + s * 0.45)], ORANGE, sw=5) +
            circle(cx - s * 0.5, cy - s * 0.1, s * 0.1, OUTLINE, stroke=None))


def book(n):
    col, kind = BOOKS[n]
    return (rect(40, 20, 130, 168, WHITE, rx=8) + rect(30, 14, 130, 168, col, rx=10) +
            rect(30, 14, 22, 168, "#000000", stroke=None, opacity=0.2) + line(52, 14, 52, 182, sw=5) +
            rect(66, 34, 80, 96, "#ffffff", rx=8, sw=5) + book_icon(kind, 106, 82, 30) +
            rect(70, 146, 72, 10, WHITE, rx=4, stroke=None, opacity=0.8))


def book_spine(n):
    col, kind = BOOKS[n]
    return (rect(6, 4, 48, 112, col, rx=6, sw=5) + line(6, 20, 54, 20, stroke=WHITE, sw=4) +
            line(6, 100, 54, 100, stroke=WHITE, sw=4) + book_icon(kind, 30, 60, 14))


TOYS = {
    0: teddy, 1: beach_ball, 2: car, 3: duck, 4: robot, 5: drum, 6: milk, 7: boat, 8: kite, 9: train, 10: rocket,
    11: doll, 12: blocks, 13: ice_cream, 17: spinning_top, 18: xylophone, 19: rattle, 20: dino, 21: cupcake,
    22: airplane, 23: bunny, 24: trumpet, 25: pinwheel, 26: jack_in_box, 27: fire_truck, 28: teapot, 29: cat,
    30: rings, 31: guitar, 32: juice_box, 33: cheese, 34: watermelon, 35: jelly, 36: strawberry,
}
TOY_COUNT = 37


def toy_body(n):
    if n in BOOKS:
        return book(n)
    return TOYS[n]()


def toy_defs(n):
    return BALL_DEFS if n == 1 else ""


# ---------------------------------------------------------------- fridge and shelf

# Shelf places of the put-away pictures, in pixels of the fridge and shelf
# pictures (centre of each put-away picture). The README turns them into world
# offsets from the picture's centre.
FRIDGE_SLOTS = [(x, y) for y in (190, 400, 628) for x in (120, 260, 400)]
SHELF_SLOTS = [(170, 166), (240, 166), (310, 166)]


def fridge_body():
    return rect(20, 20, 480, 720, "#e9f4fb", rx=40) + rect(40, 720, 60, 30, METAL_DARK, rx=8) + \
        rect(420, 720, 60, 30, METAL_DARK, rx=8)


def fridge_closed():
    door = (rect(20, 20, 480, 720, "#cfeaf7", rx=40) + line(20, 230, 500, 230, sw=7) +
            rect(440, 110, 22, 90, METAL, rx=10) + rect(440, 280, 22, 160, METAL, rx=10) +
            shine(80, 140, 12, 60, rot=0, opacity=0.6) + shine(80, 420, 12, 110, rot=0, opacity=0.6))
    magnets = (path(star_d(200, 120, 30, 15), YELLOW, sw=5) + path(heart_d(310, 120, 28), RED, sw=5) +
               rect(140, 320, 190, 150, WHITE, rx=4, sw=5) + circle(190, 370, 22, YELLOW, sw=4) +
               path("M150,460 L200,400 L240,440 L270,410 L320,460 Z", GREEN, sw=4) + circle(235, 322, 10, RED, sw=4) +
               circle(120, 600, 22, BLUE, sw=5) + circle(180, 620, 22, ORANGE, sw=5))
    return doc(FRIDGE_W, FRIDGE_H, fridge_body() + door + magnets)


def fridge_open():
    inside = rect(46, 46, 428, 668, "#fdfdf6", rx=22) + ellipse(260, 60, 90, 10, "#fff8c4", stroke=None, opacity=0.9)
    shelves = "".join(rect(46, y, 428, 12, "#bfe6ff", sw=5) for y in (250, 460, 690))
    for y in (250, 460):
        shelves += line(56, y + 2, 464, y + 2, stroke=WHITE, sw=3, opacity=0.8)
    door = (path("M500,24 L730,70 L730,690 L500,736 Z", "#cfeaf7") +
            path("M516,110 L714,140 L714,200 L516,190 Z", "#e9f4fb", sw=5) +
            path("M516,330 L714,344 L714,404 L516,410 Z", "#e9f4fb", sw=5) +
            path("M516,560 L714,550 L714,610 L516,630 Z", "#e9f4fb", sw=5) +
            rect(610, 272, 40, 68, "#fff3c4", rx=8, sw=5) + rect(560, 492, 36, 64, "#a9e69b", rx=8, sw=5) +
            rect(640, 486, 34, 70, "#ffb6c8", rx=8, sw=5))
    return doc(FRIDGE_W, FRIDGE_H, fridge_body() + inside + shelves + door)


def bookshelf():
    frame = rect(20, 20, 480, 660, WOOD, rx=18)
    inner = "".join(rect(44, y - 190, 432, 190, "#f3d7a6", rx=6, sw=5) for y in (236, 456, 656))
    boards = "".join(rect(34, y, 452, 18, "#b06f32", rx=6, sw=5) for y in (228, 448, 648))
    deco = (rect(60, 150, 34, 78, PURPLE, rx=5, sw=5) + rect(96, 162, 30, 66, ORANGE, rx=5, sw=5) +
            polygon([(360, 228), (420, 228), (410, 186), (370, 186)], "#d9893d", sw=5) +
            path("M390,186 C370,150 350,140 360,120 M390,186 C400,150 420,130 440,130 M390,186 C388,150 392,120 396,100",
                 "none", stroke=GREEN, sw=10) +
            circle(140, 380, 46, "#7fc8ff", sw=6) + path("M110,360 C130,340 150,380 170,360 M118,400 C140,390 150,410 168,398",
                                                         "none", stroke=GREEN, sw=8) +
            rect(128, 426, 24, 22, BROWN, sw=5) +
            rect(280, 340, 50, 108, RED, rx=5, sw=5) + rect(334, 356, 44, 92, YELLOW, rx=5, sw=5) +
            rect(382, 330, 40, 118, BLUE, rx=5, sw=5) +
            # The bottom shelf: only books (lying in a pile and standing),
            # the one kind of toy the shelf takes; no toy it refuses is drawn.
            rect(70, 610, 150, 38, PURPLE, rx=6, sw=5) + rect(82, 574, 128, 36, ORANGE, rx=6, sw=5) +
            rect(330, 540, 40, 108, GREEN, rx=5, sw=5) + rect(374, 556, 36, 92, RED, rx=5, sw=5) +
            rect(414, 548, 40, 100, YELLOW, rx=5, sw=5))
    return doc(SHELF_W, SHELF_H, frame + inner + boards + deco)


def pictures():
    out = []
    for n in range(TOY_COUNT):
        body = toy_body(n)
        out.append((f"ToyRoom/a_toy_{n}", doc(S, S, body, defs=toy_defs(n))))
        if n in BOOKS:
            out.append((f"ToyRoom/a_toy_{n}_yer", doc(60, 120, book_spine(n))))
        else:
            out.append((f"ToyRoom/a_toy_{n}_yer", doc(S, S, body, defs=toy_defs(n), out_w=YER, out_h=YER)))
    out.append(("ToyRoom/ref_close", fridge_closed()))
    out.append(("ToyRoom/ref_open", fridge_open()))
    out.append(("ToyRoom/lib", bookshelf()))
    return out
