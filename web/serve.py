#!/usr/bin/env python3
"""Serves the site on 127.0.0.1 as a static host would, quietly.

    serve.py SITE_DIR PORT

Port 0 takes a free port. The first line written says where the site is;
nothing else is, until the server stops (Ctrl+C) or fails to start. Text
and WebAssembly go out gzip-compressed to browsers that take it, as common
hosts send them; every file with a tag of its contents and its time, which
conditional requests are answered by, and kept a year by browsers when its
address names its version, asked for again at each use otherwise; folders
are not listed. No request, odd or cut short, ends in anything but an
answer or silence; one that stops coming for 10 s ends its connection.
"""
import collections
import datetime
import email.utils
import errno
import gzip
import hashlib
import http.server
import io
import os
import stat
import sys
import threading
import urllib.parse
from http import HTTPStatus

COMPRESSED_TYPES = {"text/html", "text/css", "text/javascript", "application/wasm", "application/manifest+json"}
# The hexadecimal digits of a file's SHA-256 that its versioned address
# carries (web/prerender.mjs writes them).
VERSION_LENGTH = 16
SiteFile = collections.namedtuple("SiteFile", "key content gzipped digest modified")

# The answers' texts, in the page's language.
ERRORS = {
    HTTPStatus.BAD_REQUEST: "Requête invalide",
    HTTPStatus.NOT_FOUND: "Fichier introuvable",
    HTTPStatus.REQUEST_TIMEOUT: "Requête trop lente",
    HTTPStatus.REQUEST_URI_TOO_LONG: "Adresse trop longue",
    HTTPStatus.REQUEST_HEADER_FIELDS_TOO_LARGE: "En-têtes trop longs",
    HTTPStatus.NOT_IMPLEMENTED: "Méthode non prise en charge",
    HTTPStatus.HTTP_VERSION_NOT_SUPPORTED: "Version de HTTP non prise en charge",
}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    # The types a browser insists on, whatever the machine's mime.types says.
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
    }
    # Answers to requests too garbled to name a version carry a status line.
    default_request_version = "HTTP/1.0"
    # HTTP/1.1 answers, whose tags browsers take as validators (Chromium
    # goes by the time alone in an HTTP/1.0 answer, to the second), each on
    # a connection of its own, as before: a server that stops leaves no
    # connection that would go on answering.
    protocol_version = "HTTP/1.1"
    # Seconds a connection may stay silent, mid-request, before it is
    # closed: half-sent requests would hold a thread each.
    timeout = 10
    # The files by path (SiteFile), kept while they are unchanged.
    files = {}
    files_lock = threading.Lock()

    def __init__(self, *args, site, **kwargs):
        super().__init__(*args, directory=site, **kwargs)

    def log_message(self, format, *args):  # one line at the start, no log per request
        pass

    def send_response(self, code, message=None):
        super().send_response(code, message)
        self.send_header("Connection", "close")
        self.close_connection = True

    def send_error(self, code, message=None, explain=None):
        text = ERRORS.get(code, "Erreur du serveur")
        body = (f'<!doctype html>\n<html lang="fr"><meta charset="utf-8"><title>{int(code)} {text}</title>'
                f"<p>{int(code)} : {text}.</p></html>\n").encode()
        self.send_response(code)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def accepts_gzip(self):
        """Whether the client takes gzip: named (or as x-gzip), or under *,
        with a weight above 0, as RFC 9110 reads Accept-Encoding."""
        weights = {}
        for item in self.headers.get("Accept-Encoding", "").split(","):
            coding, *parameters = (part.strip().lower() for part in item.split(";"))
            weight = 1.0
            for parameter in parameters:
                name, _, value = parameter.partition("=")
                if name.strip() == "q":
                    try:
                        weight = float(value)
                    except ValueError:
                        weight = 0.0
            if coding:
                weights[{"x-gzip": "gzip"}.get(coding, coding)] = weight
        return weights.get("gzip", weights.get("*", 0.0)) > 0

    def send_head(self):
        parts = urllib.parse.urlsplit(self.path)
        path = self.translate_path(self.path)
        # A NUL cannot name a file; a folder without a page is not listed.
        if "\0" in path or (os.path.isdir(path) and not os.path.isfile(os.path.join(path, "index.html"))):
            self.send_error(HTTPStatus.NOT_FOUND)
            return None
        if os.path.isdir(path):
            if not parts.path.endswith("/"):
                return super().send_head()  # sent on to the folder's address with its slash
            path = os.path.join(path, "index.html")
        try:
            file = self.site_file(path)
        except OSError:
            self.send_error(HTTPStatus.NOT_FOUND)
            return None
        content_type = self.guess_type(path)
        compressible = content_type in COMPRESSED_TYPES
        gzipped = compressible and self.accepts_gzip()
        # Each representation its own tag, from the contents: a file changed
        # within the second of its last answer is not taken for the same.
        tag = f'"{file.digest}{"-gzip" if gzipped else ""}"'
        unchanged = self.not_modified(tag, file.modified)
        self.send_response(HTTPStatus.NOT_MODIFIED if unchanged else HTTPStatus.OK)
        if not unchanged:
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(file.gzipped if gzipped else file.content)))
            if gzipped:
                self.send_header("Content-Encoding", "gzip")
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", self.date_time_string(file.modified))
        # An address that names the file's contents (the build writes
        # ?v= and their version) is kept for a year unasked, as static hosts
        # keep fingerprinted files; any other is asked for again at each use.
        versioned = urllib.parse.parse_qs(parts.query).get("v") == [file.digest[:VERSION_LENGTH]]
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if versioned else "no-cache")
        if compressible:
            self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return None if unchanged else io.BytesIO(file.gzipped if gzipped else file.content)

    def not_modified(self, tag, modified):
        """Whether a GET or HEAD's conditions find the client's copy current:
        If-None-Match by tag when it is there (weak comparison), else
        If-Modified-Since by the file's time."""
        if self.command not in ("GET", "HEAD"):
            return False
        if "If-None-Match" in self.headers:
            asked = [value.strip().removeprefix("W/") for value in self.headers["If-None-Match"].split(",")]
            return "*" in asked or tag in asked
        try:
            since = email.utils.parsedate_to_datetime(self.headers.get("If-Modified-Since", ""))
        except (TypeError, IndexError, OverflowError, ValueError):
            return False
        if since.tzinfo is None:
            since = since.replace(tzinfo=datetime.timezone.utc)
        return int(modified) <= since.timestamp()

    def site_file(self, path):
        """The file's contents, compressed too, their digest and time, kept
        while the file is unchanged."""
        with open(path, "rb") as opened:
            status = os.fstat(opened.fileno())
            if not stat.S_ISREG(status.st_mode):
                raise IsADirectoryError(path)
            key = (status.st_mtime_ns, status.st_size)
            with self.files_lock:
                kept = self.files.get(path)
            if kept is None or kept.key != key:
                content = opened.read()
                kept = SiteFile(key, content, gzip.compress(content, 9, mtime=0), hashlib.sha256(content).hexdigest(),
                                status.st_mtime)
                with self.files_lock:
                    self.files[path] = kept
        return kept


class SiteServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        error = sys.exc_info()[1]
        if isinstance(error, (ConnectionError, TimeoutError)):
            return  # a client that left before the end of its answer
        print(f"tempolift web : requête de {client_address[0]} abandonnée ({type(error).__name__} : {error})",
              file=sys.stderr, flush=True)


def fail(message, status=1):
    print(f"tempolift web : {message}", file=sys.stderr)
    sys.exit(status)


def main():
    if len(sys.argv) != 3:
        fail("usage : serve.py DOSSIER_DU_SITE PORT", 2)
    site, port_text = sys.argv[1:]
    if not (port_text.isascii() and port_text.isdigit() and int(port_text) <= 65535):
        fail(f"port invalide « {port_text} » : un nombre de 0 à 65535", 2)
    if not os.path.isdir(site):
        fail(f"pas de dossier « {site} » (make web le crée)")
    port = int(port_text)

    def handler(*args, **kwargs):
        return SiteHandler(*args, site=site, **kwargs)
    try:
        server = SiteServer(("127.0.0.1", port), handler)
    except OSError as error:
        causes = {errno.EADDRINUSE: "port déjà pris", errno.EACCES: "port réservé au superutilisateur"}
        fail(f"impossible de servir sur 127.0.0.1:{port} : {causes.get(error.errno, error.strerror)}")
    print(f"tempolift web : http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C pour arrêter)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
