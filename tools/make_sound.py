#!/usr/bin/env python3
"""Generates every sound of the game into the asset folder: effects and the
background music synthesised with sox, the characters' spoken lines with
festival's natural HTS voice (Debian packages festival and
festvox-us-slt-hts), each character's voice shaped from it with sox.

Every clip is written as 22050 Hz, 16-bit mono WAV and brought to the same
loudness: RMS level TARGET_RMS dBFS (the music a little lower, it plays under
everything), with the peak kept at or below PEAK_CEILING dBFS. The measured
levels are written to <work>/loudness.txt.

Clips whose recipe did not change since the last run are kept (hashes in
<work>/sounds.json). sox runs in its repeatable mode (-R), so noise and
plucked strings come out the same on every run.

    make_sound.py --out build/assets --work build/art_work
"""

import argparse
import array
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import wave

RATE = 22050
TARGET_RMS = -18.0
MUSIC_RMS = -20.0
PEAK_CEILING = -1.0
RECIPE_VERSION = 5  # bump to force every clip to be made again

# ------------------------------------------------------------------ effects
# A clip is a list of layers mixed together; each layer is the arguments of
# "sox -n <layer> synth ..." (synth and its effects), rendered at 44.1 kHz.

EFFECTS = {
    # 0: a round "bloop" for the play buttons.
    "Audio/play_pop": [
        "synth 0.16 sine 330:990 fade q 0.004 0.16 0.11",
        "synth 0.16 sine 660:1980 vol 0.25 fade q 0.004 0.16 0.1",
    ],
    # 1: a soft air swoosh for the back button.
    "Audio/back_swoosh": [
        "synth 0.42 pinknoise highpass 500 lowpass 2600 fade q 0.2 0.42 0.22",
        "synth 0.42 sine 900:300 vol 0.15 fade q 0.15 0.42 0.25",
    ],
    # 2: a bright three-note chime for a right drop.
    "Audio/right_chime": [
        "synth 0.75 pluck C6 pluck E6 pluck G6 delay 0 0.07 0.14 remix - lowpass 7000 fade q 0.002 0.89 0.35",
        "synth 0.75 sine C7 sine E7 delay 0 0.07 remix - vol 0.12 fade q 0.01 0.82 0.5",
    ],
    # 3: a gentle "boing" for a wrong drop: a soft tone sliding down with a
    # wobble. It sits in the middle of the range (about 440-900 Hz, nothing
    # below 350 Hz) so a phone speaker, which drops the lows, still plays it
    # as loud as the chime.
    "Audio/wrong_boing": [
        "synth 0.42 triangle 880:560 tremolo 9 30 highpass 350 lowpass 3200 fade q 0.01 0.42 0.18",
        "synth 0.42 sine 660:440 vol 0.5 fade q 0.01 0.42 0.18",
    ],
    # 4: level complete: a rising arpeggio into a warm chord.
    "Audio/level_fanfare": [
        "synth 0.5 pluck C5 pluck E5 pluck G5 delay 0 0.12 0.24 remix - lowpass 6000 fade q 0.002 0.74 0.3",
        "synth 0.9 pluck C6 pluck G5 pluck E5 pluck C5 remix - lowpass 6000 delay 0.38 fade q 0.005 1.28 0.5",
        "synth 0.9 triangle C4 triangle G4 triangle E5 remix - vol 0.3 delay 0.38 fade q 0.08 1.28 0.5",
    ],
    # 5: a short spare jingle.
    "Audio/spare_jingle": [
        "synth 0.5 pluck G5 pluck E5 pluck C6 delay 0 0.1 0.2 remix - lowpass 6000 fade q 0.002 0.7 0.3",
        "synth 0.7 sine C7 vol 0.1 delay 0.2 fade q 0.01 0.9 0.5",
    ],
    # 15: a small "pop" when an item or a toy is picked up.
    "Audio/pick_pop": [
        "synth 0.09 sine 520:1400 fade q 0.002 0.09 0.06",
        "synth 0.09 sine 1040:2800 vol 0.2 fade q 0.002 0.09 0.05",
    ],
}

