#!/usr/bin/env python3
"""The web build end to end, in headless Chromium driven over its DevTools protocol.

A phone held upright (540x960, touch) opens the page from a local server, and the test checks what a
player would see: the first frame arrives; start-up ends on the home screen; a touch on the road
starts a race; a screenshot some seconds later shows the race (the player's car from the follow
camera below the centre of the screen, a scene of many colours); hiding the page pauses the race and
its safe point reaches the browser's storage; after a reload the game opens that save instead of
starting a new one; a second page of the game does not start while the first plays.

Usage: page_test.py BUILD_DIR [--shots DIR] [--race-seconds S]
Exit status 0 when every check passed; each failed check is printed.
"""
import argparse
import json
import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "webcontent"))
import cdp  # noqa: E402
import png  # noqa: E402
import serve  # noqa: E402  (tools/webcontent)

WIDTH, HEIGHT = 540, 960
FIRST_FRAME = "(performance.getEntriesByName('roadbrawl-first-frame')[0] || {}).startTime"
STATUS = "window.Module && Module.status ? Module.status() : null"
NEW_SAVE = "a new save starts"
# The starting car's body colour (its prefab's "mainBody"), as the desktop screenshot test knows it.
BODY = (0xB5, 0x65, 0x2B)


class TestServer(serve.Handler):
    """The build directory, and the addresses /net/* that tests/web/web_requests.cpp asks for."""

    def do_GET(self):
        if not self.path.startswith("/net/"):
            return super().do_GET()
        try:
            self.answer_net()
        except (BrokenPipeError, ConnectionResetError):
            pass  # the page gave up on it (an abort, a timeout, the size cap)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", 0))
        body = self.rfile.read(length)
        self.reply(200, f"{self.headers.get('Content-Type')} ".encode() + body)

    def reply(self, status, body, length=True, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        if length:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def answer_net(self):
        name = self.path[len("/net/"):]
        if name == "hello":
            self.reply(200, b"hello, page", headers=[("X-Heard", self.headers.get("X-Asked", ""))])
        elif name == "big":
            self.reply(200, b"x" * 5000)
        elif name == "big-unsized":
            # No length: the body ends when the connection closes (HTTP/1.0), in pieces.
            self.send_response(200)
            self.end_headers()
            for _ in range(10):
                self.wfile.write(b"x" * 500)
                self.wfile.flush()
                time.sleep(0.05)
        elif name == "slow":
            time.sleep(3)
            self.reply(200, b"late")
        else:
            self.reply(404, b"no such thing")


class Checks:
    def __init__(self):
        self.failures = []

    def expect(self, ok, what):
        print(("ok      " if ok else "FAILED  ") + what, flush=True)
        if not ok:
            self.failures.append(what)
        return ok


def same_hue(c, reference):
    total, ref_total = sum(c), sum(reference)
    if total < 0.15 * 255:
        return False
    return (abs(c[0] / total - reference[0] / ref_total) < 0.05 and
            abs(c[1] / total - reference[1] / ref_total) < 0.05)


def race_picture(shot):
    """(car pixels below the centre, distinct colours) of a screenshot."""
    width, height, rows = png.decode(shot)
    body = 0
    colours = set()
    for y in range(0, height, 2):
        row = rows[y]
        for x in range(0, width, 2):
            c = row[x]
            colours.add(c)
            if height // 2 < y < 7 * height // 8 and width // 5 < x < 4 * width // 5 and same_hue(c, BODY):
                body += 1
    return body * 4, len(colours), width * height


def set_hidden(page, hidden):
    """The page hidden or shown as the browser does it for a background tab: document.hidden and a
    visibilitychange event (headless Chromium has no tab to switch away from)."""
    if hidden:
        page.evaluate("""Object.defineProperty(document, 'hidden', {value: true, configurable: true});
                         Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
                         document.dispatchEvent(new Event('visibilitychange')); true""")
    else:
        page.evaluate("""delete document.hidden; delete document.visibilityState;
                         document.dispatchEvent(new Event('visibilitychange')); true""")


def open_game(page, url, checks, label):
    """Loads the page; the first frame's time in ms after the navigation began, or None."""
    page.console.clear()
    page.navigate(url)
    first = page.wait_for(FIRST_FRAME, timeout=90)
    checks.expect(first is not None, f"{label}: the first frame arrives" +
                  (f" ({first / 1000:.2f} s after the page began to load)" if first else ""))
    return first


def main():
    parser = argparse.ArgumentParser(description="The web build in headless Chromium")
    parser.add_argument("build", type=pathlib.Path, help="the web build directory (roadbrawl.html)")
    parser.add_argument("--shots", type=pathlib.Path, help="keep the screenshots here")
    parser.add_argument("--race-seconds", type=float, default=5.0)
    args = parser.parse_args()
    if not (args.build / "roadbrawl.html").is_file():
        print(f"page_test: {args.build} holds no roadbrawl.html", file=sys.stderr)
        return 2
    checks = Checks()
    server = serve.start(args.build, handler=TestServer)
    url = f"http://127.0.0.1:{server.server_address[1]}/roadbrawl.html?args=--seed+7"
    browser = cdp.Browser(WIDTH, HEIGHT)
    page = None
    try:
        page = browser.open_page()
        page.send("Emulation.setDeviceMetricsOverride", {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1,
                                                         "mobile": True, "screenWidth": WIDTH, "screenHeight": HEIGHT})
        page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

        if open_game(page, url, checks, "first visit") is None:
            return report(checks, page, browser)
        status = page.wait_for(f"(s => s && s.started && s.top === 'MainWindow' && s)({STATUS})", timeout=60)
        checks.expect(bool(status), "start-up ends on the home screen (MainWindow on top)")
        checks.expect(any(NEW_SAVE in line for line in page.console), "a first visit starts a new save")
        home = page.screenshot()
        save(args.shots, "home.png", home)
        _, home_colours, _ = race_picture(home)
        checks.expect(home_colours > 50, f"the home screen is drawn ({home_colours} colours)")

        page.touch(WIDTH / 2, HEIGHT * 0.62)
        racing = page.wait_for(f"(s => s && s.racing)({STATUS})", timeout=10)
        checks.expect(bool(racing), "a touch on the road starts the race")
        page.pump(args.race_seconds)
        shot = page.screenshot()
        save(args.shots, "race.png", shot)
        body, colours, pixels = race_picture(shot)
        checks.expect(body > pixels // 200, f"the race shows the player's car below the centre ({body} pixels)")
        checks.expect(colours > 50, f"the race is a scene, not a flat picture ({colours} colours)")
        fps = page.evaluate("""new Promise(done => { let n = 0; const start = performance.now();
            (function tick() { n++; if (performance.now() - start < 2000) requestAnimationFrame(tick);
                               else done(n * 1000 / (performance.now() - start)); })(); })""")
        print(f"info    the race runs at {fps:.1f} frames per second in the page")

        synced_before = page.evaluate("Module.saveSync.done")
        set_hidden(page, True)
        paused = page.wait_for(f"(s => s && !s.racing)({STATUS})", timeout=5)
        checks.expect(bool(paused), "hiding the page pauses the race")
        synced = page.wait_for(f"Module.saveSync.done > {synced_before} && !Module.saveSync.running", timeout=10)
        checks.expect(bool(synced), "the pause's safe point reaches the browser's storage")
        set_hidden(page, False)
        first_login = logins(page)

        if open_game(page, url, checks, "after a reload") is None:
            return report(checks, page, browser)
        status = page.wait_for(f"(s => s && s.started && s)({STATUS})", timeout=60)
        checks.expect(bool(status), "the reloaded game starts")
        checks.expect(page.evaluate("Module.saveSync.restored") is True, "the save is read back from the browser's storage")
        checks.expect(not any(NEW_SAVE in line for line in page.console),
                      "the reloaded game opens the saved game instead of a new one")
        again = logins(page)
        checks.expect(len(first_login) >= 1 and len(again) > len(first_login) and
                      again[-1].get("user_register") == first_login[0].get("user_register"),
                      "the player's first-visit date is the one saved on the first visit")

        # The engine's web requests through the browser's fetch (a page of their own).
        if (args.build / "web_requests.html").is_file():
            net = browser.open_page()
            try:
                net.navigate(f"http://127.0.0.1:{server.server_address[1]}/web_requests.html")
                deadline = time.monotonic() + 60
                while time.monotonic() < deadline and not any(line.startswith("net: done") for line in net.console):
                    net.pump(0.2)
                results = [line for line in net.console if line.startswith("net: ")]
                for line in results:
                    if line.startswith("net: ok "):
                        checks.expect(True, "web request: " + line[len("net: ok "):])
                    elif line.startswith("net: FAILED "):
                        checks.expect(False, "web request: " + line[len("net: FAILED "):])
                checks.expect(any(line == "net: done 0" for line in results), "every web request case ran")
            finally:
                net.close()

        # A second page of the same game would write over this one's save: it must not start.
        second = browser.open_page()
        try:
            second.navigate(url)
            in_use = second.wait_for("window.Module && Module.saveSync && Module.saveSync.inUse", timeout=60)
            checks.expect(bool(in_use) and "another tab" in (second.evaluate("document.body.innerText") or ""),
                          "a second page of the game says the game is open elsewhere and does not start")
            checks.expect(not second.evaluate(f"(s => s && s.started)({STATUS})"), "the second page runs no game")
        finally:
            second.close()
        return report(checks, page, browser)
    finally:
        if page:
            page.close()
        browser.close()
        server.shutdown()


def logins(page):
    """The parameters of every login the analytics file of the save's folder records."""
    text = page.evaluate("""(() => { try { return FS.readFile('/save/roadbrawl/analytics/partner.jsonl',
                                                            {encoding: 'utf8'}); } catch (e) { return ''; } })()""")
    found = []
    for line in (text or "").splitlines():
        try:
            event = json.loads(line)
        except json.JSONDecodeError:
            continue
        if event.get("name") == "UEvent_Login":
            found.append(event.get("params", {}))
    return found


def save(folder, name, data):
    if folder:
        folder.mkdir(parents=True, exist_ok=True)
        (folder / name).write_bytes(data)


def report(checks, page, browser):
    if checks.failures:
        print("\nThe page's console:")
        for line in (page.console if page else [])[-60:]:
            print("  " + line)
        print(f"\n{len(checks.failures)} check(s) failed")
        return 1
    print("every check passed")
    return 0


if __name__ == "__main__":
    start = time.monotonic()
    code = main()
    print(f"page_test: {time.monotonic() - start:.1f} s")
    sys.exit(code)
