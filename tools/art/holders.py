"""Holder pictures (340 x 300 px, transparent): sacks, tool boxes and huts in
every colour word the colour game uses, each carrying the colour's cue badge;
one neutral holder of each family for the size game; and the boxes of the shape
game with the shape's opening cut into the front."""

from .svg import (DARK_BROWN, METAL, METAL_DARK, OUTLINE, STROKE, WHITE, base, circle, cue_badge, dark, doc,
                  ellipse, light, line, path, polygon, rect, rounded_polygon_d, shape_d, shine)

W, H = 340, 300
# Every colour word of the colour game and every shape word of the shape game
# gets its holders; the words come from the catalogues so a new colour or shape
# cannot be added without its holder pictures.
BASE_COLORS = ("kirmizi", "mavi", "sari", "yesil")
BASE_SHAPES = ("daire", "kare", "ucgen", "yildiz", "kalp")

# Neutral holders of the size game: (main, light, dark)
NEUTRAL = {
    "cuval": ("#d8b27a", "#f0d6a8", "#a9814a"),
    "alet": ("#9aa6b4", "#cdd5de", "#67727f"),
    "klube": ("#cf8f52", "#ecc08e", "#9b6131"),
}


def sack(main, hi, lo, badge):
    body = ("M112,88 C44,112 26,200 42,254 C48,280 66,290 98,290 L242,290 C274,290 292,280 298,254 "
            "C314,200 296,112 228,88 Z")
    frill = ("M112,90 L92,30 Q118,52 140,22 Q162,50 172,18 Q186,50 206,22 Q226,52 250,30 L228,90 Z")
    patches = (path("M70,150 C60,190 62,230 76,262", "none", stroke=lo, sw=8, opacity=0.6) +
               path("M272,150 C282,190 280,230 266,262", "none", stroke=lo, sw=8, opacity=0.6))
    stitches = "".join(line(x, 282, x + 8, 282, stroke=lo, sw=4) for x in range(96, 244, 20))
    rope = rect(100, 74, 140, 26, "#8d5a2b", rx=13) + circle(250, 88, 12, "#8d5a2b") + \
        path("M252,98 Q262,122 250,140", "none", stroke="#8d5a2b", sw=9)
    out = path(frill, hi) + path(body, main) + patches + stitches + rope
    out += shine(84, 150, 12, 34, rot=15, opacity=0.35)
    if badge:
        out += cue_badge(badge, 170, 190, 58)
    return out


def toolbox(main, hi, lo, badge):
    handle = (path("M118,92 L118,56 C118,40 128,34 140,34 L200,34 C212,34 222,40 222,56 L222,92", "none",
                   stroke=OUTLINE, sw=30) +
              path("M118,92 L118,56 C118,40 128,34 140,34 L200,34 C212,34 222,40 222,56 L222,92", "none",
                   stroke=METAL, sw=16))
    body = rect(24, 96, 292, 192, main, rx=22)
    lid = rect(24, 96, 292, 58, lo, rx=22) + rect(30, 138, 280, 14, lo, stroke=None)
    latches = rect(66, 138, 30, 30, METAL, rx=6, sw=5) + rect(244, 138, 30, 30, METAL, rx=6, sw=5)
    out = handle + body + lid + rect(24, 96, 292, 192, "none", rx=22) + line(24, 154, 316, 154, sw=6) + latches
    out += shine(54, 210, 10, 40, rot=0, opacity=0.35)
    if badge:
        out += cue_badge(badge, 170, 222, 54)
    return out


def hut(main, hi, lo, badge):
    walls = rect(60, 130, 220, 160, main, rx=10)
    planks = "".join(line(64, y, 276, y, stroke=lo, sw=4, opacity=0.55) for y in (170, 210, 250))
    door = path("M128,290 L128,214 C128,184 212,184 212,214 L212,290 Z", "#3a2a22")
    roof = rounded_polygon_d([(170, 12), (330, 146), (10, 146)], 16)
    roof_lines = "".join(line(170 - k * 40, 12 + k * 33.5 + 14, 170 + k * 40, 12 + k * 33.5 + 14,
                              stroke=hi, sw=5, opacity=0.5) for k in (1, 2, 3))
    out = walls + planks + door + path(roof, lo) + roof_lines + path(roof, "none")
    out += rect(76, 150, 40, 40, "#bfe6ff", rx=6, sw=5) + line(96, 150, 96, 190, sw=4) + line(76, 170, 116, 170, sw=4)
    out += rect(224, 150, 40, 40, "#bfe6ff", rx=6, sw=5) + line(244, 150, 244, 190, sw=4) + line(224, 170, 264, 170, sw=4)
    if badge:
        out += cue_badge(badge, 170, 92, 40)
    return out


FAMILIES = {"cuval": sack, "alet": toolbox, "klube": hut}


def shape_box(shape):
    # A kraft box seen from the front, lid flaps open, with the shape cut out of
    # the front face: the opening is dark with a bright rim so it reads as a hole.
    flaps = (polygon([(30, 92), (70, 30), (160, 30), (150, 92)], "#e7b779") +
             polygon([(310, 92), (270, 30), (180, 30), (190, 92)], "#e7b779"))
    front = rect(30, 88, 280, 202, "#d99a5b", rx=14)
    tape = rect(30, 88, 280, 22, "#c28247", rx=8, sw=5)
    hole = shape_d(shape, 170, 196, 68)
    rim = path(hole, "none", stroke="#fff1d2", sw=22)
    opening = path(hole, "#3a2618", sw=STROKE) + path(hole, "none", stroke="#1f140c", sw=4, opacity=0.6)
    inner_shadow = path(shape_d(shape, 170, 206, 56), "#1f140c", stroke=None, opacity=0.45)
    return flaps + front + tape + rim + opening + inner_shadow + path(hole, "none", sw=STROKE)


def pictures(records):
    colors = sorted(set(BASE_COLORS) | {r["color"] for r in records if r["file"] == "objects.xml"})
    shapes = sorted(set(BASE_SHAPES) | {r["shape"] for r in records if r["file"] == "shapeObjects.xml"})
    out = []
    for fam, draw in FAMILIES.items():
        for color in colors:
            out.append((f"Holders/a_{fam}_{color}", doc(W, H, draw(base(color), light(color), dark(color), color))))
        out.append((f"Holders/a_{fam}_scale", doc(W, H, draw(*NEUTRAL[fam], None))))
    for shape in shapes:
        out.append((f"Holders/a_kutu_{shape}", doc(W, H, shape_box(shape))))
    return out
