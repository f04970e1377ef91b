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
    a = ap.parse_args()

    rows = [r for r in csv.DictReader(open(a.levels_csv)) if int(r["runs_" + a.model]) > 0]
    for r in rows:
        r["n"], r["w"], r["ch"] = int(r["level"]), float(r["winrate_" + a.model]), int(r["chains"])
        r["rest"] = r["rest"] == "1"
    c = json.load(open(a.campaign))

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
    with open(a.campaign, "w") as f:
        f.write(json.dumps(c, indent=1) + "\n")

    fmt = lambda x: "%5.1f" % statistics.mean(x) if x else "    -"
    for s in sorted({stage(r["n"]) for r in rows}):
        lv = [r for r in rows if stage(r["n"]) == s]
        print("%3d-%3d  not rests %s (target %5.1f)  one chain %s  two chains %s  rests %s" % (
            s * STAGE + 1, s * STAGE + STAGE, fmt([r["w"] for r in lv if not r["rest"]]), target(s * STAGE + 20),
            fmt([r["w"] for r in lv if not r["rest"] and r["ch"] == 1]),
            fmt([r["w"] for r in lv if not r["rest"] and r["ch"] == 2]), fmt([r["w"] for r in lv if r["rest"]])))


if __name__ == "__main__":
    main()
