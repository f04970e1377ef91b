#!/usr/bin/python3
"""The balance report: reads the automatic player's runs (runs.csv from scripts/balance.sh) and the
level table, writes levels.csv (one row per level), groups.csv (one row per group of 20 levels),
designs.csv (how far each design lies off the curve), PNG plots, and prints a summary table and the
ramp's checks, judged on one player model (casual by default).
"""
import argparse
import builtins
import csv
import os
import statistics
import sys

GROUP = 20        # levels per group of the curve
STAGE = 40        # levels per stage when one-chain and two-chain levels are compared
REST_EVERY = 5    # every fifth level is a rest


def read_table(path):
    """Level number -> what the table says about it."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    levels = {}
    for line in lines[2:]:
        if not line.strip():
            continue
        c = line.split(",")
        lid = int(c[0])
        shooters = len(c[5].split("|")) // 2
        levels[lid - 1000] = {
            "id": lid, "design": c[7], "chains": len(c[4].split("|")), "shooters": shooters,
            "balls": int(c[8]), "rollIn": int(c[9]), "speed": float(c[10]), "specials": int(float(c[11])),
            "colours": int(c[22]), "rest": (lid - 1000) % REST_EVERY == 0,
        }
    return levels


def read_runs(path):
    """(model, level number) -> [(won, seconds)]"""
    runs = {}
    models = []
    with open(path, encoding="utf-8") as f:
        for row in csv.DictReader(f):
            m = row["model"]
            if m not in models:
                models.append(m)
            runs.setdefault((m, int(row["id"]) - 1000), []).append((row["won"] == "1", int(row["frames"]) / 60.0))
    return models, runs


def rate(results):
    return 100.0 * sum(1 for w, _ in results if w) / len(results) if results else float("nan")


def median_won(results):
    won = [s for w, s in results if w]
    return statistics.median(won) if won else float("nan")


def fit_curve(xs, ys, degree=3):
    """Least squares polynomial through the group rates (numpy comes with matplotlib)."""
    import numpy as np
    good = [(x, y) for x, y in zip(xs, ys) if y == y]
    if len(good) <= degree:
        return lambda x: float("nan")
    coef = np.polyfit([g[0] for g in good], [g[1] for g in good], degree)
    return lambda x: min(100.0, max(0.0, float(np.polyval(coef, x))))


def fmt(v, width=5, digits=0):
    return ("%*.*f" % (width, digits, v)) if v == v else " " * (width - 1) + "-"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", required=True)
    ap.add_argument("--table", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--model", default="casual", help="the player model the checks are judged on")
    ap.add_argument("--models", default="", help="the models' order in the tables and plots")
    ap.add_argument("--no-plots", action="store_true")
    ap.add_argument("--heldout", default="", help="runs.csv of seeds the tuning did not use: the same checks beside")
    a = ap.parse_args()

    table = read_table(a.table)
    models, runs = read_runs(a.runs)
    order = a.models.split()
    models = [m for m in order if m in models] + [m for m in models if m not in order]
    numbers = sorted(n for n in table if any((m, n) in runs for m in models))
    if not numbers:
        sys.exit("report: no runs")
    check = a.model if a.model in models else models[-1]

    # --- one row per level ---
    with open(os.path.join(a.out, "levels.csv"), "w", newline="") as f:
        w = csv.writer(f)
        head = ["level", "id", "design", "chains", "shooters", "colours", "speed", "balls", "rollIn", "specials", "rest"]
        for m in models:
            head += ["runs_" + m, "winrate_" + m, "median_won_s_" + m]
        w.writerow(head)
        for n in numbers:
            t = table[n]
            row = [n, t["id"], t["design"], t["chains"], t["shooters"], t["colours"], t["speed"], t["balls"],
                   t["rollIn"], t["specials"], int(t["rest"])]
            for m in models:
                r = runs.get((m, n), [])
                row += [len(r), "%.1f" % rate(r), "%.1f" % median_won(r)]
            w.writerow(row)

    # --- groups of 20 ---
    groups = sorted({(n - 1) // GROUP for n in numbers})
    centre = {g: g * GROUP + GROUP / 2.0 + 0.5 for g in groups}

    def pooled(m, levels):
        out = []
        for n in levels:
            out += runs.get((m, n), [])
        return out

    in_group = {g: [n for n in numbers if (n - 1) // GROUP == g] for g in groups}
    group_rate = {m: {g: rate(pooled(m, in_group[g])) for g in groups} for m in models}
    group_time = {m: {g: median_won(pooled(m, in_group[g])) for g in groups} for m in models}

    def chains_rate(m, levels, k):
        return rate(pooled(m, [n for n in levels if table[n]["chains"] == k]))

    curve = fit_curve([centre[g] for g in groups], [group_rate[check][g] for g in groups])
    with open(os.path.join(a.out, "groups.csv"), "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["first", "last"] + ["winrate_" + m for m in models] + ["median_won_s_" + m for m in models] +
                   ["one_chain_" + check, "two_chain_" + check, "curve_" + check])
        for g in groups:
            w.writerow([g * GROUP + 1, g * GROUP + GROUP] + ["%.1f" % group_rate[m][g] for m in models] +
                       ["%.1f" % group_time[m][g] for m in models] +
                       ["%.1f" % chains_rate(check, in_group[g], 1), "%.1f" % chains_rate(check, in_group[g], 2),
                        "%.1f" % curve(centre[g])])

    # --- designs off the curve (what the designs' ease is tuned by) ---
    by_design = {}
    for n in numbers:
        r = runs.get((check, n), [])
        if r:
            by_design.setdefault(table[n]["design"], []).append((rate(r) - curve(n), n))
    with open(os.path.join(a.out, "designs.csv"), "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["design", "levels", "mean_off_curve_" + check, "first_level"])
        for d, offs in sorted(by_design.items(), key=lambda kv: statistics.mean(o for o, _ in kv[1])):
            w.writerow([d, len(offs), "%.1f" % statistics.mean(o for o, _ in offs), min(n for _, n in offs)])

    # --- the summary table ---
    print("\nwin rate %% per group of %d levels (median minutes of a won level for %s)" % (GROUP, check))
    print("levels    " + " ".join("%8s" % m[:8] for m in models) + "   1-chain  2-chain    curve  minutes")
    for g in groups:
        print("%3d-%-3d   " % (g * GROUP + 1, g * GROUP + GROUP) +
              " ".join("%8s" % fmt(group_rate[m][g]) for m in models) +
              "  %8s %8s %8s %8s" % (fmt(chains_rate(check, in_group[g], 1)), fmt(chains_rate(check, in_group[g], 2)),
                                     fmt(curve(centre[g])), fmt(group_time[check][g] / 60.0, 5, 2)))
    print("all       " + " ".join("%8s" % fmt(rate(pooled(m, numbers))) for m in models))

    if a.heldout:
        ok = side_by_side(check, table, (models, runs), read_runs(a.heldout), a.runs, a.heldout)
    else:
        ok = report_checks(check, models, numbers, table, runs, groups, in_group, group_rate, group_time, centre,
                           curve, pooled, chains_rate)
    if not a.no_plots:
        plots(a.out, check, models, numbers, table, runs, groups, in_group, group_rate, group_time, centre, curve,
              chains_rate)
        print("\nplots and tables in %s" % a.out)
    return 0 if ok else 1


def report_checks(check, models, numbers, table, runs, groups, in_group, group_rate, group_time, centre, curve,
                  pooled, chains_rate, lines=None):
    """The ramp's targets, each with its figure. Returns True when all hold. Without `lines` it prints
    them; with a list it adds ("check", name, good, figure) and ("detail", text) entries to it."""
    results = []
    out = [] if lines is None else lines

    def verdict(name, good, figure):
        results.append(good)
        out.append(("check", name, good, figure))

    def print(text):  # a line of detail under the checks
        out.append(("detail", text))

    ok = _checks(check, models, numbers, table, runs, groups, in_group, group_rate, group_time, centre, curve,
                 pooled, chains_rate, verdict, print)
    if lines is None:
        builtins.print("\nchecks on the %s model:" % check)
        for entry in out:
            builtins.print(check_line(entry))
    return ok


def checks_of(check, table, models, runs):
    """The checks of one set of runs, as report_checks lists them."""
    numbers = sorted(n for n in table if any((m, n) in runs for m in models))
    groups = sorted({(n - 1) // GROUP for n in numbers})
    centre = {g: g * GROUP + GROUP / 2.0 + 0.5 for g in groups}

    def pooled(m, levels):
        out = []
        for n in levels:
            out += runs.get((m, n), [])
        return out

    def chains_rate(m, levels, k):
        return rate(pooled(m, [n for n in levels if table[n]["chains"] == k]))

    in_group = {g: [n for n in numbers if (n - 1) // GROUP == g] for g in groups}
    group_rate = {m: {g: rate(pooled(m, in_group[g])) for g in groups} for m in models}
    group_time = {m: {g: median_won(pooled(m, in_group[g])) for g in groups} for m in models}
    curve = fit_curve([centre[g] for g in groups], [group_rate[check][g] for g in groups])
    lines = []
    ok = report_checks(check, models, numbers, table, runs, groups, in_group, group_rate, group_time, centre, curve,
                       pooled, chains_rate, lines)
    seeds = len({len(r) for r in runs.values()}) and max(len(r) for r in runs.values())
    return ok, lines, seeds


def side_by_side(check, table, tuning, heldout, tuning_name, heldout_name):
    """The checks on the tuning seeds and on held-out seeds, one line each, then the held-out details."""
    ok_t, lines_t, seeds_t = checks_of(check, table, tuning[0], tuning[1])
    ok_h, lines_h, seeds_h = checks_of(check, table, heldout[0], heldout[1])
    print("\nchecks on the %s model: tuning seeds (%s, %d games a level) | held-out seeds (%s, %d games a level)" % (
        check, tuning_name, seeds_t, heldout_name, seeds_h))
    held = {e[1]: e for e in lines_h if e[0] == "check"}
    for e in lines_t:
        if e[0] != "check":
            continue
        h = held.get(e[1])
        print("  %-4s %-4s %-58s %-40s | %s" % ("ok" if e[2] else "FAIL", ("ok" if h[2] else "FAIL") if h else "-", e[1],
                                               e[3][:40], h[3] if h else "-"))
    print("\nheld-out details:")
    for e in lines_h:
        print(check_line(e))
    return ok_t and ok_h


def check_line(entry):
    if entry[0] == "check":
        return "  %-4s %-58s %s" % ("ok" if entry[2] else "FAIL", entry[1], entry[3])
    return entry[1]


def _checks(check, models, numbers, table, runs, groups, in_group, group_rate, group_time, centre, curve,
            pooled, chains_rate, verdict, print):
    results = []
    _verdict = verdict

    def verdict(name, good, figure):
        results.append(good)
        _verdict(name, good, figure)

    early = [n for n in numbers if n <= 100]
    if early:
        r = rate(pooled(check, early))
        verdict("levels 1-100 won at least 90 %", r >= 90, "%.1f %%" % r)
    late = [n for n in numbers if 600 <= n <= 680]
    if late:
        r = rate(pooled(check, late))
        verdict("levels 600-680 won 55-65 %", 55 <= r <= 65, "%.1f %%" % r)
    # smooth: the fitted curve never rises by more than a few points from one group to the next
    rises = [curve(centre[b]) - curve(centre[a]) for a, b in zip(groups, groups[1:])]
    if rises:
        verdict("the fitted curve declines (no rise over 3 points a group)", max(rises) <= 3, "largest rise %.1f" % max(rises))
    offs = [(abs(group_rate[check][g] - curve(centre[g])), g) for g in groups if group_rate[check][g] == group_rate[check][g]]
    if offs:
        worst, g = max(offs)
        verdict("no group of 20 more than 12 points off the curve", worst <= 12,
                "worst %.1f at levels %d-%d" % (worst, g * GROUP + 1, g * GROUP + GROUP))
    # one chain against two, stage by stage (stages with at least four levels of each)
    gaps = []
    for s in sorted({(n - 1) // STAGE for n in numbers}):
        lv = [n for n in numbers if (n - 1) // STAGE == s]
        ones = [n for n in lv if table[n]["chains"] == 1]
        twos = [n for n in lv if table[n]["chains"] == 2]
        if len(ones) >= 4 and len(twos) >= 4:
            gaps.append((abs(chains_rate(check, lv, 1) - chains_rate(check, lv, 2)), s))
    if gaps:
        worst, s = max(gaps)
        verdict("one-chain and two-chain within 15 points (stages of %d)" % STAGE, worst <= 15,
                "worst %.1f at levels %d-%d" % (worst, s * STAGE + 1, s * STAGE + STAGE))
    # rests: every fifth level against the levels beside it, per 100 levels where there is room
    # (a stage its neighbours win at 90 % or more cannot have a rest 10 points easier)
    rest_gaps = []
    for s in sorted({(n - 1) // 100 for n in numbers}):
        rests = [n for n in numbers if (n - 1) // 100 == s and table[n]["rest"]]
        near = [k for n in rests for k in (n - 1, n + 1) if k in table and (check, k) in runs]
        if rests and near:
            rr, nr = rate(pooled(check, rests)), rate(pooled(check, near))
            rest_gaps.append((rr - nr, nr, s))
            print("        rests of levels %3d-%3d: %5.1f %% against %5.1f %% beside them" % (s * 100 + 1, s * 100 + 100, rr, nr))
    room = [(gap, s) for gap, nr, s in rest_gaps if nr < 90]
    if room:
        worst, s = min(room)
        verdict("every fifth level >= 10 points easier than its neighbours", worst >= 10,
                "smallest %.1f at levels %d-%d" % (worst, s * 100 + 1, s * 100 + 100))
    # a new colour: it may come in over a stretch (some levels have it, others not yet); from the
    # group before its first level to the group of the last level without it, no group of 20 may
    # fall more than 10 points below the one before
    steps = []
    for c in sorted({table[n]["colours"] for n in numbers}):
        have = [n for n in numbers if table[n]["colours"] >= c]
        if not have or min(have) == min(numbers):
            continue
        start = min(have)
        fewer = [n for n in numbers if n >= start and table[n]["colours"] < c and not table[n]["rest"]]
        end = max(fewer) if fewer else start
        span = [g for g in groups if (start - 1) // GROUP - 1 <= g <= (end - 1) // GROUP]
        drops = [(group_rate[check][a] - group_rate[check][b], b) for a, b in zip(span, span[1:]) if b == a + 1]
        if drops:
            d, g = max(drops)
            steps.append((d, c, start, end, g))
    if steps:
        worst = max(steps)
        verdict("no new colour makes a step of more than 10 points", worst[0] <= 10,
                "worst %.1f (%d colours, into levels %d-%d); %s" % (worst[0], worst[1], worst[4] * GROUP + 1,
                worst[4] * GROUP + GROUP, ", ".join("%d from %d to %d: %.1f" % (c, a, b, d) for d, c, a, b, _ in steps)))
    # groups of 20 from level 70 on
    late = [n for n in numbers if n >= 70]
    times = []
    for k in range(0, len(late), GROUP):
        part = late[k:k + GROUP]
        t = median_won(pooled(check, part))
        if t == t:
            times.append((t / 60.0, part[0]))
    if times:
        lo, hi = min(times), max(times)
        verdict("median won level 1-4 minutes from level 70 on (groups of 20)", lo[0] >= 1 and hi[0] <= 4,
                "%.2f (levels %d-) to %.2f (levels %d-)" % (lo[0], lo[1], hi[0], hi[1]))
    # single levels against their neighbours (the same kind: rest or not, as many chains, within
    # NEAR levels): more than 12 points off, beyond what the seeds' chance explains
    table_rows = level_outliers(check, numbers, table, runs)
    far = [o for o in table_rows if o["flag"]]
    verdict("no level more than 12 points off its neighbours (beyond chance)", not far,
            "%d flagged; %d more than 12 off by the figures alone, %.0f expected by chance" % (
                len(far), sum(1 for o in table_rows if abs(o["off"]) > 12), sum(o["chance12"] for o in table_rows)))
    for o in far:
        print("        %d (%s%s, %d chain%s): %5.1f %% against %5.1f %% beside it (%+.1f)" % (
            table[o["n"]]["id"], table[o["n"]]["design"], ", rest" if table[o["n"]]["rest"] else "",
            table[o["n"]]["chains"], "" if table[o["n"]]["chains"] == 1 else "s", o["rate"], o["near"], o["off"]))
    # a rest is easier than the ordinary levels beside it
    harder = []
    for n in numbers:
        if not table[n]["rest"] or (check, n) not in runs:
            continue
        near = [k for k in numbers if abs(k - n) <= NEAR and not table[k]["rest"] and (check, k) in runs]
        if near:
            nr = rate(pooled(check, near))
            rr = rate(runs[(check, n)])
            m = len(runs[(check, n)])
            p = max(0.05, min(0.95, nr / 100.0))
            if rr < nr and (nr - rr) > 2.58 * 100 * (p * (1 - p) / m) ** 0.5:
                harder.append((rr - nr, n, rr, nr))
    verdict("every rest easier than the levels beside it (beyond chance)", not harder,
            "%d harder%s" % (len(harder), (": " + ", ".join("%d %.0f %% against %.0f %%" % (table[n]["id"], rr, nr)
                                                            for _, n, rr, nr in sorted(harder)[:8])) if harder else ""))
    # no design drags: its levels' median won time against the levels beside them
    slow = design_times(check, numbers, table, runs, pooled)
    worst = max(slow, key=lambda x: x[1]) if slow else None
    if worst:
        verdict("every design's levels within 1.5 times their neighbours' time", worst[1] <= 1.5,
                "worst %s %.2f times (%s)" % (worst[0], worst[1], ", ".join("%s %.2f" % (d, r) for d, r in
                                                                          sorted(slow, key=lambda x: -x[1])[:4])))
    if "perfect" in models:
        lost = [n for n in numbers if any(not w for w, _ in runs.get(("perfect", n), []))]
        verdict("the perfect player wins every level", not lost,
                "%d not won%s" % (len(lost), (": " + " ".join(str(table[n]["id"]) for n in lost[:20])) if lost else ""))
    return all(results)


NEAR = 10         # levels either side that count as a level's neighbours


def level_outliers(check, numbers, table, runs):
    """Each level against the mean of its neighbours of the same kind. A level is flagged when it lies
    more than 12 points off and the difference is beyond chance (two-sided, 1 %) for its number of
    games. chance12 is the chance that a level as good as its neighbours lies 12 points off."""
    import math
    rows = []
    for n in numbers:
        r = runs.get((check, n))
        if not r:
            continue
        t = table[n]
        near = [k for k in numbers if k != n and abs(k - n) <= NEAR and table[k]["rest"] == t["rest"] and
                table[k]["chains"] == t["chains"] and (check, k) in runs]
        if not near:
            continue
        rates = [rate(runs[(check, k)]) for k in near]
        nr = statistics.mean(rates)
        lr = rate(r)
        m = len(r)
        p = max(0.05, min(0.95, nr / 100.0))
        se = 100 * math.sqrt(p * (1 - p) / m * (1 + 1.0 / len(near)))
        off = lr - nr
        chance12 = math.erfc(12 / se / math.sqrt(2))
        rows.append({"n": n, "rate": lr, "near": nr, "off": off, "se": se, "chance12": chance12,
                     "flag": abs(off) > 12 and abs(off) > 2.58 * se})
    return rows


def design_times(check, numbers, table, runs, pooled):
    """(design, how many times as long as the levels beside them its won levels take, median)."""
    ratios = {}
    for n in numbers:
        r = runs.get((check, n))
        if not r:
            continue
        t = table[n]
        near = [k for k in numbers if k != n and abs(k - n) <= NEAR and table[k]["rest"] == t["rest"] and
                table[k]["design"] != t["design"] and (check, k) in runs]
        own, beside = median_won(r), median_won(pooled(check, near))
        if own == own and beside == beside and beside > 0:
            ratios.setdefault(t["design"], []).append(own / beside)
    return [(d, statistics.median(v)) for d, v in ratios.items()]


def plots(out, check, models, numbers, table, runs, groups, in_group, group_rate, group_time, centre, curve, chains_rate):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    xs = [centre[g] for g in groups]
    fig, ax = plt.subplots(figsize=(11, 5.5))
    for m in models:
        ax.plot(xs, [group_rate[m][g] for g in groups], marker="o", ms=3, label=m)
    fine = list(range(1, max(numbers) + 1))
    ax.plot(fine, [curve(n) for n in fine], "k--", lw=1, label="fitted curve (%s)" % check)
    ax.fill_between(fine, [curve(n) - 12 for n in fine], [curve(n) + 12 for n in fine], color="grey", alpha=0.12,
                    label="12 points off the curve")
    ax.axhspan(55, 65, xmin=0, xmax=1, color="green", alpha=0.06)
    shown = {table[numbers[0]]["colours"]}
    for n in numbers:
        # the first level of each colour count (a blended colour comes and goes for a while)
        if table[n]["colours"] not in shown:
            shown.add(table[n]["colours"])
            ax.axvline(n, color="purple", lw=0.6, alpha=0.5)
            ax.text(n, 2, "%d colours" % table[n]["colours"], rotation=90, fontsize=7, color="purple", va="bottom")
    ax.set_ylim(0, 102)
    ax.set_xlabel("level")
    ax.set_ylabel("levels won, %% (groups of %d)" % GROUP)
    ax.set_title("Win rate along the campaign, per player model")
    ax.grid(alpha=0.3)
    ax.legend(fontsize=8, loc="lower left")
    fig.tight_layout()
    fig.savefig(os.path.join(out, "winrate.png"), dpi=90)
    plt.close(fig)

    fig, axes = plt.subplots(len(models), 1, figsize=(11, 2.6 * len(models)), sharex=True, squeeze=False)
    for ax, m in zip(axes[:, 0], models):
        ax.plot(xs, [chains_rate(m, in_group[g], 1) for g in groups], marker="o", ms=3, label="one chain")
        ax.plot(xs, [chains_rate(m, in_group[g], 2) for g in groups], marker="s", ms=3, label="two chains")
        rests = [rate(sum((runs.get((m, n), []) for n in in_group[g] if table[n]["rest"]), [])) for g in groups]
        ax.plot(xs, rests, ":", marker=".", label="rests (every %dth)" % REST_EVERY)
        ax.set_ylim(0, 102)
        ax.set_ylabel("%s, %% won" % m)
        ax.grid(alpha=0.3)
        ax.legend(fontsize=7, loc="lower left")
    axes[-1, 0].set_xlabel("level (groups of %d)" % GROUP)
    axes[0, 0].set_title("One chain against two chains, and the rests")
    fig.tight_layout()
    fig.savefig(os.path.join(out, "chains.png"), dpi=90)
    plt.close(fig)

    fig, ax = plt.subplots(figsize=(11, 4.5))
    for m in models:
        ax.plot(xs, [group_time[m][g] / 60.0 for g in groups], marker="o", ms=3, label=m)
    ax.axhspan(1, 4, color="green", alpha=0.06, label="1-4 minutes")
    ax.axvline(70, color="grey", lw=0.8)
    ax.set_xlabel("level")
    ax.set_ylabel("median minutes of a won level")
    ax.set_title("Time of a won level (groups of %d)" % GROUP)
    ax.grid(alpha=0.3)
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "time.png"), dpi=90)
    plt.close(fig)

    fig, axes = plt.subplots(5, 1, figsize=(11, 10), sharex=True)
    series = [("speed", "speed"), ("balls", "balls per chain"), ("colours", "colours"), ("rollIn", "roll-in balls"),
              ("specials", "effect balls")]
    for ax, (key, label) in zip(axes, series):
        for k, colour in ((1, "tab:blue"), (2, "tab:orange")):
            pts = [(n, table[n][key]) for n in numbers if table[n]["chains"] == k]
            if pts:
                ax.scatter([p[0] for p in pts], [p[1] for p in pts], s=4, color=colour,
                           label="%s chain%s" % ("one" if k == 1 else "two", "" if k == 1 else "s"))
        ax.set_ylabel(label)
        ax.grid(alpha=0.3)
    axes[0].legend(fontsize=7, loc="upper left", markerscale=3)
    axes[0].set_title("The level table's inputs along the campaign")
    axes[-1].set_xlabel("level")
    fig.tight_layout()
    fig.savefig(os.path.join(out, "inputs.png"), dpi=80)
    plt.close(fig)


if __name__ == "__main__":
    sys.exit(main())
