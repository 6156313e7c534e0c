"""Small SVG toolkit shared by all picture generators: palette, outline style,
primitive shapes and the friendly face every character wears.

Every function returns SVG markup as a string; a picture is one document made
with `doc`. Coordinates are in the picture's own design space; `doc` can render
that space at another pixel size (the put-away toy pictures reuse the toy
drawings at a smaller size)."""

import math

OUTLINE = "#2b2b3a"
STROKE = 7  # outline width in design units of a 200-unit picture

# Colour words of the catalogues. The four colours a child sorts by differ in
# lightness as well as in hue, so they stay apart for colour-blind children
# too (tools/art/colour_check.py measures it): yellow light, green mid-light,
# red mid-dark, blue dark. Each entry: base, light (highlights), dark (shading).
PALETTE = {
    "sari": ("#fbef35", "#fff8a8", "#d2a600"),
    "yesil": ("#4faa7c", "#b4e9c8", "#2a7f50"),
    "kirmizi": ("#a7000a", "#ff8f8f", "#6a0609"),
    "mavi": ("#1e34bc", "#8fa2ff", "#121f73"),
    "turuncu": ("#ff8a1f", "#ffc684", "#c25e08"),
    "mor": ("#9650dc", "#d2adff", "#62299f"),
}
GAME_COLOURS = ("sari", "yesil", "kirmizi", "mavi")  # the colours of the colour game

SKIN = "#ffd9b3"
CREAM = "#fff4dc"
WHITE = "#ffffff"
BROWN = "#9a5b2e"
DARK_BROWN = "#5e3417"
WOOD = "#d09254"
METAL = "#b8c2cc"
METAL_DARK = "#7d8893"
PINK = "#ff8fb1"
CHEEK = "#ff8fa3"


def base(color):
    return PALETTE[color][0]


def light(color):
    return PALETTE[color][1]


def dark(color):
    return PALETTE[color][2]


def fmt(v):
    """Numbers written compactly and identically on every run."""
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return "0" if s == "-0" else s
    return str(v)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        out.append(f'{k.rstrip("_").replace("_", "-")}="{fmt(v)}"')
    return " ".join(out)


def style(fill, stroke=OUTLINE, sw=STROKE, opacity=None, extra=None):
    kw = {"fill": fill, "stroke": stroke if stroke else "none", "stroke_width": sw if stroke else None,
          "stroke_linejoin": "round" if stroke else None, "stroke_linecap": "round" if stroke else None,
          "opacity": opacity}
    s = attrs(**kw)
    return s + (" " + extra if extra else "")


def doc(w, h, body, defs="", out_w=None, out_h=None):
    """One SVG document of design size w x h, rendered at out_w x out_h pixels."""
    ow = out_w if out_w is not None else w
    oh = out_h if out_h is not None else h
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(ow)}" height="{fmt(oh)}" '
            f'viewBox="0 0 {fmt(w)} {fmt(h)}">{d}{body}</svg>\n')


def g(body, transform=None, **kw):
    t = f' transform="{transform}"' if transform else ""
    a = (" " + attrs(**kw)) if kw else ""
    return f"<g{t}{a}>{body}</g>"


def path(d, fill, stroke=OUTLINE, sw=STROKE, opacity=None, extra=None):
    return f'<path d="{d}" {style(fill, stroke, sw, opacity, extra)}/>'


def circle(cx, cy, r, fill, stroke=OUTLINE, sw=STROKE, opacity=None, extra=None):
    return f'<circle {attrs(cx=cx, cy=cy, r=r)} {style(fill, stroke, sw, opacity, extra)}/>'


def ellipse(cx, cy, rx, ry, fill, stroke=OUTLINE, sw=STROKE, opacity=None, extra=None):
    return f'<ellipse {attrs(cx=cx, cy=cy, rx=rx, ry=ry)} {style(fill, stroke, sw, opacity, extra)}/>'


def rect(x, y, w, h, fill, rx=0, stroke=OUTLINE, sw=STROKE, opacity=None, extra=None):
    return (f'<rect {attrs(x=x, y=y, width=w, height=h, rx=rx if rx else None)} '
            f'{style(fill, stroke, sw, opacity, extra)}/>')


