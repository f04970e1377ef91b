#!/usr/bin/python3
"""One step of tuning the ramp from a balance report: reads its levels.csv and moves campaign.json
  - the speed anchors towards a target line for the levels that are not rests,
  - the two-chain factors (speed and balls) towards the one-chain levels near each of their anchors,
  - each design's ease towards the levels of its stage with as many chains.
Steps are damped and bounded; play again (scripts/balance.sh) and repeat until the checks hold.
  tools/balance/tune.py build/balance/levels.csv assets/levels/campaign.json [--gain 0.8]
"""
import argparse
import collections
import csv
import json
import statistics

STAGE = 40


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("levels_csv")
    ap.add_argument("campaign")
    ap.add_argument("--model", default="casual")
    ap.add_argument("--gain", type=float, default=0.8)
    ap.add_argument("--start", type=float, default=97.0, help="target win rate up to level 60")
    ap.add_argument("--end", type=float, default=55.0, help="target win rate at level 640 (rests aside)")
    ap.add_argument("--levels", default="", help="runs.csv: also ease single levels far off their neighbours "
                    "and shorten designs that drag (levelEase, designLength)")
    ap.add_argument("--table", default="build/runtime/csv/section.csv")
    ap.add_argument("--levels-only", action="store_true", help="with --levels: leave the ramp and the designs' ease")
    a = ap.parse_args()

    rows = [r for r in csv.DictReader(open(a.levels_csv)) if int(r["runs_" + a.model]) > 0]
    for r in rows:
        r["n"], r["w"], r["ch"] = int(r["level"]), float(r["winrate_" + a.model]), int(r["chains"])
        r["rest"] = r["rest"] == "1"
    c = json.load(open(a.campaign))
    if a.levels_only:
        tune_levels(a, c)
        with open(a.campaign, "w") as f:
            f.write(json.dumps(c, indent=1) + "\n")
        return

    def target(n):
        return a.start if n <= 60 else a.start - (a.start - a.end) * (n - 60) / 580.0

    def stage(n):
        return (n - 1) // STAGE

    def near(n0, k):
        return [r for r in rows if abs(r["n"] - n0) <= k and not r["rest"]]

    by_stage = collections.defaultdict(list)
    for r in rows:
        if not r["rest"]:
            by_stage[(stage(r["n"]), r["ch"])].append(r["w"])
    mean_of = {k: statistics.mean(v) for k, v in by_stage.items()}
    off = collections.defaultdict(list)
    for r in rows:
        if not r["rest"]:
            off[r["design"]].append(r["w"] - mean_of[(stage(r["n"]), r["ch"])])
    ease = c.setdefault("designEase", {})
    for d, v in sorted(off.items()):
        f = min(1.15, max(0.87, 1 + 0.003 * a.gain * statistics.mean(v)))
        ease[d] = round(min(1.6, max(0.4, ease.get(d, 1.0) * f)), 3)

    speed = []
    for lv, val in c["ramp"]["speed"]:
        win = near(lv, 30)
        if win:
            dv = statistics.mean(r["w"] - target(r["n"]) for r in win)
            val *= min(1.12, max(0.9, 1 + 0.004 * a.gain * dv))
        speed.append([lv, round(val, 1)])
    # the speed never falls along the campaign: what a stretch needs easier comes from elsewhere
    # (run lengths, effect balls, the designs' ease)
    for k in range(1, len(speed)):
        speed[k][1] = max(speed[k][1], speed[k - 1][1])
    c["ramp"]["speed"] = speed

    two = c.setdefault("twoChains", {"speed": [[1, 1.0]], "balls": [[1, 0.62]]})
    for key in ("balls", "speed"):
        out = []
        for lv, val in two[key]:
            w2 = [r["w"] for r in near(lv, 40) if r["ch"] == 2]
            w1 = [r["w"] for r in near(lv, 40) if r["ch"] == 1]
            if len(w2) >= 3 and w1:
                val *= min(1.1, max(0.9, 1 + 0.003 * a.gain * (statistics.mean(w2) - statistics.mean(w1))))
            out.append([lv, round(val, 3)])
        two[key] = out
    if a.levels:
        tune_levels(a, c)
    with open(a.campaign, "w") as f:
        f.write(json.dumps(c, indent=1) + "\n")

    fmt = lambda x: "%5.1f" % statistics.mean(x) if x else "    -"
    for s in sorted({stage(r["n"]) for r in rows}):
        lv = [r for r in rows if stage(r["n"]) == s]
        print("%3d-%3d  not rests %s (target %5.1f)  one chain %s  two chains %s  rests %s" % (
            s * STAGE + 1, s * STAGE + STAGE, fmt([r["w"] for r in lv if not r["rest"]]), target(s * STAGE + 20),
            fmt([r["w"] for r in lv if not r["rest"] and r["ch"] == 1]),
            fmt([r["w"] for r in lv if not r["rest"] and r["ch"] == 2]), fmt([r["w"] for r in lv if r["rest"]])))


