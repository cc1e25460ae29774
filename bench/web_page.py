#!/usr/bin/env python3
"""Figures of the web build: what a browser downloads, how soon the page shows its first frame, and
the frame rate of a race in the page (headless Chromium with software WebGL, as tests/web uses it).

Usage: bench/web_page.py [BUILD_DIR] [--runs N] [--race-seconds S]
  BUILD_DIR   the web build (default build/web)
Prints one line per figure; the medians are what bench/README.md records.
"""
import argparse
import gzip
import pathlib
import shutil
import statistics
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "web"))
sys.path.insert(0, str(ROOT / "tools" / "webcontent"))
import cdp  # noqa: E402
import serve  # noqa: E402

FILES = ["roadbrawl.html", "roadbrawl.js", "roadbrawl.wasm", "roadbrawl.data.js", "roadbrawl.data"]
FIRST_FRAME = "(performance.getEntriesByName('roadbrawl-first-frame')[0] || {}).startTime"
STATUS = "window.Module && Module.status ? Module.status() : null"


def sizes(build):
    print("download (bytes): file, as built, gzip -9, brotli -q 11")
    totals = [0, 0, 0]
    brotli = shutil.which("brotli")
    for name in FILES:
        data = (build / name).read_bytes()
        gz = len(gzip.compress(data, 9))
        br = len(subprocess.run([brotli, "-c", "-q", "11"], input=data, capture_output=True, check=True).stdout) \
            if brotli else 0
        for i, n in enumerate((len(data), gz, br)):
            totals[i] += n
        print(f"  {name:20} {len(data):>10,} {gz:>10,} {br:>10,}")
    print(f"  {'total':20} {totals[0]:>10,} {totals[1]:>10,} {totals[2]:>10,}"
          f"   ({totals[1] / 2**20:.2f} MiB gzip, {totals[2] / 2**20:.2f} MiB brotli)")


def phone(page):
    page.send("Emulation.setDeviceMetricsOverride", {"width": 540, "height": 960, "deviceScaleFactor": 1,
                                                     "mobile": True, "screenWidth": 540, "screenHeight": 960})
    page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})


def frame_rate(page, seconds):
    return page.evaluate(f"""new Promise(done => {{ let n = 0; const start = performance.now();
        (function tick() {{ n++; if (performance.now() - start < {seconds * 1000}) requestAnimationFrame(tick);
                           else done(n * 1000 / (performance.now() - start)); }})(); }})""")


def run(url, race_seconds):
    """(first visit's first frame ms, return visit's first frame ms, race fps) in a fresh profile."""
    browser = cdp.Browser(540, 960)
    try:
        page = browser.open_page()
        phone(page)
        page.navigate(url)
        first = page.wait_for(FIRST_FRAME, timeout=90)
        page.navigate("about:blank")
        page.pump(0.5)
        page.navigate(url)
        again = page.wait_for(FIRST_FRAME, timeout=90)
        fps = None
        if page.wait_for(f"(s => s && s.started && s.top === 'MainWindow')({STATUS})", timeout=60):
            page.touch(270, 600)
            if page.wait_for(f"(s => s && s.racing)({STATUS})", timeout=10):
                page.pump(1.0)
                fps = frame_rate(page, race_seconds)
        page.close()
        return first, again, fps
    finally:
        browser.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", type=pathlib.Path, default=ROOT / "build" / "web")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--race-seconds", type=float, default=10.0)
    parser.add_argument("--args", default="--seed 7", help="the game's command line in the page")
    args = parser.parse_args()
    sizes(args.build)
    server = serve.start(args.build)
    url = f"http://127.0.0.1:{server.server_address[1]}/roadbrawl.html?args=" + args.args.replace(" ", "+")
    results = [run(url, args.race_seconds) for _ in range(args.runs)]
    server.shutdown()
    for label, index, unit, scale in (("page load to first frame, first visit", 0, "s", 1000),
                                      ("page load to first frame, return visit", 1, "s", 1000),
                                      ("race frame rate", 2, "fps", 1)):
        values = [r[index] / scale for r in results if r[index] is not None]
        shown = ", ".join(f"{v:.2f}" for v in values)
        median = f"{statistics.median(values):.2f} {unit}" if values else "none"
        print(f"{label}: median {median} of {len(values)} ({shown})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