def line(x1, y1, x2, y2, stroke=OUTLINE, sw=STROKE, opacity=None):
    return (f'<line {attrs(x1=x1, y1=y1, x2=x2, y2=y2)} '
            f'{attrs(stroke=stroke, stroke_width=sw, stroke_linecap="round", opacity=opacity)}/>')


def polyline(points, stroke=OUTLINE, sw=STROKE, fill="none", opacity=None):
    pts = " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)
    return (f'<polyline points="{pts}" '
            f'{attrs(fill=fill, stroke=stroke, stroke_width=sw, stroke_linecap="round", stroke_linejoin="round", opacity=opacity)}/>')


def polygon(points, fill, stroke=OUTLINE, sw=STROKE, opacity=None):
    pts = " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)
    return f'<polygon points="{pts}" {style(fill, stroke, sw, opacity)}/>'


def text(x, y, s, size, fill, stroke=OUTLINE, sw=STROKE, weight="bold", anchor="middle"):
    return (f'<text {attrs(x=x, y=y)} font-family="DejaVu Sans" font-size="{fmt(size)}" '
            f'font-weight="{weight}" text-anchor="{anchor}" {style(fill, stroke, sw)} '
            f'paint-order="stroke">{s}</text>')


# ---------------------------------------------------------------- shape paths

def rounded_polygon_d(points, r):
    """Path of a polygon whose corners are rounded by cutting r off each edge."""
    n = len(points)
    parts = []
    for i in range(n):
        p0 = points[i - 1]
        p1 = points[i]
        p2 = points[(i + 1) % n]

        def toward(a, b, dist):
            dx, dy = b[0] - a[0], b[1] - a[1]
            length = math.hypot(dx, dy)
            k = min(dist, length / 2) / length
            return (a[0] + dx * k, a[1] + dy * k)

        a = toward(p1, p0, r)
        b = toward(p1, p2, r)
        parts.append(("M" if i == 0 else "L") + f"{fmt(a[0])},{fmt(a[1])}")
        parts.append(f"Q{fmt(p1[0])},{fmt(p1[1])} {fmt(b[0])},{fmt(b[1])}")
    return " ".join(parts) + " Z"


def star_points(cx, cy, r_out, r_in, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star_d(cx, cy, r_out, r_in=None, n=5, round_r=None):
    r_in = r_in if r_in is not None else r_out * 0.5
    rr = round_r if round_r is not None else r_out * 0.12
    return rounded_polygon_d(star_points(cx, cy, r_out, r_in, n), rr)


def heart_d(cx, cy, s):
    """Heart about 2s wide and 1.8s high, centred on (cx, cy)."""
    top = cy - 0.42 * s
    tip = cy + 0.95 * s
    return (f"M{fmt(cx)},{fmt(tip)} "
            f"C{fmt(cx - 0.35 * s)},{fmt(cy + 0.6 * s)} {fmt(cx - 1.05 * s)},{fmt(cy + 0.2 * s)} "
            f"{fmt(cx - 1.0 * s)},{fmt(cy - 0.35 * s)} "
            f"C{fmt(cx - 0.95 * s)},{fmt(cy - 0.95 * s)} {fmt(cx - 0.2 * s)},{fmt(cy - 1.05 * s)} "
            f"{fmt(cx)},{fmt(top)} "
            f"C{fmt(cx + 0.2 * s)},{fmt(cy - 1.05 * s)} {fmt(cx + 0.95 * s)},{fmt(cy - 0.95 * s)} "
            f"{fmt(cx + 1.0 * s)},{fmt(cy - 0.35 * s)} "
            f"C{fmt(cx + 1.05 * s)},{fmt(cy + 0.2 * s)} {fmt(cx + 0.35 * s)},{fmt(cy + 0.6 * s)} "
            f"{fmt(cx)},{fmt(tip)} Z")


def circle_d(cx, cy, r):
    return (f"M{fmt(cx - r)},{fmt(cy)} A{fmt(r)},{fmt(r)} 0 1,0 {fmt(cx + r)},{fmt(cy)} "
            f"A{fmt(r)},{fmt(r)} 0 1,0 {fmt(cx - r)},{fmt(cy)} Z")


def triangle_points(cx, cy, r):
    # Visually centred: the centroid sits a little below the middle of the box.
    return [(cx + r * math.cos(math.radians(a)), cy + 0.12 * r + r * math.sin(math.radians(a)))
            for a in (-90, 30, 150)]


def shape_d(shape, cx, cy, size):
    """Outline of a shape word of the shape game, about 2*size across."""
    if shape == "daire":
        return circle_d(cx, cy, size)
    if shape == "kare":
        s = size * 0.9
        return rounded_polygon_d([(cx - s, cy - s), (cx + s, cy - s), (cx + s, cy + s), (cx - s, cy + s)],
                                 size * 0.22)
    if shape == "ucgen":
        return rounded_polygon_d(triangle_points(cx, cy + size * 0.08, size * 1.12), size * 0.2)
    if shape == "yildiz":
        return star_d(cx, cy + size * 0.08, size * 1.08, size * 0.5, round_r=size * 0.1)
    if shape == "kalp":
        return heart_d(cx, cy + size * 0.02, size * 0.98)
    raise KeyError(f"no outline for the shape word {shape!r}")


def wavy_circle_d(cx, cy, r, bumps, depth):
    pts = []
    steps = bumps * 8
    for i in range(steps):
        a = 2 * math.pi * i / steps
        rr = r + depth * math.cos(a * bumps)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in pts) + " Z"


