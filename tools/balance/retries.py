#!/usr/bin/python3
"""How many tries the hardest levels take the casual model when it may fail and try again, with the
help after three fails in a row and without it. Plays each level and seed with orbela_autoplay
--tries N (a lost try declines the continue and counts a fail), once with --retry-help, once without.
  tools/balance/retries.py --levels 1502,1588 [--seeds 201-216] [--tries 10] [--jobs 4]
  tools/balance/retries.py --hardest 10 --from build/balance/heldout-runs.csv ...
"""
import argparse
import csv
import os
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

CASUAL = ["--aim-error", "5", "--reaction", "0.4", "--reaction-jitter", "0.1", "--shots-per-second", "2.5"]


def hardest(path, count, model="casual"):
    games = {}
    with open(path, encoding="utf-8") as f:
        for row in csv.DictReader(f):
            if row["model"] == model:
                games.setdefault(int(row["id"]), []).append(row["won"] == "1")
    rates = sorted((sum(w) / len(w), lid) for lid, w in games.items())
    return [lid for _, lid in rates[:count]], {lid: r for r, lid in rates}


def play(binary, levels, seed, tries, helped):
    cmd = [binary, "--levels", ",".join(map(str, levels)), "--seed", str(seed), "--tries", str(tries)] + CASUAL
    if helped:
        cmd.append("--retry-help")
    # a profile of its own for each run: no fail counted before it, no other run's
    with tempfile.TemporaryDirectory() as home:
        out = subprocess.run(cmd, capture_output=True, text=True, env=dict(
            os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=home)).stdout
    result = {}
    for line in out.splitlines():
        f = line.split()
        if f and f[0] == "level" and "tries" in f:
            result[int(f[1])] = (f[2] == "won", int(f[f.index("tries") + 1]))
    return seed, result


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--levels", default="")
    ap.add_argument("--hardest", type=int, default=10)
    ap.add_argument("--from", dest="source", default="build/balance/heldout-runs.csv")
    ap.add_argument("--seeds", default="201-216")
    ap.add_argument("--tries", type=int, default=10)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--binary", default="build/tools/autoplay/orbela_autoplay")
    a = ap.parse_args()
    lo, hi = (int(x) for x in a.seeds.split("-"))
    seeds = list(range(lo, hi + 1))
    first = {}
    if a.levels:
        levels = [int(x) for x in a.levels.split(",")]
    else:
        levels, first = hardest(a.source, a.hardest)
    print("levels %s; seeds %d-%d; up to %d tries" % (" ".join(map(str, levels)), lo, hi, a.tries))
    table = {}
    for helped in (False, True):
        with ThreadPoolExecutor(a.jobs) as pool:
            done = list(pool.map(lambda s: play(a.binary, levels, s, a.tries, helped), seeds))
        table[helped] = {(lid, s): r[lid] for s, r in done for lid in r}
    print("\n%-6s %6s  %-34s %-34s" % ("level", "first", "without help: won / tries med worst",
                                         "with help: won / tries med worst"))
    summary = {}
    for lid in levels:
        cells = []
        for helped in (False, True):
            rs = [table[helped][(lid, s)] for s in seeds if (lid, s) in table[helped]]
            won = [t for w, t in rs if w]
            tries_all = [t for _, t in rs]
            summary.setdefault(helped, []).extend(rs)
            cells.append("%2d/%2d won  tries %4.1f  worst %2d%s" % (
                len(won), len(rs), statistics.median(tries_all) if tries_all else float("nan"),
                max(tries_all) if tries_all else 0, "" if len(won) == len(rs) else "+"))
        print("%-6d %5s   %-34s %-34s" % (lid, ("%.0f%%" % (100 * first[lid])) if lid in first else "-", cells[0], cells[1]))
    for helped in (False, True):
        rs = summary[helped]
        won = [t for w, t in rs if w]
        tries_all = [t for _, t in rs]
        wins_per_try = len(won) / sum(tries_all)
        first = sum(1 for w, t in rs if w and t == 1) / len(rs)
        # the tries the help can touch: the fourth and later ones
        late = sum(max(0, t - 3) for _, t in rs)
        late_won = sum(1 for w, t in rs if w and t >= 4)
        print("%s: %d of %d won within %d tries (%.1f %%); tries median %.1f, mean %.2f, worst %d%s; %.1f %% of all "
              "tries won, first tries %.1f %%, fourth and later tries %d of %d (%.1f %%)" % (
                  "with help   " if helped else "without help", len(won), len(rs), a.tries, 100.0 * len(won) / len(rs),
                  statistics.median(tries_all), statistics.mean(tries_all), max(tries_all),
                  " (+ = not won in the last try)" if len(won) < len(rs) else "", 100 * wins_per_try, 100 * first,
                  late_won, late, 100.0 * late_won / late if late else float("nan")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
