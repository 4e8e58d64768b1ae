"""The site served by web/serve.py, and the three browser engines driven by
Selenium: Debian's headless Chromium through its driver, Firefox ESR through
its built-in Marionette (web/marionette.py) and WebKit (the engine of Safari)
through WebKitGTK's driver on a display of its own, as the web tests and the
web bench use them. Each browser keeps its profile, and its home, in the
folder it is given. Every process started for a browser, its driver, its
display and whatever they start (helpers, a session bus autolaunched),
carries a mark of that browser in its environment: quitting the browser,
or a start that fails halfway, ends every process so marked."""
import glob
import os
import pathlib
import signal
import socket
import subprocess
import sys
import time
import uuid

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.options import ArgOptions

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import marionette  # noqa: E402 (web/, found from here)

SERVE = pathlib.Path(__file__).resolve().parent / "serve.py"
ENGINES = ["chromium", "firefox", "webkit"]


class Server:
    """web/serve.py on a free port; stop() makes the site unreachable."""

    def __init__(self, site):
        self.process = subprocess.Popen([sys.executable, str(SERVE), str(site), "0"], stdout=subprocess.PIPE, text=True)
        self.url = next(word for word in self.process.stdout.readline().split() if word.startswith("http://"))
        self.origin = self.url.rstrip("/")

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        self.process.stdout.close()


def home(profile):
    """A home of the browser's own: browsers and GLib keep settings and
    caches in the home folder, whatever the profile. Fontconfig writes the
    caches it makes into the first of its cache folders it may write to,
    which for root is the machine's: Firefox's own fonts would land there.
    The profile's folder comes first; the machine's caches are still read."""
    pathlib.Path(profile).mkdir(parents=True, exist_ok=True)
    fonts = pathlib.Path(profile) / "fonts.conf"
    fonts.write_text('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
                     f"<fontconfig>\n  <cachedir>{profile}/cache/fontconfig</cachedir>\n"
                     '  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>\n</fontconfig>\n')
    return {"HOME": str(profile), "XDG_CONFIG_HOME": f"{profile}/config", "XDG_CACHE_HOME": f"{profile}/cache",
            "XDG_DATA_HOME": f"{profile}/data", "XDG_RUNTIME_DIR": str(profile), "FONTCONFIG_FILE": str(fonts)}


MARK = "TEMPOLIFT_BROWSER_SESSION"


def marked(mark):
    """The processes whose environment carries the mark, this one aside."""
    found = []
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit() or int(entry.name) == os.getpid():
            continue
        try:
            if f"{MARK}={mark}".encode() in (entry / "environ").read_bytes().split(b"\0"):
                found.append(int(entry.name))
        except OSError:
            pass  # gone meanwhile, or not ours to read
    return found


def end_marked(mark):
    """Ends every process that carries the mark: asked first, then killed."""
    for how, grace in [(signal.SIGTERM, 5), (signal.SIGKILL, 5)]:
        for pid in marked(mark):
            try:
                os.kill(pid, how)
            except OSError:
                pass
        deadline = time.monotonic() + grace
        while marked(mark) and time.monotonic() < deadline:
            time.sleep(0.05)


def ending_everything(driver, mark):
    """The driver, whose quit() also ends every process of its browser."""
    quit_driver = driver.quit

    def quit():
        try:
            quit_driver()
        finally:
            end_marked(mark)
    driver.quit = quit
    return driver


def start_chromium(profile, performance_log=False, page_load_strategy="normal"):
    """Headless, with none of the background requests that would flood a
    closed network; 1280 by 900 pixels."""
    options = webdriver.ChromeOptions()
    options.page_load_strategy = page_load_strategy
    options.binary_location = "/usr/bin/chromium"
    # As root, Chromium starts only without its sandbox.
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    for flag in ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--disable-dev-shm-usage", f"--user-data-dir={profile}", "--window-size=1280,900"]:
        options.add_argument(flag)
    if performance_log:  # every request the page makes, for the tests
        options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    mark = uuid.uuid4().hex
    service = Service("/usr/bin/chromedriver", env={**os.environ, **home(profile), MARK: mark})
    try:
        return ending_everything(webdriver.Chrome(service=service, options=options), mark)
    except BaseException:
        end_marked(mark)
        raise


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_for_port(port, process, what):
    """Until something listens on the port, or the process that should has ended."""
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and process.poll() is None:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return
        except OSError:
            time.sleep(0.05)
    raise RuntimeError(f"{what} did not start")