# ------------------------------------------------------------------ speech
# One clear, natural voice for every line; each character gets its own from
# it with sox: lumbo deeper and slower, zarvel a little higher and quicker,
# dopsy higher and brighter. The shifts stay small enough that a child (and
# tools/voice_check.py's speech recogniser) still understands every word, and
# every voice speaks about 15 % slower than the plain one reads: a small
# child follows slow, clear words. dopsy, the pink bunny, is lifted only a
# little: a bigger shift made her words squeaky.
FESTIVAL_VOICE = "cmu_us_slt_arctic_hts"
VOICES = {
    "lumbo": {"shape": "pitch -350 tempo -s 0.78 bass 2"},
    "zarvel": {"shape": "pitch 130 tempo -s 0.92"},
    "dopsy": {"shape": "pitch 150 tempo -s 0.88 treble 2"},
}

LINES = {
    "Audio/lumbo_choice": ("lumbo", "Let's play!"),
    "Audio/lumbo_call_1": ("lumbo", "Hello, friend!"),
    "Audio/lumbo_call_2": ("lumbo", "Pick a game!"),
    "Audio/zarvel_choice": ("zarvel", "Here we go!"),
    "Audio/zarvel_call_1": ("zarvel", "Hi there!"),
    "Audio/zarvel_call_2": ("zarvel", "Come and play!"),
    "Audio/dopsy_choice": ("dopsy", "Yay! Let's go!"),
    "Audio/dopsy_call_1": ("dopsy", "Hello!"),
    "Audio/dopsy_call_2": ("dopsy", "Tap a game!"),
    "Audio/dopsy_call_3": ("dopsy", "Let's have fun!"),
    # The menu's goodbye when the day's play time is over (not in the
    # numbered clip table: the goodbye plays them itself).
    "Audio/lumbo_goodbye": ("lumbo", "Bye-bye! See you tomorrow!"),
    "Audio/lumbo_thats_all": ("lumbo", "That's all for today."),
}

# What lumbo says during play: the task at each level's start (one line per
# holder key, or per set of holder keys in the size game), praise now and
# then, a kind word after a wrong drop, and the line of the reward. Where
# each plays: tools/voice_lines.md.
PLAY_LINES = {
    "Audio/say_kirmizi": ("lumbo", "Put red with red!"),
    "Audio/say_mavi": ("lumbo", "Put blue with blue!"),
    "Audio/say_yesil": ("lumbo", "Put green with green!"),
    "Audio/say_sari": ("lumbo", "Put yellow with yellow!"),
    "Audio/say_turuncu": ("lumbo", "Put orange with orange!"),
    "Audio/say_mor": ("lumbo", "Put purple with purple!"),
    "Audio/say_big_small": ("lumbo", "Big ones here, small ones there!"),
    "Audio/say_big_middle_small": ("lumbo", "Big ones, middle ones, small ones!"),
    "Audio/say_daire": ("lumbo", "Circles to the circle!"),
    "Audio/say_kalp": ("lumbo", "Hearts to the heart!"),
    "Audio/say_kare": ("lumbo", "Squares to the square!"),
    "Audio/say_ucgen": ("lumbo", "Triangles to the triangle!"),
    "Audio/say_yildiz": ("lumbo", "Stars to the star!"),
    "Audio/praise_well_done": ("lumbo", "Well done!"),
    "Audio/praise_great_job": ("lumbo", "Great job!"),
    "Audio/praise_thats_right": ("lumbo", "That's right!"),
    "Audio/praise_you_did_it": ("lumbo", "You did it!"),
    "Audio/praise_all_done": ("lumbo", "Hooray, all done!"),
    "Audio/oops_try_again": ("lumbo", "Oops, try again!"),
    "Audio/oops_not_that_one": ("lumbo", "Not that one, try again!"),
    "Audio/reward_found": ("lumbo", "Look what I found for you!"),
}
LINES.update(PLAY_LINES)

