"""How far apart the item colours are for children with colour-vision
deficiencies: each colour is passed through a simulation of full protanopia,
deuteranopia and tritanopia (Machado, Oliveira and Fernandes 2009, severity
1, applied in linear RGB) and every pair is compared in CIELAB with the
CIEDE2000 difference, which follows how far apart colours look better than the
plain distance (CIE76, printed beside it for reference) and weighs big
differences less. The contact-sheet tool prints the table."""

import itertools
import math

# Simulation matrices in linear RGB.
SIMULATIONS = {
    "normal": ((1, 0, 0), (0, 1, 0), (0, 0, 1)),
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602),
                   (0.004733, 0.691367, 0.303900)),
}
MIN_DELTA_E = 25.0


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def simulate(rgb, kind):
    lin = [to_linear(c) for c in rgb]
    m = SIMULATIONS[kind]
    return tuple(min(1.0, max(0.0, sum(m[r][k] * lin[k] for k in range(3)))) for r in range(3))


def linear_to_lab(lin):
    r, g, b = lin
    x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047
    y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b
    z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116

    fx, fy, fz = f(x), f(y), f(z)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def delta_e2000(lab1, lab2):
    L1, a1, b1 = lab1
    L2, a2, b2 = lab2
    c1, c2 = math.hypot(a1, b1), math.hypot(a2, b2)
    cm = (c1 + c2) / 2
    g = 0.5 * (1 - math.sqrt(cm ** 7 / (cm ** 7 + 25 ** 7)))
    a1p, a2p = a1 * (1 + g), a2 * (1 + g)
    c1p, c2p = math.hypot(a1p, b1), math.hypot(a2p, b2)
    h1p = math.degrees(math.atan2(b1, a1p)) % 360
    h2p = math.degrees(math.atan2(b2, a2p)) % 360
    dl, dc = L2 - L1, c2p - c1p
    if c1p * c2p == 0:
        dh = 0.0
    else:
        dh = h2p - h1p
        if dh > 180:
            dh -= 360
        elif dh < -180:
            dh += 360
    dH = 2 * math.sqrt(c1p * c2p) * math.sin(math.radians(dh / 2))
    lm, cmp_ = (L1 + L2) / 2, (c1p + c2p) / 2
    if c1p * c2p == 0:
        hm = h1p + h2p
    elif abs(h1p - h2p) <= 180:
        hm = (h1p + h2p) / 2
    elif h1p + h2p < 360:
        hm = (h1p + h2p + 360) / 2
    else:
        hm = (h1p + h2p - 360) / 2
    t = (1 - 0.17 * math.cos(math.radians(hm - 30)) + 0.24 * math.cos(math.radians(2 * hm)) +
         0.32 * math.cos(math.radians(3 * hm + 6)) - 0.20 * math.cos(math.radians(4 * hm - 63)))
    sl = 1 + 0.015 * (lm - 50) ** 2 / math.sqrt(20 + (lm - 50) ** 2)
    sc = 1 + 0.045 * cmp_
    sh = 1 + 0.015 * cmp_ * t
    rt = (-2 * math.sqrt(cmp_ ** 7 / (cmp_ ** 7 + 25 ** 7)) *
          math.sin(math.radians(60 * math.exp(-(((hm - 275) / 25) ** 2)))))
    return math.sqrt((dl / sl) ** 2 + (dc / sc) ** 2 + (dH / sh) ** 2 + rt * (dc / sc) * (dH / sh))


def table(colours):
    """colours: name -> '#rrggbb'. Rows (vision, name1, name2, CIE76, CIEDE2000)."""
    rows = []
    for kind in SIMULATIONS:
        labs = {n: linear_to_lab(simulate(hex_rgb(h), kind)) for n, h in colours.items()}
        for a, b in itertools.combinations(sorted(colours), 2):
            rows.append((kind, a, b, math.dist(labs[a], labs[b]), delta_e2000(labs[a], labs[b])))
    return rows


def report(colours):
    """The printed table and whether every pair meets MIN_DELTA_E."""
    rows = table(colours)
    kinds = list(SIMULATIONS)
    pairs = sorted({(a, b) for _, a, b, _, _ in rows})
    lines = ["delta E (CIE76 / CIEDE2000)" + "".join(f"{k:>15}" for k in kinds)]
    ok = True
    for a, b in pairs:
        cells = ""
        for k in kinds:
            d76, d00 = next((r[3], r[4]) for r in rows if r[0] == k and r[1] == a and r[2] == b)
            ok = ok and d00 >= MIN_DELTA_E
            cells += f"{d76:8.1f} /{d00:5.1f}{'*' if d00 < MIN_DELTA_E else ' '}"
        lines.append(f"{a + ' / ' + b:<27}" + cells)
    lines.append(f"target: every pair >= {MIN_DELTA_E:g} (CIEDE2000) in every vision: "
                 + ("met" if ok else "NOT met (marked *)"))
    return "\n".join(lines), ok
