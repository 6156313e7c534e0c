"""Backgrounds (3584 x 1536 px, opaque). The middle 2048 px are the 4:3
reference area where items and holders are played; it is kept calm and soft,
and the detail sits in the side margins that only wide screens show."""

import math

from .svg import circle, doc, ellipse, line, linear_gradient, path, polygon, radial_gradient, rect

W, H = 3584, 1536
MID_L, MID_R = 768, 2816  # the reference area
SOFT = "#6d6d84"  # background outlines are softer than those of the pictures played with
SW = 6


def sky(top, bottom, gid="sky"):
    return linear_gradient(gid, [(0, top), (1, bottom)]), rect(0, 0, W, H, f"url(#{gid})", stroke=None)


def cloud(cx, cy, s, opacity=0.9):
    return (f'<g opacity="{opacity}">' + ellipse(cx, cy, 120 * s, 50 * s, "#ffffff", stroke=None) +
            circle(cx - 50 * s, cy - 30 * s, 55 * s, "#ffffff", stroke=None) +
            circle(cx + 40 * s, cy - 45 * s, 70 * s, "#ffffff", stroke=None) + "</g>")


def hill(y, amp, period, phase, color, stroke=None):
    pts = [f"M0,{H}", f"L0,{y}"]
    for x in range(0, W + 64, 64):
        pts.append(f"L{x},{y - amp * math.sin((x / period) * 2 * math.pi + phase):.1f}")
    pts.append(f"L{W},{H} Z")
    return path(" ".join(pts), color, stroke=stroke, sw=SW)


def tree(x, base_y, s, canopy="#7cc46a", trunk="#a87446"):
    # The canopy is drawn as one outlined blob: every circle's outline first,
    # then every fill over them, so no outline shows inside.
    blobs = [(x, base_y - 300 * s, 130 * s), (x - 90 * s, base_y - 230 * s, 90 * s), (x + 90 * s, base_y - 230 * s, 90 * s)]
    return (rect(x - 22 * s, base_y - 200 * s, 44 * s, 200 * s, trunk, rx=12 * s, stroke=SOFT, sw=SW) +
            "".join(circle(cx, cy, r, SOFT, stroke=SOFT, sw=2 * SW) for cx, cy, r in blobs) +
            "".join(circle(cx, cy, r, canopy, stroke=None) for cx, cy, r in blobs) +
            circle(x - 40 * s, base_y - 340 * s, 40 * s, "#a4dc8f", stroke=None, opacity=0.8))


def pine(x, base_y, s, color="#5fae6a"):
    return (rect(x - 18 * s, base_y - 70 * s, 36 * s, 70 * s, "#a87446", stroke=SOFT, sw=SW) +
            polygon([(x, base_y - 420 * s), (x + 120 * s, base_y - 200 * s), (x - 120 * s, base_y - 200 * s)], color, stroke=SOFT, sw=SW) +
            polygon([(x, base_y - 320 * s), (x + 150 * s, base_y - 70 * s), (x - 150 * s, base_y - 70 * s)], color, stroke=SOFT, sw=SW))


def flower(x, y, color):
    out = line(x, y, x, y + 40, stroke="#5fae6a", sw=6)
    for i in range(5):
        a = math.radians(i * 72)
        out += circle(x + 14 * math.cos(a), y + 14 * math.sin(a), 11, color, stroke=None)
    return out + circle(x, y, 8, "#fff6c0", stroke=None)


def orman():
    defs, body = sky("#aee3fb", "#e9f8ff")
    body += cloud(500, 260, 1.4) + cloud(1500, 180, 1.0, 0.7) + cloud(2400, 240, 1.2, 0.7) + cloud(3200, 200, 1.5)
    body += hill(980, 60, 1700, 0.5, "#cbe9b0") + hill(1080, 40, 1100, 2.0, "#b4de98")
    for x in (130, 420, 3160, 3460):
        body += pine(x, 1130, 1.1 if x in (420, 3160) else 0.9, "#8ccf8a")
    body += tree(640, 1180, 1.3) + tree(2950, 1180, 1.3, canopy="#86cb74")
    body += hill(1200, 24, 1400, 1.0, "#a8d889", stroke=None)
    for x, y, c in ((220, 1330, "#ff9aa8"), (360, 1420, "#fff08a"), (540, 1360, "#b7a6ff"), (3050, 1350, "#ff9aa8"),
                    (3260, 1430, "#fff08a"), (3420, 1340, "#b7a6ff"), (150, 1460, "#ffffff"), (3500, 1480, "#ffffff")):
        body += flower(x, y, c)
    return doc(W, H, body, defs=defs)


