#!/usr/bin/env python3
"""Measures the game's economy over whole autoplay runs on fresh saves.

Runs `roadbrawl --headless --autoplay --levels N --days D --seed S` once per seed (several at a time),
each on its own empty data directory, and reports, averaged over the seeds:

- per day: the coin and diamond balances at the end of the day, the garage cars owned, the level of
  the car raced last, the furthest theme, the races won of those played;
- per theme: the races played there and the share won;
- the coins and diamonds granted and spent, by the analytics' "method";
- the books: every item's balance in the save against its logged grants minus spends.

Standard library only. `--json FILE` writes every run's figures for later comparison.

    python3 tools/economy/economy.py --exe build/release/roadbrawl --seeds 1-6 --levels 60 --days 7
"""

import argparse
import collections
import concurrent.futures
import datetime
import json
import os
import pathlib
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile

COIN, DIAMOND = 2, 1
SINK = "partner.jsonl"


def seeds_of(text):
    out = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            out.extend(range(int(a), int(b) + 1))
        elif part:
            out.append(int(part))
    return out


def run_one(exe, seed, levels, days, extra, keep):
    data = pathlib.Path(tempfile.mkdtemp(prefix=f"economy-{seed}-", dir=keep))
    cmd = [exe, "--headless", "--autoplay", "--levels", str(levels), "--seed", str(seed), "--data-dir", str(data)]
    if days:
        cmd += ["--days", str(days)]
    cmd += extra
    proc = subprocess.run(cmd, capture_output=True, text=True)
    races, summary = [], {}
    for line in proc.stdout.splitlines():
        try:
            j = json.loads(line)
        except json.JSONDecodeError:
            continue
        if "summary" in j:
            summary = j["summary"]
        else:
            races.append(j)
    grants = collections.Counter()
    spends = collections.Counter()
    logged = collections.Counter()
    daily_coins = collections.defaultdict(lambda: [0, 0])  # day -> [coins granted, coins spent]
    first_time = None
    sink = data / "analytics" / SINK
    if sink.exists():
        for line in sink.read_text().splitlines():
            e = json.loads(line)
            if e["name"] not in ("gt_get_coins", "gt_cost_coins"):
                continue
            p = e["params"]
            item, n = int(p["item_id"]), int(p["item_num"])
            # The run's clock moves a whole day between days and less than an hour within one.
            t = datetime.datetime.fromisoformat(e["time"].replace("Z", "+00:00")).timestamp()
            first_time = t if first_time is None else first_time
            day = int((t - first_time + 3 * 3600) // 86400) + 1
            if item == COIN:
                daily_coins[day][0 if e["name"] == "gt_get_coins" else 1] += n
            method = p.get("method", "?")
            if e["name"] == "gt_get_coins":
                grants[(item, method)] += n
                logged[item] += n
            else:
                spends[(item, method)] += n
                logged[item] -= n
    balances = {}
    prefs = data / "prefs.sqlite"
    if prefs.exists():
        with sqlite3.connect(prefs) as db:
            for key, value in db.execute("select key, value from prefs where key like 'item_%'"):
                try:
                    balances[int(key[5:])] = int(value)
                except ValueError:
                    pass
    mismatches = {item: (balances.get(item, 0), logged[item]) for item in set(balances) | set(logged)
                  if balances.get(item, 0) != logged[item]}
    if not keep:
        shutil.rmtree(data, ignore_errors=True)
    return {
        "seed": seed,
        "exit": proc.returncode,
        "races": races,
        "summary": summary,
        "grants": {f"{i}:{m}": n for (i, m), n in grants.items()},
        "daily_coins": {str(d): v for d, v in daily_coins.items()},
        "spends": {f"{i}:{m}": n for (i, m), n in spends.items()},
        "balances": {str(k): v for k, v in balances.items()},
        "mismatches": {str(k): v for k, v in mismatches.items()},
        "stderr_tail": proc.stderr.splitlines()[-3:],
    }


def per_day(run):
    """Figures at the end of each day (the balances the next day starts with, or the final ones)."""
    days = collections.OrderedDict()
    for r in run["races"]:
        d = days.setdefault(r["day"], {"played": 0, "won": 0, "theme": 0})
        d["played"] += 1
        d["won"] += r["result"] == "success"
        d["theme"] = max(d["theme"], r["level"] // 100)
        if not r.get("tryout"):
            d["car_level"] = r["car_level"]
            d["car"] = r["car_id"]
    keys = list(days)
    for i, day in enumerate(keys):
        if i + 1 < len(keys):
            nxt = next(r for r in run["races"] if r["day"] == keys[i + 1])
            days[day]["coins"] = nxt["coin_balance"]
            days[day]["diamonds"] = nxt["diamond_balance"]
            days[day]["cars"] = nxt.get("cars_owned", 0)
        else:
            days[day]["coins"] = int(run["balances"].get(str(COIN), 0))
            days[day]["diamonds"] = int(run["balances"].get(str(DIAMOND), 0))
            days[day]["cars"] = run["summary"].get("cars_owned", 0)
    return days


def mean(xs):
    return statistics.mean(xs) if xs else 0


def span(xs):
    if not xs:
        return "-"
    return f"{mean(xs):.0f} ({min(xs):.0f}-{max(xs):.0f})" if len(xs) > 1 else f"{xs[0]:.0f}"


def report(runs):
    out = []
    n = len(runs)
    out.append(f"{n} runs; exit codes {collections.Counter(r['exit'] for r in runs)}; "
               f"books off in {sum(bool(r['mismatches']) for r in runs)} runs")
    for r in runs:
        if r["mismatches"]:
            out.append(f"  seed {r['seed']}: item: (save, logged) {r['mismatches']}")
    daily = [per_day(r) for r in runs]
    all_days = sorted({d for dd in daily for d in dd})
    out.append("")
    out.append("day | coins at end | coins earned | coins spent | diamonds at end | cars owned | car level | "
               "furthest theme | won/played")
    out.append("---|---|---|---|---|---|---|---|---")
    for day in all_days:
        rows = [dd[day] for dd in daily if day in dd]
        won = sum(x["won"] for x in rows)
        played = sum(x["played"] for x in rows)
        earned = [r["daily_coins"].get(str(day), [0, 0]) for r in runs if day in per_day(r)]
        out.append(f"{day} | {span([x['coins'] for x in rows])} | {span([e[0] for e in earned])} | "
                   f"{span([e[1] for e in earned])} | {span([x['diamonds'] for x in rows])} | "
                   f"{mean([x['cars'] for x in rows]):.1f} | {mean([x.get('car_level', 0) for x in rows]):.1f} | "
                   f"{mean([x['theme'] for x in rows]):.1f} | {won}/{played}")
    themes = collections.defaultdict(lambda: [0, 0])
    for r in runs:
        for race in r["races"]:
            t = themes[race["level"] // 100]
            t[0] += 1
            t[1] += race["result"] == "success"
    out.append("")
    out.append("theme | races | won")
    out.append("---|---|---")
    for t in sorted(themes):
        played, won = themes[t]
        out.append(f"{t} | {played} | {100 * won / played:.0f} %")
    out.append("")
    finals = [r["summary"] for r in runs if r["summary"]]
    out.append(f"at the end: cars owned {span([s.get('cars_owned', 0) for s in finals])}, furthest theme "
               f"{span([s.get('highest_theme', 0) for s in finals])}, races won "
               f"{span([s.get('success', 0) for s in finals])} of {span([s.get('races', 0) for s in finals])}, "
               f"speed {span([s.get('speed', 0) for s in finals])}x")
    for title, key in (("granted", "grants"), ("spent", "spends")):
        totals = collections.Counter()
        for r in runs:
            for k, v in r[key].items():
                totals[k] += v
        for item, name in ((COIN, "coins"), (DIAMOND, "diamonds")):
            rows = sorted(((v / n, k.split(":", 1)[1]) for k, v in totals.items() if k.startswith(f"{item}:")),
                          reverse=True)
            total = sum(v for v, _ in rows)
            out.append(f"{name} {title} per run: {total:.0f} = " +
                       ", ".join(f"{m} {v:.0f}" for v, m in rows))
    return "\n".join(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--exe", default="build/release/roadbrawl")
    ap.add_argument("--seeds", default="1-6")
    ap.add_argument("--levels", type=int, default=60)
    ap.add_argument("--days", type=int, default=7)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--keep", help="folder for the runs' data directories (default: the system's temp)")
    ap.add_argument("--json", help="write every run's figures here")
    ap.add_argument("extra", nargs="*", help="more game options, after --")
    args = ap.parse_args()
    exe = os.path.abspath(args.exe)
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        runs = list(pool.map(lambda s: run_one(exe, s, args.levels, args.days, args.extra, args.keep),
                             seeds_of(args.seeds)))
    if args.json:
        pathlib.Path(args.json).write_text(json.dumps(runs))
    print(report(runs))
    return 0 if all(r["exit"] == 0 and not r["mismatches"] for r in runs) else 1


if __name__ == "__main__":
    sys.exit(main())
