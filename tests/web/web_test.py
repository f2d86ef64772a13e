#!/usr/bin/python3
"""Plays the browser build in headless Chromium as a player would: the menu appears, level 1 is
won with its recorded trace through real mouse events on the page, the page is reloaded at once
and level 2 is unlocked. Writes web-menu.png and web-level.png into the screenshot folder.

Also checks that the endless bot gives the same line under node as the native program, that the
download stays small, that a browser without WebAssembly is told so, and that a high-DPI screen
gets a sharp canvas.

Usage: tests/web/web_test.py BUILD_DIR LEVELS_DIR SCREENSHOT_DIR NATIVE_PROGRAM
"""

import gzip
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402
from text_checks import check_text_input  # noqa: E402

WIDTH, HEIGHT = 540, 960
MAX_DOWNLOAD = 3 * 1024 * 1024  # bytes, gzipped
BOT = ["--headless", "--endless", "--bot", "--frames", "3000", "--seed", "7"]
SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "web", "serve.py")


class Page:
    """The game's page, reached through its automation hooks and real input events."""

    def __init__(self, browser):
        self.b = browser

    def query(self, **cmd):
        line = json.dumps(cmd)
        reply = self.b.evaluate(f"Module.ccall('upbounce_query', 'string', ['string'], [{json.dumps(line)}])")
        return json.loads(reply)

    def state(self):
        return self.query(cmd="state")

    def has_popup(self, name):
        return name in self.state().get("popups", [])

    def wait_until(self, done, timeout, what):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if done():
                return
            time.sleep(0.05)
        raise AssertionError(f"timed out after {timeout} s waiting for {what}")

    def page_point(self, target):
        """The page position (CSS pixels) of a UI object's centre."""
        found = self.query(cmd="find", target=target)
        if not found.get("found") or "screen" not in found:
            raise AssertionError(f"{target} is not on the screen: {found}")
        box = self.b.evaluate(
            "(() => { const c = document.getElementById('canvas'); const r = c.getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height, c.width, c.height]; })()")
        left, top, width, height, pixels_w, pixels_h = box
        x = found["screen"]["x"]
        y = found["screen"]["y"]  # game pixels, origin at the bottom left
        return left + x * width / pixels_w, top + (pixels_h - y) * height / pixels_h

    def press(self, target):
        x, y = self.page_point(target)
        self.b.mouse("mouseMoved", x, y)  # SDL takes a button's position from the last move
        self.b.mouse("mousePressed", x, y)
        return x, y

    def release(self, point):
        self.b.mouse("mouseReleased", point[0], point[1])

    def click(self, target):
        self.release(self.press(target))

    def tap(self, target):
        """A finger's tap, as on a phone."""
        x, y = self.page_point(target)
        self.b.touch("touchStart", x, y)
        self.b.touch("touchEnd", x, y)

    def hold(self, held):
        self.b.evaluate(f"Module._upbounce_hold({1 if held else 0})")

    def step(self, ticks=1):
        """Runs exactly `ticks` ticks of the held game on the page's own frames."""
        self.b.evaluate(
            f"new Promise((done) => {{ Module._upbounce_grant({ticks});"
            " const wait = () => Module._upbounce_granted() === 0 ? requestAnimationFrame(() => done(true))"
            " : requestAnimationFrame(wait); requestAnimationFrame(wait); })",
            await_promise=True)

    def step_until(self, done, limit, what):
        for _ in range(limit):
            if done():
                return
            self.step(1)
        if not done():
            raise AssertionError(f"{what} did not happen within {limit} ticks")


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def expect(self, ok, what, detail=""):
        if ok:
            self.passed += 1
            print(f"  ok    {what}")
        else:
            self.failed += 1
            print(f"  FAIL  {what} {detail}")


def load_trace(levels, number):
    with open(os.path.join(levels, f"level_{number:02d}.trace.json")) as f:
        return json.load(f)


