#!/usr/bin/env python3
"""Whole-program measures of kidsort: start time, peak memory, frame cost.

    python3 bench/measure.py [build/app/kidsort] [--runs N] [--only NAME,...]

Every run goes through `/usr/bin/time -v` (peak memory is its "Maximum
resident set size"); the figure shown is the median of the runs. Start-up
runs use a data folder made by one run beforehand, as a player's start finds
it; the first start of all (no preference store yet) is measured apart, each
run with a fresh folder. The machine's load average is printed with every
figure. The window measures need an X display; run the whole script under
Xvfb to get them:

    xvfb-run -a -s "-screen 0 1920x1080x24" python3 bench/measure.py

Without a display the window measures are skipped. `--beside CMD` runs a
shell command beside the window measures (a known load, say a -j3 build
in a folder of its own) and stops it when they are done.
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


def run(cmd, data_dir, fresh=True):
    """Runs cmd once (with a fresh data folder unless fresh is False);
    returns (seconds, peak MB, stdout, stderr, monotonic clock at the start)."""
    if fresh:
        shutil.rmtree(data_dir, ignore_errors=True)
    full = ["/usr/bin/time", "-v"] + cmd + ["--data-dir", data_dir]
    started = time.monotonic()
    t0 = time.perf_counter()
    p = subprocess.run(full, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    seconds = time.perf_counter() - t0
    m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", p.stderr)
    peak = int(m.group(1)) / 1024.0 if m else float("nan")
    if p.returncode != 0:
        sys.stderr.write("measure: %s exited with %d\n%s" % (" ".join(cmd), p.returncode, p.stderr[-2000:]))
    return seconds, peak, p.stdout, p.stderr, started


def load():
    return "load %.1f" % os.getloadavg()[0]


def stats_line(out, name):
    """The mean, p99 and worst (us) of an autoplay statistics line, and how
    many frames went over its limit (None when not given), or None."""
    m = re.search(name + r": mean ([\d.]+) us, p99 ([\d.]+) us, worst ([\d.]+) us(?:.* (\d+) over)?", out)
    if not m:
        return None
    return tuple(float(x) for x in m.groups()[:3]) + (int(m.group(4)) if m.group(4) else None,)


def median_runs(cmd, runs, data_dir, fresh=True):
    if not fresh:
        run(cmd, data_dir)  # makes the preference store the measured runs find
    results = [run(cmd, data_dir, fresh) for _ in range(runs)]
    secs = statistics.median(r[0] for r in results)
    peak = statistics.median(r[1] for r in results)
    return secs, peak, [r[2] for r in results]


def first_frames(cmd, runs, data_dir):
    """Median milliseconds from starting the program to its first frame
    shown, from the trace line a window run writes with --verbose."""
    run(cmd, data_dir)
    got = []
    for _ in range(runs):
        _, _, out, err, started = run(cmd + ["--verbose"], data_dir, fresh=False)
        m = re.search(r"first frame shown .* \(steady clock ([\d.]+) s\)", out + err)
        if m:
            got.append((float(m.group(1)) - started) * 1e3)
    return statistics.median(got) if got else float("nan")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("program", nargs="?", default=os.path.join(HERE, "..", "build", "app", "kidsort"))
    ap.add_argument("--runs", type=int, default=10)
    ap.add_argument("--only", default="")
    ap.add_argument("--beside", default="", help="shell command run beside the window measures")
    args = ap.parse_args()
    prog = os.path.abspath(args.program)
    only = set(filter(None, args.only.split(",")))
    want = lambda name: not only or name in only
    data = tempfile.mkdtemp(prefix="kidsort_measure_")
    window = bool(os.environ.get("DISPLAY"))
    rows = []

    def add(name, figure):
        rows.append((name, "%s  [%s]" % (figure, load())))

    game = [prog, "--headless", "--scene", "3"]
    if want("start"):
        s, peak, _ = median_runs(game + ["--frames", "1"], args.runs, data, fresh=False)
        add("--headless --scene 3 --frames 1, start to exit", "%.1f ms (%.2f x 83 ms)" % (s * 1e3, s / 0.083))
        add("peak memory of that run", "%.1f MB" % peak)
        start = s
        s, _, _ = median_runs(game + ["--frames", "1"], args.runs, data)
        add("the same, first start of all (no preference store yet)", "%.1f ms" % (s * 1e3))
    else:
        start = None

    if want("frames"):
        s, _, _ = median_runs(game + ["--frames", "100000"], max(3, args.runs // 2), data, fresh=False)
        per = "" if start is None else " (%.1f us a frame after the start)" % ((s - start) / 100000 * 1e6)
        add("100,000 headless frames of the game scene", "%.2f s%s" % (s, per))

    if want("autoplay"):
        _, _, outs = median_runs(game + ["--set", "game_type=1", "--autoplay", "200", "--seed", "11"], 1, data)
        w = stats_line(outs[0], "frame work")
        add("200-level headless --autoplay, frame work",
            "mean %.1f us, p99 %.1f us, worst %.1f us" % w[:3] if w else "no statistics line")

    beside = None
    if window and args.beside and (want("window") or want("splash")):
        beside = subprocess.Popen(args.beside, shell=True, start_new_session=True,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(5)  # under way before the first measure

    if window and want("window"):
        # --windowed: a fresh data folder would otherwise open full screen,
        # whatever --size says.
        for size in ("1024x768", "1920x1080"):
            s, peak, outs = median_runs([prog, "--scene", "3", "--mute", "--windowed", "--size", size, "--set",
                                         "game_type=1", "--autoplay", "100", "--seed", "11", "--frames", "600"], 3, data)
            add("window %s, 600 frames of autoplay" % size,
                "%.1f s (%.0f frames a second), peak %.0f MB" % (s, 600 / s, peak))
        for size in ("1024x768", "1920x1080"):
            s, peak, outs = median_runs([prog, "--scene", "3", "--mute", "--windowed", "--size", size, "--set",
                                         "game_type=1", "--autoplay", "3", "--seed", "11"], 3, data)
            for name in ("frame total", "frame work"):
                figures = [f for f in (stats_line(o, name) for o in outs) if f]
                if figures:
                    worst = max(f[2] for f in figures)
                    mean = statistics.median(f[0] for f in figures)
                    p99 = statistics.median(f[1] for f in figures)
                    over = [f[3] for f in figures if f[3] is not None]
                    add("window %s, 3 levels of autoplay: %s" % (size, name),
                        "mean %.2f ms, p99 %.2f ms, worst %.2f ms%s" %
                        (mean / 1e3, p99 / 1e3, worst / 1e3,
                         ", over the limit %s frames in %d runs" % ("/".join(map(str, over)), len(over)) if over else ""))
            add("window %s, 3 levels of autoplay: peak memory" % size, "%.0f MB" % peak)

    if window and want("splash"):
        for size in ("1024x768", "1920x1080"):
            ms = first_frames([prog, "--mute", "--windowed", "--size", size, "--frames", "1"], args.runs, data)
            add("window %s, start to the splash's first frame shown" % size, "%.1f ms" % ms)

    if beside:
        os.killpg(beside.pid, 15)
        beside.wait()
    shutil.rmtree(data, ignore_errors=True)
    width = max(len(r[0]) for r in rows) if rows else 0
    for name, figure in rows:
        print("%-*s  %s" % (width, name, figure))
    print("(load average at the end: %s)" % load())


if __name__ == "__main__":
    main()
