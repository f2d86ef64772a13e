"""Typing and the clipboard on a phone in the browser build: the page's unseen text entry over the
focused field, text from a phone keyboard or IME (CDP's Input.insertText), keys, and the system
clipboard for copying and pasting level codes."""

import json
import os
import time

PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True}
ENTRY = "document.getElementById('upbounce-text-entry')"


def entry_state(browser):
    """The page's text entry as the page sees it, or None when there is none."""
    return browser.evaluate(
        f"(() => {{ const e = {ENTRY}; if (!e) return null; const r = e.getBoundingClientRect();"
        " const s = getComputedStyle(e);"
        " return {focused: document.activeElement === e, label: e.getAttribute('aria-label'),"
        " left: r.left, top: r.top, width: r.width, height: r.height, font: parseFloat(s.fontSize),"
        " opacity: parseFloat(s.opacity), enterkeyhint: e.getAttribute('enterkeyhint'),"
        " autocapitalize: e.getAttribute('autocapitalize'), autocorrect: e.getAttribute('autocorrect')}; })()")


def field_page_box(browser, page, target):
    """The page box (CSS pixels, origin top left) of a text field's screen rect, and the field."""
    found = page.query(cmd="find", target=target)
    rect = found.get("rect")
    if not rect:
        raise AssertionError(f"{target} has no screen rect: {found}")
    left, top, width, height, pixels_w, pixels_h = browser.evaluate(
        "(() => { const c = document.getElementById('canvas'); const r = c.getBoundingClientRect();"
        " return [r.left, r.top, r.width, r.height, c.width, c.height]; })()")
    sx, sy = width / pixels_w, height / pixels_h
    box = {"left": left + rect["x"] * sx, "top": top + (pixels_h - rect["y"] - rect["height"]) * sy,
           "width": rect["width"] * sx, "height": rect["height"] * sy}
    return box, found


def key(browser, name, code, vk, modifiers=0, commands=None, text=None):
    """A key's press and release, as a desktop keyboard sends them."""
    down = {"type": "keyDown" if text else "rawKeyDown", "key": name, "code": code, "windowsVirtualKeyCode": vk,
            "nativeVirtualKeyCode": vk, "modifiers": modifiers}
    if text:
        down["text"] = text
        down["unmodifiedText"] = text
    if commands:
        down["commands"] = commands
    browser.call("Input.dispatchKeyEvent", **down)
    browser.call("Input.dispatchKeyEvent", type="keyUp", key=name, code=code, windowsVirtualKeyCode=vk,
                 nativeVirtualKeyCode=vk, modifiers=modifiers)


def field_text(page, target):
    return page.query(cmd="find", target=target).get("text")


def wait_text(page, target, want, what):
    try:
        page.wait_until(lambda: field_text(page, target) == want, 5, what)
        return True
    except AssertionError:
        return False


def check_entry_over_field(browser, page, checks, target, what, label):
    """The entry is there, focused, unseen and over the field, named `label`."""
    try:
        page.wait_until(lambda: (entry_state(browser) or {}).get("focused") is True, 5, "the page's text entry")
    except AssertionError:
        pass
    entry = entry_state(browser)
    checks.expect(entry is not None and entry["focused"], f"{what}: the page's text entry is there and focused",
                  json.dumps(entry))
    if entry is None:
        return False
    box, found = field_page_box(browser, page, target)
    near = all(abs(entry[k] - box[k]) <= 1.5 for k in ("left", "top", "width", "height"))
    checks.expect(found.get("focused") is True and near and box["width"] > 100,
                  f"{what}: it lies over the game's focused field", f"entry {json.dumps(entry)} field {box}")
    checks.expect(entry["label"] == label and entry["font"] >= 16 and entry["opacity"] < 0.05 and
                  entry["enterkeyhint"] == "done" and entry["autocapitalize"] == "off" and
                  entry["autocorrect"] == "off", f"{what}: it is named, unseen and does not zoom the page",
                  json.dumps(entry))
    return True