def open_game(browser, url):
    browser.call("Page.navigate", url=url)
    browser.wait_for("window.Module !== undefined && Module.upbounceRunning === true", 90, "the game to start")
    page = Page(browser)
    page.wait_until(lambda: page.state().get("scene") == 1, 60, "the menu")
    time.sleep(1.0)  # the scene loader's cover fades out; until then it takes every press
    return page


def play_level_one(page, trace, shots, checks):
    page.click("MenuCanvas/BtnPlay")
    page.wait_until(lambda: page.has_popup("PopupGameModes"), 10, "the game-modes popup")
    time.sleep(0.5)
    # From here on the page runs only the ticks the test grants, so the trace meets the same ticks
    # as it does natively; the input still arrives as mouse events on the canvas.
    page.hold(True)
    page.query(cmd="seed", value=1)
    at = page.press("Level1")
    page.step(1)
    page.release(at)
    page.step(1)

    def body_in_play():
        player = page.query(cmd="find", target="Player")
        return page.state().get("scene") == 2 and player.get("found") and player.get("activeInHierarchy")

    page.step_until(body_in_play, 1200, "the level start")
    buttons = {"left": "GameplayUI/BtnLeft", "right": "GameplayUI/BtnRight"}
    held = {}
    events = trace["events"]
    next_event = 0
    for frame in range(1, trace["frames"] + 1):
        while next_event < len(events) and events[next_event]["frame"] <= frame:
            e = events[next_event]
            next_event += 1
            if e["down"]:
                held[e["button"]] = page.press(buttons[e["button"]])
            else:
                page.release(held.pop(e["button"]))
        page.step(1)
        if frame == 150:
            page.b.screenshot(os.path.join(shots, "web-level.png"))
    page.step_until(lambda: page.has_popup("PopupPlayPassNormalMode"), 300, "the level-pass popup")
    checks.expect(True, "level 1 is won with its recorded trace")
    stored = page.query(cmd="settings")["settings"].get("KEY_NORMAL_LEVEL_DATA")
    checks.expect(stored == '{"listLevelStar":[3,0]}', "its three stars are stored", repr(stored))


def check_bot_under_node(build, native, checks):
    with tempfile.TemporaryDirectory() as data:
        here = subprocess.run([native, *BOT, "--data-dir", data], capture_output=True, text=True, timeout=300)
    # This Emscripten's loader reaches for fetch() when node has one, and that cannot read files.
    there = subprocess.run(["node", "--no-experimental-fetch", "upbounce.js", *BOT], cwd=build, capture_output=True,
                           text=True, timeout=300)
    lines = [here.stdout.strip(), there.stdout.strip()]
    print(f"  native: {lines[0]}\n  node:   {lines[1]}")
    same = [re.sub(r',"usPerFrame":[0-9.]+', "", line) for line in lines]
    checks.expect(here.returncode == 0 and there.returncode == 0 and same[0] != "" and same[0] == same[1],
                  "the endless bot gives the same line under node as natively", there.stderr[-500:])


def check_download(build, checks):
    total = 0
    for name in ["index.html", "upbounce.js", "upbounce.wasm", "upbounce.data"]:
        with open(os.path.join(build, name), "rb") as f:
            total += len(gzip.compress(f.read(), compresslevel=9))
    checks.expect(total < MAX_DOWNLOAD, f"the download is {total / 1048576:.2f} MB gzipped (under 3 MB)")


def check_without_webassembly(browser, url, checks):
    script = browser.call("Page.addScriptToEvaluateOnNewDocument", source="delete window.WebAssembly;")
    browser.call("Page.navigate", url=url)
    browser.wait_for("document.readyState === 'complete'", 30, "the page")
    text = browser.evaluate("document.getElementById('status').textContent")
    browser.call("Page.removeScriptToEvaluateOnNewDocument", identifier=script["identifier"])
    checks.expect("needs WebAssembly" in text, "a browser without WebAssembly is told so", repr(text))


