"""The three menu characters (lumbo, zarvel, dopsy; each also with its mouth
open for talking), lumbo rising from the bottom edge with a gift box, and
lumbo's little house."""

from .svg import (CREAM, OUTLINE, STROKE, WHITE, base, circle, doc, ellipse, face, heart_d, line, path, polygon,
                  rect, rounded_polygon_d, shine, star_d)

W, H = 400, 480
SW = STROKE * 1.4  # characters are bigger than items; their outline is a little stronger

LUMBO = ("#8f6ae0", "#c9b5ff", "#5d3fae")
ZARVEL = ("#3fbf86", "#a6efc9", "#23835a")
DOPSY = ("#ff94bf", "#ffd0e3", "#d9568d")


def lumbo_body(talk, arms_up=False):
    main, hi, lo = LUMBO
    out = ""
    if not arms_up:
        out += ellipse(62, 300, 38, 62, main, sw=SW).replace("/>", ' transform="rotate(20 62 300)"/>')
        out += ellipse(338, 300, 38, 62, main, sw=SW).replace("/>", ' transform="rotate(-20 338 300)"/>')
    out += ellipse(130, 452, 58, 26, lo, sw=SW) + ellipse(270, 452, 58, 26, lo, sw=SW)
    out += circle(104, 112, 42, main, sw=SW) + circle(296, 112, 42, main, sw=SW)
    out += circle(104, 112, 20, hi, stroke=None) + circle(296, 112, 20, hi, stroke=None)
    out += path("M200,90 C300,90 354,170 354,290 C354,400 290,450 200,450 C110,450 46,400 46,290 "
                "C46,170 100,90 200,90 Z", main, sw=SW)
    out += ellipse(200, 350, 100, 86, hi, stroke=None, opacity=0.9)
    out += path("M186,92 C180,64 196,52 210,58 C200,64 198,76 206,92", lo, sw=STROKE)
    out += face(200, 220, 92, talk=talk)
    out += shine(112, 200, 14, 40, rot=25, opacity=0.35)
    return out


def zarvel_body(talk):
    main, hi, lo = ZARVEL
    spikes = "".join(polygon([(x - 20, y + 16), (x, y - 22), (x + 20, y + 16)], "#ffd43b", sw=STROKE)
                     for x, y in ((150, 84), (200, 66), (250, 84)))
    tail = path("M290,400 C350,410 380,380 384,330 C390,300 370,292 362,316 C356,350 330,370 290,360 Z", main, sw=SW)
    wings = (path("M110,300 C50,250 30,300 40,340 C70,330 90,340 110,350 Z", hi, sw=SW) +
             path("M290,300 C350,250 370,300 360,340 C330,330 310,340 290,350 Z", hi, sw=SW))
    body = ellipse(200, 352, 118, 112, main, sw=SW) + ellipse(200, 372, 72, 80, "#ffe89a", sw=STROKE)
    belly_lines = "".join(line(150, y, 250, y, stroke="#e8c25a", sw=5) for y in (340, 372, 404))
    feet = ellipse(138, 456, 50, 22, lo, sw=SW) + ellipse(262, 456, 50, 22, lo, sw=SW)
    arms = (ellipse(100, 360, 26, 44, main, sw=SW).replace("/>", ' transform="rotate(30 100 360)"/>') +
            ellipse(300, 360, 26, 44, main, sw=SW).replace("/>", ' transform="rotate(-30 300 360)"/>'))
    head = circle(200, 186, 112, main, sw=SW)
    snout = ellipse(200, 232, 62, 40, hi, sw=STROKE) + circle(184, 224, 5, OUTLINE, stroke=None) + \
        circle(216, 224, 5, OUTLINE, stroke=None)
    eyes_face = face(200, 170, 96, talk=False, cheeks=True, eye_gap=0.45, eye_r=0.22)
    # Replace the face's mouth by one below the snout so the snout stays clear.
    eyes_only = eyes_face[:eyes_face.rfind("<path")]
    if talk:
        mouth = path("M176,252 Q200,246 224,252 Q220,286 200,286 Q180,286 176,252 Z", "#8a2434", sw=STROKE * 0.8) + \
            ellipse(200, 276, 10, 6, "#ff7a8a", stroke=None)
    else:
        mouth = path("M174,250 Q200,272 226,250", "none", sw=STROKE * 0.9)
    return spikes + tail + wings + body + belly_lines + feet + arms + head + eyes_only + snout + mouth + \
        shine(132, 140, 12, 32, rot=25, opacity=0.35)