def open_popup(page, button, popup):
    page.tap(button)
    page.wait_until(lambda: page.has_popup(popup), 10, popup)
    time.sleep(0.6)  # the popup's opening animation moves the field


def close_confirm(page):
    page.wait_until(lambda: page.has_popup("PopupConfirm"), 10, "the confirm popup")
    time.sleep(0.6)
    message = page.query(cmd="find", target="PopupConfirm/Content/Message").get("text", "")
    page.tap("PopupConfirm/Content/BtnOk")
    page.wait_until(lambda: not page.has_popup("PopupConfirm"), 10, "the confirm popup to close")
    return message


def check_rename(browser, page, checks, shots):
    field = "InputName"
    open_popup(page, "ObjUserName", "PopupChangeName")
    title = page.query(cmd="find", target="PopupChangeName/Content/Title").get("text")
    if not check_entry_over_field(browser, page, checks, field, "the name", title or "(no title)"):
        return
    browser.screenshot(os.path.join(shots, "web-keyboard.png"))
    before = field_text(page, field)

    # What a phone keyboard or an IME commits arrives as text, once.
    browser.call("Input.insertText", text="Zoé")
    checks.expect(wait_text(page, field, before + "Zoé", "the typed text"), "text from the phone keyboard is typed",
                  repr(field_text(page, field)))
    # An IME's composition shows as it grows and gives way to what it commits.
    browser.call("Input.imeSetComposition", text="ni", selectionStart=2, selectionEnd=2)
    composing = wait_text(page, field, before + "Zoéni", "the composition")
    browser.call("Input.insertText", text="你")
    checks.expect(composing and wait_text(page, field, before + "Zoé你", "the committed composition"),
                  "an IME's composition is shown and replaced by what it commits", repr(field_text(page, field)))
    key(browser, "Backspace", "Backspace", 8)
    # A desktop key with text types it once: SDL does not type it a second time.
    key(browser, "k", "KeyK", 75, text="k")
    checks.expect(wait_text(page, field, before + "Zoék", "a key's text"), "a desktop key types its letter once",
                  repr(field_text(page, field)))
    for _ in range(2):
        key(browser, "Backspace", "Backspace", 8)
    checks.expect(wait_text(page, field, before + "Zo", "the backspaces"), "Backspace takes the last letters away",
                  repr(field_text(page, field)))
    key(browser, "Enter", "Enter", 13, text="\r")
    try:
        page.wait_until(lambda: page.query(cmd="find", target=field).get("focused") is False and
                        entry_state(browser) is None, 5, "the editing to end")
        ended = True
    except AssertionError:
        ended = False
    checks.expect(ended and field_text(page, field) == before + "Zo",
                  "Enter ends the editing and the page's text entry goes away", json.dumps(entry_state(browser)))
    page.tap("PopupChangeName/Content/BtnClose")
    page.wait_until(lambda: not page.has_popup("PopupChangeName"), 10, "the name dialog to close")


def own_level(browser, page):
    """Makes the first own level, named by typing: a new one in the editor, and back home to the
    own-levels tab. Its name, or None when it could not be made."""
    page.tap("BtnAddLevel")
    page.wait_until(lambda: page.has_popup("PopupChangeName"), 10, "the new level's name dialog")
    time.sleep(0.6)
    page.wait_until(lambda: (entry_state(browser) or {}).get("focused") is True, 5, "the page's text entry")
    browser.call("Input.insertText", text="Sky 7")
    if not wait_text(page, "InputName", "Sky 7", "the level's name"):
        return None
    page.tap("BtnChangeNoAds")
    page.wait_until(lambda: page.state().get("gameMode") == 2, 30, "the editor")
    time.sleep(1.0)
    page.tap("GameplayUI/BtnPause")
    page.wait_until(lambda: page.has_popup("PopupPause"), 10, "the pause popup")
    time.sleep(0.6)
    page.tap("PopupPause/Content/BtnHome")
    page.wait_until(lambda: page.state().get("scene") == 1, 30, "the menu")
    time.sleep(1.5)
    return page.query(cmd="find", target="CustomLevel1/Card/TxtLvlName").get("text")


