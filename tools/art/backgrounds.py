"""Backgrounds (3700 x 2732 px, opaque): they cover every screen shape from a
3:4 portrait (27.32 world units high) to the widest 21:9 screens (2560 x 1080
and 3440 x 1440 show up to 36.7 units across). They are drawn in a band
3584 px wide and 1536 px high, the height of the 4:3 reference area, whose
middle 2048 px are where items and holders are played, kept calm and soft.
Above and below the band the sky and the ground go on for tall screens, and
the plain ground of the band (sky, walls, floors) goes on PAD px past both of
its ends for the widest ones; props stay inside the band.

Props stand wholly inside one zone, so no screen shape cuts one in half: the
4:3 area (x 768-2816), the margins a 16:9 screen adds (426-768, 2816-3158) or
the outer margins only 21:9 shows (0-426, 3158-3584)."""

import math

from .svg import circle, doc, ellipse, line, linear_gradient, path, polygon, radial_gradient, rect

W, H = 3584, 1536  # the drawings below are made in the band
TALL = 2732        # the full picture height
TOP = (TALL - H) // 2
PAD = 58           # the plain ground goes on this far past each end of the band
X0, FULL = -PAD, W + 2 * PAD  # where full-width ground starts, and its width
WIDE = W + 2 * PAD  # the full picture width
MID_L, MID_R = 768, 2816  # the reference area
WIDE_L, WIDE_R = 426, 3158  # what a 16:9 screen shows
SOFT = "#6d6d84"  # background outlines are softer than those of the pictures played with
SW = 6


def tall(body, defs, above, below, extra_above=""):
    """The band drawn at its place in the full picture, with `above` (a fill)
    going on over it and `below` under it. All in the band's coordinates, so
    a pattern runs on across the seams."""
    ext_above = rect(X0, -TOP, FULL, TOP + 4, above, stroke=None) + f'<g transform="translate(0 {-TOP})">{extra_above}</g>'
    ext_below = rect(X0, H - 4, FULL, TALL - TOP - H + 4, below, stroke=None)
    return doc(WIDE, TALL, f'<g transform="translate({PAD} {TOP})">{ext_above}{ext_below}{body}</g>', defs=defs)


def sky_clouds():
    """A few clouds for the sky above the band, inside the 4:3 width."""
    return cloud(1100, 300, 1.1, 0.8) + cloud(2300, 200, 1.3, 0.8) + cloud(1700, 470, 0.8, 0.7)


def sky(top, bottom, gid="sky"):
    return linear_gradient(gid, [(0, top), (1, bottom)]), rect(X0, 0, FULL, H, f"url(#{gid})", stroke=None)


def cloud(cx, cy, s, opacity=0.9):
    return (f'<g opacity="{opacity}">' + ellipse(cx, cy, 120 * s, 50 * s, "#ffffff", stroke=None) +
            circle(cx - 50 * s, cy - 30 * s, 55 * s, "#ffffff", stroke=None) +
            circle(cx + 40 * s, cy - 45 * s, 70 * s, "#ffffff", stroke=None) + "</g>")


def hill(y, amp, period, phase, color, stroke=None):
    pts = [f"M{X0},{H}"]
    for x in range(X0, W + PAD + 64, 64):
        pts.append(f"L{x},{y - amp * math.sin((x / period) * 2 * math.pi + phase):.1f}")
    pts.append(f"L{W + PAD + 64},{H} Z")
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
    body += cloud(597, 260, 1.25) + cloud(1500, 180, 1.0, 0.7) + cloud(2400, 240, 1.2, 0.7) + cloud(3371, 200, 1.4)
    body += hill(980, 60, 1700, 0.5, "#cbe9b0") + hill(1080, 40, 1100, 2.0, "#b4de98")
    for x in (213, 3371):
        body += pine(x, 1130, 0.9, "#8ccf8a")
    body += tree(597, 1180, 0.9) + tree(2987, 1180, 0.9, canopy="#86cb74")
    body += hill(1200, 24, 1400, 1.0, "#a8d889", stroke=None)
    for x, y, c in ((220, 1330, "#ff9aa8"), (360, 1420, "#fff08a"), (540, 1360, "#b7a6ff"), (3050, 1350, "#ff9aa8"),
                    (3260, 1430, "#fff08a"), (3420, 1340, "#b7a6ff"), (150, 1460, "#ffffff"), (3500, 1480, "#ffffff")):
        body += flower(x, y, c)
    return tall(body, defs, "#aee3fb", "#a8d889", sky_clouds())