def check_high_dpi(browser, page, checks):
    browser.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=2, mobile=False)
    want = [2 * WIDTH, 2 * HEIGHT]
    sizes = "(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; })()"
    try:
        page.wait_until(lambda: browser.evaluate(sizes) == want, 10, "the canvas to follow the pixel ratio")
        ok = True
    except AssertionError:
        ok = False
    checks.expect(ok, "a high-DPI screen gets a canvas of its own pixels", str(browser.evaluate(sizes)))


def main():
    build, levels, shots, native = sys.argv[1:5]
    started = time.monotonic()
    os.makedirs(shots, exist_ok=True)
    checks = Checks()
    print("web: the build")
    check_bot_under_node(build, native, checks)
    check_download(build, checks)
    work = tempfile.mkdtemp(prefix="upbounce-web-test-")
    port_file = os.path.join(work, "port")
    server = subprocess.Popen([sys.executable, SERVER, "--port", "0", "--port-file", port_file, "--quiet", build])
    browser = None
    try:
        deadline = time.monotonic() + 10
        while not (os.path.exists(port_file) and open(port_file).read().strip()):
            if time.monotonic() > deadline or server.poll() is not None:
                raise RuntimeError("the page server did not start")
            time.sleep(0.05)
        url = f"http://127.0.0.1:{open(port_file).read().strip()}/index.html?ads=offline"
        browser = Browser(WIDTH, HEIGHT, os.path.join(work, "chromium.log"))
        browser.call("Runtime.enable")
        browser.call("Page.enable")
        browser.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=1,
                     mobile=False)

        print("web: the menu")
        page = open_game(browser, url)
        checks.expect(page.state()["scene"] == 1, "the menu appears")
        play = page.query(cmd="find", target="MenuCanvas/BtnPlay")
        checks.expect(play.get("activeInHierarchy") is True, "the play button shows", json.dumps(play))
        browser.screenshot(os.path.join(shots, "web-menu.png"))
        # The level sharing runs on a database of the page's own (no threads, no sockets there).
        checks.expect("[OnlineDb] seeded 5 sample levels" in browser.console,
                      "the shared-levels database starts with its sample levels", " | ".join(browser.console[-5:]))

        print("web: level 1")
        play_level_one(page, load_trace(levels, 1), shots, checks)

        print("web: reloaded at once")
        browser.call("Page.reload", ignoreCache=True)
        page = open_game(browser, url)
        stored = page.query(cmd="settings")["settings"].get("KEY_NORMAL_LEVEL_DATA")
        checks.expect(stored == '{"listLevelStar":[3,0]}', "the stars survive the reload", repr(stored))
        page.tap("MenuCanvas/BtnPlay")
        page.wait_until(lambda: page.has_popup("PopupGameModes"), 10, "the game-modes popup after a tap")
        checks.expect(True, "a finger's tap opens the game modes")
        time.sleep(0.5)
        checks.expect(page.query(cmd="find", target="Level2").get("interactable") is True, "level 2 is unlocked")
        checks.expect(page.query(cmd="find", target="Level3").get("interactable") is False, "level 3 is still locked")
        refused = page.query(cmd="step", frames=10)
        checks.expect(refused.get("ok") is False, "the page refuses automation input", json.dumps(refused))
        check_high_dpi(browser, page, checks)
        print("web: typing and the clipboard on a phone")
        check_text_input(browser, page, checks, shots)

        print("web: the page elsewhere")
        check_without_webassembly(browser, url, checks)
    except Exception as error:  # a step that cannot go on fails the run with what it saw
        checks.expect(False, "the browser run went through", f"({error})")
        if browser is not None and browser.console:
            print("web: the page's console:\n    " + "\n    ".join(browser.console[-30:]))
    finally:
        if browser is not None:
            browser.close()
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)
    print(f"web: the checks took {time.monotonic() - started:.0f} s")
    print(f"web: {checks.passed} passed, {checks.failed} failed")
    return 0 if checks.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
