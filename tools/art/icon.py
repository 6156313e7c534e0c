"""The application icon: three toy shapes dropping into a sorting box on a
bright tile. Drawn once in a 512-unit design space; the launcher sizes are the
same drawing rendered smaller, with the outline made heavier at the smallest
sizes so the shapes still read at 16 pixels. The scalable icon is the plain
512-unit drawing."""

from .svg import OUTLINE, WHITE, base, circle, doc, linear_gradient, path, rect, shine, star_d

# Sizes of the icon theme's fixed-size folders.
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
SCALABLE = "Icon/kidsort"


def drawing(sw):
    defs = (linear_gradient("sky", [(0, "#8fd8ff", 1), (1, "#d8f3ff", 1)]) +
            linear_gradient("box", [(0, "#ffa94d", 1), (1, "#e8730c", 1)]))
    tile = rect(16, 16, 480, 480, "url(#sky)", rx=104, stroke=OUTLINE, sw=sw)
    # The box: an open crate at the bottom, its front a little wider than its back.
    back = path("M104,300 L408,300 L392,320 L120,320 Z", "#b85a06", stroke=OUTLINE, sw=sw)
    front = path("M92,318 L420,318 L396,452 L116,452 Z", "url(#box)", stroke=OUTLINE, sw=sw)
    band = rect(132, 362, 248, 26, "#ffd08a", rx=13, stroke=None, opacity=0.8)
    # Three shapes on their way in: a red ball, a yellow star, a blue block.
    ball = circle(150, 214, 62, base("kirmizi"), sw=sw) + shine(130, 192, 22, 14)
    star = path(star_d(262, 136, 82, 38, round_r=10), base("sari"), sw=sw)
    block = (f'<g transform="rotate(14 370 222)">' + rect(316, 168, 108, 108, base("mavi"), rx=18, sw=sw) +
             rect(330, 180, 40, 18, WHITE, rx=9, stroke=None, opacity=0.45) + "</g>")
    return tile + back + ball + star + block + front + band, defs


def icon(pixels):
    sw = 14 if pixels >= 64 else 22 if pixels >= 32 else 30
    body, defs = drawing(sw)
    return doc(512, 512, body, defs=defs, out_w=pixels, out_h=pixels)


def pictures():
    return [(f"Icon/kidsort_{n}", icon(n)) for n in SIZES]


def scalable():
    """The scalable icon's SVG text."""
    body, defs = drawing(14)
    return doc(512, 512, body, defs=defs)