def check_clipboard(browser, page, checks, origin):
    browser.call("Browser.grantPermissions", origin=origin,
                 permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
    read = "navigator.clipboard.readText()"
    write = "(text) => navigator.clipboard.writeText(text).then(() => true)"
    browser.evaluate(f"({write})('not a level code')", await_promise=True)

    name = own_level(browser, page)
    checks.expect(name == "Sky 7", "a new level is named by typing", repr(name))
    page.tap("CustomLevel1/Card/BtnCopyCode")
    message = close_confirm(page)
    code = browser.evaluate(read, await_promise=True)
    checks.expect(message.startswith("Level code copied.") and code.startswith("UB:") and len(code) > 20,
                  "Copy code puts the level's code on the system clipboard", repr(code)[:80])
    levels = len(json.loads(page.query(cmd="settings")["settings"].get("KEY_CUSTOM_LEVEL_DATA", "{}"))
                 .get("listLevels", []))

    field = "InputCode"
    open_popup(page, "BtnPasteCode", "PopupPasteLevelCode")
    if not check_entry_over_field(browser, page, checks, field, "the level code", "Level code"):
        return
    # The keyboard's paste into the page's entry brings the system clipboard's text.
    browser.evaluate(f"({write})('UB:pasted')", await_promise=True)
    key(browser, "v", "KeyV", 86, modifiers=2, commands=["paste"])
    checks.expect(wait_text(page, field, "UB:pasted", "the pasted text"), "Ctrl+V pastes the system clipboard",
                  repr(field_text(page, field)))
    # The dialog's Paste button asks the system clipboard, which answers a little later.
    browser.evaluate(f"({write})({json.dumps(code)})", await_promise=True)
    page.tap("PopupPasteLevelCode/Content/BtnPaste")
    checks.expect(wait_text(page, field, code, "the code from the Paste button"),
                  "the Paste button takes the system clipboard's code", repr(field_text(page, field))[:80])
    page.tap("PopupPasteLevelCode/Content/BtnAdd")
    message = close_confirm(page)
    stored = json.loads(page.query(cmd="settings")["settings"].get("KEY_CUSTOM_LEVEL_DATA", "{}"))
    checks.expect(message.startswith("Level added") and len(stored.get("listLevels", [])) == levels + 1,
                  "the pasted code adds its level", repr(message))


def check_text_input(browser, page, checks, shots):
    """Run with the game-modes popup open on the menu."""
    origin = browser.evaluate("location.origin")
    browser.call("Emulation.setDeviceMetricsOverride", **PHONE)
    want = [PHONE["width"] * 2, round(PHONE["width"] * 16 / 9) * 2]
    page.wait_until(lambda: abs(browser.evaluate("document.getElementById('canvas').width") - want[0]) <= 2, 10,
                    "the canvas to follow the phone screen")
    time.sleep(0.5)
    # The own-levels tab opens with level 1's stars: when the reload lost them, say so rather than time out.
    stars = page.query(cmd="settings")["settings"].get("KEY_NORMAL_LEVEL_DATA")
    if stars != '{"listLevelStar":[3,0]}':
        checks.expect(False, "the own-levels tab can open for the text checks (it needs level 1's stars)", repr(stars))
        return
    page.tap("TabMyLevels")
    page.wait_until(lambda: page.query(cmd="find", target="TabCustomLocalMode").get("activeInHierarchy"), 10,
                    "the own-levels tab")
    time.sleep(0.6)
    check_rename(browser, page, checks, shots)
    check_clipboard(browser, page, checks, origin)
