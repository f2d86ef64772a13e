"""Level sharing between two browsers through the level-share server that also serves the page: one
player shares a level of their own from its card, another (a fresh browser: another device) finds it
on the Online tab, with the counts the server keeps of it. Writes web-online-shared.png."""

import json
import os
import time
import urllib.request

from cdp import Browser
from page import open_game, start_from_saves

LEVEL_NAME = "Cloud Steps"
# Five blocks with the finish rope among them: a level that may be shared.
LEVELS = {"listLevels": [{"uid": "", "name": LEVEL_NAME, "author": "Maya", "collectedStars": 0, "listBlocks": [
    {"id": 0, "pos": {"x": 0.0, "y": -6.0}}, {"id": 0, "pos": {"x": 0.0, "y": -3.0}},
    {"id": 13, "pos": {"x": 0.0, "y": -1.5}}, {"id": 0, "pos": {"x": 0.0, "y": 0.0}},
    {"id": 14, "pos": {"x": 0.0, "y": 6.0}}]}]}
UNLOCKED = '{"listLevelStar":[3,3,3,2]}'  # enough stars for the Online tab


def shared_names(origin):
    """The names of the levels the server lists, as a stranger's client would read them."""
    query = "orderBy=%22magicNumber%22&limitToFirst=100"  # the server lists no more at once
    with urllib.request.urlopen(f"{origin}/custom-levels.json?{query}", timeout=10) as reply:
        levels = json.load(reply) or {}
    return [level.get("name") for level in levels.values() if isinstance(level, dict)]


def tap_when_shown(page, target):
    page.wait_until(lambda: page.query(cmd="find", target=target).get("interactable") is True, 10, target)
    time.sleep(0.3)  # past the list's slide-in, whose positions the tap would otherwise miss
    page.tap(target)


def share_from_first(browser, page, url, checks):
    page = start_from_saves(browser, page, url, {"KEY_NORMAL_LEVEL_DATA": UNLOCKED,
                                                 "KEY_CUSTOM_LEVEL_DATA": json.dumps(LEVELS),
                                                 "KEY_USER_NAME": "Maya"})
    page.tap("MenuCanvas/BtnPlay")
    page.wait_until(lambda: page.has_popup("PopupGameModes"), 10, "the game-modes popup")
    tap_when_shown(page, "TabMyLevels")
    tap_when_shown(page, "CustomLevel1/Card/BtnShare")
    shown = lambda panel: page.query(cmd="find", target=f"PopupShareLevel/Content/{panel}").get("activeInHierarchy")
    page.wait_until(lambda: shown("ShareSuccess") or shown("ShareFail") or shown("ShareNeedsConnection"), 20,
                    "the share's outcome")
    checks.expect(shown("ShareSuccess") is True, "a level shared from its card is online",
                  " | ".join(browser.console[-5:]))
    stored = json.loads(page.query(cmd="settings")["settings"]["KEY_CUSTOM_LEVEL_DATA"])
    checks.expect(stored["listLevels"][0]["uid"] != "", "the level keeps the key the server knows it by")
    return page


def check_card_counts(page, checks):
    """The shared level's card reads its counts from the server: nobody has played it yet."""
    card = next((n for n in range(1, 26)
                 if page.query(cmd="find", target=f"OnlineLevel{n}/Card/TxtLvlName").get("text") == LEVEL_NAME), None)
    stats = lambda: page.query(cmd="find", target=f"OnlineLevel{card}/Card/Stats/TxtStats")
    try:
        page.wait_until(lambda: stats().get("activeInHierarchy") is True, 10, "the card's counts")
    except AssertionError:
        pass
    checks.expect(stats().get("text") == "0 plays \u00b7 0% cleared", "the card shows the level's counts",
                  json.dumps(stats()))


def see_on_second(url, origin, work, shots, checks):
    browser = Browser(540, 960, os.path.join(work, "chromium-second.log"))
    try:
        browser.call("Runtime.enable")
        browser.call("Page.enable")
        browser.call("Emulation.setDeviceMetricsOverride", width=540, height=960, deviceScaleFactor=1, mobile=False)
        page = open_game(browser, url)
        page = start_from_saves(browser, page, url, {"KEY_NORMAL_LEVEL_DATA": UNLOCKED})
        page.tap("MenuCanvas/BtnPlay")
        page.wait_until(lambda: page.has_popup("PopupGameModes"), 10, "the game-modes popup")
        tap_when_shown(page, "TabOnline")

        def names():
            # Cards exist for the levels in view only, each named by its place in the list.
            found = []
            for n in range(1, 26):
                card = page.query(cmd="find", target=f"OnlineLevel{n}/Card/TxtLvlName")
                if card.get("found"):
                    found.append(card.get("text"))
            return found

        def scrolled_to_shared():
            # The server places a level by a sort number it draws, so it may be anywhere among the samples:
            # the list is scrolled on, a player's wheel turn at a time, until it shows.
            if LEVEL_NAME in names():
                return True
            browser.mouse("mouseMoved", 270, 600)  # SDL turns the wheel where the pointer last was
            browser.call("Input.dispatchMouseEvent", type="mouseWheel", x=270, y=600, deltaX=0, deltaY=200)
            return False

        try:
            page.wait_until(scrolled_to_shared, 20, "the shared level on the Online tab")
            seen = True
        except AssertionError:
            seen = False
        checks.expect(seen, "another browser finds the level on its Online tab", repr(names()))
        check_card_counts(page, checks)
        time.sleep(0.5)
        browser.screenshot(os.path.join(shots, "web-online-shared.png"))
    finally:
        browser.close()


def check_sharing(browser, page, url, origin, work, shots, checks):
    """Returns the first browser's page, which has been reloaded."""
    checks.expect(LEVEL_NAME not in shared_names(origin), "the server starts without the level")
    page = share_from_first(browser, page, url, checks)
    checks.expect(LEVEL_NAME in shared_names(origin), "the server lists the shared level")
    see_on_second(url, origin, work, shots, checks)
    return page
