#!/usr/bin/env python3
"""Makes the web site of a web build in OUT (the folder beside kidsort.js and
kidsort.wasm):

  web/pack_site.py --assets-from DESKTOP_ASSETS --out build-web --pack PACK_PICTURE
                   --sox SOX --font FONT.ttf

  assets/               the desktop build's assets, lighter for a download:
                        pictures made with smaller copies (the main file of a
                        big picture is its half-size copy: a tablet never shows
                        more, the full sizes are for a 4K desktop), sounds as
                        Ogg Vorbis (SDL_mixer's own decoder reads them), the
                        font packed as an asset (a page has no system fonts)
  assets/asset_index.txt  every file and folder (see engine/data/asset_files.h);
                        its first part, up to the line "#rest", is what the
                        first scenes need and is fetched before the game starts
  index.html, manifest.webmanifest, icons from the icon set
  sw.js                 the service worker, with the list of every file and a
                        version made from their contents (a new build is a new
                        cache: its files never mix with an old one's)

Only what changed is made again (the assets keep a manifest of what they were
made from). Exit status 0, or 1 with one line on stderr.
"""
import argparse
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import zlib
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))

# What the splash shows (and the catalogues), fetched first; everything else
# follows behind it (the page's loader, web/pre.js; the next scene waits).
# The sounds are all loaded by the splash's audio controller, which stays.
FIRST = ("scenes/", "Fonts/", "UI/", "Characters/", "Backgrounds/splash.png", "Audio/")


def is_first(rel):
    # The catalogues are read at the start; their pictures are not.
    return rel.startswith(FIRST) or (rel.startswith("ShapeObjects/") and rel.endswith(".xml"))
LEVEL = 3  # as the art generator packs (tools/make_art.py)
# Pictures are drawn at 200 pixels a world unit for a 4K desktop; a tablet
# (2048 x 1536, the device pixels the page draws at, web/index.html) shows
# about 100. The web's copy of every picture at least this many pixels on its
# shorter side is its half-size copy (a quarter of the bytes), made by the
# engine's own area average (pack_picture).
HALVE_FROM = 128
FONT_RANGES = "U+0020-007E,U+00A0-00FF,U+2010-2027,U+2030-203A,U+20AC"
OGG_QUALITY = "3"  # Vorbis quality: voices and effects stay clean at about a tenth of the WAV bytes


def fail(msg):
    print(f"pack_site: {msg}", file=sys.stderr)
    sys.exit(1)


def png_chunks(path):
    """The (type, data) chunks of a PNG before its pixel data."""
    out = []
    with open(path, "rb") as f:
        if f.read(8) != b"\x89PNG\r\n\x1a\n":
            return out
        while True:
            head = f.read(8)
            if len(head) < 8:
                break
            n, t = struct.unpack(">I4s", head)
            if t == b"IDAT":
                break
            out.append((t.decode("latin1"), f.read(n)))
            f.read(4)
    return out


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def density_of(path):
    for t, d in png_chunks(path):
        if t == "kdPU" and len(d) == 4:
            return struct.unpack(">I", d)[0]
    return None