def shelf(x0, w, y, colours):
    out = rect(x0, y, w, 24, "#a87446", stroke=SOFT, sw=SW)
    box = (w - 20) / len(colours) - 16
    for i, col in enumerate(colours):
        out += rect(x0 + 18 + i * (box + 16), y - box, box, box, col, rx=10, stroke=SOFT, sw=SW)
    return out


def hangar():
    defs, body = sky("#d9e6f0", "#eef4f8")
    body += "".join(line(x, 0, x, 1100, stroke="#c6d5e2", sw=10) for x in range(128, W, 256))
    for x in range(0, W, 896):
        body += path(f"M{x},420 Q{x + 448},40 {x + 896},420", "none", stroke="#b3c4d3", sw=40)
    body += rect(X0, 1100, FULL, H - 1100, "#c4ccd4", stroke=None) + line(X0, 1100, W + PAD, 1100, stroke=SOFT, sw=SW)
    body += "".join(polygon([(x, 1500), (x + 60, 1500), (x + 120, 1420), (x + 60, 1420)], "#ffd43b", stroke=None, opacity=0.7)
                    for x in (40, 170, 290, 460, 600, 2850, 2990, 3180, 3310, 3440))
    # Shelves with boxes in the outer margins.
    for x0 in (20, 3178):
        for y in (560, 860):
            body += shelf(x0, 386, y, ("#f2a65a", "#7fb2e5", "#e57f7f"))
    # A toy aeroplane parked in the left margin and a big window in the right one.
    ax = 597
    body += (ellipse(ax, 1180, 150, 44, "#ffffff", stroke=SOFT, sw=SW) +
             polygon([(ax - 30, 1160), (ax - 80, 1030), (ax - 30, 1030), (ax + 40, 1160)], "#e57f7f", stroke=SOFT, sw=SW) +
             polygon([(ax - 150, 1170), (ax - 170, 1095), (ax - 135, 1095), (ax - 100, 1170)], "#7fb2e5", stroke=SOFT, sw=SW))
    body += rect(2846, 140, 282, 220, "#bfe6ff", rx=20, stroke=SOFT, sw=SW) + line(2987, 140, 2987, 360, stroke=SOFT, sw=SW)
    return tall(body, defs, "#d9e6f0", "#c4ccd4")


def lumbo_ev():
    defs = ('<pattern id="dots" width="96" height="96" patternUnits="userSpaceOnUse">'
            '<rect width="96" height="96" fill="#f1e8ff"/><circle cx="24" cy="24" r="8" fill="#e3d4ff"/>'
            '<circle cx="72" cy="72" r="8" fill="#e3d4ff"/></pattern>')
    body = rect(X0, 0, FULL, H, "url(#dots)", stroke=None)
    body += rect(X0, 1060, FULL, H - 1060, "#ecc99c", stroke=None)
    body += "".join(line(X0, y, W + PAD, y, stroke="#dcb584", sw=5) for y in (1160, 1280, 1400))
    body += rect(X0 - 10, 1040, FULL + 20, 30, "#ffffff", stroke=SOFT, sw=SW)
    body += ellipse(W / 2, 1330, 900, 140, "#ffe3ec", stroke=None, opacity=0.8)
    # Window in the left margin, picture and lamp in the right ones.
    body += (rect(452, 260, 290, 360, "#bfe6ff", rx=24, stroke=SOFT, sw=SW) + line(597, 260, 597, 620, stroke=SOFT, sw=SW) +
             line(452, 440, 742, 440, stroke=SOFT, sw=SW) + cloud(540, 350, 0.45) +
             path("M440,240 L754,240 L736,310 C680,286 514,286 458,310 Z", "#ff9aa8", stroke=SOFT, sw=SW))
    body += (rect(3220, 300, 300, 240, "#ffffff", rx=10, stroke=SOFT, sw=SW) + circle(3300, 380, 36, "#ffd43b", stroke=None) +
             polygon([(3240, 520), (3340, 410), (3420, 480), (3470, 430), (3500, 520)], "#9bd18b", stroke=None))
    body += (rect(2977, 700, 20, 340, "#a87446", stroke=SOFT, sw=SW) + polygon([(2887, 700), (3087, 700), (3037, 560), (2937, 560)], "#fff0a8", stroke=SOFT, sw=SW) +
             ellipse(2987, 1040, 90, 16, "#a87446", stroke=SOFT, sw=SW))
    # The dotted wall goes on above the band, the floor below it.
    return tall(body, defs, "url(#dots)", "#ecc99c")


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
    body += rect(X0, 1120, FULL, H - 1120, "#d9a56e", stroke=None) + line(X0, 1120, W + PAD, 1120, stroke=SOFT, sw=SW)
    body += "".join(line(x, 1120, x - 200, H, stroke="#c89058", sw=5) for x in range(-100, W + 300, 300))
    body += bookshelf(20, 200, 386, 920) + bookshelf(446, 300, 302, 920)
    body += bookshelf(2836, 300, 302, 920) + bookshelf(3178, 200, 386, 920)
    # A tall arched window at the top of the middle lets soft light in.
    body += path(f"M{W / 2 - 260},560 L{W / 2 - 260},300 C{W / 2 - 260},80 {W / 2 + 260},80 {W / 2 + 260},300 L{W / 2 + 260},560 Z",
                 "#dff3ff", stroke=SOFT, sw=SW)
    body += line(W / 2, 110, W / 2, 560, stroke=SOFT, sw=SW) + line(W / 2 - 260, 340, W / 2 + 260, 340, stroke=SOFT, sw=SW)
    body += ellipse(W / 2, 1330, 820, 120, "#f6c9a0", stroke=None, opacity=0.7)
    return tall(body, defs, "#fdf1dc", "#d9a56e")


