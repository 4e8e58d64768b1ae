#!/usr/bin/python3
"""make web-serve's server (web/serve.py) as a program: odd requests and
arguments, clients that leave, compression.

    serve_test.py SERVE_PY SITE_DIR

Every answer is a well-formed HTTP answer or the connection's end, and
nothing but the start line is ever written: no traceback.
"""
import gzip
import hashlib
import http.client
import os
import pathlib
import socket
import struct
import subprocess
import sys
import time
import unittest

SERVE, SITE = (pathlib.Path(argument) for argument in sys.argv[1:3])


def run_serve(*arguments):
    return subprocess.run([sys.executable, str(SERVE), *arguments], capture_output=True, text=True, timeout=30)


class ServeTest(unittest.TestCase):
    def setUp(self):
        self.process = subprocess.Popen([sys.executable, str(SERVE), str(SITE), "0"],
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.start_line = self.process.stdout.readline()
        self.port = int(self.start_line.split("127.0.0.1:")[1].split("/")[0])

    def tearDown(self):
        self.process.terminate()
        _, errors = self.process.communicate(timeout=10)
        self.assertEqual(errors, "", "the server wrote to its error output")

    def get(self, path, headers=None, method="GET"):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=20)
        connection.request(method, path, headers=headers or {})
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def test_start_line_is_french(self):
        self.assertEqual(self.start_line, f"tempolift web : http://127.0.0.1:{self.port}/ (Ctrl+C pour arrêter)\n")

    def test_odd_paths_get_a_french_answer(self):
        for path, status in [("/%00", 404), ("/index.html%00.js", 404), ("/page.js%00", 404), ("/absent.js", 404),
                             ("/..%2f..%2fetc%2fpasswd", 404), ("/" + "a" * 5000, 404), ("/?%00", 200)]:
            with self.subTest(path=path[:40]):
                response, body = self.get(path)
                self.assertEqual(response.status, status)
                if status == 404:
                    self.assertIn("Fichier introuvable", body.decode())
                    self.assertIn('lang="fr"', body.decode())

    def test_folders_are_not_listed(self):
        folder = SITE / "a-folder-without-a-page"
        folder.mkdir(exist_ok=True)
        try:
            response, body = self.get("/a-folder-without-a-page/")
        finally:
            folder.rmdir()
        self.assertEqual(response.status, 404)
        self.assertNotIn(b"Directory listing", body)

    def test_malformed_requests(self):
        for request in [b"GARBAGE\r\n\r\n", b"GET / HTTP/9.9\r\n\r\n", b"\x00\x01\x02\r\n\r\n",
                        b"GET /" + b"x" * 70000 + b" HTTP/1.1\r\n\r\n", b"BREW / HTTP/1.1\r\n\r\n"]:
            with self.subTest(request=request[:20]):
                with socket.create_connection(("127.0.0.1", self.port), timeout=20) as client:
                    client.sendall(request)
                    answer = b""
                    while chunk := client.recv(65536):
                        answer += chunk
                self.assertRegex(answer, rb"^HTTP/1\.[01] [45]\d\d ")

    def test_clients_that_leave_midway(self):
        # Reset (RST) while the core is on its way, many times over.
        for _ in range(20):
            client = socket.create_connection(("127.0.0.1", self.port), timeout=20)
            client.sendall(b"GET /tempolift_core.wasm HTTP/1.1\r\nHost: x\r\n\r\n")
            client.recv(10)
            client.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            client.close()
        # The server still answers.
        response, _ = self.get("/")
        self.assertEqual(response.status, 200)

    def test_half_sent_requests_are_let_go(self):
        # Clients that send half a request and say nothing more: the server
        # closes each connection once its time is up, and ends its thread.
        clients = [socket.create_connection(("127.0.0.1", self.port), timeout=60) for _ in range(50)]
        try:
            for client in clients:
                client.sendall(b"GET / HTTP/1.1\r\nHost: 127.0")
            for client in clients:
                self.assertEqual(client.recv(1), b"")
        finally:
            for client in clients:
                client.close()
        tasks = pathlib.Path(f"/proc/{self.process.pid}/task")
        deadline = time.monotonic() + 10
        while len(os.listdir(tasks)) > 1 and time.monotonic() < deadline:
            time.sleep(0.1)
        self.assertEqual(len(os.listdir(tasks)), 1, "threads of the server still running")
        response, _ = self.get("/")
        self.assertEqual(response.status, 200)

    def test_compression_as_hosts_send(self):
        for name, content_type in [("index.html", "text/html"), ("page.js", "text/javascript"),
                                   ("tempolift_core.js", "text/javascript"), ("tempolift_core.wasm", "application/wasm"),
                                   ("manifest.webmanifest", "application/manifest+json")]:
            with self.subTest(name=name):
                whole = (SITE / name).read_bytes()
                response, body = self.get("/" + name, {"Accept-Encoding": "gzip, deflate, br"})
                self.assertEqual(response.getheader("Content-Type"), content_type)
                self.assertEqual(response.getheader("Content-Encoding"), "gzip")
                self.assertEqual(int(response.getheader("Content-Length")), len(body))
                self.assertLess(len(body), len(whole))
                self.assertEqual(gzip.decompress(body), whole)
                response, body = self.get("/" + name)
                self.assertIsNone(response.getheader("Content-Encoding"))
                self.assertEqual(body, whole)
                response, body = self.get("/" + name, {"Accept-Encoding": "gzip"}, method="HEAD")
                self.assertEqual((response.status, body), (200, b""))
        # Pictures are compressed already: they go as they are.
        response, body = self.get("/icon.png", {"Accept-Encoding": "gzip"})
        self.assertIsNone(response.getheader("Content-Encoding"))
        self.assertEqual(body, (SITE / "icon.png").read_bytes())

    def test_gzip_only_where_the_client_takes_it(self):
        # Accept-Encoding as RFC 9110 reads it: a weight of 0 refuses.
        for accepted, gzipped in [("gzip", True), ("GZIP", True), ("x-gzip", True), ("*", True),
                                  ("deflate, gzip;q=0.5", True), ("br;q=1, gzip;q=0.001", True),
                                  ("gzip;q=0", False), ("gzip; q=0.0", False), ("gzip;q=0, *", False),
                                  ("*;q=0", False), ("identity", False), ("gzip;q=x", False), ("", False)]:
            with self.subTest(accepted=accepted):
                response, body = self.get("/page.js", {"Accept-Encoding": accepted})
                self.assertEqual(response.getheader("Content-Encoding"), "gzip" if gzipped else None)
                self.assertEqual(gzip.decompress(body) if gzipped else body, (SITE / "page.js").read_bytes())

    def test_conditional_requests(self):
        # Compressed or not, a copy the client holds is answered 304 with no
        # body, by its tag first (If-None-Match), else by its time.
        for name, accepted in [("index.html", "gzip"), ("index.html", ""), ("icon.png", "gzip")]:
            with self.subTest(name=name, accepted=accepted):
                first, _ = self.get("/" + name, {"Accept-Encoding": accepted})
                tag, modified = first.getheader("ETag"), first.getheader("Last-Modified")
                self.assertRegex(tag, r'^"[0-9a-f]{64}(-gzip)?"$')
                for conditions, status in [({"If-None-Match": tag}, 304), ({"If-None-Match": f'"x", W/{tag}'}, 304),
                                           ({"If-None-Match": "*"}, 304), ({"If-Modified-Since": modified}, 304),
                                           ({"If-None-Match": '"x"', "If-Modified-Since": modified}, 200),
                                           ({"If-Modified-Since": "Thu, 01 Jan 1970 00:00:00 GMT"}, 200),
                                           ({"If-Modified-Since": "not a date"}, 200)]:
                    response, body = self.get("/" + name, {"Accept-Encoding": accepted, **conditions})
                    self.assertEqual(response.status, status, conditions)
                    self.assertEqual(response.getheader("ETag"), tag)
                    self.assertEqual(body == b"", status == 304)
        # Answers of HTTP/1.1, whose tags browsers take, each on a connection of its own.
        self.assertEqual((first.version, first.getheader("Connection")), (11, "close"))
        # The compressed text is a representation of its own, with a tag of its own.
        plain, _ = self.get("/index.html")
        packed, _ = self.get("/index.html", {"Accept-Encoding": "gzip"})
        self.assertNotEqual(plain.getheader("ETag"), packed.getheader("ETag"))
        response, _ = self.get("/index.html", {"Accept-Encoding": "gzip", "If-None-Match": plain.getheader("ETag")})
        self.assertEqual(response.status, 200)

    def test_cache_control_as_static_hosts_send_it(self):
        # Kept a year when the address names the file's version (the first
        # 16 digits of its SHA-256), asked for again otherwise.
        version = hashlib.sha256((SITE / "core.js").read_bytes()).hexdigest()[:16]
        for path, cache in [("/core.js?v=" + version, "public, max-age=31536000, immutable"), ("/core.js", "no-cache"),
                            ("/core.js?v=0123456789abcdef", "no-cache"), ("/", "no-cache"), ("/index.html", "no-cache"),
                            ("/service-worker.js", "no-cache")]:
            with self.subTest(path=path):
                response, _ = self.get(path, {"Accept-Encoding": "gzip"})
                self.assertEqual((response.status, response.getheader("Cache-Control")), (200, cache))