# ------------------------------------------------------------------ music
# A calm tune in C major at 90 beats a minute, 36 bars (96 s) before it
# repeats: a part A over C, Am, F, G, a part B over F, G, C, Am, and A again
# with a new ending. Plucked melody over a soft pad and a quiet bass. Pad
# chords change with only a short fade, so the sound does not dip at each bar
# line; every note ends inside its own bar and the first and last moments are
# silent, so the clip loops without a click.
BEAT = 60.0 / 90.0
PART_A = [
    [("E5", 1), ("G5", 1), ("C6", 1), ("G5", 1)],
    [("A5", 1), ("G5", 1), ("E5", 2)],
    [("F5", 1), ("A5", 1), ("G5", 1), ("F5", 1)],
    [("E5", 1), ("D5", 1), ("G4", 2)],
    [("E5", 1), ("G5", 1), ("C6", 1), ("E6", 1)],
    [("D6", 1), ("C6", 1), ("A5", 2)],
    [("A5", 1), ("C6", 1), ("A5", 1), ("F5", 1)],
    [("G5", 2), ("D5", 2)],
    [("C5", 1), ("E5", 1), ("G5", 1), ("E5", 1)],
    [("A5", 1), ("E5", 1), ("C5", 2)],
    [("F5", 1), ("A5", 1), ("G5", 1), ("D5", 1)],
    [("B4", 1), ("D5", 1), ("G5", 2)],
]
PART_B = [
    [("A5", 1), ("C6", 1), ("A5", 1), ("F5", 1)],
    [("G5", 1), ("B5", 1), ("D6", 2)],
    [("E6", 1), ("D6", 1), ("C6", 1), ("G5", 1)],
    [("A5", 2), ("E5", 2)],
    [("F5", 1), ("A5", 1), ("C6", 2)],
    [("B5", 1), ("A5", 1), ("G5", 2)],
    [("G5", 1), ("E5", 1), ("C5", 1), ("E5", 1)],
    [("A5", 1), ("C6", 1), ("E6", 2)],
    [("C6", 1), ("A5", 1), ("F5", 1), ("A5", 1)],
    [("D6", 1), ("B5", 1), ("G5", 2)],
    [("E5", 1), ("G5", 1), ("C6", 1), ("G5", 1)],
    [("E5", 2), ("A4", 2)],
]
ENDING = [
    [("C5", 1), ("E5", 1), ("G5", 1), ("C6", 1)],
    [("A5", 1), ("G5", 1), ("E5", 2)],
    [("F5", 1), ("E5", 1), ("D5", 1), ("C5", 1)],
    [("D5", 2), ("G4", 2)],
]
CHORDS = ["C", "Am", "F", "G"] * 3 + ["F", "G", "C", "Am"] * 3 + ["C", "Am", "F", "G"] * 3
MELODY = PART_A + PART_B + PART_A[:8] + ENDING
CHORD_NOTES = {"C": ("C3", "E3", "G3", "C4"), "Am": ("A2", "E3", "A3", "C4"),
               "F": ("F2", "C3", "F3", "A3"), "G": ("G2", "D3", "G3", "B3")}
MUSIC = "Audio/music_0"


def fail(message):
    print(f"make_sound: error: {message}", file=sys.stderr)
    sys.exit(1)


def run(cmd):
    proc = subprocess.run(cmd, capture_output=True, text=True)
    if proc.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)}: {proc.stderr.strip()}")
    return proc


def levels(sox, wav):
    """(RMS dB, peak dB, seconds) of a clip, from sox's stats."""
    err = run([sox, wav, "-n", "stats"]).stderr
    rms = float(re.search(r"RMS lev dB\s+(-?[\d.]+|-inf)", err).group(1))
    peak = float(re.search(r"Pk lev dB\s+(-?[\d.]+|-inf)", err).group(1))
    length = float(re.search(r"Length s\s+([\d.]+)", err).group(1))
    return rms, peak, length


def finish(sox, raw, out, target):
    """Brings `raw` to the target loudness and writes the final 22050 Hz
    16-bit mono clip. Returns the final (RMS, peak, seconds)."""
    rms, peak, _ = levels(sox, raw)
    gain = target - rms
    if peak + gain > PEAK_CEILING:
        gain = PEAK_CEILING - peak  # never clip: the peak decides
    os.makedirs(os.path.dirname(out), exist_ok=True)
    tmp = out + ".tmp.wav"
    run([sox, "-R", "-D", raw, "-r", str(RATE), "-b", "16", "-c", "1", tmp, "gain", f"{gain:.2f}"])
    os.replace(tmp, out)
    return levels(sox, out)


