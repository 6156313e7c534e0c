#!/usr/bin/env python3
"""Generates every picture of the game: writes one SVG per picture (drawn by
the modules in tools/art/, laid out at 100 units per world unit),
rasterises it with rsvg-convert at DENSITY pixels per world unit and has
pack_picture (tools/pack_picture.cpp) write it into the asset folder: with
no row filters (they make these flat pictures decode several times slower),
saying its density in a small private chunk that the engine reads with the
header (so a big tablet's screen is never upscaled), and with smaller copies
at 1/2 and 1/4 of its pixels a side beside it when it is big ("Name.png@2", "Name.png@4";
see engine/render/picture_header.h) so a small screen decodes a small file.
The launcher icons keep their exact pixel sizes.

Item pictures follow the catalogues: every record of
assets/ShapeObjects/objects.xml and shapeObjects.xml gets the picture its
group, shape, colour, pattern and version describe.

Only pictures whose SVG changed since the last run (or whose PNG is missing)
are rasterised again; the hashes live in <work>/pictures.json. The output is
the same on every run: nothing here is random.

    make_art.py --catalogue-dir assets/ShapeObjects --out build/assets --work build/art_work \
        --pack build/tools/pack_picture
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import shutil
import subprocess
import sys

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
FIXED_SIZE = ("Icon/",)  # pictures whose pixel size is what matters
COPIES = "2,4"        # the smaller copies, as divisors of a side
# Only pictures at least this many pixels on their shorter side get copies
# (the backgrounds): a smaller one decodes fast as it is, and a copy scaled
# again is a shade softer than the picture scaled once.
COPIES_FROM = 2048
LEVEL = 3             # zlib's fast levels (1-3) decode these pictures twice as fast as the others
# Part of every picture's hash: a change here draws every picture again.
PACKING = f"copies {COPIES} from {COPIES_FROM} px, no row filters, level {LEVEL}"


def rasterise(rsvg, pack, svg_file, drawn_file, png_file, density):
    """Draws `svg_file` and packs it (with its copies) as `png_file`; an error text or None."""
    os.makedirs(os.path.dirname(png_file), exist_ok=True)
    os.makedirs(os.path.dirname(drawn_file), exist_ok=True)
    zoom = [] if density is None else ["--zoom", f"{density / DESIGN_DENSITY:g}"]
    try:
        proc = subprocess.run([rsvg, "--format", "png", *zoom, "-o", drawn_file, svg_file], capture_output=True,
                              text=True)
        if proc.returncode != 0 or not os.path.exists(drawn_file):
            return proc.stderr.strip() or f"rsvg-convert exited with {proc.returncode}"
        packing = [] if density is None else ["--density", str(density), "--copies", COPIES,
                                              "--copies-from", str(COPIES_FROM)]
        proc = subprocess.run([pack, drawn_file, png_file, *packing, "--level", str(LEVEL)], capture_output=True,
                              text=True)
        if proc.returncode != 0:
            return proc.stderr.strip() or f"pack_picture exited with {proc.returncode}"
        return None
    finally:
        if os.path.exists(drawn_file):
            os.remove(drawn_file)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--catalogue-dir", required=True, help="folder holding objects.xml and shapeObjects.xml")
    ap.add_argument("--out", required=True, help="the asset folder")
    ap.add_argument("--work", required=True, help="folder for the SVG sources and the manifest")
    ap.add_argument("--rsvg", default="rsvg-convert", help="rsvg-convert program")
    ap.add_argument("--pack", required=True, help="the pack_picture program (built with the game)")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--only", default="", help="only pictures whose name starts with this (for drawing work)")
    args = ap.parse_args()

    rsvg = shutil.which(args.rsvg)
    if not rsvg:
        fail(f"{args.rsvg} not found; install the Debian package librsvg2-bin")
    pack = shutil.which(args.pack)
    if not pack:
        fail(f"{args.pack} not found; it is built with the game (cmake --build build --target pack_picture)")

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
        digest = hashlib.sha256(f"{density}\n{PACKING}\n{svg}".encode("utf-8")).hexdigest()
        png = os.path.join(args.out, name + ".png")
        svg_file = os.path.join(svg_dir, name + ".svg")
        if manifest.get(name) == digest and os.path.exists(png) and os.path.exists(svg_file):
            continue
        os.makedirs(os.path.dirname(svg_file), exist_ok=True)
        with open(svg_file, "w", encoding="utf-8") as f:
            f.write(svg)
        todo.append((name, digest, svg_file, os.path.join(args.work, "drawn", name + ".png"), png, density))

    errors = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {pool.submit(rasterise, rsvg, pack, svg_file, drawn, png, density): (name, digest)
                   for name, digest, svg_file, drawn, png, density in todo}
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