class ArgumentsTest(unittest.TestCase):
    def test_bad_arguments_give_one_french_line(self):
        with socket.socket() as taken:
            taken.bind(("127.0.0.1", 0))
            taken.listen()
            busy = str(taken.getsockname()[1])
            for arguments, status, line in [
                    ([str(SITE), "abc"], 2, "tempolift web : port invalide « abc » : un nombre de 0 à 65535"),
                    ([str(SITE), "70000"], 2, "tempolift web : port invalide « 70000 » : un nombre de 0 à 65535"),
                    ([str(SITE), "-1"], 2, "tempolift web : port invalide « -1 » : un nombre de 0 à 65535"),
                    ([str(SITE)], 2, "tempolift web : usage : serve.py DOSSIER_DU_SITE PORT"),
                    ([], 2, "tempolift web : usage : serve.py DOSSIER_DU_SITE PORT"),
                    ([str(SITE / "absent"), "0"], 1, f"tempolift web : pas de dossier « {SITE / 'absent'} » (make web le crée)"),
                    ([str(SITE), busy], 1, f"tempolift web : impossible de servir sur 127.0.0.1:{busy} : port déjà pris")]:
                with self.subTest(arguments=arguments[1:]):
                    run = run_serve(*arguments)
                    self.assertEqual((run.returncode, run.stdout, run.stderr), (status, "", line + "\n"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
