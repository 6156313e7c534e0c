#!/usr/bin/env python3
"""Kill soak: plays the game headless on one data folder (autoplay, now in
one game, now through the whole application), kills it with SIGKILL at
random moments, and after every kill checks the preference store
as a later start would find it:

  - SQLite's integrity check passes on the store and its write-ahead log;
  - the store was never set aside as damaged (no prefs.sqlite.damaged-* file);
  - no toy once won is ever lost: every "a_toy_N" key that held 1 or 2 still
    holds 1 or 2 (a toy put away is 2, a free one 1; neither goes back to 0).

Now and then a run is left to finish a few levels instead, and must exit with
status 0 (a failed restart is counted too).

  tools/kill_soak.py --binary build/app/kidsort --assets build/assets --kills 10000

Prints one summary line; the exit status is 0 only when nothing went wrong.
"""

import argparse
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

TOY_KEY = re.compile(r"^a_toy_[0-9]+$")


def store_state(data_dir, scratch):
    """Integrity of the store as left on disk, and the toys it holds as won.

    Checks a copy (with its journal) so the check itself never changes what
    the next run of the game finds."""
    db = os.path.join(data_dir, "prefs.sqlite")
    if not os.path.exists(db):
        return "ok", set()
    for name in os.listdir(scratch):
        os.remove(os.path.join(scratch, name))
    copy = os.path.join(scratch, "prefs.sqlite")
    shutil.copyfile(db, copy)
    if os.path.exists(db + "-wal"):
        shutil.copyfile(db + "-wal", copy + "-wal")
    try:
        con = sqlite3.connect(copy)
        try:
            check = con.execute("PRAGMA integrity_check").fetchone()[0]
            rows = con.execute("SELECT key, value FROM prefs").fetchall()
        finally:
            con.close()
    except sqlite3.Error as e:
        return "error: %s" % e, set()
    won = {k for k, v in rows if TOY_KEY.match(k) and isinstance(v, int) and v in (1, 2)}
    return check, won


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--binary", required=True, help="the kidsort program")
    ap.add_argument("--assets", required=True, help="the asset folder")
    ap.add_argument("--kills", type=int, default=100, help="number of kills")
    ap.add_argument("--data-dir", help="the one data folder (default: a fresh temporary one)")
    ap.add_argument("--seed", type=int, default=None, help="seed of the kill moments and game seeds")
    ap.add_argument("--max-delay", type=float, default=2.0, help="longest time before a kill, in seconds")
    ap.add_argument("--finish-every", type=int, default=25, help="every Nth run plays to its end instead")
    ap.add_argument("--progress", type=int, default=0, help="print a line every N kills")
    args = ap.parse_args()

    rng = random.Random(args.seed)
    own_dir = args.data_dir is None
    data_dir = args.data_dir or tempfile.mkdtemp(prefix="kidsort_kill_soak_")
    os.makedirs(data_dir, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="kidsort_kill_check_")

    kills = damaged = lost = broken = failed_finish = crashed = finished = 0
    won_ever = set()
    problems = []
    started = time.monotonic()

    def problem(text):
        problems.append(text)
        print("kill_soak: " + text, file=sys.stderr, flush=True)

    run = 0
    while kills < args.kills:
        run += 1
        finish = args.finish_every > 0 and run % args.finish_every == 0
        # A third of the runs play the whole application from a plain start
        # (menu, the three games, the toy room, which moves and puts away
        # toys); the others start in one game, where toys are won.
        whole = rng.randrange(3) == 0
        cmd = [args.binary, "--headless", "--seed", str(rng.getrandbits(63)), "--data-dir", data_dir,
               "--assets", args.assets, "--autoplay", "3" if finish else "100000"]
        if not whole:
            cmd += ["--scene", "3", "--set", "game_type=%d" % rng.randint(1, 3)]
        delay = rng.uniform(0.0, args.max_delay * (2.5 if whole else 1.0))
        if finish:
            r = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=600)
            finished += 1
            if r.returncode != 0:
                failed_finish += 1
                tail = r.stderr.decode(errors="replace").strip().splitlines()[-3:]
                problem("run %d did not finish (status %d): %s" % (run, r.returncode, " | ".join(tail)))
        else:
            p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(delay)
            p.send_signal(signal.SIGKILL)
            p.wait()
            if p.returncode != -signal.SIGKILL:
                # It ended by itself before the kill: only a crash is wrong here.
                if p.returncode != 0:
                    crashed += 1
                    problem("run %d ended with status %d before the kill" % (run, p.returncode))
            else:
                kills += 1

        if any(n.startswith("prefs.sqlite.damaged") for n in os.listdir(data_dir)):
            damaged += 1
            problem("after run %d the store was set aside as damaged" % run)
            break
        check, won = store_state(data_dir, scratch)
        if check != "ok":
            broken += 1
            problem("after run %d the store fails its integrity check: %s" % (run, check))
            break
        gone = won_ever - won
        if gone:
            lost += len(gone)
            problem("after run %d toys once won are lost: %s" % (run, ", ".join(sorted(gone))))
        won_ever |= won
        if args.progress and kills and kills % args.progress == 0 and not finish:
            print("kill_soak: %d kills, %d toys won so far, %.0f s" % (kills, len(won_ever), time.monotonic() - started),
                  flush=True)

    shutil.rmtree(scratch, ignore_errors=True)
    print("kill_soak: %d kills, %d finished runs, %d damaged stores, %d failed integrity checks, %d toys lost, "
          "%d failed finishes, %d early crashes; %d toys won; %.0f s"
          % (kills, finished, damaged, broken, lost, failed_finish, crashed, len(won_ever), time.monotonic() - started),
          flush=True)
    ok = not problems
    if own_dir and ok:
        shutil.rmtree(data_dir, ignore_errors=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