def dopsy_body(talk):
    main, hi, lo = DOPSY
    ears = (ellipse(150, 110, 34, 96, main, sw=SW).replace("/>", ' transform="rotate(-12 150 110)"/>') +
            ellipse(250, 110, 34, 96, main, sw=SW).replace("/>", ' transform="rotate(12 250 110)"/>') +
            ellipse(150, 116, 16, 70, hi, stroke=None).replace("/>", ' transform="rotate(-12 150 116)"/>') +
            ellipse(250, 116, 16, 70, hi, stroke=None).replace("/>", ' transform="rotate(12 250 116)"/>'))
    bow = (path("M262,60 C240,30 220,50 232,70 C240,80 254,72 262,60 Z", "#ffd43b", sw=STROKE) +
           path("M262,60 C290,36 306,60 292,76 C282,84 270,74 262,60 Z", "#ffd43b", sw=STROKE) +
           circle(262, 62, 10, "#ffb300", sw=STROKE * 0.8))
    body = ellipse(200, 384, 102, 86, main, sw=SW) + ellipse(200, 392, 62, 58, WHITE, stroke=None, opacity=0.85)
    feet = ellipse(140, 456, 48, 22, lo, sw=SW) + ellipse(260, 456, 48, 22, lo, sw=SW)
    arms = (ellipse(104, 376, 24, 40, main, sw=SW).replace("/>", ' transform="rotate(25 104 376)"/>') +
            ellipse(296, 376, 24, 40, main, sw=SW).replace("/>", ' transform="rotate(-25 296 376)"/>'))
    head = circle(200, 236, 106, main, sw=SW)
    nose = ellipse(200, 256, 10, 7, "#d9568d", stroke=None)
    whiskers = (line(112, 262, 150, 258, sw=3) + line(114, 278, 150, 270, sw=3) +
                line(288, 262, 250, 258, sw=3) + line(286, 278, 250, 270, sw=3))
    return ears + bow + body + feet + arms + head + face(200, 236, 90, talk=talk) + nose + whiskers + \
        shine(130, 196, 12, 30, rot=25, opacity=0.35)


def gift_box(x, y, w, h):
    return (rect(x, y + h * 0.25, w, h * 0.75, "#e5383b", rx=10, sw=SW) +
            rect(x + w * 0.42, y + h * 0.25, w * 0.16, h * 0.75, "#ffd43b", sw=STROKE) +
            rect(x - 10, y + h * 0.1, w + 20, h * 0.22, "#ff5a5e", rx=8, sw=SW) +
            rect(x + w * 0.42, y + h * 0.1, w * 0.16, h * 0.22, "#ffd43b", sw=STROKE) +
            path(f"M{x + w / 2},{y + h * 0.1} C{x + w * 0.3},{y - h * 0.2} {x + w * 0.12},{y} {x + w * 0.3},{y + h * 0.1} Z",
                 "#ffd43b", sw=STROKE) +
            path(f"M{x + w / 2},{y + h * 0.1} C{x + w * 0.7},{y - h * 0.2} {x + w * 0.88},{y} {x + w * 0.7},{y + h * 0.1} Z",
                 "#ffd43b", sw=STROKE))