def hangar():
    defs, body = sky("#d9e6f0", "#eef4f8")
    body += "".join(line(x, 0, x, 1100, stroke="#c6d5e2", sw=10) for x in range(128, W, 256))
    for x in range(0, W, 896):
        body += path(f"M{x},420 Q{x + 448},40 {x + 896},420", "none", stroke="#b3c4d3", sw=40)
    body += rect(0, 1100, W, H - 1100, "#c4ccd4", stroke=None) + line(0, 1100, W, 1100, stroke=SOFT, sw=SW)
    body += "".join(polygon([(x, 1500), (x + 60, 1500), (x + 120, 1420), (x + 60, 1420)], "#ffd43b", stroke=None, opacity=0.7)
                    for x in list(range(40, 640, 140)) + list(range(2980, 3560, 140)))
    # Shelves with boxes in the side margins.
    for x0 in (60, 2900):
        for y in (560, 860):
            body += rect(x0, y, 600, 24, "#a87446", stroke=SOFT, sw=SW)
            for i, col in enumerate(("#f2a65a", "#7fb2e5", "#e57f7f", "#9bd18b")):
                body += rect(x0 + 30 + i * 140, y - 110, 110, 110, col, rx=10, stroke=SOFT, sw=SW)
    # A toy aeroplane parked at the left edge and a big door at the right.
    body += (ellipse(300, 1180, 200, 50, "#ffffff", stroke=SOFT, sw=SW) + polygon([(260, 1160), (200, 1020), (260, 1020), (340, 1160)], "#e57f7f", stroke=SOFT, sw=SW) +
             polygon([(120, 1170), (90, 1090), (130, 1090), (170, 1170)], "#7fb2e5", stroke=SOFT, sw=SW))
    body += rect(3060, 90, 440, 260, "#bfe6ff", rx=20, stroke=SOFT, sw=SW) + line(3280, 90, 3280, 350, stroke=SOFT, sw=SW)
    return doc(W, H, body, defs=defs)


def lumbo_ev():
    defs = ('<pattern id="dots" width="96" height="96" patternUnits="userSpaceOnUse">'
            '<rect width="96" height="96" fill="#f1e8ff"/><circle cx="24" cy="24" r="8" fill="#e3d4ff"/>'
            '<circle cx="72" cy="72" r="8" fill="#e3d4ff"/></pattern>')
    body = rect(0, 0, W, H, "url(#dots)", stroke=None)
    body += rect(0, 1060, W, H - 1060, "#ecc99c", stroke=None)
    body += "".join(line(0, y, W, y, stroke="#dcb584", sw=5) for y in (1160, 1280, 1400))
    body += rect(0, 1040, W, 30, "#ffffff", stroke=SOFT, sw=SW)
    body += ellipse(W / 2, 1330, 900, 140, "#ffe3ec", stroke=None, opacity=0.8)
    # Window at the left, lamp and picture at the right.
    body += (rect(140, 240, 460, 420, "#bfe6ff", rx=24, stroke=SOFT, sw=SW) + line(370, 240, 370, 660, stroke=SOFT, sw=SW) +
             line(140, 450, 600, 450, stroke=SOFT, sw=SW) + cloud(300, 340, 0.6) +
             path("M110,220 L630,220 L600,300 C500,270 240,270 140,300 Z", "#ff9aa8", stroke=SOFT, sw=SW))
    body += (rect(3080, 300, 300, 240, "#ffffff", rx=10, stroke=SOFT, sw=SW) + circle(3160, 380, 36, "#ffd43b", stroke=None) +
             polygon([(3100, 520), (3200, 410), (3280, 480), (3330, 430), (3360, 520)], "#9bd18b", stroke=None))
    body += (rect(3170, 700, 20, 340, "#a87446", stroke=SOFT, sw=SW) + polygon([(3080, 700), (3280, 700), (3230, 560), (3130, 560)], "#fff0a8", stroke=SOFT, sw=SW) +
             ellipse(3180, 1040, 90, 16, "#a87446", stroke=SOFT, sw=SW))
    return doc(W, H, body, defs=defs)


def bookshelf(x0, y0, w, h):
    out = rect(x0, y0, w, h, "#c98a55", rx=16, stroke=SOFT, sw=SW)
    cols = ("#e88a8a", "#8ab6e8", "#f2d46b", "#9bd18b", "#c3a3ef", "#f2a65a")
    rows = 4
    rh = (h - 40) / rows
    k = 0
    for r in range(rows):
        y = y0 + 20 + r * rh
        out += rect(x0 + 20, y, w - 40, rh - 20, "#f3dcb8", stroke=None)
        x = x0 + 30
        while x < x0 + w - 80:
            bw = 34 + (k * 7) % 26
            bh = rh - 40 - (k * 13) % 40
            out += rect(x, y + rh - 20 - bh, bw, bh, cols[k % len(cols)], rx=4, stroke=SOFT, sw=4)
            x += bw + 6
            k += 1
        out += rect(x0 + 10, y + rh - 24, w - 20, 20, "#a86c3a", stroke=SOFT, sw=4)
    return out


