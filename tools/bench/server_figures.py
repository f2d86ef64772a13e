#!/usr/bin/python3
"""The level-share server's figures against their goals, as scripts/bench prints them, measured with
wrk beside nginx serving the same bytes as a static file in the same run. Every server runs on the
same four cores (taskset), wrk on others.

Figures: the game's list read at 128 connections (requests/s against nginx's, p99, errors), a
one-level read and a share at 128 connections on SQLite, shares with two server processes on one
PostgreSQL database, the list read while 10,000 idle connections are held, and the list read's p99
at 1,000,000 levels against 500.

Usage: server_figures.py LEVELSHARE_SERVER [--cores 0-3] [--seconds N]
"""

import argparse
import base64
import json
import os
import pwd
import re
import resource
import shutil
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time
import urllib.request

LIST = '/custom-levels.json?orderBy=%22magicNumber%22&limitToFirst=25'
LUA_SHARE = """
counter = 0
local secret = "%s"
request = function()
  counter = counter + 1
  local key = string.format("b%%d-%%d", math.random(1, 1000000000), counter)
  return wrk.format("PUT", "/custom-levels/" .. key .. ".json",
                    {["Content-Type"] = "application/json", ["Authorization"] = "Bearer " .. secret}, body_for(key))
end
body_for = function(key)
  return '%s'
end
"""


def row(figure, value, goal, met):
    shown = "-" if met is None else ("met" if met else "MISSED")
    print(f"| {figure} | {value} | {goal} | {shown} |", flush=True)


def level(name, magic):
    blocks = [{"id": 0, "pos": {"x": 0.5 * i, "y": -4.0 + i}} for i in range(6)]
    blocks.append({"id": 14, "pos": {"x": 0.0, "y": 12.5}})
    return {"name": name, "listBlocks": blocks, "author": "Guest123456", "magicNumber": magic}


def sqlite_store(path, count):
    """A SQLite store of count levels, written as the server keeps its rows (one per level, its sort
    number in the index's columns), far faster than sharing them one by one."""
    db = sqlite3.connect(path)
    db.executescript(
        "CREATE TABLE nodes (path TEXT NOT NULL PRIMARY KEY, parent TEXT NOT NULL, value TEXT NOT NULL,"
        " ord_rank INTEGER NOT NULL, ord_num REAL NOT NULL, ord_str TEXT NOT NULL);"
        "CREATE INDEX nodes_order ON nodes (parent, ord_rank, ord_num, ord_str, path);"
        "CREATE TABLE meta (key TEXT NOT NULL PRIMARY KEY, value TEXT NOT NULL);"
        "INSERT INTO meta VALUES ('indexed_child', 'magicNumber');")
    rows = ((f"custom-levels/L{i:07d}", "custom-levels",
             json.dumps(level(f"Level {i}", (i * 7919) % 2147483000), separators=(",", ":")), 3,
             float((i * 7919) % 2147483000), "") for i in range(count))
    db.executemany("INSERT INTO nodes VALUES (?, ?, ?, ?, ?, ?)", rows)
    db.commit()
    db.close()


class Servers:
    """The processes started for the figures, stopped at the end whatever happens."""

    def __init__(self, binary, cores, work):
        self.binary, self.cores, self.work, self.started = binary, cores, work, []

    def levelshare(self, store, *extra):
        port_file = tempfile.mktemp(dir=self.work)
        process = subprocess.Popen(
            ["taskset", "-c", self.cores, self.binary, "--port", "0", "--port-file", port_file, "--store", store,
             "--log-level", "warn", "--per-address", "20000", "--connections", "16",
             # wrk is one address and one device sending as fast as it can: the limits on what one sender may ask
             # are lifted, so the figures are of the serving, not of a 429.
             "--requests-per-minute", "0", "--writes-per-minute", "0", "--levels-per-owner", "0", *extra],
            stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.work, "server.log"), "a"))
        self.started.append(process)
        for _ in range(600):
            if os.path.exists(port_file):
                return f"http://127.0.0.1:{open(port_file).read().strip()}"
            if process.poll() is not None:
                raise RuntimeError("levelshare-server stopped: see " + os.path.join(self.work, "server.log"))
            time.sleep(0.05)
        raise RuntimeError("levelshare-server did not start")

    def nginx(self, root):
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
        conf = os.path.join(self.work, "nginx.conf")
        with open(conf, "w") as out:
            out.write(f"worker_processes 4; daemon off; pid {self.work}/nginx.pid; error_log {self.work}/nginx.err;"
                      " worker_rlimit_nofile 30000; events { worker_connections 20000; }"
                      " http { access_log off; server { listen 127.0.0.1:%d backlog=4096; root %s;"
                      " location / { default_type application/json; } } }" % (port, root))
        self.started.append(subprocess.Popen(["taskset", "-c", self.cores, "nginx", "-c", conf, "-p", self.work],
                                             stderr=subprocess.DEVNULL))
        for _ in range(100):
            try:
                socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
                return f"http://127.0.0.1:{port}"
            except OSError:
                time.sleep(0.05)
        raise RuntimeError("nginx did not start")

    def stop(self, process=None):
        for p in [process] if process else list(self.started):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
            if p in self.started:
                self.started.remove(p)


