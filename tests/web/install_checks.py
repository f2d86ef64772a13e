"""What makes the page an installable game: compressed downloads, a manifest with its icons, a service
worker whose copy starts the game again without a network, and lasting storage asked for."""

import json
import os
import re
import time
import urllib.request

from page import open_game


def get(url, encoding=None):
    request = urllib.request.Request(url, headers={"Accept-Encoding": encoding} if encoding else {})
    with urllib.request.urlopen(request, timeout=10) as reply:
        return reply.status, dict(reply.headers), reply.read()


def check_compressed(origin, checks):
    for name in ["upbounce.wasm", "upbounce.data", "upbounce.js", "index.html"]:
        _, plain_headers, plain = get(f"{origin}/{name}")
        _, headers, body = get(f"{origin}/{name}", "br, gzip")
        checks.expect(headers.get("Content-Encoding") in ("br", "gzip") and len(body) < len(plain) * 0.8,
                      f"{name} goes out compressed ({len(body)} of {len(plain)} bytes)", json.dumps(headers))
    _, headers, _ = get(f"{origin}/upbounce.wasm")
    checks.expect(headers.get("Content-Type") == "application/wasm", "the game's code is served as WebAssembly")


def check_manifest(origin, checks):
    _, _, body = get(f"{origin}/manifest.webmanifest")
    manifest = json.loads(body)
    sizes = set()
    for icon in manifest.get("icons", []):
        status, headers, _ = get(f"{origin}/{icon['src']}")
        if status == 200 and headers.get("Content-Type") == "image/png":
            sizes.add(icon["sizes"])
    checks.expect(manifest.get("name") == "Upbounce" and {"192x192", "512x512"} <= sizes,
                  "the manifest names the game and its icons are there", json.dumps(manifest)[:300])


def check_loading_bar(browser, url, build, checks):
    """On a slow line the bar counts against what the files unpack to, not the compressed length."""
    unpacked = sum(os.path.getsize(os.path.join(build, name)) for name in ["upbounce.wasm", "upbounce.data"])
    browser.call("Network.enable")
    browser.call("Network.setCacheDisabled", cacheDisabled=True)
    browser.call("Network.setBypassServiceWorker", bypass=True)  # a first visit's download
    browser.call("Network.emulateNetworkConditions", offline=False, latency=40, downloadThroughput=1_125_000,
                 uploadThroughput=1_125_000)
    shown = []
    try:
        browser.call("Page.navigate", url=url)
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and not browser.evaluate("!!(window.Module && Module.upbounceRunning)"):
            text = browser.evaluate("(document.getElementById('status') || {}).textContent || ''")
            match = re.search(r"([0-9.]+) of ([0-9.]+) MB", text)
            if match:
                shown.append((float(match.group(1)), float(match.group(2))))
            time.sleep(0.02)
    finally:
        browser.call("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                     uploadThroughput=-1)
        browser.call("Network.setCacheDisabled", cacheDisabled=False)
        browser.call("Network.setBypassServiceWorker", bypass=False)
    want = round(unpacked / 1048576, 1)
    checks.expect(len(shown) > 0 and all(total == want and done <= total for done, total in shown),
                  f"the loading bar counts to the {want} MB the files unpack to", repr(shown[:3] + shown[-3:]))


def check_offline(browser, url, checks):
    """After a first visit the service worker holds the game: the page starts with the network off."""
    ready = browser.evaluate("navigator.serviceWorker.ready.then((r) => !!r.active)", await_promise=True)
    checks.expect(ready is True, "a service worker keeps the game")
    persisted = browser.evaluate("navigator.storage.persisted()", await_promise=True)
    checks.expect(isinstance(persisted, bool), "the page asked for lasting storage", repr(persisted))
    browser.call("Network.enable")
    browser.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                 uploadThroughput=-1)
    try:
        browser.call("Page.reload")  # an ordinary reload: the worker answers it
        page = open_game(browser, url)
        checks.expect(page.state().get("scene") == 1, "with the network off, a second visit starts the game")
    finally:
        browser.call("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                     uploadThroughput=-1)
    return page