# ---------------------------------------------------------------- decorations

def shine(cx, cy, rx, ry, rot=-30, opacity=0.55):
    """The soft white highlight that makes flat shapes look round."""
    return ellipse(cx, cy, rx, ry, WHITE, stroke=None, opacity=opacity).replace(
        "/>", f' transform="rotate({fmt(rot)} {fmt(cx)} {fmt(cy)})"/>')


def eye(cx, cy, r, look=(0.15, 0.1)):
    return (ellipse(cx, cy, r * 0.82, r, WHITE, sw=STROKE * 0.6) +
            circle(cx + r * look[0] * 2, cy + r * look[1] * 2, r * 0.52, OUTLINE, stroke=None) +
            circle(cx + r * look[0] * 2 + r * 0.2, cy + r * look[1] * 2 - r * 0.22, r * 0.18, WHITE, stroke=None))


def face(cx, cy, s, talk=False, cheeks=True, eye_gap=0.42, eye_r=0.2):
    """A friendly face of width about 2s centred on (cx, cy)."""
    out = eye(cx - s * eye_gap, cy - s * 0.12, s * eye_r) + eye(cx + s * eye_gap, cy - s * 0.12, s * eye_r)
    if cheeks:
        out += ellipse(cx - s * 0.66, cy + s * 0.2, s * 0.15, s * 0.09, CHEEK, stroke=None, opacity=0.8)
        out += ellipse(cx + s * 0.66, cy + s * 0.2, s * 0.15, s * 0.09, CHEEK, stroke=None, opacity=0.8)
    if talk:
        mouth = (f"M{fmt(cx - s * 0.24)},{fmt(cy + s * 0.14)} Q{fmt(cx)},{fmt(cy + s * 0.1)} "
                 f"{fmt(cx + s * 0.24)},{fmt(cy + s * 0.14)} Q{fmt(cx + s * 0.2)},{fmt(cy + s * 0.56)} "
                 f"{fmt(cx)},{fmt(cy + s * 0.56)} Q{fmt(cx - s * 0.2)},{fmt(cy + s * 0.56)} "
                 f"{fmt(cx - s * 0.24)},{fmt(cy + s * 0.14)} Z")
        out += path(mouth, "#8a2434", sw=STROKE * 0.6)
        out += ellipse(cx, cy + s * 0.44, s * 0.12, s * 0.07, "#ff7a8a", stroke=None)
    else:
        out += path(f"M{fmt(cx - s * 0.24)},{fmt(cy + s * 0.16)} Q{fmt(cx)},{fmt(cy + s * 0.42)} "
                    f"{fmt(cx + s * 0.24)},{fmt(cy + s * 0.16)}", "none", sw=STROKE * 0.7)
    return out