def tune_levels(a, c):
    """A single level more than 12 points off its neighbours of the same kind (and beyond chance at
    5 %) moves its own ease by 0.4 % a point, at most 15 % a step; a rest is eased until it is at least
    10 points easier than the levels beside it. A design whose won levels take more than 1.3 times as
    long as their neighbours gets shorter chains (designLength: balls times L, speed over the root of
    L, so that a level plays about as hard in less time)."""
    import math
    import os
    import sys
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import report
    table = report.read_table(a.table)
    _, runs = report.read_runs(a.levels)
    numbers = sorted(n for n in table if (a.model, n) in runs)
    level_ease = c.setdefault("levelEase", {})
    moved = []
    for o in report.level_outliers(a.model, numbers, table, runs):
        n = o["n"]
        off = o["off"]
        if table[n]["rest"]:
            near = [k for k in numbers if abs(k - n) <= report.NEAR and not table[k]["rest"]]
            nr = statistics.mean(report.rate(runs[(a.model, k)]) for k in near)
            off = min(0.0, o["rate"] - min(100.0, nr + 10))
            if off > -8:
                continue
        elif abs(off) <= 12 or abs(off) <= 1.96 * o["se"]:
            continue
        f = min(1.15, max(0.85, 1 + 0.004 * off))
        old = level_ease.get(str(n), 1.0)
        level_ease[str(n)] = round(min(1.8, max(0.5, old * f)), 3)
        moved.append("%d %+.0f -> %.3f" % (table[n]["id"], off, level_ease[str(n)]))
    c["levelEase"] = {k: level_ease[k] for k in sorted(level_ease, key=int)}
    length = c.setdefault("designLength", {})
    pooled = lambda m, lv: [x for k in lv for x in runs.get((m, k), [])]
    for d, ratio in report.design_times(a.model, numbers, table, runs, pooled):
        if ratio > 1.3:
            length[d] = round(max(0.5, length.get(d, 1.0) * (1.2 / ratio) ** (2.0 / 3.0)), 3)
            moved.append("%s %.2f times as long -> length %.3f" % (d, ratio, length[d]))
    # designs far off the curve as a whole (designs.csv beside levels.csv), in small steps
    designs_csv = os.path.join(os.path.dirname(a.levels_csv), "designs.csv")
    ease = c.setdefault("designEase", {})
    if os.path.exists(designs_csv):
        for row in csv.DictReader(open(designs_csv)):
            off = float(row["mean_off_curve_" + a.model])
            if abs(off) > 5:
                f = min(1.05, max(0.95, 1 + 0.003 * off))
                ease[row["design"]] = round(min(1.6, max(0.4, ease.get(row["design"], 1.0) * f)), 3)
                moved.append("%s %+.1f off the curve -> ease %.3f" % (row["design"], off, ease[row["design"]]))
    print("levels and designs: " + "; ".join(moved))


if __name__ == "__main__":
    main()
