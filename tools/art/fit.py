"""Measures where a drawing actually puts ink, so that pictures of different
kinds can be scaled into one common box: a sock and a ball then look the same
size at the same scale.

A drawing is rasterised once, small, with a wide margin around its design
space (a drawing may reach outside it); the box of its non-transparent pixels
is read back from the PNG. Results are cached by the drawing's text in a JSON
file, so a build only measures drawings that changed."""

import concurrent.futures
import hashlib
import json
import os
import struct
import subprocess
import tempfile
import zlib

MARGIN = 0.5      # margin around the design space, in design sizes
PX_PER_UNIT = 0.5  # measuring resolution: a pixel per two design units (1 % of a picture)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def png_alpha_box(data):
    """(x0, y0, x1, y1) in pixels of the non-transparent part of an 8-bit RGBA
    PNG (x1, y1 exclusive), or None when every pixel is transparent."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
            if depth != 8 or ctype != 6 or interlace != 0:
                raise ValueError("only 8-bit RGBA PNGs without interlace are measured")
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    prev = bytearray(stride)
    x0, y0, x1, y1 = width, height, -1, -1
    for y in range(height):
        start = y * (stride + 1)
        ftype = raw[start]
        row = bytearray(raw[start + 1:start + 1 + stride])
        if ftype == 1:
            for i in range(4, stride):
                row[i] = (row[i] + row[i - 4]) & 255
        elif ftype == 2:
            for i in range(stride):
                row[i] = (row[i] + prev[i]) & 255
        elif ftype == 3:
            for i in range(stride):
                left = row[i - 4] if i >= 4 else 0
                row[i] = (row[i] + ((left + prev[i]) >> 1)) & 255
        elif ftype == 4:
            for i in range(stride):
                left = row[i - 4] if i >= 4 else 0
                up_left = prev[i - 4] if i >= 4 else 0
                row[i] = (row[i] + _paeth(left, prev[i], up_left)) & 255
        alpha = row[3::4]
        if any(alpha):
            first = next(i for i, a in enumerate(alpha) if a)
            last = width - next(i for i, a in enumerate(reversed(alpha)) if a)
            x0, x1 = min(x0, first), max(x1, last)
            y0 = min(y0, y)
            y1 = y + 1
        prev = row
    if x1 < 0:
        return None
    return x0, y0, x1, y1


def measuring_doc(body, defs, size):
    """The drawing in a canvas with a margin, at PX_PER_UNIT."""
    m = size * MARGIN
    full = size + 2 * m
    px = int(full * PX_PER_UNIT)
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{px}" height="{px}" '
            f'viewBox="{-m:g} {-m:g} {full:g} {full:g}">{d}{body}</svg>\n')


def _measure_one(rsvg, svg, size):
    with tempfile.TemporaryDirectory(prefix="kidsort_fit_") as tmp:
        src, out = os.path.join(tmp, "m.svg"), os.path.join(tmp, "m.png")
        with open(src, "w", encoding="utf-8") as f:
            f.write(svg)
        proc = subprocess.run([rsvg, "--format", "png", "-o", out, src], capture_output=True, text=True)
        if proc.returncode != 0:
            raise RuntimeError(proc.stderr.strip() or "rsvg-convert failed")
        with open(out, "rb") as f:
            box = png_alpha_box(f.read())
    if box is None:
        raise RuntimeError("the drawing is empty")
    m = size * MARGIN
    return [v / PX_PER_UNIT - m for v in box]


class Measurer:
    """Ink boxes of drawings, in design units: (x0, y0, x1, y1)."""

    def __init__(self, rsvg, cache_file, jobs):
        self.rsvg, self.cache_file, self.jobs = rsvg, cache_file, max(1, jobs)
        try:
            with open(cache_file, encoding="utf-8") as f:
                self.cache = json.load(f)
        except (OSError, ValueError):
            self.cache = {}

    def boxes(self, drawings, size):
        """drawings: list of (body, defs) in a size x size design space."""
        docs = [measuring_doc(body, defs, size) for body, defs in drawings]
        keys = [hashlib.sha256(d.encode("utf-8")).hexdigest() for d in docs]
        todo = {k: d for k, d in zip(keys, docs) if k not in self.cache}
        if todo:
            # Decoding is plain Python: processes, not threads, spread it over the cores.
            with concurrent.futures.ProcessPoolExecutor(max_workers=self.jobs) as pool:
                futures = [pool.submit(_measure_one, self.rsvg, d, size) for d in todo.values()]
                results = dict(zip(todo, (f.result() for f in futures)))
            self.cache.update(results)
            os.makedirs(os.path.dirname(self.cache_file) or ".", exist_ok=True)
            with open(self.cache_file, "w", encoding="utf-8") as f:
                json.dump(self.cache, f, indent=0, sort_keys=True)
        return [tuple(self.cache[k]) for k in keys]


def fit_transform(box, canvas, fill):
    """SVG transform that scales a drawing with ink box `box` uniformly so its
    longer side is `fill` of the canvas, centred in the canvas."""
    x0, y0, x1, y1 = box
    k = fill * canvas / max(x1 - x0, y1 - y0)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return f"translate({canvas / 2:g} {canvas / 2:g}) scale({k:.4f}) translate({-cx:g} {-cy:g})"
