"""The game's page as the browser checks reach it: its automation hooks, real input events, and the
saves it starts from."""

import base64
import json
import os
import sqlite3
import subprocess
import tempfile
import time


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


def open_game(browser, url):
    browser.call("Page.navigate", url=url)
    browser.wait_for("window.Module !== undefined && Module.upbounceRunning === true", 90, "the game to start")
    page = Page(browser)
    page.wait_until(lambda: page.state().get("scene") == 1, 60, "the menu")
    time.sleep(1.0)  # the scene loader's cover fades out; until then it takes every press
    return page



def settings_file(values):
    """The bytes of a settings file holding these string keys, as the game's store writes it."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "settings.db")
        db = sqlite3.connect(path)
        db.execute("CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)")
        db.executemany("INSERT INTO kv (key, kind, value) VALUES (?, 1, ?)", list(values.items()))
        db.commit()
        db.close()
        with open(path, "rb") as f:
            return f.read()


def start_from_saves(browser, page, url, values):
    """Reloads the page with its saves folder holding just a settings file of these keys. It goes in
    the way the page keeps a visit's last progress for the next one (localStorage), so the game reads
    it at its start like any saved progress."""
    page.wait_until(lambda: browser.evaluate("Module.upbounceSaves.pending()") is False, 20, "the saves to be kept")
    spare = json.dumps({"version": 1, "files": {"settings.db": base64.b64encode(settings_file(values)).decode()}})
    browser.evaluate(f"localStorage.setItem(Module.upbounceSaves.spareKey, {json.dumps(spare)}); true")
    browser.call("Page.reload", ignoreCache=True)
    return open_game(browser, url)


def start_server(server_program, build, work):
    """The level-share server, serving the page beside its API on one origin; returns it and its address."""
    port_file = os.path.join(work, "port")
    server = subprocess.Popen([server_program, "--web", build, "--port", "0", "--port-file", port_file,
                               "--log-level", "warn",
                               "--store", os.path.join(work, "levels.sqlite")], stdout=subprocess.DEVNULL)
    deadline = time.monotonic() + 20
    while not (os.path.exists(port_file) and open(port_file).read().strip()):
        if time.monotonic() > deadline or server.poll() is not None:
            server.kill()
            raise RuntimeError("the level-share server did not start")
        time.sleep(0.05)
    return server, f"http://127.0.0.1:{open(port_file).read().strip()}"
