"""A copy of the site served, inside the test's process, by make web-serve's
own handler (web/serve.py), with what the page tests need on top: caching
headers a host may send, files held back until the test lets them go or
dropped, files missing or damaged, a record of every answer, and a frame
page that shows the page at a given size.

The copy's index.html records every uncaught error and rejected promise in
window.pageErrors, for the tests to check that none happens.
"""
import io
import pathlib
import shutil
import sys
import threading
import urllib.parse

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import serve  # noqa: E402 (web/, found from here)

RECORD_ERRORS = ("<script>window.pageErrors = [];"
                 "addEventListener('error', event => pageErrors.push(String(event.message)));"
                 "addEventListener('unhandledrejection', event => pageErrors.push(String(event.reason)));</script>")


def copy_site(site, destination):
    """The site in destination, its page recording uncaught errors."""
    shutil.copytree(site, destination)
    page = pathlib.Path(destination) / "index.html"
    page.write_text(page.read_text().replace("<head>", "<head>\n" + RECORD_ERRORS, 1))


# What a broken host sends in place of a damaged file: 230 bytes of junk.
JUNK = bytes(range(230))


class Handler(serve.SiteHandler):
    # The test's headers in place of serve.py's of the same names.
    def send_header(self, name, value):
        if name not in self.server.headers:
            super().send_header(name, value)

    def end_headers(self):
        for name, value in self.server.headers.items():
            super().send_header(name, value)
        super().end_headers()

    def send_head(self):
        parts = urllib.parse.urlsplit(self.path)
        name = parts.path.rsplit("/", 1)[-1]
        if parts.path == "/frame.html":
            return self.frame(urllib.parse.parse_qs(parts.query))
        held = self.server.held.get(name)
        if held:
            held.wait(60)
        if name in self.server.dropped:
            self.close_connection = True
            return None  # no answer: the connection ends
        if name in self.server.missing:
            self.send_error(404)
            return None
        if name in self.server.damaged:
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(name))
            self.send_header("Content-Length", str(len(JUNK)))
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            return io.BytesIO(JUNK)
        return super().send_head()

    def log_request(self, code="-", size="-"):
        self.server.answers.append((urllib.parse.urlsplit(getattr(self, "path", "")).path.rsplit("/", 1)[-1], int(code)))

    def frame(self, query):
        width, height = query["width"][0], query["height"][0]
        body = ("<!doctype html><meta charset=utf-8><body style='margin:0;background:#444'>"
                f"<iframe id=page src='./' style='border:0;width:{width}px;height:{height}px'></iframe>").encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)


class SiteServer:
    """Serves root on a free port of 127.0.0.1 until stop()."""

    def __init__(self, root):
        self.server = serve.SiteServer(("127.0.0.1", 0), lambda *args, **kwargs: Handler(*args, site=str(root), **kwargs))
        self.server.headers, self.server.held, self.server.dropped, self.server.missing = {}, {}, set(), set()
        # Files answered with junk, and each answer sent: the file's name and the status.
        self.server.damaged, self.server.answers = set(), []
        self.origin = f"http://127.0.0.1:{self.server.server_address[1]}"
        self.url = self.origin + "/"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def hold(self, name):
        """Holds name's answers until release()."""
        self.server.held[name] = threading.Event()

    def release(self, name, drop=False):
        if drop:
            self.server.dropped.add(name)
        self.server.held.pop(name).set()

    def stop(self):
        for event in self.server.held.values():
            event.set()
        self.server.shutdown()
        self.server.server_close()