def small_face(cx, cy, s):
    """A tiny smile for items (two dot eyes and a curve)."""
    return (circle(cx - s * 0.35, cy - s * 0.1, s * 0.11, OUTLINE, stroke=None) +
            circle(cx + s * 0.35, cy - s * 0.1, s * 0.11, OUTLINE, stroke=None) +
            circle(cx - s * 0.31, cy - s * 0.14, s * 0.04, WHITE, stroke=None) +
            circle(cx + s * 0.39, cy - s * 0.14, s * 0.04, WHITE, stroke=None) +
            path(f"M{fmt(cx - s * 0.2)},{fmt(cy + s * 0.12)} Q{fmt(cx)},{fmt(cy + s * 0.32)} "
                 f"{fmt(cx + s * 0.2)},{fmt(cy + s * 0.12)}", "none", sw=STROKE * 0.55))


def _stops(stops):
    out = ""
    for st in stops:
        opacity = f' stop-opacity="{fmt(st[2])}"' if len(st) > 2 else ""
        out += f'<stop offset="{fmt(st[0])}" stop-color="{st[1]}"{opacity}/>'
    return out


def linear_gradient(gid, stops, x1=0, y1=0, x2=0, y2=1):
    """stops: (offset, colour) or (offset, colour, opacity)."""
    return f'<linearGradient id="{gid}" {attrs(x1=x1, y1=y1, x2=x2, y2=y2)}>{_stops(stops)}</linearGradient>'


def radial_gradient(gid, stops, cx=0.5, cy=0.5, r=0.5):
    return f'<radialGradient id="{gid}" {attrs(cx=cx, cy=cy, r=r)}>{_stops(stops)}</radialGradient>'


# ---------------------------------------------------------------- colour cues

def cue_icon(color, cx, cy, s):
    """The second cue of a colour, for children who cannot tell the colours
    apart: red heart, blue waves, yellow sun, green fir tree. The same icon is
    used on every holder family and, small, on every item of the colour game.
    Drawn inside a circle of radius s."""
    c = base(color)
    if color == "kirmizi":
        return path(heart_d(cx, cy + s * 0.05, s * 0.55), c, sw=STROKE * 0.7)
    if color == "mavi":
        out = ""
        for dy in (-0.32, 0.02, 0.36):
            y = cy + dy * s
            d = (f"M{fmt(cx - s * 0.62)},{fmt(y)} q{fmt(s * 0.155)},{fmt(-s * 0.2)} {fmt(s * 0.31)},0 "
                 f"t{fmt(s * 0.31)},0 t{fmt(s * 0.31)},0 t{fmt(s * 0.31)},0")
            out += path(d, "none", stroke=c, sw=s * 0.16)
        return out
    if color == "sari":
        out = ""
        for i in range(8):
            a = math.radians(i * 45)
            out += line(cx + math.cos(a) * s * 0.42, cy + math.sin(a) * s * 0.42,
                        cx + math.cos(a) * s * 0.68, cy + math.sin(a) * s * 0.68, stroke=dark(color), sw=s * 0.13)
        return out + circle(cx, cy, s * 0.32, c, stroke=dark(color), sw=STROKE * 0.6)
    if color == "yesil":
        # A little fir tree: three stacked tiers on a trunk.
        trunk = rect(cx - s * 0.1, cy + s * 0.38, s * 0.2, s * 0.26, "#8d5a2b", sw=STROKE * 0.45)
        tiers = ""
        for top, half, bottom in ((-0.66, 0.34, -0.14), (-0.38, 0.46, 0.14), (-0.1, 0.58, 0.44)):
            tiers += polygon([(cx, cy + top * s), (cx + half * s, cy + bottom * s), (cx - half * s, cy + bottom * s)],
                             c, stroke=dark(color), sw=STROKE * 0.5)
        return trunk + tiers
    raise KeyError(f"no colour cue for {color!r}")


def cue_badge(color, cx, cy, r):
    """A white round badge carrying the colour's cue icon."""
    return circle(cx, cy, r, WHITE, sw=STROKE * 0.8) + cue_icon(color, cx, cy, r * 0.92)
