#!/usr/bin/env python3
"""A long window run of the whole application under autoplay, its memory
sampled as it goes: does anything grow?

    xvfb-run -a -s "-screen 0 1920x1080x24" python3 bench/soak_memory.py \
        [build/app/kidsort] [--minutes 10] [--size 1920x1080] [--every 10]

The program plays from a plain start (splash, menu, the three games, the toy
room) with a fresh data folder; every `--every` seconds the resident set
(VmRSS of /proc/PID/status) is read, with its kinds: anonymous memory
(the heap, decoded pictures, textures), file pages (the program and its
libraries) and shared memory (the window's image the X server reads). At the end it prints the samples, the
peak, the highest and the median sample of each third of the run, and a
verdict: no growth when the last third's peak and median both lie within
--tolerance MB of the first third's (every scene is visited in the first
third, so the memory after each scene change should come back to the level
it had there). It also prints
the run's own frame statistics (frame work, and frame total in a window).
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def rss_mb(pid):
    """The resident set in MB and its kinds: anonymous (the heap, decoded
    pictures, textures), file pages (the program and its libraries) and
    shared memory (the window's image shared with the X server)."""
    try:
        with open("/proc/%d/status" % pid) as f:
            text = f.read()
    except OSError:
        return None

    def field(name):
        m = re.search(name + r":\s+(\d+) kB", text)
        return int(m.group(1)) / 1024.0 if m else 0.0

    if "VmRSS:" not in text:
        return None
    return field("VmRSS"), field("RssAnon"), field("RssFile"), field("RssShmem")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("program", nargs="?", default=os.path.join(HERE, "..", "build", "app", "kidsort"))
    ap.add_argument("--minutes", type=float, default=10)
    ap.add_argument("--size", default="1920x1080")
    ap.add_argument("--every", type=float, default=10)
    ap.add_argument("--seed", default="11")
    ap.add_argument("--assets", default="")
    ap.add_argument("--tolerance", type=float, default=3.0,
                    help="MB the last third's peak may lie above the first third's and still count as no growth")
    args = ap.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("soak_memory: no X display; run it under xvfb-run")

    data = tempfile.mkdtemp(prefix="kidsort_soak_")
    log = os.path.join(data, "run.log")
    frames = int(args.minutes * 60 * 60)
    cmd = [os.path.abspath(args.program), "--mute", "--windowed", "--size", args.size, "--seed", args.seed,
           "--autoplay", "100000", "--frames", str(frames), "--data-dir", data, "--log", log]
    if args.assets:
        cmd += ["--assets", args.assets]
    out = tempfile.TemporaryFile(mode="w+")
    p = subprocess.Popen(cmd, stdout=out, stderr=subprocess.STDOUT, text=True)
    start = time.monotonic()
    samples = []
    kinds = []  # anonymous, file, shared memory of each sample
    # The first sample comes one period in: one taken at once would read the
    # program before it has even started (a fraction of a megabyte).
    while True:
        time.sleep(args.every)
        if p.poll() is not None:
            break
        mb = rss_mb(p.pid)
        if mb is not None:
            samples.append((time.monotonic() - start, mb[0]))
            kinds.append(mb[1:])
    out.seek(0)
    text = out.read()
    # Window runs write a trace line for every frame over its period.
    slow = []
    try:
        with open(log, errors="replace") as f:
            for line in f:
                m = re.search(r"slow frame \d+: ([\d.]+) ms", line)
                if m:
                    slow.append((float(m.group(1)), line.strip()))
    except OSError:
        pass
    shutil.rmtree(data, ignore_errors=True)

    print("run: %s" % " ".join(cmd))
    print("status %d after %.0f s" % (p.returncode, time.monotonic() - start))
    for (t, mb), (anon, files, shared) in zip(samples, kinds):
        print("%7.0f s  %7.1f MB  (anonymous %.1f, files %.1f, shared %.1f)" % (t, mb, anon, files, shared))
    verdict_ok = None
    if len(samples) >= 3:
        third = len(samples) // 3
        parts = [samples[:third], samples[third:2 * third], samples[2 * third:]]
        peaks = [max(mb for _, mb in p) for p in parts]
        # The level memory settles at between scene changes: the median sample.
        levels = [statistics.median(mb for _, mb in p) for p in parts]
        print("peak %.1f MB; highest of the first, middle and last thirds %.1f, %.1f, %.1f MB; their medians "
              "%.1f, %.1f, %.1f MB" % ((max(mb for _, mb in samples),) + tuple(peaks) + tuple(levels)))
        growth = peaks[2] - peaks[0]
        settled = levels[2] - levels[0]
        verdict_ok = growth <= args.tolerance and settled <= args.tolerance
        print("verdict: %s: the last third's peak is %+.1f MB and its median %+.1f MB against the first third's "
              "(tolerance %.1f MB) [load %.1f]" % ("no growth" if verdict_ok else "GROWS", growth, settled,
                                                    args.tolerance, os.getloadavg()[0]))
        if not verdict_ok and settled <= args.tolerance:
            t, mb = max(samples[2 * third:], key=lambda x: x[1])
            print("  (the median holds: the last third's peak is one passing high, %.1f MB at %.0f s)" % (mb, t))
    else:
        print("verdict: too few samples for a verdict (%d)" % len(samples))
    for line in text.splitlines():
        if re.match(r"^(frame (work|total)|levels|autoplay)", line) or "frame" in line and "us" in line:
            print(line)
    if slow:
        print("%d frames over 16.7 ms; the slowest:" % len(slow))
        for _, line in sorted(slow, reverse=True)[:5]:
            print("  " + line)
    # The run stops at --frames with its levels unfinished: status 1 is its
    # ordinary end; anything else (a crash, a signal) is a failure.
    if p.returncode not in (0, 1):
        return 2
    return 0 if verdict_ok is not False else 3


if __name__ == "__main__":
    sys.exit(main())
