#!/usr/bin/env python3
"""Draws every PNG of the asset folder onto one contact sheet, each scaled into
a cell with its resource name underneath, on a light checkerboard so that
transparent edges show. For looking the art over by eye.

    contact_sheet.py --assets build/assets --out contact_sheet.png [--filter Holders/] [--cell 220]
"""

import argparse
import base64
import os
import shutil
import struct
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG file")
    return struct.unpack(">II", head[16:24])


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
    return 0


if __name__ == "__main__":
    sys.exit(main())
