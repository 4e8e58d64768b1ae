#!/usr/bin/env python3
"""Serves the site on 127.0.0.1 as any static host would, quietly.

    serve.py SITE_DIR PORT

Port 0 takes a free port. The first line written says where the site is;
nothing else is, until the server stops (Ctrl+C) or fails to start.
"""
import functools
import http.server
import sys


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    # The types a browser insists on, whatever the machine's mime.types says.
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
    }

    def log_message(self, format, *args):  # one line at the start, no log per request
        pass


def main():
    site, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(SiteHandler, directory=site)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as error:
        sys.exit(f"tempolift web: cannot serve on 127.0.0.1:{port}: {error.strerror}")
    print(f"tempolift web: http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