def open_gift_box(x, y, w, h):
    # The same box with its lid lifted off and tilted, the bow on the lid,
    # and a little light coming out.
    box = (rect(x, y + h * 0.25, w, h * 0.75, "#e5383b", rx=10, sw=SW) +
           rect(x + w * 0.42, y + h * 0.25, w * 0.16, h * 0.75, "#ffd43b", sw=STROKE))
    glow = path(f"M{x + w * 0.1},{y + h * 0.25} L{x + w * 0.25},{y - h * 0.35} L{x + w * 0.75},{y - h * 0.35} "
                f"L{x + w * 0.9},{y + h * 0.25} Z", "#fff3b0", stroke=None, opacity=0.8)
    lx, ly = x + w * 0.55, y - h * 0.32
    lid = (rect(lx, ly, w + 20, h * 0.22, "#ff5a5e", rx=8, sw=SW) +
           rect(lx + w * 0.42, ly, w * 0.16, h * 0.22, "#ffd43b", sw=STROKE) +
           path(f"M{lx + w / 2},{ly} C{lx + w * 0.3},{ly - h * 0.3} {lx + w * 0.12},{ly - h * 0.1} {lx + w * 0.3},{ly} Z",
                "#ffd43b", sw=STROKE) +
           path(f"M{lx + w / 2},{ly} C{lx + w * 0.7},{ly - h * 0.3} {lx + w * 0.88},{ly - h * 0.1} {lx + w * 0.7},{ly} Z",
                "#ffd43b", sw=STROKE))
    lid = f'<g transform="rotate(24 {lx + w / 2} {ly + h * 0.11})">{lid}</g>'
    return glow + box + lid


def lumbo_gift(opened=False):
    # Lumbo rising from the bottom edge of the screen holding up a gift box
    # (opened: its lid off, when the toy comes out): the picture is cut at its
    # lower edge, where the screen edge hides the rest.
    main, hi, lo = LUMBO
    w, h = 420, 520
    arm_l, arm_r = "M96,380 C50,320 70,250 128,214", "M324,380 C370,320 350,250 292,214"
    arms = (path(arm_l, "none", stroke=OUTLINE, sw=58) + path(arm_l, "none", stroke=main, sw=42) +
            path(arm_r, "none", stroke=OUTLINE, sw=58) + path(arm_r, "none", stroke=main, sw=42))
    body = (circle(120, 270, 38, main, sw=SW) + circle(300, 270, 38, main, sw=SW) +
            circle(120, 270, 18, hi, stroke=None) + circle(300, 270, 18, hi, stroke=None) +
            path("M210,240 C320,240 372,320 372,440 L372,540 L48,540 L48,440 C48,320 100,240 210,240 Z", main, sw=SW) +
            ellipse(210, 510, 110, 70, hi, stroke=None, opacity=0.9) + face(210, 370, 96))
    box = open_gift_box(120, 70, 180, 150) if opened else gift_box(120, 70, 180, 150)
    hands = circle(128, 214, 28, main, sw=SW) + circle(292, 214, 28, main, sw=SW)
    return doc(w, h, arms + body + box + hands)


def lumbo_house():
    main, hi, lo = LUMBO
    w, h = 340, 340
    walls = rect(50, 140, 240, 186, hi, rx=16, sw=SW)
    roof = path("M20,160 C40,60 110,20 170,20 C230,20 300,60 320,160 Z", main, sw=SW)
    chimney = rect(232, 12, 38, 70, lo, rx=6, sw=STROKE)
    door = path("M130,326 L130,250 C130,206 210,206 210,250 L210,326 Z", lo, sw=STROKE) + circle(196, 286, 7, "#ffd43b", sw=4)
    window = circle(90, 214, 26, "#bfe6ff", sw=STROKE) + line(64, 214, 116, 214, sw=4) + line(90, 188, 90, 240, sw=4)
    window2 = circle(250, 214, 26, "#bfe6ff", sw=STROKE) + path(heart_d(250, 214, 12), "#e5383b", sw=3)
    roof_dots = "".join(circle(x, y, 8, hi, stroke=None) for x, y in ((100, 110), (170, 70), (240, 110), (170, 130)))
    return doc(w, h, chimney + walls + roof + roof_dots + door + window + window2 +
               rect(36, 318, 268, 16, "#8fd18b", rx=8, sw=STROKE))


def pictures():
    return [
        ("Characters/lumbo", doc(W, H, lumbo_body(False))),
        ("Characters/lumbo_talk", doc(W, H, lumbo_body(True))),
        ("Characters/zarvel", doc(W, H, zarvel_body(False))),
        ("Characters/zarvel_talk", doc(W, H, zarvel_body(True))),
        ("Characters/dopsy", doc(W, H, dopsy_body(False))),
        ("Characters/dopsy_talk", doc(W, H, dopsy_body(True))),
        ("Characters/lumbo_gift", lumbo_gift()),
        ("Characters/lumbo_gift_open", lumbo_gift(opened=True)),
        ("Characters/lumbo_house", lumbo_house()),
    ]
