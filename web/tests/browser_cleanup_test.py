#!/usr/bin/python3
"""The page tests end what they started on every path: with a site that is
not there, each engine's test class fails in its set-up once its browser has
started, and no process it started may outlive it, nor any of its files in
the temporary folder.

    browser_cleanup_test.py PAGE_TEST BINDING_DRIVER
"""
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest
import uuid

PAGE_TEST, BINDING_DRIVER = sys.argv[1:3]
MARK = "TEMPOLIFT_CLEANUP_CHECK"


def marked(mark):
    """The processes whose environment carries the mark."""
    found = []
    for entry in pathlib.Path("/proc").iterdir():
        try:
            if entry.name.isdigit() and f"{MARK}={mark}".encode() in (entry / "environ").read_bytes().split(b"\0"):
                found.append((int(entry.name), (entry / "cmdline").read_bytes().replace(b"\0", b" ").decode()[:80]))
        except OSError:
            pass
    return found


class FailedSetUpTest(unittest.TestCase):
    def test_a_failed_set_up_leaves_nothing(self):
        for engine in ["chromium", "firefox", "webkit"]:
            with self.subTest(engine=engine), tempfile.TemporaryDirectory() as temporary:
                mark = uuid.uuid4().hex
                scratch = pathlib.Path(temporary) / "tmp"
                scratch.mkdir()
                run = subprocess.run(
                    ["/usr/bin/python3", PAGE_TEST, engine, str(pathlib.Path(temporary) / "no-site"), BINDING_DRIVER,
                     temporary, "PageTest.test_start_state"],
                    env={**os.environ, MARK: mark, "TMPDIR": str(scratch)}, capture_output=True, text=True,
                    timeout=300)
                left = marked(mark)
                for pid, _ in left:
                    try:
                        os.kill(pid, 9)
                    except OSError:
                        pass
                self.assertNotEqual(run.returncode, 0, "the set-up did not fail")
                self.assertIn("no-site", run.stderr, "the set-up failed otherwise")
                self.assertEqual(left, [], "processes outlived the failed set-up")
                self.assertEqual(sorted(path.name for path in scratch.iterdir()), [], "files left in the temporary folder")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
