#!/usr/bin/env python3
"""Generates every picture of the game: writes one SVG per picture (drawn by
the modules in tools/art/, laid out at 100 units per world unit) and
rasterises it with rsvg-convert at DENSITY pixels per world unit into the
asset folder, each PNG saying its density in a small private chunk that the
engine reads with the header (so a big tablet's screen is never upscaled).
The launcher icons keep their exact pixel sizes.

Item pictures follow the catalogues: every record of
assets/ShapeObjects/objects.xml and shapeObjects.xml gets the picture its
group, shape, colour, pattern and version describe.

Only pictures whose SVG changed since the last run (or whose PNG is missing)
are rasterised again; the hashes live in <work>/pictures.json. The output is
the same on every run: nothing here is random.

    make_art.py --catalogue-dir assets/ShapeObjects --out build/assets --work build/art_work
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import zlib

# The build runs this from the source tree; keep Python from leaving its
# byte-code caches there.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art import backgrounds, catalogue, characters, fit, holders, icon, items, menu, room, toys, ui  # noqa: E402


def fail(message):
    print(f"make_art: error: {message}", file=sys.stderr)
    sys.exit(1)


def all_pictures(catalogue_dir, measurer):
    """Resource path (without extension) -> SVG text, for every picture."""
    records = catalogue.read_all(catalogue_dir)
    pictures = {}
    sources = [items.pictures(records, measurer), holders.pictures(records), toys.pictures(), characters.pictures(),
               ui.pictures(), backgrounds.pictures(), menu.pictures(), icon.pictures(), room.pictures()]
    for source in sources:
        for name, svg in source:
            if name in pictures:
                fail(f"two pictures are named {name}")
            pictures[name] = svg
    return pictures


DESIGN_DENSITY = 100  # SVG units per world unit
DENSITY = 200         # pixels per world unit of the PNGs
DENSITY_CHUNK = b"kdPU"  # as the engine's picture decoder reads it
FIXED_SIZE = ("Icon/",)  # pictures whose pixel size is what matters


def with_density(png, density):
    """The PNG bytes with the density chunk right after the header chunk."""
    if png[:8] != b"\x89PNG\r\n\x1a\n" or png[12:16] != b"IHDR":
        raise ValueError("not a PNG file")
    end = 8 + 8 + 13 + 4
    body = DENSITY_CHUNK + struct.pack(">I", density)
    chunk = struct.pack(">I", 4) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)
    return png[:end] + chunk + png[end:]


def rasterise(rsvg, svg_file, png_file, density):
    os.makedirs(os.path.dirname(png_file), exist_ok=True)
    tmp = png_file + ".tmp"
    zoom = [] if density is None else ["--zoom", f"{density / DESIGN_DENSITY:g}"]
    proc = subprocess.run([rsvg, "--format", "png", *zoom, "-o", tmp, svg_file], capture_output=True, text=True)
    if proc.returncode != 0 or not os.path.exists(tmp):
        return proc.stderr.strip() or f"rsvg-convert exited with {proc.returncode}"
    if density is not None:
        with open(tmp, "rb") as f:
            data = f.read()
        try:
            data = with_density(data, density)
        except ValueError as e:
            return str(e)
        with open(tmp, "wb") as f:
            f.write(data)
    os.replace(tmp, png_file)
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--catalogue-dir", required=True, help="folder holding objects.xml and shapeObjects.xml")
    ap.add_argument("--out", required=True, help="the asset folder")
    ap.add_argument("--work", required=True, help="folder for the SVG sources and the manifest")
    ap.add_argument("--rsvg", default="rsvg-convert", help="rsvg-convert program")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--only", default="", help="only pictures whose name starts with this (for drawing work)")
    args = ap.parse_args()

    rsvg = shutil.which(args.rsvg)
    if not rsvg:
        fail(f"{args.rsvg} not found; install the Debian package librsvg2-bin")

    measurer = fit.Measurer(rsvg, os.path.join(args.work, "ink_boxes.json"), args.jobs)
    try:
        pictures = all_pictures(args.catalogue_dir, measurer)
    except catalogue.CatalogueError as e:
        fail(str(e))
    except RuntimeError as e:
        fail(f"could not measure a drawing: {e}")
    except KeyError as e:
        fail(f"no drawing for {e.args[0]}")

    svg_dir = os.path.join(args.work, "svg")
    manifest_file = os.path.join(args.work, "pictures.json")
    try:
        with open(manifest_file, encoding="utf-8") as f:
            manifest = json.load(f)
    except (OSError, ValueError):
        manifest = {}

    todo = []
    for name, svg in sorted(pictures.items()):
        if args.only and not name.startswith(args.only):
            continue
        density = None if name.startswith(FIXED_SIZE) else DENSITY
        digest = hashlib.sha256(f"{density}\n{svg}".encode("utf-8")).hexdigest()
        png = os.path.join(args.out, name + ".png")
        svg_file = os.path.join(svg_dir, name + ".svg")
        if manifest.get(name) == digest and os.path.exists(png) and os.path.exists(svg_file):
            continue
        os.makedirs(os.path.dirname(svg_file), exist_ok=True)
        with open(svg_file, "w", encoding="utf-8") as f:
            f.write(svg)
        todo.append((name, digest, svg_file, png, density))

    errors = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {pool.submit(rasterise, rsvg, svg_file, png, density): (name, digest)
                   for name, digest, svg_file, png, density in todo}
        for fut in concurrent.futures.as_completed(futures):
            name, digest = futures[fut]
            err = fut.result()
            if err:
                errors.append(f"{name}: {err}")
                manifest.pop(name, None)
            else:
                manifest[name] = digest

    os.makedirs(args.work, exist_ok=True)
    with open(manifest_file, "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=0, sort_keys=True)
    # The launcher's scalable icon is installed as SVG, beside its rendered sizes.
    scalable_file = os.path.join(args.out, icon.SCALABLE + ".svg")
    scalable_svg = icon.scalable()
    if not os.path.exists(scalable_file) or open(scalable_file, encoding="utf-8").read() != scalable_svg:
        os.makedirs(os.path.dirname(scalable_file), exist_ok=True)
        with open(scalable_file, "w", encoding="utf-8") as f:
            f.write(scalable_svg)
    if errors:
        fail("could not rasterise:\n  " + "\n  ".join(sorted(errors)))
    print(f"make_art: {len(todo)} of {len(pictures)} pictures drawn")


if __name__ == "__main__":
    main()
