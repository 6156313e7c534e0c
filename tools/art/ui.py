"""Interface pictures: the hint hand, sparks and glow, the fade square, the
back button, the loading bar, the logo, the parents'-zone slider and the main
menu's buttons."""

import math

from .svg import (OUTLINE, SKIN, STROKE, WHITE, base, circle, doc, ellipse, heart_d, line, path, polygon,
                  radial_gradient, rect, shape_d, shine, star_d, text)

RED, BLUE, YELLOW, GREEN, ORANGE, PURPLE = (base(c) for c in ("kirmizi", "mavi", "sari", "yesil", "turuncu", "mor"))


HAND_FINGER = "M88,20 C88,6 112,6 112,20 L112,104 L88,104 Z"


def hand_palm():
    # The whole pointing hand, fingertip at the top centre. The hint draws the
    # carried item over it, and the finger alone (UI/hand) over the item, so
    # the child sees the item held under a fingertip, not hidden by a palm.
    palm = ("M60,110 C60,92 86,90 88,104 L112,104 C114,92 132,92 136,104 C140,94 158,96 160,110 "
            "C162,100 180,102 182,116 L182,170 C182,204 160,220 130,220 L104,220 C76,220 60,200 58,176 Z")
    thumb = "M62,150 C40,136 24,120 32,108 C40,98 56,110 72,124 Z"
    folds = (path("M136,106 L136,140", "none", sw=5) + path("M160,112 L160,142", "none", sw=5) +
             path("M96,30 L104,30", "none", stroke="#ffeede", sw=6))
    cuff = rect(70, 206, 104, 34, "#4f8df0", rx=10)
    return doc(200, 250, path(thumb, SKIN) + path(palm, SKIN) + path(HAND_FINGER, SKIN) + folds + cuff +
               path("M100,100 L100,110", "none", stroke=SKIN, sw=20))


def hand():
    # The pointing finger alone, on the same canvas as the whole hand: open at
    # the knuckle so no outline crosses the item under it.
    return doc(200, 250, path(HAND_FINGER, SKIN, stroke=None) +
               path("M88,104 L88,20 C88,6 112,6 112,20 L112,104", "none") +
               path("M96,30 L104,30", "none", stroke="#ffeede", sw=6))


def hand_wave():
    # An open hand waving goodbye: four fingers up, the thumb out to the side.
    fingers = "".join(rect(x, y, 26, 110, SKIN, rx=13) for x, y in ((58, 40), (86, 24), (114, 30), (142, 50)))
    thumb = path("M70,150 C46,138 28,118 36,104 C44,92 62,104 80,122 Z", SKIN)
    palm = rect(56, 100, 114, 110, SKIN, rx=40)
    cover = rect(63, 104, 100, 40, SKIN, stroke=None)  # the fingers' outline stops at the palm
    cuff = rect(70, 200, 90, 34, "#4f8df0", rx=10)
    return doc(200, 250, fingers + thumb + palm + cover + cuff)


def spark():
    # A bold five-pointed star with a dark outline: white inside so the
    # emitter's colour tints it, and the outline keeps it visible on every
    # holder and background, yellow ones too.
    body = path(star_d(64, 68, 58, 27, round_r=7), WHITE, sw=9)
    return doc(128, 128, body)


def confetti():
    # One piece of level-end confetti: a white ribbon with a dark edge,
    # tinted by its emitter.
    return doc(64, 64, rect(10, 20, 44, 24, WHITE, rx=8, sw=6))


def star():
    return doc(96, 96, path(star_d(48, 52, 42, 20, round_r=5), YELLOW, sw=5) +
               path(star_d(48, 52, 24, 11, round_r=3), "#fff3a6", stroke=None, opacity=0.7))


def glow():
    defs = radial_gradient("g", [(0, "#fff8c0", 0.95), (0.45, "#ffe066", 0.55), (1, "#ffd43b", 0)])
    rays = ""
    for i in range(12):
        a = math.radians(i * 30)
        b = math.radians(i * 30 + 8)
        rays += polygon([(210, 210), (210 + 205 * math.cos(a), 210 + 205 * math.sin(a)),
                         (210 + 205 * math.cos(b), 210 + 205 * math.sin(b))], "#fff3a0", stroke=None, opacity=0.35)
    return doc(420, 420, rays + circle(210, 210, 208, "url(#g)", stroke=None), defs=defs)


def fade():
    return doc(128, 128, rect(0, 0, 128, 128, WHITE, stroke=None))


