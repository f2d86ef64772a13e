#!/usr/bin/python3
"""The browser build's figures against their goals, as scripts/bench prints them: what a player
downloads, how long the first menu takes on a 9 Mbit/s line with 40 ms latency, and Lighthouse's
mobile scores (Lighthouse from the npm registry, run on Debian's chromium).

The page is served by the level-share server (`--web`), compressed as a real server sends it.

Usage: page_figures.py BUILD_DIR LEVELSHARE_SERVER LIGHTHOUSE_DIR [--runs N]
  LIGHTHOUSE_DIR holds node_modules/.bin/lighthouse (scripts/bench installs it there).
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from cdp import Browser  # noqa: E402
from page import start_server  # noqa: E402

LINE = {"latency": 40, "downloadThroughput": 9_000_000 / 8, "uploadThroughput": 9_000_000 / 8}
GOALS = {"download": 1.5 * 1024 * 1024, "first_menu_s": 2.5, "performance": 0.9, "accessibility": 0.95,
         "best-practices": 1.0}


def row(figure, value, goal, met):
    print(f"| {figure} | {value} | {goal} | {'met' if met else 'MISSED'} |", flush=True)


def first_menu_seconds(url, work):
    """From the navigation to the menu shown, on a fresh profile behind the throttled line."""
    browser = Browser(540, 960, os.path.join(work, "chromium.log"))
    try:
        browser.call("Page.enable")
        browser.call("Network.enable")
        browser.call("Network.setCacheDisabled", cacheDisabled=True)
        browser.call("Network.emulateNetworkConditions", offline=False, **LINE)
        started = time.monotonic()
        browser.call("Page.navigate", url=url)
        while time.monotonic() - started < 60:
            ready = browser.evaluate("window.Module !== undefined && Module.upbounceRunning === true && "
                                     "JSON.parse(Module.ccall('upbounce_query', 'string', ['string'], "
                                     "['{\"cmd\":\"state\"}'])).scene === 1")
            if ready:
                return time.monotonic() - started
            time.sleep(0.02)
        raise RuntimeError("the menu did not appear within 60 s")
    finally:
        browser.close()


def lighthouse(url, tools, work):
    binary = os.path.join(tools, "node_modules", ".bin", "lighthouse")
    report = os.path.join(work, "lighthouse.json")
    chromium = shutil.which("chromium") or "/usr/bin/chromium"
    flags = "--headless=new --no-sandbox" if os.geteuid() == 0 else "--headless=new"
    subprocess.run([binary, url, "--quiet", f"--chrome-flags={flags}", "--form-factor=mobile",
                    "--only-categories=performance,accessibility,best-practices", "--output=json",
                    f"--output-path={report}"], check=True, env={**os.environ, "CHROME_PATH": chromium},
                   stdout=subprocess.DEVNULL, timeout=300)
    with open(report) as f:
        result = json.load(f)
    return {name: category["score"] for name, category in result["categories"].items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("server")
    parser.add_argument("lighthouse")
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()

    print("| page figure | measured | goal | |\n|---|---|---|---|")
    total = sum(os.path.getsize(os.path.join(args.build, f"{name}.gz"))
                for name in ["index.html", "upbounce.js", "upbounce.wasm", "upbounce.data"])
    row("browser download, gzipped", f"{total / 1048576:.2f} MB", "<= 1.50 MB", total <= GOALS["download"])

    work = tempfile.mkdtemp(prefix="upbounce-page-figures-")
    server = None
    try:
        server, origin = start_server(args.server, args.build, work)
        url = f"{origin}/index.html?ads=offline"
        times = [first_menu_seconds(url, work) for _ in range(args.runs)]
        median = statistics.median(times)
        row(f"first menu at 9 Mbit/s, 40 ms (median of {args.runs})", f"{median:.2f} s", "<= 2.50 s",
            median <= GOALS["first_menu_s"])
        scores = {}
        for _ in range(args.runs):
            for name, score in lighthouse(url, args.lighthouse, work).items():
                scores.setdefault(name, []).append(score)
        for name in ["performance", "accessibility", "best-practices"]:
            value = statistics.median(scores[name])
            row(f"Lighthouse mobile {name} (median of {args.runs})", f"{value:.2f}", f">= {GOALS[name]:.2f}",
                value >= GOALS[name])
    finally:
        if server is not None:
            server.terminate()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