def make_effect(sox, layers, tmpdir):
    parts = []
    for i, layer in enumerate(layers):
        part = os.path.join(tmpdir, f"layer{i}.wav")
        run([sox, "-R", "-n", "-r", "44100", "-c", "1", part] + layer.split())
        parts.append(part)
    raw = os.path.join(tmpdir, "raw.wav")
    if len(parts) == 1:
        shutil.copy(parts[0], raw)
    else:
        run([sox, "-R", "-m"] + parts + [raw])
    return raw


def make_line(sox, text2wave, who, words, tmpdir):
    spoken = os.path.join(tmpdir, "spoken.wav")
    proc = subprocess.run([text2wave, "-eval", f"(voice_{FESTIVAL_VOICE})", "-o", spoken], input=words,
                          capture_output=True, text=True)
    if proc.returncode != 0 or not os.path.exists(spoken) or "not found" in proc.stderr.lower():
        raise RuntimeError(f"text2wave: {proc.stderr.strip() or 'no output'} "
                           f"(the voice {FESTIVAL_VOICE} comes with the Debian package festvox-us-slt-hts)")
    raw = os.path.join(tmpdir, "raw.wav")
    # Shape the voice, trim the silence around the words, keep a breath at the ends.
    run([sox, "-R", spoken, raw] + VOICES[who]["shape"].split() +
        ["silence", "1", "0.01", "0.5%", "reverse", "silence", "1", "0.01", "0.5%", "reverse", "pad", "0.04", "0.08"])
    return raw


MUSIC_RATE = 44100
CROSSFADE = 0.3  # seconds over which one pad chord or bass note hands over to the next


def overlap_add(files, starts, total, out, scale):
    """Mixes 16-bit mono clips into one track of `total` samples, each at its
    start sample, wrapping what runs past the end round to the beginning, so
    the track loops without a seam. Written scaled by `scale`."""
    acc = array.array("d", bytes(8 * total))
    for f, start in zip(files, starts):
        with wave.open(f, "rb") as w:
            samples = array.array("h", w.readframes(w.getnframes()))
        if sys.byteorder == "big":
            samples.byteswap()
        for k, v in enumerate(samples):
            acc[(start + k) % total] += v
    pcm = array.array("h", (max(-32768, min(32767, int(round(v * scale)))) for v in acc))
    if sys.byteorder == "big":
        pcm.byteswap()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(MUSIC_RATE)
        w.writeframes(pcm.tobytes())


def make_music(sox, tmpdir):
    bar = 4 * BEAT
    total = int(round(len(CHORDS) * bar * MUSIC_RATE))
    synth = [sox, "-R", "-n", "-r", str(MUSIC_RATE), "-b", "16", "-c", "1"]
    melody, pad, bass, pad_at, bass_at = [], [], [], [], []
    n = 0
    for i, (chord, notes) in enumerate(zip(CHORDS, MELODY)):
        for note, beats in notes:
            d = beats * BEAT
            f = os.path.join(tmpdir, f"m{n:03d}.wav")
            run(synth + [f, "synth", f"{d:.4f}", "pluck", note, "sine", note,
                         "remix", "1v0.8,2v0.25", "lowpass", "4000", "fade", "q", "0.005", f"{d:.4f}", f"{min(0.3, d * 0.5):.4f}"])
            melody.append(f)
            n += 1
        # Pad chords and bass notes overlap their neighbours by CROSSFADE and
        # cross-fade into them: the sound goes on through every bar line.
        p = os.path.join(tmpdir, f"p{len(pad):03d}.wav")
        tones = []
        for note in CHORD_NOTES[chord]:
            tones += ["sine", note]
        length = bar + CROSSFADE
        run(synth + [p, "synth", f"{length:.4f}"] + tones +
            ["remix", "-", "lowpass", "900", "fade", "q", f"{CROSSFADE}", f"{length:.4f}", f"{CROSSFADE}"])
        pad.append(p)
        pad_at.append(int(round((i * bar - CROSSFADE / 2) * MUSIC_RATE)))
        for half in range(2):
            b = os.path.join(tmpdir, f"b{len(bass):03d}.wav")
            root = CHORD_NOTES[chord][0]
            length = 2 * BEAT + CROSSFADE
            run(synth + [b, "synth", f"{length:.4f}", "triangle", root,
                         "lowpass", "500", "fade", "q", f"{CROSSFADE}", f"{length:.4f}", f"{CROSSFADE}"])
            bass.append(b)
            bass_at.append(int(round(((i * 2 + half) * 2 * BEAT - CROSSFADE / 2) * MUSIC_RATE)))
    tracks = [os.path.join(tmpdir, f"{name}.wav") for name in ("melody", "pad", "bass")]
    run([sox, "-R"] + melody + [tracks[0]])
    overlap_add(pad, pad_at, total, tracks[1], 0.5)
    overlap_add(bass, bass_at, total, tracks[2], 0.5)
    raw = os.path.join(tmpdir, "raw.wav")
    run([sox, "-R", "-m", "-v", "1.0", tracks[0], "-v", "0.7", tracks[1], "-v", "0.9", tracks[2], raw,
         "trim", "0", f"{total}s", "fade", "q", "0.005", f"{total}s", "0.005"])
    return raw


