#!/usr/bin/env python3
"""Draws every PNG of the asset folder onto one contact sheet, each scaled into
a cell with its resource name underneath, on a light checkerboard so that
transparent edges show. For looking the art over by eye.

It also prints two checks of the item pictures: how far apart the colours of
the colour game are under colour-blindness simulations (every pair at least
delta E 25), and how much of its canvas each item's ink fills (the longer side
of the ink about 85 % of the canvas, the same for every kind).

    contact_sheet.py --assets build/assets --out contact_sheet.png [--filter Holders/] [--cell 220]
"""

import argparse
import base64
import concurrent.futures
import os
import shutil
import struct
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art import colour_check, fit  # noqa: E402
from art.svg import GAME_COLOURS, PALETTE  # noqa: E402


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG file")
    return struct.unpack(">II", head[16:24])


def ink_fill(png):
    with open(png, "rb") as f:
        data = f.read()
    w, h = png_size(png)
    box = fit.png_alpha_box(data)
    if box is None:
        return 0.0
    return max((box[2] - box[0]) / w, (box[3] - box[1]) / h)


def item_fill_report(assets):
    files = []
    for folder in ("ShapeObjects", os.path.join("ShapeObjects", "Game3")):
        d = os.path.join(assets, folder)
        if os.path.isdir(d):
            files += [os.path.join(d, n) for n in sorted(os.listdir(d)) if n.endswith(".png")]
    if not files:
        return "item ink: no item pictures found"
    with concurrent.futures.ProcessPoolExecutor() as pool:
        fills = list(pool.map(ink_fill, files))
    lo, hi = min(fills), max(fills)
    name = lambda f: os.path.relpath(f, assets)[:-4]  # noqa: E731
    return (f"item ink: longer side {lo:.0%} to {hi:.0%} of the canvas over {len(files)} pictures "
            f"(smallest {name(files[fills.index(lo)])}, largest {name(files[fills.index(hi)])})")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--filter", default="", help="only resource names starting with this")
    ap.add_argument("--cell", type=int, default=220, help="cell size in pixels")
    ap.add_argument("--columns", type=int, default=12)
    ap.add_argument("--rsvg", default="rsvg-convert")
    args = ap.parse_args()

    rsvg = shutil.which(args.rsvg)
    if not rsvg:
        print("contact_sheet: error: rsvg-convert not found; install the Debian package librsvg2-bin", file=sys.stderr)
        return 1

    files = []
    for root, _, names in os.walk(args.assets):
        for n in names:
            if n.endswith(".png"):
                rel = os.path.relpath(os.path.join(root, n), args.assets)[:-4]
                if rel.startswith(args.filter):
                    files.append(rel)
    files.sort()
    if not files:
        print("contact_sheet: error: no pictures found", file=sys.stderr)
        return 1

    cell, label = args.cell, 30
    cols = min(args.columns, len(files))
    rows = (len(files) + cols - 1) // cols
    width, height = cols * cell, rows * (cell + label)
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
             f'width="{width}" height="{height}">',
             '<defs><pattern id="chk" width="20" height="20" patternUnits="userSpaceOnUse">'
             '<rect width="20" height="20" fill="#f4f4f4"/><rect width="10" height="10" fill="#dedede"/>'
             '<rect x="10" y="10" width="10" height="10" fill="#dedede"/></pattern></defs>',
             f'<rect width="{width}" height="{height}" fill="url(#chk)"/>']
    for i, rel in enumerate(files):
        x, y = (i % cols) * cell, (i // cols) * (cell + label)
        png = os.path.join(args.assets, rel + ".png")
        w, h = png_size(png)
        k = min((cell - 12) / w, (cell - 12) / h, 1.0)
        dw, dh = w * k, h * k
        with open(png, "rb") as f:
            data = base64.b64encode(f.read()).decode("ascii")
        parts.append(f'<image x="{x + (cell - dw) / 2:.1f}" y="{y + (cell - dh) / 2:.1f}" width="{dw:.1f}" '
                     f'height="{dh:.1f}" xlink:href="data:image/png;base64,{data}"/>')
        parts.append(f'<text x="{x + cell / 2}" y="{y + cell + 18}" font-family="DejaVu Sans" font-size="11" '
                     f'text-anchor="middle" fill="#222">{escape(rel)} ({w}x{h})</text>')
    parts.append("</svg>")
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write("".join(parts))
        svg = f.name
    try:
        proc = subprocess.run([rsvg, "-o", args.out, svg], capture_output=True, text=True)
    finally:
        os.unlink(svg)
    if proc.returncode != 0:
        print(f"contact_sheet: error: {proc.stderr.strip()}", file=sys.stderr)
        return 1
    print(f"contact_sheet: {len(files)} pictures on {args.out}")
    text, ok = colour_check.report({c: PALETTE[c][0] for c in GAME_COLOURS})
    print(text)
    print(item_fill_report(args.assets))
    return 0


if __name__ == "__main__":
    sys.exit(main())