def wrk(url, cores, seconds, script=None, connections=128):
    """requests/s, p99 in ms and errors (socket errors and answers other than 2xx/3xx)."""
    command = ["taskset", "-c", cores, "wrk", "-t", "4", "-c", str(connections), "-d", f"{seconds}s", "--latency"]
    if script:
        command += ["-s", script]
    out = subprocess.run(command + [url], capture_output=True, text=True, check=True).stdout
    rate = float(re.search(r"Requests/sec:\s+([\d.]+)", out).group(1))
    p99 = re.search(r"99%\s+([\d.]+)(us|ms|s)\b", out)
    p99_ms = float(p99.group(1)) * {"us": 0.001, "ms": 1.0, "s": 1000.0}[p99.group(2)]
    errors = sum(int(n) for n in re.findall(r"(?:connect|read|write|timeout) (\d+)", out))
    non2xx = re.search(r"Non-2xx or 3xx responses: (\d+)", out)
    return rate, p99_ms, errors + (int(non2xx.group(1)) if non2xx else 0)


def share_script(work):
    secret = base64.urlsafe_b64encode(os.urandom(32)).rstrip(b"=").decode()
    path = os.path.join(work, "share.lua")
    with open(path, "w") as out:
        out.write(LUA_SHARE % (secret, json.dumps(level("Shared", 5), separators=(",", ":"))))
    return path


def hold_idle(url, count):
    """count connections that send nothing, from several loopback addresses (a bounded number each)."""
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    port = int(url.rsplit(":", 1)[1])
    held = []
    for i in range(count):
        s = socket.socket()
        s.bind((f"127.0.1.{1 + i // 250}", 0))
        s.connect(("127.0.0.1", port))
        held.append(s)
    return held


