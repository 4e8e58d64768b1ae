#!/usr/bin/env python3
"""Serves the site on 127.0.0.1 as a static host would, quietly.

    serve.py SITE_DIR PORT

Port 0 takes a free port. The first line written says where the site is;
nothing else is, until the server stops (Ctrl+C) or fails to start. Text
and WebAssembly go out gzip-compressed to browsers that take it, as common
hosts send them; folders are not listed. No request, odd or cut short,
ends in anything but an answer or silence; one that stops coming for 10 s
ends its connection.
"""
import errno
import gzip
import http.server
import io
import os
import sys
import threading
import urllib.parse
from http import HTTPStatus

COMPRESSED_TYPES = {"text/html", "text/css", "text/javascript", "application/wasm", "application/manifest+json"}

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
    # Seconds a connection may stay silent, mid-request or between requests,
    # before it is closed: half-sent requests would hold a thread each.
    timeout = 10
    # Compressed files by path, kept while the file is unchanged.
    compressed_files = {}
    compressed_lock = threading.Lock()

    def __init__(self, *args, site, **kwargs):
        super().__init__(*args, directory=site, **kwargs)

    def log_message(self, format, *args):  # one line at the start, no log per request
        pass

    def send_error(self, code, message=None, explain=None):
        text = ERRORS.get(code, "Erreur du serveur")
        body = (f'<!doctype html>\n<html lang="fr"><meta charset="utf-8"><title>{int(code)} {text}</title>'
                f"<p>{int(code)} : {text}.</p></html>\n").encode()
        self.close_connection = True
        self.send_response(code)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def accepts_gzip(self):
        codings = self.headers.get("Accept-Encoding", "").split(",")
        return "gzip" in (coding.split(";")[0].strip().lower() for coding in codings)

    def send_head(self):
        path = self.translate_path(self.path)
        # A NUL cannot name a file; a folder without a page is not listed.
        if "\0" in path or (os.path.isdir(path) and not os.path.isfile(os.path.join(path, "index.html"))):
            self.send_error(HTTPStatus.NOT_FOUND)
            return None
        if os.path.isdir(path) and urllib.parse.urlsplit(self.path).path.endswith("/"):
            path = os.path.join(path, "index.html")
        content_type = self.guess_type(path)
        if not os.path.isfile(path) or content_type not in COMPRESSED_TYPES or not self.accepts_gzip():
            return super().send_head()
        try:
            body, modified = self.compressed(path)
        except OSError:
            self.send_error(HTTPStatus.NOT_FOUND)
            return None
        self.send_response(HTTPStatus.OK)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", self.date_time_string(modified))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return io.BytesIO(body)

    def compressed(self, path):
        with open(path, "rb") as file:
            status = os.fstat(file.fileno())
            key = (status.st_mtime_ns, status.st_size)
            with self.compressed_lock:
                kept = self.compressed_files.get(path)
            if kept is None or kept[0] != key:
                kept = (key, gzip.compress(file.read(), 9, mtime=0))
                with self.compressed_lock:
                    self.compressed_files[path] = kept
        return kept[1], status.st_mtime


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
