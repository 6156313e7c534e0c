#!/usr/bin/env python3
"""Checks the generated sounds by ear's stand-ins:

- the spoken lines: a speech recogniser (pocketsphinx, Debian packages
  pocketsphinx and pocketsphinx-en-us) hears each clip and must pick its own
  line out of every line and their near misses: the same words in another
  order, and the line with one word changed for the most alike word of the
  other lines (a forced choice among them); target at least 8 of every 10
  lines;
- tools/voice_lines.md names every line with its words;
- the loudness table of every clip: RMS and peak level, and the RMS level
  after a 400 Hz high-pass, as a phone speaker plays it; target the wrong-drop
  sound within 3 dB of the right-drop chime after the high-pass;
- the music's length before it repeats; target at least 90 s.

    voice_check.py --assets build/assets

Exit status 0 when every target is met, 1 when one is not, 2 when a tool or a
clip is missing."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_sound  # noqa: E402

MIN_RECOGNISED_SHARE = 0.8
LINE_LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "voice_lines.md")
MAX_HIGHPASS_GAP_DB = 3.0
MIN_MUSIC_SECONDS = 90.0
HIGHPASS_HZ = 400


def words_of(line):
    """A spoken line as the recogniser writes it: lower case, no punctuation
    but the apostrophe its dictionary spells "that's" with."""
    return " ".join(re.sub(r"[^a-z' ]", " ", line.lower()).split())


def distance(a, b):
    """Edit distance between two spellings: how alike two words look."""
    row = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        prev, row[0] = row[0], i
        for j, cb in enumerate(b, 1):
            prev, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, prev + (ca != cb))
    return row[-1]


def near_misses(line, vocabulary):
    """Phrases a careless listener could take `line` for: its words in
    reverse order, and for each word the line with that word changed for the
    most alike other word (ties broken alphabetically)."""
    words = line.split()
    out = set()
    if len(words) > 1:
        out.add(" ".join(reversed(words)))
    for i, w in enumerate(words):
        others = sorted((v for v in vocabulary if v != w), key=lambda v: (distance(v, w), v))
        if others:
            out.add(" ".join(words[:i] + [others[0]] + words[i + 1:]))
    out.discard(line)
    return out


def stats(sox, wav, *effects):
    err = subprocess.run([sox, wav, "-n", *effects, "stats"], capture_output=True, text=True).stderr
    rms = re.search(r"RMS lev dB\s+(-?[\d.]+|-inf)", err)
    peak = re.search(r"Pk lev dB\s+(-?[\d.]+|-inf)", err)
    length = re.search(r"Length s\s+([\d.]+)", err)
    if not (rms and peak and length):
        raise RuntimeError(f"sox could not read {wav}: {err.strip()}")
    return float(rms.group(1)), float(peak.group(1)), float(length.group(1))


def recognise(sox, sphinx, wav, grammar, tmp):
    pcm = os.path.join(tmp, "clip16k.wav")
    subprocess.run([sox, wav, "-r", "16000", "-c", "1", "-b", "16", pcm], check=True, capture_output=True)
    out = subprocess.run([sphinx, "-infile", pcm, "-jsgf", grammar, "-logfn", os.devnull],
                         capture_output=True, text=True).stdout
    heard = [line.strip() for line in out.splitlines() if line.strip()]
    return heard[0] if heard else ""


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--assets", required=True, help="the asset folder holding Audio/")
    ap.add_argument("--sox", default="sox")
    ap.add_argument("--pocketsphinx", default="pocketsphinx_continuous")
    args = ap.parse_args()
    sox, sphinx = shutil.which(args.sox), shutil.which(args.pocketsphinx)
    if not sox or not sphinx:
        print("voice_check: error: needs sox and pocketsphinx_continuous (Debian packages sox, pocketsphinx, "
              "pocketsphinx-en-us)", file=sys.stderr)
        return 2

    clips = sorted(list(make_sound.EFFECTS) + list(make_sound.LINES) + [make_sound.MUSIC])
    missing = [c for c in clips if not os.path.exists(os.path.join(args.assets, c + ".wav"))]
    if missing:
        print("voice_check: error: missing clips: " + ", ".join(missing), file=sys.stderr)
        return 2

    ok = True
    listed = open(LINE_LIST, encoding="utf-8").read() if os.path.exists(LINE_LIST) else ""
    unlisted = [name for name, (_, words) in make_sound.LINES.items() if name not in listed or words not in listed]
    if unlisted:
        ok = False
        print(f"{os.path.basename(LINE_LIST)} does not list: " + ", ".join(sorted(unlisted)))
    lines = sorted({words_of(words) for _, words in make_sound.LINES.values()})
    vocabulary = sorted({w for line in lines for w in line.split()})
    misses = set()
    for line in lines:
        misses |= near_misses(line, vocabulary)
    misses -= set(lines)
    choices = sorted(set(lines) | misses)
    right = 0
    with tempfile.TemporaryDirectory(prefix="kidsort_voice_") as tmp:
        grammar = os.path.join(tmp, "lines.jsgf")
        with open(grammar, "w", encoding="utf-8") as f:
            f.write("#JSGF V1.0;\ngrammar lines;\npublic <line> = " + " | ".join(choices) + ";\n")
        print(f"forced choice among {len(lines)} lines and {len(misses)} near misses:")
        for name, (who, words) in sorted(make_sound.LINES.items()):
            heard = recognise(sox, sphinx, os.path.join(args.assets, name + ".wav"), grammar, tmp)
            hit = heard == words_of(words)
            right += hit
            print(f"  {name:<26} {who:<7} {words!r:<36} heard {heard!r}{'' if hit else '  <- wrong'}")
    total = len(make_sound.LINES)
    target = right >= MIN_RECOGNISED_SHARE * total
    ok = ok and target
    print(f"recognised {right} of {total} (target >= {MIN_RECOGNISED_SHARE:.0%}): {'met' if target else 'NOT met'}")

    print(f"\nclip                      RMS dB  peak dB  RMS>{HIGHPASS_HZ}Hz  seconds")
    levels = {}
    for name in clips:
        wav = os.path.join(args.assets, name + ".wav")
        rms, peak, length = stats(sox, wav)
        hp, _, _ = stats(sox, wav, "highpass", str(HIGHPASS_HZ))
        levels[name] = (rms, peak, hp, length)
        print(f"{name:<25} {rms:7.2f} {peak:8.2f} {hp:11.2f} {length:8.2f}")

    gap = levels["Audio/right_chime"][2] - levels["Audio/wrong_boing"][2]
    target = abs(gap) <= MAX_HIGHPASS_GAP_DB
    ok = ok and target
    print(f"wrong drop vs right chime after the {HIGHPASS_HZ} Hz high-pass: {gap:+.2f} dB "
          f"(target within {MAX_HIGHPASS_GAP_DB:g} dB): {'met' if target else 'NOT met'}")
    music = levels[make_sound.MUSIC][3]
    target = music >= MIN_MUSIC_SECONDS
    ok = ok and target
    print(f"music before it repeats: {music:.1f} s (target >= {MIN_MUSIC_SECONDS:g} s): {'met' if target else 'NOT met'}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