def postgres(work):
    """A throwaway PostgreSQL cluster; its URL and process, or None when there is none to start."""
    versions = sorted((d for d in os.listdir("/usr/lib/postgresql") if d.isdigit()), key=int) \
        if os.path.isdir("/usr/lib/postgresql") else []
    if not versions:
        return None
    bin_dir = f"/usr/lib/postgresql/{versions[-1]}/bin"
    folder = tempfile.mkdtemp(prefix="upbounce-pg-bench-")
    as_user = None
    if os.geteuid() == 0:
        nobody = pwd.getpwnam("nobody")
        os.chown(folder, nobody.pw_uid, nobody.pw_gid)

        def as_user():
            os.setgid(nobody.pw_gid)
            os.setuid(nobody.pw_uid)
    subprocess.run([f"{bin_dir}/initdb", "-D", f"{folder}/data", "-U", "postgres", "-A", "trust", "--no-sync",
                    "-E", "UTF8", "--locale=C"], preexec_fn=as_user, check=True, capture_output=True)
    process = subprocess.Popen([f"{bin_dir}/postgres", "-D", f"{folder}/data", "-k", folder, "-c",
                                "listen_addresses=", "-c", "max_connections=200", "-c", "fsync=on"],
                               preexec_fn=as_user, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(200):
        if os.path.exists(f"{folder}/.s.PGSQL.5432"):
            break
        time.sleep(0.05)
    time.sleep(0.5)
    return f"postgresql:///postgres?host={folder}&user=postgres", process, folder


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("server")
    parser.add_argument("--cores", default="0-3", help="the four cores the servers run on")
    parser.add_argument("--client-cores", default="4-7", help="the cores wrk runs on")
    parser.add_argument("--seconds", type=int, default=5)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="upbounce-server-bench-")
    os.chmod(work, 0o755)  # nginx's workers read the file as another user
    servers = Servers(os.path.abspath(args.server), args.cores, work)
    t, cc = args.seconds, args.client_cores
    print("| server figure | measured | goal | |\n|---|---|---|---|")
    try:
        small = os.path.join(work, "small.sqlite")
        sqlite_store(small, 500)
        url = servers.levelshare(small)
        answer = urllib.request.urlopen(url + LIST).read()
        os.makedirs(os.path.join(work, "www"))
        with open(os.path.join(work, "www", "list.json"), "wb") as out:
            out.write(answer)
        static = servers.nginx(os.path.join(work, "www"))
        nginx_rate, nginx_p99, nginx_errors = wrk(static + "/list.json", cc, t)
        if nginx_errors:
            raise RuntimeError(f"nginx failed {nginx_errors} requests: see {work}/nginx.err")
        rate, p99, errors = wrk(url + LIST, cc, t)
        row(f"list read, 128 connections, req/s (nginx: {nginx_rate:,.0f}, {len(answer):,} bytes)",
            f"{rate:,.0f} ({rate / nginx_rate:.2f} of nginx)", ">= 0.3 of nginx", rate >= 0.3 * nginx_rate)
        row(f"list read p99 (nginx: {nginx_p99:.1f} ms)", f"{p99:.1f} ms", "<= 25 ms", p99 <= 25)
        row("list read errors", str(errors), "0", errors == 0)
        rate, _, errors = wrk(url + "/custom-levels/L0000007.json", cc, t)
        row("one-level read, 128 connections, req/s (SQLite)", f"{rate:,.0f} ({errors} errors)", ">= 20,000",
            rate >= 20000 and errors == 0)
        script = share_script(work)
        rate, _, errors = wrk(url, cc, t, script)
        row("share, 128 connections, req/s (SQLite)", f"{rate:,.0f} ({errors} errors)", ">= 5,000",
            rate >= 5000 and errors == 0)

        held = hold_idle(url, 10000)
        rate, p99, errors = wrk(url + LIST, cc, t)
        row("list read p99 with 10,000 idle connections held", f"{p99:.1f} ms ({errors} errors)", "<= 50 ms",
            p99 <= 50 and errors == 0)
        for s in held:
            s.close()
        _, small_p99, _ = wrk(url + LIST, cc, t)
        servers.stop()
        uncached = servers.levelshare(small, "--cache-ms", "0")
        _, small_uncached, _ = wrk(uncached + LIST, cc, t)
        servers.stop()

        big = os.path.join(work, "big.sqlite")
        sqlite_store(big, 1_000_000)
        url = servers.levelshare(big)
        urllib.request.urlopen(url + LIST).read()
        _, big_p99, _ = wrk(url + LIST, cc, t)
        row("list read p99, 1,000,000 levels against 500", f"{big_p99:.1f} ms against {small_p99:.1f} ms",
            "<= 1.5x", big_p99 <= 1.5 * max(small_p99, 1.0))
        servers.stop()
        url = servers.levelshare(big, "--cache-ms", "0")
        _, big_uncached, _ = wrk(url + LIST, cc, t)
        row("the same, nothing kept (--cache-ms 0)", f"{big_uncached:.1f} ms against {small_uncached:.1f} ms",
            "<= 1.5x", big_uncached <= 1.5 * max(small_uncached, 1.0))
        servers.stop()

        cluster = postgres(work)
        if cluster is None:
            row("shares, two processes on one PostgreSQL database, req/s", "no PostgreSQL installed", ">= 10,000",
                False)
        else:
            pg_url, pg_process, pg_folder = cluster
            try:
                first = servers.levelshare(pg_url)
                second = servers.levelshare(pg_url)
                # Two wrk runs at once, one per process, each with half the connections.
                runs = [subprocess.Popen([sys.executable, __file__, "--wrk-only", u, cc, str(t), script],
                                         stdout=subprocess.PIPE, text=True) for u in (first, second)]
                results = [json.loads(r.communicate()[0]) for r in runs]
                rate = sum(r[0] for r in results)
                errors = sum(r[2] for r in results)
                row("shares, two processes on one PostgreSQL database, req/s", f"{rate:,.0f} ({errors} errors)",
                    ">= 10,000", rate >= 10000 and errors == 0)
            finally:
                servers.stop()
                pg_process.terminate()
                pg_process.wait(30)
                shutil.rmtree(pg_folder, ignore_errors=True)
    finally:
        servers.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--wrk-only":
        url, cores, seconds, script = sys.argv[2:6]
        print(json.dumps(wrk(url, cores, int(seconds), script, connections=64)))
    else:
        main()