def round_button(size, color, icon):
    r = size / 2
    return (circle(r, r + 5, r - 8, OUTLINE, stroke=None, opacity=0.25) +
            circle(r, r, r - 8, color, sw=STROKE) + circle(r, r, r - 20, "none", stroke=WHITE, sw=4, opacity=0.5) + icon)


def back():
    icon = (polygon([(90, 40), (140, 84), (40, 84)], WHITE, sw=6) + rect(54, 82, 72, 58, WHITE, rx=6, sw=6) +
            rect(78, 104, 24, 36, ORANGE, rx=4, sw=5))
    return doc(180, 180, round_button(180, ORANGE, icon))


def loading_bg():
    defs = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8fd3f4"/>'
            '<stop offset="1" stop-color="#e3f6ff"/></linearGradient>')
    return doc(512, 384, rect(0, 0, 512, 384, "url(#sky)", stroke=None), defs=defs)


def loading_frame():
    return doc(900, 120, rect(8, 8, 884, 104, "none", rx=52, stroke=OUTLINE, sw=10) +
               rect(16, 16, 868, 88, "none", rx=44, stroke=WHITE, sw=8))


def loading_fill():
    # Same canvas as the frame, the bar inside the frame's border, so the scene
    # can give frame and fill the same rectangle.
    defs = '<clipPath id="c"><rect x="22" y="22" width="856" height="76" rx="38"/></clipPath>'
    stripes = "".join(polygon([(x, 22), (x + 40, 22), (x, 98), (x - 40, 98)], "#8fe07a", stroke=None)
                      for x in range(22, 960, 80))
    return doc(900, 120, f'<g clip-path="url(#c)">{rect(22, 22, 856, 76, GREEN, stroke=None)}{stripes}'
               f'{rect(22, 30, 856, 16, WHITE, stroke=None, opacity=0.35)}</g>', defs=defs)


def logo():
    letters = "kidsort"
    cols = (RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE, RED)
    out = ""
    x0 = 90
    for i, (ch, col) in enumerate(zip(letters, cols)):
        x = x0 + i * 128
        y = 270 + (-14 if i % 2 else 10)
        out += text(x, y, ch, 200, col, stroke=OUTLINE, sw=22).replace("<text", f'<text transform="rotate({(-6 if i % 2 else 5)} {x} {y - 70})"')
        out += text(x, y, ch, 200, col, stroke=WHITE, sw=8).replace("<text", f'<text transform="rotate({(-6 if i % 2 else 5)} {x} {y - 70})"')
    stars = path(star_d(960, 80, 44, 20), YELLOW, sw=6) + path(star_d(60, 60, 28, 13), YELLOW, sw=5)
    return doc(1000, 360, out + stars)


def slider_frame():
    return doc(700, 120, rect(8, 8, 684, 104, "#ffffff", rx=52, stroke=OUTLINE, sw=10) +
               rect(20, 20, 660, 80, "#e6e6ee", rx=40, stroke=None))


def slider_fill():
    # Same canvas as the slider frame, the bar inside its border.
    return doc(700, 120, rect(20, 20, 660, 80, ORANGE, rx=40, stroke=None) +
               rect(32, 28, 636, 16, WHITE, rx=8, stroke=None, opacity=0.35))


def menu_card(size, border, body):
    s = size
    return (rect(14, 20, s - 28, s - 28, OUTLINE, rx=48, stroke=None, opacity=0.25) +
            rect(14, 12, s - 28, s - 28, WHITE, rx=48, stroke=OUTLINE, sw=STROKE * 1.2) +
            rect(26, 24, s - 52, s - 52, "none", rx=38, stroke=border, sw=14) + body)


def btn_renk():
    # The colour game: a painter's palette with the four colours.
    pal = ("M80,190 C70,110 140,70 210,80 C290,92 320,160 300,210 C286,246 240,230 226,256 C212,286 250,306 220,316 "
           "C150,336 90,280 80,190 Z")
    blobs = (circle(140, 150, 26, RED) + circle(210, 124, 26, YELLOW) + circle(262, 180, 26, BLUE) +
             circle(136, 230, 26, GREEN) + circle(210, 230, 18, "#ffffff", stroke=OUTLINE, sw=STROKE))
    return doc(380, 380, menu_card(380, RED, path(pal, "#f2d3a2") + blobs))