def kutuphane():
    defs, body = sky("#fdf1dc", "#fbe6c4")
    body += rect(0, 1120, W, H - 1120, "#d9a56e", stroke=None) + line(0, 1120, W, 1120, stroke=SOFT, sw=SW)
    body += "".join(line(x, 1120, x - 200, H, stroke="#c89058", sw=5) for x in range(200, W + 200, 300))
    body += bookshelf(40, 200, 660, 920) + bookshelf(2884, 200, 660, 920)
    # A tall arched window at the top of the middle lets soft light in.
    body += path(f"M{W / 2 - 260},560 L{W / 2 - 260},300 C{W / 2 - 260},80 {W / 2 + 260},80 {W / 2 + 260},300 L{W / 2 + 260},560 Z",
                 "#dff3ff", stroke=SOFT, sw=SW)
    body += line(W / 2, 110, W / 2, 560, stroke=SOFT, sw=SW) + line(W / 2 - 260, 340, W / 2 + 260, 340, stroke=SOFT, sw=SW)
    body += ellipse(W / 2, 1330, 820, 120, "#f6c9a0", stroke=None, opacity=0.7)
    return doc(W, H, body, defs=defs)


def menu():
    defs, body = sky("#8fd3f4", "#e3f6ff")
    defs += radial_gradient("sun", [(0, "#fff6b0"), (0.6, "#ffe066"), (1, "#ffd43b", 0)])
    body += circle(330, 260, 240, "url(#sun)", stroke=None) + circle(330, 260, 110, "#ffe066", stroke=SOFT, sw=SW)
    body += cloud(1000, 220, 1.2) + cloud(2000, 160, 0.9, 0.8) + cloud(2900, 260, 1.4)
    body += hill(1050, 70, 1900, 1.2, "#c2e7a6") + hill(1170, 50, 1300, 0.3, "#a8d889")
    body += tree(420, 1240, 1.1) + tree(3200, 1240, 1.2, canopy="#86cb74") + pine(3460, 1220, 0.8, "#8ccf8a")
    for x, y, c in ((180, 1380, "#ff9aa8"), (640, 1440, "#fff08a"), (2960, 1420, "#b7a6ff"), (3380, 1460, "#ff9aa8")):
        body += flower(x, y, c)
    return doc(W, H, body, defs=defs)


def toyroom():
    defs = ('<pattern id="stripes" width="160" height="160" patternUnits="userSpaceOnUse">'
            '<rect width="160" height="160" fill="#e4f7ef"/><rect width="80" height="160" fill="#d3f0e3"/></pattern>')
    body = rect(0, 0, W, H, "url(#stripes)", stroke=None)
    body += rect(0, 1080, W, H - 1080, "#f3d9b1", stroke=None) + rect(0, 1060, W, 30, "#ffffff", stroke=SOFT, sw=SW)
    body += "".join(line(x, 1090, x, H, stroke="#e6c597", sw=5) for x in range(0, W, 220))
    body += ellipse(W / 2, 1320, 1000, 150, "#ffd6e0", stroke=None, opacity=0.8)
    # Bunting across the top and a round window in the left margin.
    pts = []
    for i in range(0, 23):
        x = i * 160
        pts.append(f"{'M' if i == 0 else 'L'}{x},{90 + 30 * math.sin(i * 0.9)}")
    body += path(" ".join(pts), "none", stroke=SOFT, sw=5)
    cols = ("#ff9aa8", "#fff08a", "#8ab6e8", "#9bd18b", "#c3a3ef")
    for i in range(0, 22):
        x = i * 160 + 40
        y = 90 + 30 * math.sin(i * 0.9 + 0.25)
        body += polygon([(x, y), (x + 80, y), (x + 40, y + 90)], cols[i % len(cols)], stroke=SOFT, sw=4)
    body += circle(330, 520, 200, "#bfe6ff", stroke=SOFT, sw=SW) + line(130, 520, 530, 520, stroke=SOFT, sw=SW) + \
        line(330, 320, 330, 720, stroke=SOFT, sw=SW) + cloud(280, 460, 0.5)
    return doc(W, H, body, defs=defs)


def splash():
    defs = linear_gradient("warm", [(0, "#fff3c4"), (1, "#ffd3e2")])
    body = rect(0, 0, W, H, "url(#warm)", stroke=None)
    cols = ("#ff9aa8", "#fff08a", "#8ab6e8", "#9bd18b", "#c3a3ef", "#ffc684")
    # Confetti in a fixed, repeatable scatter (a simple linear congruential walk).
    seed = 12345
    for i in range(140):
        seed = (seed * 1103515245 + 12345) % (2 ** 31)
        x = seed % W
        seed = (seed * 1103515245 + 12345) % (2 ** 31)
        y = seed % H
        if MID_L + 200 < x < MID_R - 200 and 300 < y < 1236:
            continue  # keep the middle free for the logo
        body += circle(x, y, 14 + (i % 4) * 6, cols[i % len(cols)], stroke=None, opacity=0.85)
    return doc(W, H, body, defs=defs)


def pictures():
    return [
        ("Backgrounds/a_orman", orman()), ("Backgrounds/a_hangar", hangar()), ("Backgrounds/a_lumbo_ev", lumbo_ev()),
        ("Backgrounds/a_kutuphane", kutuphane()), ("Backgrounds/menu", menu()), ("Backgrounds/toyroom", toyroom()),
        ("Backgrounds/splash", splash()),
    ]