def menu():
    defs, body = sky("#8fd3f4", "#e3f6ff")
    defs += radial_gradient("sun", [(0, "#fff6b0"), (0.6, "#ffe066"), (1, "#ffd43b", 0)])
    body += circle(213, 260, 190, "url(#sun)", stroke=None) + circle(213, 260, 100, "#ffe066", stroke=SOFT, sw=SW)
    body += cloud(1000, 220, 1.2) + cloud(2000, 160, 0.9, 0.8) + cloud(2987, 260, 1.0)
    body += hill(1050, 70, 1900, 1.2, "#c2e7a6") + hill(1170, 50, 1300, 0.3, "#a8d889")
    body += tree(597, 1240, 0.9) + tree(3371, 1240, 1.0, canopy="#86cb74") + pine(2987, 1220, 0.8, "#8ccf8a")
    for x, y, c in ((180, 1380, "#ff9aa8"), (640, 1440, "#fff08a"), (2960, 1420, "#b7a6ff"), (3380, 1460, "#ff9aa8")):
        body += flower(x, y, c)
    return tall(body, defs, "#8fd3f4", "#a8d889", sky_clouds())


def toyroom():
    defs = ('<pattern id="stripes" width="160" height="160" patternUnits="userSpaceOnUse">'
            '<rect width="160" height="160" fill="#e4f7ef"/><rect width="80" height="160" fill="#d3f0e3"/></pattern>')
    body = rect(X0, 0, FULL, H, "url(#stripes)", stroke=None)
    body += rect(X0, 1080, FULL, H - 1080, "#f3d9b1", stroke=None) + rect(X0 - 10, 1060, FULL + 20, 30, "#ffffff", stroke=SOFT, sw=SW)
    body += "".join(line(x, 1090, x, H, stroke="#e6c597", sw=5) for x in range(-220, W + PAD, 220))
    body += ellipse(W / 2, 1320, 1000, 150, "#ffd6e0", stroke=None, opacity=0.8)
    # Bunting across the top and a round window in the left margin.
    pts = []
    for i in range(-1, 24):
        x = i * 160
        pts.append(f"{'M' if i == -1 else 'L'}{x},{90 + 30 * math.sin(i * 0.9)}")
    body += path(" ".join(pts), "none", stroke=SOFT, sw=5)
    cols = ("#ff9aa8", "#fff08a", "#8ab6e8", "#9bd18b", "#c3a3ef")
    for i in range(-1, 23):
        x = i * 160 + 40
        y = 90 + 30 * math.sin(i * 0.9 + 0.25)
        body += polygon([(x, y), (x + 80, y), (x + 40, y + 90)], cols[i % len(cols)], stroke=SOFT, sw=4)
    body += circle(213, 520, 180, "#bfe6ff", stroke=SOFT, sw=SW) + line(33, 520, 393, 520, stroke=SOFT, sw=SW) + \
        line(213, 340, 213, 700, stroke=SOFT, sw=SW) + cloud(180, 470, 0.45)
    return tall(body, defs, "url(#stripes)", "#f3d9b1")


def splash():
    defs = linear_gradient("warm", [(0, "#fff3c4"), (1, "#ffd3e2")])
    body = rect(X0, 0, FULL, H, "url(#warm)", stroke=None)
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
    return tall(body, defs, "#fff3c4", "#ffd3e2")


def pictures():
    return [
        ("Backgrounds/a_orman", orman()), ("Backgrounds/a_hangar", hangar()), ("Backgrounds/a_lumbo_ev", lumbo_ev()),
        ("Backgrounds/a_kutuphane", kutuphane()), ("Backgrounds/menu", menu()), ("Backgrounds/toyroom", toyroom()),
        ("Backgrounds/splash", splash()),
    ]