def btn_boyut():
    # The size game: the same ball big, middle and small.
    body = (circle(120, 230, 70, BLUE) + circle(232, 250, 50, BLUE) + circle(304, 268, 32, BLUE) +
            shine(96, 196, 12, 22, rot=40) + shine(218, 228, 8, 14, rot=40) + shine(296, 256, 5, 9, rot=40) +
            line(44, 302, 336, 302, sw=8))
    return doc(380, 380, menu_card(380, BLUE, body))


def btn_sekil():
    # The shape game: circle, square, triangle and star.
    body = (path(shape_d("daire", 128, 132, 52), RED) + path(shape_d("kare", 252, 132, 50), YELLOW) +
            path(shape_d("ucgen", 128, 250, 52), GREEN) + path(shape_d("yildiz", 252, 250, 56), BLUE))
    return doc(380, 380, menu_card(380, GREEN, body))


def btn_toyroom():
    # A toy chest with a teddy peeking out.
    s = 260
    teddy = (circle(100, 70, 18, "#c68642") + circle(160, 70, 18, "#c68642") + circle(130, 96, 44, "#c68642") +
             ellipse(130, 110, 18, 13, "#ecc18f", sw=4) + circle(116, 90, 5, OUTLINE, stroke=None) +
             circle(144, 90, 5, OUTLINE, stroke=None) + ellipse(130, 104, 6, 4, OUTLINE, stroke=None))
    chest = (rect(36, 124, 188, 110, "#d09254", rx=14) + rect(28, 112, 204, 34, "#b06f32", rx=12) +
             rect(116, 136, 28, 30, "#ffd43b", rx=6, sw=5) + path(heart_d(130, 196, 20), RED, sw=5))
    return doc(s, s, circle(130, 130, 126, "#fff3c4", stroke=OUTLINE, sw=STROKE) + teddy + chest)


def btn_music():
    note = (rect(76, 54, 14, 84, WHITE, stroke=None) + rect(116, 44, 14, 84, WHITE, stroke=None) +
            polygon([(76, 54), (130, 40), (130, 62), (76, 76)], WHITE, stroke=None) +
            ellipse(70, 138, 20, 15, WHITE, stroke=None) + ellipse(110, 128, 20, 15, WHITE, stroke=None))
    return doc(180, 180, round_button(180, PURPLE, note))


def btn_sound():
    icon = (polygon([(46, 74), (70, 74), (100, 48), (100, 132), (70, 106), (46, 106)], WHITE, stroke=None) +
            path("M114,70 C124,80 124,100 114,110", "none", stroke=WHITE, sw=9) +
            path("M126,56 C146,74 146,106 126,124", "none", stroke=WHITE, sw=9))
    return doc(180, 180, round_button(180, BLUE, icon))


def btn_voice():
    # A speech bubble with three dots: someone talking.
    bubble = path("M40,58 C40,44 52,38 64,38 L118,38 C132,38 142,46 142,60 L142,98 C142,112 132,120 118,120 "
                  "L82,120 L56,146 L60,120 C48,118 40,110 40,98 Z", WHITE, stroke=None)
    dots = "".join(circle(x, 79, 9, GREEN, stroke=None) for x in (66, 91, 116))
    return doc(180, 180, round_button(180, GREEN, bubble + dots))


def off_mark():
    return doc(180, 180, line(36, 36, 144, 144, stroke=OUTLINE, sw=34) + line(36, 36, 144, 144, stroke="#e5383b", sw=20))


def pictures():
    return [
        ("UI/hand", hand()), ("UI/hand_palm", hand_palm()), ("UI/hand_wave", hand_wave()), ("Effects/spark", spark()), ("Effects/confetti", confetti()), ("Effects/star", star()), ("UI/isima", glow()),
        ("UI/fade", fade()), ("UI/back", back()), ("UI/loading_bg", loading_bg()),
        ("UI/loading_frame", loading_frame()), ("UI/loading_fill", loading_fill()), ("UI/logo", logo()),
        ("UI/slider_frame", slider_frame()), ("UI/slider_fill", slider_fill()),
        ("Menu/btn_renk", btn_renk()), ("Menu/btn_boyut", btn_boyut()), ("Menu/btn_sekil", btn_sekil()),
        ("Menu/btn_toyroom", btn_toyroom()), ("Menu/btn_music", btn_music()), ("Menu/btn_sound", btn_sound()),
        ("Menu/btn_voice", btn_voice()), ("Menu/off_mark", off_mark()),
    ]
