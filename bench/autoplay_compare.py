#!/usr/bin/env python3
"""Whether two builds of the game race the same: the autopilot plays M races for each of N seeds
with each build (a fresh save every time), the race lines are compared byte for byte, and the
statistics that say how races play (win rate, kills, revivals, early deaths, rank) are printed for
both with their spread over the seeds and the paired difference.

    bench/autoplay_compare.py A_BUILD [B_BUILD] [--seeds 1-20] [--levels 40] [-j 3]

A build is a folder with the `roadbrawl` executable and its `content/` beside it (a build tree, or a
copy of one kept from before a change). With one build only its figures are printed. Each run is one
process on one core; -j runs that many at once.
"""
import argparse
import json
import math
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor


def parse_seeds(text):
    seeds = []
    for part in text.split(","):
        if "-" in part:
            lo, hi = part.split("-")
            seeds.extend(range(int(lo), int(hi) + 1))
        else:
            seeds.append(int(part))
    return seeds


def run(build, seed, levels):
    with tempfile.TemporaryDirectory() as data:
        cmd = [os.path.join(build, "roadbrawl"), "--headless", "--autoplay", "--levels", str(levels),
               "--seed", str(seed), "--data-dir", data]
        out = subprocess.run(cmd, capture_output=True, text=True, check=False).stdout
    races, summary = [], None
    for line in out.splitlines():
        record = json.loads(line)
        if "summary" in record:
            summary = record["summary"]
        else:
            races.append(line)
    return races, summary


def figures(races):
    records = [json.loads(line) for line in races]
    n = max(1, len(records))
    return {
        "races": len(records),
        "win rate": sum(r["result"] == "success" for r in records) / n,
        "kills/race": sum(r["kills"] for r in records) / n,
        "revivals/race": sum(r["rebirths"] for r in records) / n,
        "deaths/race": sum(len(r["deaths"]) for r in records) / n,
        "mean rank": sum(r["rank"] for r in records) / n,
        "coins/race": sum(r["coins"] for r in records) / n,
    }


def spread(values):
    n = len(values)
    mean = sum(values) / n
    if n < 2:
        return mean, 0.0
    sd = math.sqrt(sum((v - mean) ** 2 for v in values) / (n - 1))
    return mean, 1.96 * sd / math.sqrt(n)  # 95 % interval of the mean over seeds


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("a")
    ap.add_argument("b", nargs="?")
    ap.add_argument("--seeds", default="1-20")
    ap.add_argument("--levels", type=int, default=40)
    ap.add_argument("-j", type=int, default=3)
    args = ap.parse_args()
    seeds = parse_seeds(args.seeds)
    builds = [args.a] + ([args.b] if args.b else [])
    jobs = [(b, s) for b in builds for s in seeds]
    with ThreadPoolExecutor(max_workers=args.j) as pool:
        results = dict(zip(jobs, pool.map(lambda job: run(job[0], job[1], args.levels), jobs)))

    per_seed = {b: [figures(results[(b, s)][0]) for s in seeds] for b in builds}
    speeds = {b: [results[(b, s)][1]["speed"] for s in seeds if results[(b, s)][1]] for b in builds}
    print(f"{len(seeds)} seeds x {args.levels} races")
    names = list(per_seed[args.a][0].keys())
    header = f"{'':20}" + "".join(f"{os.path.basename(os.path.normpath(b)) or b:>24}" for b in builds)
    if args.b:
        header += f"{'B - A (paired)':>24}"
    print(header)
    for name in names:
        row = f"{name:20}"
        for b in builds:
            mean, half = spread([f[name] for f in per_seed[b]])
            row += f"{mean:>15.3f} ± {half:<6.3f}"
        if args.b:
            mean, half = spread([fb[name] - fa[name] for fa, fb in zip(per_seed[args.a], per_seed[args.b])])
            row += f"{mean:>15.3f} ± {half:<6.3f}"
        print(row)
    row = f"{'speed (x real time)':20}"
    for b in builds:
        mean, half = spread(speeds[b]) if speeds[b] else (0.0, 0.0)
        row += f"{mean:>15.1f} ± {half:<6.1f}"
    print(row + "   (runs in parallel: a comparison, not a benchmark)")
    if not args.b:
        return 0
    same = sum(results[(args.a, s)][0] == results[(args.b, s)][0] for s in seeds)
    print(f"race lines identical for {same} of {len(seeds)} seeds")
    for s in seeds:
        ra, rb = results[(args.a, s)][0], results[(args.b, s)][0]
        if ra != rb:
            first = next((i for i, (x, y) in enumerate(zip(ra, rb)) if x != y), min(len(ra), len(rb)))
            print(f"  seed {s}: first difference in race {first + 1}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