def sha(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets-from", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--pack", required=True)
    ap.add_argument("--sox", required=True)
    ap.add_argument("--font", required=True)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--subset", default="", help="pyftsubset (Debian package fonttools); none: the whole font")
    a = ap.parse_args()
    src = os.path.abspath(a.assets_from)
    out = os.path.abspath(a.out)
    dst = os.path.join(out, "assets")
    if not os.path.isdir(os.path.join(src, "scenes")):
        fail(f"{src} is not a desktop build's asset folder (build it: cmake --build build --target kidsort_assets)")
    if not os.path.isfile(a.font):
        fail(f"no font at {a.font} (Debian package fonts-dejavu-core)")
    os.makedirs(dst, exist_ok=True)
    made_path = os.path.join(out, ".assets_made.json")
    try:
        made = json.load(open(made_path))
    except (OSError, ValueError):
        made = {}

    # What to make: (target relative path, kind, source absolute path)
    todo = []
    for root, dirs, files in os.walk(src):
        dirs[:] = sorted(d for d in dirs if d != "CMakeFiles" and not d.startswith("."))
        for name in sorted(files):
            if name.startswith(".") or name.endswith(".cmake") or name in ("Makefile", "CMakeCache.txt"):
                continue
            full = os.path.join(root, name)
            rel = os.path.relpath(full, src)
            if "@" in name:
                continue  # copies are made again beside their new main file
            if name.endswith(".wav"):
                todo.append((rel[:-4] + ".ogg", "ogg", full))
            elif name.endswith(".png") and any(t == "kdCP" for t, _ in png_chunks(full)) and os.path.exists(full + "@2"):
                todo.append((rel, "half", full + "@2"))
            elif name.endswith(".png") and density_of(full) and min(png_size(full)) >= HALVE_FROM:
                todo.append((rel, "halve", full))
            else:
                todo.append((rel, "copy", full))
    todo.append(("Fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "font" if a.subset else "copy", os.path.abspath(a.font)))

    def make(item):
        rel, kind, s = item
        d = os.path.join(dst, rel)
        key = f"{kind}:{sha(s)}:{LEVEL}:{OGG_QUALITY}:{FONT_RANGES}:{HALVE_FROM}"
        if made.get(rel) == key and os.path.exists(d):
            return rel, key, None
        os.makedirs(os.path.dirname(d), exist_ok=True)
        if kind == "copy":
            shutil.copyfile(s, d + ".part")
            os.replace(d + ".part", d)
        elif kind == "font":
            # The game's texts are English: Latin-1 and the common punctuation
            # keep about a tenth of the font's bytes.
            r = subprocess.run([a.subset, s, f"--output-file={d}.part", f"--unicodes={FONT_RANGES}",
                                "--layout-features=*", "--no-hinting"], capture_output=True, text=True)
            if r.returncode != 0:
                return rel, None, f"pyftsubset {s}: {r.stderr.strip()}"
            os.replace(d + ".part", d)
        elif kind == "ogg":
            r = subprocess.run([a.sox, s, "-C", OGG_QUALITY, d + ".part.ogg"], capture_output=True, text=True)
            if r.returncode != 0:
                return rel, None, f"sox {s}: {r.stderr.strip()}"
            os.replace(d + ".part.ogg", d)
        elif kind == "halve":
            # The full picture's half-size copy first, then that copy packed as the picture.
            tmp = d + ".full.png"
            dens = density_of(s)
            r = subprocess.run([a.pack, s, tmp, "--density", str(dens), "--copies", "2", "--copies-from", "1",
                                "--level", str(LEVEL)], capture_output=True, text=True)
            if r.returncode == 0:
                r = subprocess.run([a.pack, tmp + "@2", d, "--density", str(max(1, dens // 2)), "--level", str(LEVEL)],
                                   capture_output=True, text=True)
            for f in (tmp, tmp + "@2"):
                if os.path.exists(f):
                    os.remove(f)
            if r.returncode != 0:
                return rel, None, f"pack_picture {s}: {r.stderr.strip()}"
        else:
            dens = density_of(s)
            args = [a.pack, s, d, "--copies", "2", "--copies-from", "1", "--level", str(LEVEL)]
            if dens:
                args += ["--density", str(dens)]
            r = subprocess.run(args, capture_output=True, text=True)
            if r.returncode != 0:
                return rel, None, f"pack_picture {s}: {r.stderr.strip()}"
        return rel, key, None

    with ThreadPoolExecutor(a.jobs) as pool:
        for rel, key, err in pool.map(make, todo):
            if err:
                fail(err)
            made[rel] = key
    wanted = {rel for rel, _, _ in todo}
    # Files of an earlier run no longer made (and their copies) go.
    for root, dirs, files in os.walk(dst):
        for name in files:
            rel = os.path.relpath(os.path.join(root, name), dst)
            base = rel.split("@")[0]
            if base not in wanted and rel != "asset_index.txt":
                os.remove(os.path.join(root, name))
    made = {k: v for k, v in made.items() if k in wanted}
    json.dump(made, open(made_path, "w"), indent=0, sort_keys=True)

    # The index: folders and files, the first scenes' part first.
    files = []
    for root, dirs, names in os.walk(dst):
        for name in names:
            rel = os.path.relpath(os.path.join(root, name), dst).replace(os.sep, "/")
            if rel != "asset_index.txt":
                files.append(rel)
    files.sort()
    first = [f for f in files if is_first(f)]
    rest = [f for f in files if not is_first(f)]
    folders = sorted({"/".join(f.split("/")[:i]) + "/" for f in files for i in range(1, f.count("/") + 1)})
    with open(os.path.join(dst, "asset_index.txt"), "w") as f:
        f.write("\n".join(folders + first + ["#rest"] + rest) + "\n")

    # The page, its manifest and icons.
    for name in ("index.html",):
        shutil.copyfile(os.path.join(HERE, name), os.path.join(out, name))
    icons = []
    for size in (192, 256, 512, 128):
        icon = os.path.join(dst, "Icon", f"kidsort_{size}.png")
        if os.path.exists(icon):
            icons.append({"src": f"assets/Icon/kidsort_{size}.png", "sizes": f"{size}x{size}", "type": "image/png"})
    manifest = {
        "name": "Kidsort",
        "short_name": "Kidsort",
        "start_url": "./index.html",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "landscape",
        "background_color": "#000000",
        "theme_color": "#000000",
        "icons": icons,
    }
    json.dump(manifest, open(os.path.join(out, "manifest.webmanifest"), "w"), indent=1)

    # The service worker: every file of the site, and a version from their contents.
    site = ["index.html", "manifest.webmanifest", "kidsort.js", "kidsort.wasm"] + ["assets/asset_index.txt"] + \
        ["assets/" + f for f in files]
    if os.path.exists(os.path.join(out, "kidsort.worker.js")):
        site.append("kidsort.worker.js")  # a threaded build's (for measuring only)
    for f in site:
        if not os.path.exists(os.path.join(out, f)):
            fail(f"{f} is missing from {out}")
    h = hashlib.sha256()
    for f in site:
        h.update(f.encode() + b"\0" + sha(os.path.join(out, f)).encode())
    version = h.hexdigest()[:16]
    # version.txt names the cache a first visit keeps its files in (web/pre.js).
    with open(os.path.join(out, "version.txt"), "w") as f:
        f.write(version + "\n")
    site.append("version.txt")
    sw = open(os.path.join(HERE, "sw.js")).read()
    sw = sw.replace("@VERSION@", version).replace("@FILES@", json.dumps(site, indent=0))
    with open(os.path.join(out, "sw.js"), "w") as f:
        f.write(sw)

    print(f"pack_site: {len(site)} files, version {version}")


if __name__ == "__main__":
    main()
