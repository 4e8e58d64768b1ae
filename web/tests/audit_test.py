#!/usr/bin/python3
"""The page audited by Lighthouse, as site owners audit theirs, on a phone
and on a desktop: the site as make web-serve serves it (web/serve.py),
Debian's Chromium run by Lighthouse headless. No audit may fail, but for
the timings, which are printed.

    audit_test.py SITE_DIR AUDIT_DIR LOCK_FILE

AUDIT_DIR is where npm installed the audits (web/tests/package.json, whose
lock file LOCK_FILE pins their versions), with the Node.js Lighthouse needs.
The browser's profile and home, and the reports, go to the system's
temporary folder.
"""
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

SITE, AUDITS, LOCK = (pathlib.Path(argument) for argument in sys.argv[1:4])
sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from browser_session import Server, home  # noqa: E402 (web/, found from here)

# An audit fails below Lighthouse's own mark for a pass, or when it could not run.
PASS = 0.9
SCORED = {"binary", "numeric", "metricSavings"}
CHROMIUM_FLAGS = ["--headless=new", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync"]


class LighthouseTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # A short name: Chromium's socket goes into a folder of the
        # temporary folder, and a socket's path holds 107 bytes at most.
        cls.work = tempfile.TemporaryDirectory(prefix="tempolift-lh-", ignore_cleanup_errors=True)
        cls.server = Server(SITE)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.work.cleanup()

    def audit(self, form_factor):
        """Lighthouse's report of the page on that form factor."""
        work = pathlib.Path(self.work.name)
        report = work / f"{form_factor}.json"
        flags = CHROMIUM_FLAGS + (["--no-sandbox"] if os.geteuid() == 0 else [])
        run = subprocess.run(
            [str(AUDITS / "node_modules/.bin/node"), str(AUDITS / "node_modules/lighthouse/cli/index.js"),
             self.server.url, "--output=json", f"--output-path={report}", "--quiet", f"--chrome-flags={' '.join(flags)}",
             *(["--preset=desktop"] if form_factor == "desktop" else [])],
            env={**os.environ, **home(work / f"{form_factor}-home"), "CHROME_PATH": "/usr/bin/chromium", "TMPDIR": str(work)},
            capture_output=True, text=True, timeout=300)
        self.assertEqual(run.returncode, 0, run.stderr[-2000:])
        return json.loads(report.read_text())

    def check(self, form_factor):
        report = self.audit(form_factor)
        print(f"Lighthouse {report['lighthouseVersion']} ({form_factor}, {report['environment']['hostUserAgent']}): " +
              ", ".join(f"{name} {category['score'] * 100:.0f}" for name, category in report["categories"].items()),
              flush=True)
        self.assertEqual(report["configSettings"]["formFactor"], form_factor)
        self.assertIsNone(report.get("runtimeError"))
        # The timings (first paint, blocking time, the longest task...) are
        # the machine's as much as the page's, and a loaded machine fails
        # them: they are printed here, and goals on speed are the bench's.
        timed = {name for name, audit in report["audits"].items()
                 if audit["scoreDisplayMode"] == "numeric" and audit.get("numericUnit") == "millisecond"
                 and not name.endswith("-insight")}  # an insight judges the page's markup, not a time
        print("timings: " + ", ".join(f"{name} {report['audits'][name].get('displayValue', '')}" for name in sorted(timed)),
              flush=True)
        failing = [(name, audit["scoreDisplayMode"], audit["score"], audit.get("displayValue") or audit.get("errorMessage"))
                   for name, audit in report["audits"].items()
                   if audit["scoreDisplayMode"] == "error" or
                   (name not in timed and audit["scoreDisplayMode"] in SCORED and audit["score"] is not None and
                    audit["score"] < PASS)]
        self.assertEqual(failing, [])

    def test_on_a_phone(self):
        self.check("mobile")

    def test_on_a_desktop(self):
        self.check("desktop")


class LockFileTest(unittest.TestCase):
    def test_names_no_package_server(self):
        # npm installs from the registry the machine is set up with: the
        # lock file holds versions and digests, no address.
        text = LOCK.read_text()
        self.assertNotIn('"resolved"', text)
        self.assertNotIn("://", text)
        packages = json.loads(text)["packages"]
        self.assertTrue(all(entry.get("integrity", "").startswith("sha512-") for name, entry in packages.items() if name))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
