"""The site served by web/serve.py and Debian's headless Chromium driven by
Selenium, as the web tests and the web bench both use them."""
import os
import pathlib
import subprocess
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

SERVE = pathlib.Path(__file__).resolve().parent / "serve.py"


class Server:
    """web/serve.py on a free port; stop() makes the site unreachable."""

    def __init__(self, site):
        self.process = subprocess.Popen([sys.executable, str(SERVE), str(site), "0"], stdout=subprocess.PIPE, text=True)
        self.url = self.process.stdout.readline().split()[2]
        self.origin = self.url.rstrip("/")

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        self.process.stdout.close()


def start_chromium(profile, performance_log=False):
    """Headless, with a profile of its own and none of the background
    requests that would flood a closed network; 1280 by 900 pixels. Its home
    is the profile's folder too: Chromium keeps crash report settings and
    GLib its settings cache in the home folder, whatever the profile."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--disable-dev-shm-usage", f"--user-data-dir={profile}", "--window-size=1280,900"]:
        options.add_argument(flag)
    if performance_log:  # every request the page makes, for the tests
        options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    home = {"HOME": profile, "XDG_CONFIG_HOME": f"{profile}/config", "XDG_CACHE_HOME": f"{profile}/cache"}
    service = Service("/usr/bin/chromedriver", env={**os.environ, **home})
    return webdriver.Chrome(service=service, options=options)
