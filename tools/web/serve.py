#!/usr/bin/env python3
"""Serves the browser build on the loopback address, with the types browsers need for it and the
build's compressed copies (NAME.br, NAME.gz) to browsers that take them. It serves no level sharing:
`levelshare-server --web DIR` serves the page and the sharing together."""

import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
        ".webmanifest": "application/manifest+json",
    }

    def send_head(self):
        # The plain file's type, the compressed copy's bytes.
        path = self.translate_path(self.path)
        if os.path.isfile(path):
            accepted = [part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")
                        if not part.replace(" ", "").endswith(("q=0", "q=0.0", "q=0.00", "q=0.000"))]
            for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
                if encoding in accepted and os.path.isfile(path + suffix):
                    with open(path + suffix, "rb") as f:
                        body = f.read()
                    self.send_response(200)
                    self.send_header("Content-Type", self.guess_type(path))
                    self.send_header("Content-Encoding", encoding)
                    self.send_header("Content-Length", str(len(body)))
                    self.send_header("Vary", "Accept-Encoding")
                    self.end_headers()
                    return _Bytes(body)
        return super().send_head()

    def end_headers(self):
        # A rebuilt game must not meet an old copy of its other half in the browser's cache.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


class _Bytes:
    """What send_head returns for copyfile to send: a file-like view of bytes in memory."""

    def __init__(self, data):
        self.data = data

    def read(self, size=-1):
        chunk, self.data = (self.data, b"") if size < 0 else (self.data[:size], self.data[size:])
        return chunk

    def close(self):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    parser.add_argument("--quiet", action="store_true")
    parser.add_argument("--port-file", help="write the port taken here once serving")
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    server.verbose = not args.quiet
    if args.port_file:
        with open(args.port_file, "w") as f:
            f.write(str(server.server_address[1]))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
