#!/usr/bin/env python3
"""The crash check behind scripts/killtest.sh: starts the game or the automatic player on a profile of
its own, kills it (SIGKILL) at a random moment or just as a write begins, then opens the profile,
checks it whole and finds every value the store acknowledged. Each worker keeps one profile across
all its kills, so later runs start from what the earlier ones left.

The store reports each commit to ORBELA_COMMIT_REPORT: a "pending" line per key before the commit,
an "acked" line per key once it returned ("<what>\t<key>\t<value>", values as "i:5", "d:0.5",
"s:text", "-" for a deleted key). After a kill a key must hold its last acknowledged value, or a
value pending after it (a commit the kill cut after it reached the disk).
"""
import argparse
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time


def describe(value):
    if value is None:
        return "-"
    if isinstance(value, int):
        return "i:%d" % value
    if isinstance(value, float):
        return "d:%.17g" % value
    if isinstance(value, bytes):
        value = value.decode("utf-8", "replace")
    out = []
    for ch in value.encode("utf-8"):
        out.append("%%%02X" % ch if ch <= 32 or ch == 37 or ch >= 127 else chr(ch))
    return "s:" + "".join(out)


def read_profile(path):
    """(whole, values): the check's answer and every key's value, read without changing the file."""
    if not os.path.exists(path):
        return True, {}
    db = sqlite3.connect(path, timeout=10)
    try:
        check = db.execute("PRAGMA integrity_check").fetchall()
        whole = check == [("ok",)]
        values = {}
        if whole:
            try:
                for key, value in db.execute("SELECT key, value FROM kv"):
                    values[key] = describe(value)
            except sqlite3.OperationalError:
                pass  # no table yet: killed before the first write
        return whole, values
    finally:
        db.close()


def read_report(path):
    """The report's lines in order; a line cut by the kill is dropped."""
    try:
        with open(path, "rb") as f:
            data = f.read().decode("utf-8", "replace")
    except FileNotFoundError:
        return []
    lines = data.split("\n")
    lines.pop()  # after the last newline: empty, or a line the kill cut
    out = []
    for line in lines:
        parts = line.split("\t")
        if len(parts) == 3 and parts[0] in ("pending", "acked"):
            out.append(parts)
    return out


class Worker:
    def __init__(self, n, args, levels):
        self.n = n
        self.args = args
        self.levels = levels
        self.home = tempfile.mkdtemp(prefix="orbela-kill-%d-" % n)
        self.profile = os.path.join(self.home, "orbela", "profile.db")
        self.state = {}
        self.random = random.Random(args.seed * 1000 + n)
        self.kills = self.inside = self.near = self.acked = 0
        self.failures = []

    def command(self):
        level = self.random.choice(self.levels)
        if self.random.random() < self.args.game_share:
            return [self.args.game, "--headless", "--level", str(level), "--frames", "100000",
                    "--seed", str(self.random.randrange(1 << 30))], "game"
        return [self.args.autoplay, "--first", str(level), "--seed", str(self.random.randrange(1 << 30)),
                "--max-frames", "6000"], "autoplay"

    def run_once(self, index):
        report = os.path.join(self.home, "report.txt")
        if os.path.exists(report):
            os.remove(report)
        env = dict(os.environ, XDG_DATA_HOME=self.home, ORBELA_COMMIT_REPORT=report,
                   SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        cmd, program = self.command()
        mode = self.random.random()
        proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        start = time.monotonic()
        if mode < self.args.write_share:
            # Wait for a commit to start, then kill within a few milliseconds of it.
            lag = self.random.uniform(0, 0.004)
            seen = 0
            deadline = start + 20
            while proc.poll() is None and time.monotonic() < deadline:
                try:
                    size = os.path.getsize(report)
                except OSError:
                    size = 0
                if size > seen:
                    with open(report, "rb") as f:
                        f.seek(seen)
                        fresh = f.read()
                    seen = size
                    if b"pending\t" in fresh and self.random.random() < 0.35:
                        if lag:
                            time.sleep(lag)
                        break
                time.sleep(0.0002)
            kind = "write"
        else:
            time.sleep(self.random.uniform(0.02, self.args.max_wait))
            kind = "random"
        if proc.poll() is None:
            proc.send_signal(signal.SIGKILL)
            self.kills += 1
            if kind == "write":
                self.near += 1
        proc.wait()
        self.check(report, index, program, kind)

    def check(self, report, index, program, kind):
        lines = read_report(report)
        if lines and lines[-1][0] == "pending":
            self.inside += 1
        allowed = {}
        last_acked = {}
        for what, key, value in lines:
            if what == "acked":
                last_acked[key] = value
                allowed[key] = {value}
            else:
                allowed.setdefault(key, {self.state.get(key, "-")}).add(value)
        self.acked += sum(1 for what, _, _ in lines if what == "acked")
        whole, values = read_profile(self.profile)
        where = "run %d (%s, kill at %s)" % (index, program, kind)
        if not whole:
            self.failures.append(where + ": the database fails its check")
            return
        for key in set(self.state) | set(values) | set(allowed):
            now = values.get(key, "-")
            ok = allowed.get(key, {self.state.get(key, "-")})
            if now not in ok:
                self.failures.append("%s: %s is %s, expected one of %s" % (where, key, now, sorted(ok)))
        for key, value in last_acked.items():
            if values.get(key, "-") != value and not any(
                    w == "pending" and k == key and v == values.get(key, "-") for w, k, v in lines):
                self.failures.append("%s: acknowledged %s=%s lost" % (where, key, value))
        self.state = values


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kills", type=int, default=1000)
    parser.add_argument("--workers", type=int, default=3)
    parser.add_argument("--game", required=True)
    parser.add_argument("--autoplay", required=True)
    parser.add_argument("--levels", required=True, help="the level table, csv/section.csv")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--max-wait", type=float, default=1.5, help="longest random wait before a kill, s")
    parser.add_argument("--write-share", type=float, default=0.3, help="share of kills aimed at a write")
    parser.add_argument("--game-share", type=float, default=0.4, help="share of runs of the game itself")
    args = parser.parse_args()
    with open(args.levels) as f:
        levels = [int(l.split(",")[0]) for l in f.read().splitlines()[2:] if l.split(",")[0].isdigit()]
    workers = [Worker(n, args, levels) for n in range(args.workers)]
    per = [args.kills // args.workers + (1 if n < args.kills % args.workers else 0) for n in range(args.workers)]

    def work(w, count):
        runs = 0
        while w.kills < count and runs < count * 3:
            w.run_once(runs)
            runs += 1

    threads = [threading.Thread(target=work, args=(w, c)) for w, c in zip(workers, per)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    kills = sum(w.kills for w in workers)
    near = sum(w.near for w in workers)
    inside = sum(w.inside for w in workers)
    acked = sum(w.acked for w in workers)
    failures = [f for w in workers for f in w.failures]
    print("killtest: %d kills (%d within 4 ms of a write starting, %d inside a write), %d acknowledged "
          "writes checked, %d lost or damaged" % (kills, near, inside, acked, len(failures)))
    for f in failures[:20]:
        print("killtest: " + f)
    return 0 if not failures and kills >= args.kills else 1


if __name__ == "__main__":
    sys.exit(main())
