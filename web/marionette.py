"""Firefox ESR driven through Marionette, its built-in remote protocol, behind
a small WebDriver endpoint on 127.0.0.1, so that Selenium drives it as it
drives the other browsers (Debian packages no geckodriver).

Marionette's commands are WebDriver's own under other names: each HTTP
request is passed on as the command of its route and the answer handed back
in WebDriver's shape.
"""
import http.server
import json
import re
import socket
import threading

# WebDriver's routes (after /session/ID) and the Marionette commands they are.
ROUTES = [
    ("DELETE", r"", "WebDriver:DeleteSession"),
    ("POST", r"/url", "WebDriver:Navigate"),
    ("GET", r"/url", "WebDriver:GetCurrentURL"),
    ("POST", r"/back", "WebDriver:Back"),
    ("POST", r"/refresh", "WebDriver:Refresh"),
    ("GET", r"/title", "WebDriver:GetTitle"),
    ("POST", r"/timeouts", "WebDriver:SetTimeouts"),
    ("GET", r"/timeouts", "WebDriver:GetTimeouts"),
    ("POST", r"/execute/sync", "WebDriver:ExecuteScript"),
    ("POST", r"/execute/async", "WebDriver:ExecuteAsyncScript"),
    ("POST", r"/element", "WebDriver:FindElement"),
    ("POST", r"/elements", "WebDriver:FindElements"),
    ("GET", r"/element/active", "WebDriver:GetActiveElement"),
    ("POST", r"/element/(?P<id>[^/]+)/click", "WebDriver:ElementClick"),
    ("POST", r"/element/(?P<id>[^/]+)/clear", "WebDriver:ElementClear"),
    ("POST", r"/element/(?P<id>[^/]+)/value", "WebDriver:ElementSendKeys"),
    ("GET", r"/element/(?P<id>[^/]+)/text", "WebDriver:GetElementText"),
    ("GET", r"/element/(?P<id>[^/]+)/name", "WebDriver:GetElementTagName"),
    ("GET", r"/element/(?P<id>[^/]+)/rect", "WebDriver:GetElementRect"),
    ("GET", r"/element/(?P<id>[^/]+)/enabled", "WebDriver:IsElementEnabled"),
    ("GET", r"/element/(?P<id>[^/]+)/displayed", "WebDriver:IsElementDisplayed"),
    ("GET", r"/element/(?P<id>[^/]+)/attribute/(?P<name>[^/]+)", "WebDriver:GetElementAttribute"),
    ("GET", r"/element/(?P<id>[^/]+)/property/(?P<name>[^/]+)", "WebDriver:GetElementProperty"),
    ("GET", r"/element/(?P<id>[^/]+)/css/(?P<propertyName>[^/]+)", "WebDriver:GetElementCSSValue"),
    ("POST", r"/element/(?P<id>[^/]+)/element", "WebDriver:FindElement"),
    ("POST", r"/element/(?P<id>[^/]+)/elements", "WebDriver:FindElements"),
    ("POST", r"/actions", "WebDriver:PerformActions"),
    ("DELETE", r"/actions", "WebDriver:ReleaseActions"),
    ("GET", r"/screenshot", "WebDriver:TakeScreenshot"),
    ("GET", r"/element/(?P<id>[^/]+)/screenshot", "WebDriver:TakeScreenshot"),
    ("POST", r"/frame", "WebDriver:SwitchToFrame"),
    ("POST", r"/frame/parent", "WebDriver:SwitchToParentFrame"),
    ("GET", r"/window/rect", "WebDriver:GetWindowRect"),
    ("POST", r"/window/rect", "WebDriver:SetWindowRect"),
    ("GET", r"/window", "WebDriver:GetWindowHandle"),
    ("GET", r"/source", "WebDriver:GetPageSource"),
]
STANDARD_CAPABILITIES = {"pageLoadStrategy", "acceptInsecureCerts", "timeouts", "unhandledPromptBehavior"}
ERROR_STATUS = {"no such element": 404, "no such window": 404, "invalid session id": 404, "unknown command": 404,
                "invalid argument": 400, "javascript error": 500, "timeout": 500, "script timeout": 500}


class Marionette:
    """One connection to Firefox's Marionette server; one command at a time."""

    def __init__(self, port):
        self.socket = socket.create_connection(("127.0.0.1", port))
        self.buffer = b""
        self.lock = threading.Lock()
        self.next_id = 0
        self.receive()  # the server's greeting

    def receive(self):
        while b":" not in self.buffer:
            self.buffer += self.read()
        length, _, self.buffer = self.buffer.partition(b":")
        while len(self.buffer) < int(length):
            self.buffer += self.read()
        message, self.buffer = self.buffer[:int(length)], self.buffer[int(length):]
        return json.loads(message)

    def read(self):
        data = self.socket.recv(65536)
        if not data:
            raise ConnectionError("Marionette closed the connection")
        return data

    def command(self, name, parameters):
        with self.lock:
            self.next_id += 1
            message = json.dumps([0, self.next_id, name, parameters]).encode()
            self.socket.sendall(str(len(message)).encode() + b":" + message)
            while True:
                kind, answer_id, error, result = self.receive()
                if kind == 1 and answer_id == self.next_id:
                    return error, result


def bridge(marionette):
    """A WebDriver endpoint for Selenium on a free port of 127.0.0.1; returns its server."""
    routes = [(method, re.compile(rf"/session/[^/]+{pattern}$"), name) for method, pattern, name in ROUTES]

    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, format, *args):
            pass

        def answer(self, status, value):
            body = json.dumps({"value": value}).encode()
            self.send_response(status)
            self.send_header("Content-Type", "application/json; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def handle_command(self):
            length = int(self.headers.get("Content-Length") or 0)
            parameters = json.loads(self.rfile.read(length) or b"{}") if length else {}
            if self.command == "POST" and self.path == "/session":
                # WebDriver's own capabilities; Selenium's vendor ones are not Firefox's.
                asked = parameters.get("capabilities", {}).get("alwaysMatch", {})
                name, parameters = "WebDriver:NewSession", {"capabilities": {"alwaysMatch": {
                    key: value for key, value in asked.items() if key in STANDARD_CAPABILITIES}}}
            else:
                for method, pattern, name in routes:
                    match = pattern.match(self.path)
                    if method == self.command and match:
                        parameters = {**parameters, **match.groupdict()}
                        break
                else:
                    self.answer(404, {"error": "unknown command", "message": f"{self.command} {self.path}",
                                      "stacktrace": ""})
                    return
            error, result = marionette.command(name, parameters)
            if error:
                self.answer(ERROR_STATUS.get(error.get("error"), 500), error)
            elif name == "WebDriver:NewSession":
                self.answer(200, result)
            else:
                # Marionette wraps some answers in {"value": ...} already.
                self.answer(200, result["value"] if isinstance(result, dict) and set(result) == {"value"} else result)

        do_GET = do_POST = do_DELETE = handle_command

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server