def recipes():
    out = {}
    for name, layers in EFFECTS.items():
        out[name] = {"effect": layers}
    for name, (who, words) in LINES.items():
        out[name] = {"line": words, "voice": FESTIVAL_VOICE, "shape": VOICES[who]}
    out[MUSIC] = {"music": [BEAT, CHORDS, CHORD_NOTES, MELODY, CROSSFADE]}
    for r in out.values():
        r["version"] = RECIPE_VERSION
        r["rate"] = RATE
    return out


def build(name, recipe, args):
    with tempfile.TemporaryDirectory(prefix="kidsort_sound_") as tmp:
        if "effect" in recipe:
            raw = make_effect(args.sox, recipe["effect"], tmp)
            target = TARGET_RMS
        elif "line" in recipe:
            raw = make_line(args.sox, args.text2wave, LINES[name][0], recipe["line"], tmp)
            target = TARGET_RMS
        else:
            raw = make_music(args.sox, tmp)
            target = MUSIC_RMS
        return finish(args.sox, raw, os.path.join(args.out, name + ".wav"), target)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", required=True, help="the asset folder")
    ap.add_argument("--work", required=True, help="folder for the manifest and the loudness report")
    ap.add_argument("--sox", default="sox")
    ap.add_argument("--text2wave", default="text2wave", help="festival's text2wave program")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = ap.parse_args()
    for tool, pkg in ((args.sox, "sox"), (args.text2wave, "festival")):
        found = shutil.which(tool)
        if not found:
            fail(f"{tool} not found; install the Debian package {pkg}")
    args.sox, args.text2wave = shutil.which(args.sox), shutil.which(args.text2wave)

    manifest_file = os.path.join(args.work, "sounds.json")
    try:
        with open(manifest_file, encoding="utf-8") as f:
            manifest = json.load(f)
    except (OSError, ValueError):
        manifest = {}

    todo = {}
    for name, recipe in recipes().items():
        digest = hashlib.sha256(json.dumps(recipe, sort_keys=True).encode("utf-8")).hexdigest()
        if manifest.get(name, {}).get("hash") == digest and os.path.exists(os.path.join(args.out, name + ".wav")):
            continue
        todo[name] = (recipe, digest)

    errors = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {pool.submit(build, name, recipe, args): (name, digest) for name, (recipe, digest) in todo.items()}
        for fut in concurrent.futures.as_completed(futures):
            name, digest = futures[fut]
            try:
                rms, peak, length = fut.result()
            except (RuntimeError, AttributeError, ValueError) as e:
                errors.append(f"{name}: {e}")
                manifest.pop(name, None)
                continue
            manifest[name] = {"hash": digest, "rms": rms, "peak": peak, "seconds": length}

    os.makedirs(args.work, exist_ok=True)
    with open(manifest_file, "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=1, sort_keys=True)
    with open(os.path.join(args.work, "loudness.txt"), "w", encoding="utf-8") as f:
        f.write("clip                      RMS dB   peak dB   seconds\n")
        for name in sorted(manifest):
            m = manifest[name]
            f.write(f"{name:<25} {m['rms']:7.2f} {m['peak']:8.2f} {m['seconds']:9.2f}\n")
    if errors:
        fail("could not make:\n  " + "\n  ".join(sorted(errors)))
    print(f"make_sound: {len(todo)} of {len(recipes())} clips made")


if __name__ == "__main__":
    main()
