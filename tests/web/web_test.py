#!/usr/bin/python3
"""Plays the browser build in headless Chromium as a player would, served by the level-share server
beside its API: the menu appears, level 1 is won with its recorded trace through real mouse events on
the page while the copy of the saves to IndexedDB is held from ending, the page is reloaded at once
and level 2 is unlocked; a level shared from one browser shows on another's Online tab; a second
visit starts with the network off. Writes web-menu.png, web-level.png and web-online-shared.png into
the screenshot folder.

Also checks that the endless bot gives the same line under node as the native program, that the
download stays small and goes out compressed, that the manifest's icons are there, that a browser
without WebAssembly is told so, and that a high-DPI screen gets a sharp canvas.

Usage: tests/web/web_test.py BUILD_DIR LEVELS_DIR SCREENSHOT_DIR NATIVE_PROGRAM LEVELSHARE_SERVER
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
from install_checks import check_compressed, check_loading_bar, check_manifest, check_offline  # noqa: E402
from page import Checks, open_game, start_server  # noqa: E402
from sharing_checks import check_sharing  # noqa: E402
from text_checks import check_text_input  # noqa: E402

WIDTH, HEIGHT = 540, 960
MAX_DOWNLOAD = 1.5 * 1024 * 1024  # bytes, gzipped
BOT = ["--headless", "--endless", "--bot", "--frames", "3000", "--seed", "7"]


def load_trace(levels, number):
    with open(os.path.join(levels, f"level_{number:02d}.trace.json")) as f:
        return json.load(f)


def play_level_one(page, trace, shots, checks):
    page.click("MenuCanvas/BtnPlay")
    page.wait_until(lambda: page.has_popup("PopupGameModes"), 10, "the game-modes popup")
    time.sleep(0.5)
    # From here on the page runs only the ticks the test grants, so the trace meets the same ticks
    # as it does natively; the input still arrives as mouse events on the canvas.
    page.hold(True)
    # Every copy of the saves to IndexedDB from here on is held from ending, as on a slow device: the
    # win's save then waits behind a copy in flight when the page reloads.
    page.b.evaluate("Module.upbounceSaves.holdCopies = true; Module.upbounceSaves.flush(); true")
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
    checks.expect(total <= MAX_DOWNLOAD, f"the download is {total / 1048576:.2f} MB gzipped (at most 1.5 MB)")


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
    build, levels, shots, native, server_program = sys.argv[1:6]
    started = time.monotonic()
    os.makedirs(shots, exist_ok=True)
    checks = Checks()
    print("web: the build")
    check_bot_under_node(build, native, checks)
    check_download(build, checks)
    work = tempfile.mkdtemp(prefix="upbounce-web-test-")
    server = None
    browser = None
    try:
        server, origin = start_server(server_program, build, work)
        url = f"{origin}/index.html?ads=offline"
        check_compressed(origin, checks)
        check_manifest(origin, checks)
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
        # The page's own origin is its level-share server.
        checks.expect("info online: init success" in browser.console, "the page shares levels through its server",
                      " | ".join(browser.console[-5:]))

        print("web: level 1")
        play_level_one(page, load_trace(levels, 1), shots, checks)

        print("web: reloaded at once, with the copy to IndexedDB still running")
        pending = browser.evaluate("Module.upbounceSaves.pending()")
        checks.expect(pending is True, "the win's save is still on its way to IndexedDB", repr(pending))
        browser.call("Page.reload", ignoreCache=True)
        page = open_game(browser, url)
        stored = page.query(cmd="settings")["settings"].get("KEY_NORMAL_LEVEL_DATA")
        checks.expect(stored == '{"listLevelStar":[3,0]}', "the stars survive the reload", repr(stored))
        spare = "localStorage.getItem(Module.upbounceSaves.spareKey) === null"
        try:
            page.wait_until(lambda: browser.evaluate(spare), 20, "the spare copy to be dropped")
            dropped = True
        except AssertionError:
            dropped = False
        checks.expect(dropped, "once IndexedDB holds the progress, the spare copy in localStorage goes")
        browser.call("Page.reload", ignoreCache=True)
        page = open_game(browser, url)
        stored = page.query(cmd="settings")["settings"].get("KEY_NORMAL_LEVEL_DATA")
        checks.expect(stored == '{"listLevelStar":[3,0]}', "IndexedDB alone keeps them at the next reload", repr(stored))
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
        browser.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=1,
                     mobile=False)

        print("web: sharing between two browsers")
        page = check_sharing(browser, page, url, origin, work, shots, checks)

        print("web: installed")
        check_loading_bar(browser, url, build, checks)
        page = check_offline(browser, url, checks)

        print("web: the page elsewhere")
        check_without_webassembly(browser, url, checks)
    except Exception as error:  # a step that cannot go on fails the run with what it saw
        checks.expect(False, "the browser run went through", f"({error})")
        if browser is not None and browser.console:
            print("web: the page's console:\n    " + "\n    ".join(browser.console[-30:]))
    finally:
        if browser is not None:
            browser.close()
        if server is not None:
            server.terminate()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)
    print(f"web: the checks took {time.monotonic() - started:.0f} s")
    print(f"web: {checks.passed} passed, {checks.failed} failed")
    return 0 if checks.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