# Firefox's settings for a quiet test profile: no update, telemetry or
# first-run page; the clipboard readable by the tests.
FIREFOX_PREFERENCES = {
    "app.update.disabledForTesting": True, "browser.shell.checkDefaultBrowser": False,
    "datareporting.policy.dataSubmissionEnabled": False, "toolkit.telemetry.reportingpolicy.firstRun": False,
    "browser.startup.homepage_override.mstone": "ignore", "browser.startup.page": 0,
    "network.connectivity-service.enabled": False, "network.captive-portal-service.enabled": False,
    "browser.safebrowsing.update.enabled": False, "extensions.update.enabled": False,
    "dom.events.testing.asyncClipboard": True,
}


def start_firefox(profile, page_load_strategy, mark):
    """Firefox ESR headless, 1280 by 900 pixels."""
    port = free_port()
    preferences = {**FIREFOX_PREFERENCES, "marionette.port": port}
    (pathlib.Path(profile) / "user.js").write_text("".join(
        f'user_pref("{name}", {str(value).lower() if isinstance(value, bool) else repr(value)});\n'
        for name, value in preferences.items()))
    # Its temporary files with the profile: ended while it starts, it leaves
    # its startup bundle there.
    scratch = pathlib.Path(profile) / "tmp"
    scratch.mkdir()
    browser = subprocess.Popen(["firefox-esr", "--headless", "--marionette", "--no-remote", "--profile", str(profile),
                                "--width=1280", "--height=900", "about:blank"],
                               env={**os.environ, **home(profile), "MOZ_CRASHREPORTER_DISABLE": "1",
                                    "TMPDIR": str(scratch), MARK: mark},
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for_port(port, browser, "Firefox's Marionette")
    endpoint = marionette.bridge(marionette.Marionette(port))
    options = ArgOptions()
    options.page_load_strategy = page_load_strategy
    driver = webdriver.Remote(f"http://127.0.0.1:{endpoint.server_address[1]}", options=options)
    driver.set_window_size(1280, 900)
    return driver


def start_xvfb(screen, mark):
    """An Xvfb on a display number it picks itself (-displayfd), nobody
    else's; its display name once it accepts clients."""
    read_end, write_end = os.pipe()
    subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp"],
                     env={**os.environ, MARK: mark}, pass_fds=(write_end,),
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    if not number:
        raise RuntimeError("Xvfb did not start")
    return f":{number}"


def start_webkit(profile, page_load_strategy, mark):
    """MiniBrowser, WebKitGTK's browser, under WebKitGTK's driver on an Xvfb
    display of its own, 1280 by 900 pixels."""
    display = start_xvfb("2560x1600x24", mark)
    port = free_port()
    driver_process = subprocess.Popen(["WebKitWebDriver", f"--port={port}"],
                                      env={**os.environ, **home(profile), "DISPLAY": display,
                                           "MESA_SHADER_CACHE_DISABLE": "true", MARK: mark},
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for_port(port, driver_process, "WebKitWebDriver")
    options = ArgOptions()
    options.page_load_strategy = page_load_strategy
    options.set_capability("browserName", "MiniBrowser")
    [binary] = glob.glob("/usr/lib/*/webkit2gtk-4.*/MiniBrowser")[:1]
    options.set_capability("webkitgtk:browserOptions", {"binary": binary, "args": ["--automation"]})
    driver = webdriver.Remote(f"http://127.0.0.1:{port}", options=options)
    driver.set_window_size(1280, 900)
    # Alone on its display, with no window manager, the window never becomes
    # the active one, and its page never has the focus (no field shows its
    # focus ring): it is given the display's input focus, as a desktop gives
    # it to a window it opens.
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "MiniBrowser"],
                           env={**os.environ, "DISPLAY": display}, capture_output=True, text=True, timeout=30)
    for window in found.stdout.split():
        subprocess.run(["xdotool", "windowfocus", window], env={**os.environ, "DISPLAY": display}, timeout=30, check=True)
    return driver


def start_browser(engine, profile, page_load_strategy="normal"):
    """The engine's browser, its profile in a new folder; Chromium records
    every request the page makes."""
    os.makedirs(profile)
    if engine == "chromium":
        return start_chromium(profile, True, page_load_strategy)
    mark = uuid.uuid4().hex
    try:
        start = {"firefox": start_firefox, "webkit": start_webkit}[engine]
        return ending_everything(start(profile, page_load_strategy, mark), mark)
    except BaseException:
        end_marked(mark)
        raise
