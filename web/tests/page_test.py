#!/usr/bin/python3
"""The web page in a real headless Chromium, driven by Selenium.

    page_test.py SITE_DIR BINDING_DRIVER SCREENSHOT_DIR

The site is served on 127.0.0.1 by web/serve.py, as make web-serve does
(web/browser_session.py).
Every text the page shows is held against the native build of its binding
(BINDING_DRIVER). The pictures of the page at desktop and phone width go to
SCREENSHOT_DIR; Chromium's profile goes to the system's temporary folder.
"""
import json
import pathlib
import subprocess
import sys
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

SITE, BINDING_DRIVER, SCREENSHOTS = (pathlib.Path(argument) for argument in sys.argv[1:4])
sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from browser_session import Server, start_chromium  # noqa: E402 (web/, found from here)

# The window's texts, which the page shows as they are.
LABELS = ["Base BPM", "Portée (± demi-tons)", "BPM de départ", "BPM cible"]
BUTTONS = ["Calculer", "Copier le tableau", "Calculer Δ"]
TITLES = ["Table des décalages (−N … 0 … +N)", "Comparer deux BPM → Transpose + Fine"]
HEADINGS = ["Δ st", "ratio", "pitch %", "BPM"]
TAB_ORDER = ["bpm", "span", "calculate-table", "shift-table", "copy", "start", "target", "calculate-delta", "report"]


def native(*calls):
    """What the native build of the binding answers: (outcome, text, base row) for each call."""
    request = "".join(f"{function}\0{first}\0{second}\0" for function, first, second in calls)
    run = subprocess.run([BINDING_DRIVER], input=request.encode(), capture_output=True, check=True)
    fields = run.stdout.decode().split("\0")
    return [(int(fields[3 * i]), fields[3 * i + 1], int(fields[3 * i + 2])) for i in range(len(calls))]


def native_table(bpm, span):
    return native(("table", bpm, span))[0][1]


def native_report(start, target):
    return native(("comparison", start, target))[0][1]


class PageTest(unittest.TestCase):
    """One browser and one server for all; each test opens the page afresh."""

    @classmethod
    def setUpClass(cls):
        cls.profile = tempfile.TemporaryDirectory(prefix="tempolift-chromium-")
        cls.server = Server(SITE)
        cls.browser = start_chromium(cls.profile.name, performance_log=True)
        cls.browser.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": cls.server.origin, "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.stop()
        cls.profile.cleanup()

    def setUp(self):
        self.browser.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
        self.open_page()

    def open_page(self):
        self.browser.get(self.server.url)
        self.wait_for(lambda: self.script("return performance.getEntriesByName('tempolift-ready').length") == 1)

    # --- helpers -------------------------------------------------------

    def script(self, code, *args):
        return self.browser.execute_script(code, *args)

    def wait_for(self, condition, what="the page"):
        WebDriverWait(self.browser, 20).until(lambda _: condition(), f"{what} did not get there")

    def element(self, element_id):
        return self.browser.find_element(By.ID, element_id)

    def focused_id(self):
        return self.script("return document.activeElement.id")

    def keys(self, *keys):
        webdriver.ActionChains(self.browser).send_keys(*keys).perform()

    def retype(self, element_id, text):
        # As a user would, so that each keystroke is an input event.
        field = self.element(element_id)
        field.click()
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(Keys.BACKSPACE)
        if text:
            field.send_keys(text)

    def shown_table(self):
        """The table as the screen has it: header words then the cells, tab separated."""
        return self.script("""
            const rows = [...document.querySelectorAll('#rows tr')].map(
                row => [...row.cells].map(cell => cell.textContent).join('\\t'));
            return ['semitones\\tratio\\tpitch%\\tbpm', ...rows].join('\\n');""")

    def report(self):
        return self.script("return document.getElementById('report').textContent")

    def dialog(self):
        """Title and text of the open message dialog, or None."""
        if not self.script("return document.getElementById('message').open"):
            return None
        return (self.element("message-title").text, self.element("message-text").text)

    def close_dialog(self, key=Keys.ENTER):
        self.keys(key)
        self.wait_for(lambda: self.dialog() is None, "the dialog's closing")

    def clipboard(self):
        """The clipboard's text, as the page put it there."""
        return self.browser.execute_async_script(
            "const done = arguments[0]; navigator.clipboard.readText().then(done, error => done('failed: ' + error))")

    def chosen_rows(self):
        """The shifts of the rows chosen in the table."""
        return self.script("return [...document.querySelectorAll('#rows tr[aria-selected=\"true\"] td:first-child')]"
                           ".map(cell => cell.textContent)")

    def exposed(self, role):
        """The nodes of a role that Chromium hands to screen readers (its
        accessibility tree), in page order: name, value, description and
        the properties they announce."""
        root = self.browser.execute_cdp_cmd("DOM.getDocument", {"depth": 0})["root"]["nodeId"]
        nodes = self.browser.execute_cdp_cmd("Accessibility.queryAXTree", {"nodeId": root, "role": role})["nodes"]
        return [{"name": node.get("name", {}).get("value"), "value": node.get("value", {}).get("value"),
                 "description": node.get("description", {}).get("value"),
                 **{prop["name"]: prop["value"].get("value", [related.get("idref") for related in prop["value"].get("relatedNodes", [])])
                    for prop in node.get("properties", [])}}
                for node in nodes if not node.get("ignored")]

    def chord(self, modifier, key):
        """A key pressed while a modifier is held."""
        webdriver.ActionChains(self.browser).key_down(modifier).send_keys(key).key_up(modifier).perform()

    # --- the tests -----------------------------------------------------

    def test_start_state(self):
        self.assertEqual(self.browser.title, "BPM ↔ Demi-tons + Delta")
        self.assertEqual(self.script("return document.querySelector('.banner img').naturalWidth"), 420)
        self.assertEqual([label.text for label in self.browser.find_elements(By.TAG_NAME, "label")], LABELS)
        self.assertEqual([button.text for button in self.browser.find_elements(By.CSS_SELECTOR, ".panel button:not([tabindex='-1'])")], BUTTONS)
        self.assertEqual([title.text for title in self.browser.find_elements(By.CLASS_NAME, "panel-title")], TITLES)
        self.assertEqual([heading.text for heading in self.browser.find_elements(By.TAG_NAME, "th")], HEADINGS)
        # Base BPM has the focus, its text selected, as in the window.
        self.assertEqual(self.focused_id(), "bpm")
        self.assertEqual(self.script("const f = document.activeElement; return [f.selectionStart, f.selectionEnd]"), [0, 3])
        self.assertEqual(self.shown_table(), native_table("128", "12"))
        self.assertEqual(self.report(), native_report("128", "170"))
        # The red row is the one for 0 semitones, in the middle of the view.
        base = self.script("""
            const row = document.querySelector('#rows tr.base');
            const area = document.getElementById('table-area').getBoundingClientRect();
            const headings = area.top + document.querySelector('th').getBoundingClientRect().height;
            const box = row.getBoundingClientRect();
            return {first: row.cells[0].textContent, colour: getComputedStyle(row.cells[0]).color,
                    above: Math.round((box.top - headings) / box.height),
                    below: Math.round((area.bottom - box.bottom) / box.height)};""")
        self.assertEqual(base["first"], "0")
        self.assertEqual(base["colour"], "rgb(255, 82, 82)")
        self.assertLessEqual(abs(base["above"] - base["below"]), 1, base)
        self.assertEqual(self.script("return document.querySelectorAll('#rows tr.base').length"), 1)

    def test_typing_and_return(self):
        self.retype("bpm", "140")
        # Each keystroke carries the text into the start field, and nothing is computed.
        self.assertEqual(self.element("start").get_attribute("value"), "140")
        self.assertEqual(self.shown_table(), native_table("128", "12"))
        self.assertEqual(self.report(), native_report("128", "170"))
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.shown_table() == native_table("140", "12"), "the table for 140")
        self.assertEqual(self.report(), native_report("128", "170"))
        self.element("start").click()
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.report() == native_report("140", "170"), "the report for 140")
        # Decimal commas, and Return in the span field.
        self.retype("span", "3,9")
        self.retype("bpm", "12,5")
        self.element("span").click()
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.shown_table() == native_table("12,5", "3,9"), "the table for 12,5")
        # An empty start field compares from the table's tempo.
        self.retype("start", "")
        self.retype("target", " 170,5 ")
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.report() == native_report("12,5", "170,5"), "the report from 12,5")

    def test_span_arrows_and_keys(self):
        span = self.element("span")
        span.click()
        self.keys(Keys.ARROW_UP, Keys.ARROW_UP)
        self.wait_for(lambda: span.get_attribute("value") == "14", "14")
        self.keys(Keys.PAGE_DOWN)
        self.wait_for(lambda: span.get_attribute("value") == "4", "4")
        self.element("span-down").click()
        self.wait_for(lambda: span.get_attribute("value") == "3", "3")
        # Stepping does not refill the table; Calculer does.
        self.assertEqual(self.shown_table(), native_table("128", "12"))
        self.element("calculate-table").click()
        self.wait_for(lambda: self.shown_table() == native_table("128", "3"), "the table over 3")
        self.retype("span", "48")
        self.wait_for(lambda: self.element("span-up").get_attribute("disabled") == "true", "a dimmed up arrow")
        self.assertIsNone(self.element("span-down").get_attribute("disabled"))

    def test_error_dialogs(self):
        for text in ["abc", "0", "-3", "inf", ""]:
            with self.subTest(bpm=text):
                self.retype("bpm", text)
                self.keys(Keys.ENTER)
                self.wait_for(lambda: self.dialog() is not None, "the dialog")
                self.assertEqual(self.dialog(), ("BPM invalide", "Entre un BPM positif (ex: 128 ou 172.5)."))
                self.assertEqual(self.focused_id(), "message-ok")
                self.close_dialog(Keys.ESCAPE if text else Keys.ENTER)
                self.assertEqual(self.focused_id(), "bpm")
                self.assertEqual(self.shown_table(), native_table("128", "12"))
        self.retype("bpm", "128")
        self.retype("target", "x")
        self.element("calculate-delta").click()
        self.wait_for(lambda: self.dialog() is not None, "the dialog")
        self.assertEqual(self.dialog(), ("Entrées invalides", "Entre deux BPM positifs (ex: 128 et 170)."))
        self.close_dialog()
        self.assertEqual(self.focused_id(), "calculate-delta")
        self.assertEqual(self.report(), native_report("128", "170"))
        # A span that is no number changes nothing, silently; one too large empties the table.
        self.retype("span", "abc")
        self.keys(Keys.ENTER)
        time.sleep(0.3)
        self.assertIsNone(self.dialog())
        self.assertEqual(self.shown_table(), native_table("128", "12"))
        self.retype("span", "12288")
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.shown_table() == "semitones\tratio\tpitch%\tbpm", "an empty table")
        self.assertIsNone(self.dialog())

    def test_copy(self):
        self.retype("bpm", "174")
        self.retype("span", "5")
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.shown_table() == native_table("174", "5"), "the table for 174")
        self.element("copy").click()
        self.wait_for(lambda: self.dialog() is not None, "the dialog")
        self.assertEqual(self.dialog(), ("Copié", "Tableau copié dans le presse-papiers (tabulé)."))
        self.browser.save_screenshot(str(SCREENSHOTS / "web-copied.png"))
        self.close_dialog()
        clipboard = self.clipboard()
        self.assertEqual(clipboard, native_table("174", "5"))
        self.assertEqual(clipboard.count("\n"), 11)

    def test_table_keys(self):
        # As in the window: the keyboard chooses rows, Ctrl+C copies them
        # under the header line, without a message.
        whole = native_table("128", "12")
        header, rows = whole.split("\n")[0], whole.split("\n")[1:]
        self.element("table-area").click()
        self.keys(Keys.HOME)
        self.assertEqual(self.chosen_rows(), ["-12"])
        self.chord(Keys.SHIFT, Keys.DOWN)
        self.assertEqual(self.chosen_rows(), ["-12", "-11"])
        self.chord(Keys.CONTROL, "c")
        self.wait_for(lambda: self.clipboard() == "\n".join([header] + rows[:2]), "the two rows on the clipboard")
        self.assertIsNone(self.dialog())
        self.keys(Keys.END)
        self.assertEqual(self.chosen_rows(), ["+12"])
        self.assertGreater(self.script("return document.getElementById('table-area').scrollTop"), 0)
        self.chord(Keys.CONTROL, "a")
        self.assertEqual(len(self.chosen_rows()), 25)
        self.chord(Keys.CONTROL, "c")
        self.wait_for(lambda: self.clipboard() == whole, "the whole table on the clipboard")
        # The chosen rows are the window's selection colours: dark on light blue.
        colours = self.script("const s = getComputedStyle(document.querySelector('#rows tr[aria-selected=\"true\"] td'));"
                              "return [s.backgroundColor, s.color]")
        self.assertEqual(colours, ["rgb(77, 163, 255)", "rgb(0, 0, 0)"])
        # A refill chooses nothing.
        self.element("calculate-table").click()
        self.wait_for(lambda: self.chosen_rows() == [], "a table with no row chosen")

    def test_what_a_screen_reader_reads(self):
        # The fields by their labels, with their texts; Base BPM has the focus.
        fields = self.exposed("textbox")
        self.assertEqual([(field["name"], field["value"]) for field in fields], list(zip(LABELS, ["128", "12", "128", "170"])))
        self.assertTrue(fields[0].get("focused"))
        self.assertEqual(fields[1]["description"], "Flèches haut et bas : ± 1 ; Page précédente et Page suivante : ± 10 ; de 1 à 48")
        self.assertEqual([image["name"] for image in self.exposed("image")], ["tempolift : BPM ↔ demi-tons · Renoise · Ableton"])
        # The table: named by its panel's title, its headings, rows read whole.
        [grid] = self.exposed("grid")
        self.assertEqual(grid["name"], TITLES[0])
        self.assertTrue(grid.get("multiselectable"))
        self.assertEqual([heading["name"] for heading in self.exposed("columnheader")], HEADINGS)
        rows = [line.replace("\t", " ") for line in native_table("128", "12").split("\n")[1:]]
        self.assertEqual([row["name"] for row in self.exposed("row")], [" ".join(HEADINGS)] + rows)
        # The keyboard's row is announced, and the chosen ones are read as selected.
        self.script("document.getElementById('shift-table').focus()")
        self.keys(Keys.HOME)
        self.chord(Keys.SHIFT, Keys.DOWN)
        [grid] = self.exposed("grid")
        self.assertTrue(grid.get("focused"))
        self.assertEqual(grid.get("activedescendant"), ["row-1"])
        self.assertEqual([row["name"] for row in self.exposed("row") if row.get("selected")],
                         rows[:2])
        # The report is a polite live region: a new comparison is read out.
        [status] = self.exposed("status")
        self.assertEqual((status["name"], status.get("live")), (TITLES[1], "polite"))
        # A message is a modal dialog read by its title and text, the badge
        # left out, with OK focused.
        for field, text, title, message in [("bpm", "x", "BPM invalide", "Entre un BPM positif (ex: 128 ou 172.5)."),
                                            ("target", "0", "Entrées invalides", "Entre deux BPM positifs (ex: 128 et 170).")]:
            with self.subTest(title=title):
                self.retype(field, text)
                self.keys(Keys.ENTER)
                self.wait_for(lambda: self.dialog() is not None, "the dialog")
                [dialog] = self.exposed("dialog")
                self.assertEqual((dialog["name"], dialog["description"], dialog.get("modal")), (title, message, True))
                self.assertEqual([button["name"] for button in self.exposed("button") if button.get("focused")], ["OK"])
                self.close_dialog()

    def test_largest_table(self):
        # 24575 rows: only those near the view are in the page, the copy has them all.
        self.retype("span", "12287")
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.script("return document.getElementById('shift-table').getAttribute('aria-rowcount')") == "24576",
                      "the largest table")
        self.assertLess(self.script("return document.querySelectorAll('#rows tr').length"), 200)
        self.assertEqual(self.script("return document.querySelector('#rows tr.base td').textContent"), "0")
        self.script("document.getElementById('table-area').scrollTop = 1e9")
        self.wait_for(lambda: self.script("return document.querySelector('#rows tr:nth-last-child(1) td').textContent") == "+12287",
                      "the last row")
        self.element("copy").click()
        self.wait_for(lambda: self.dialog() is not None, "the dialog")
        self.close_dialog()
        self.assertEqual(self.clipboard(), native_table("128", "12287"))

    def test_keyboard_alone(self):
        order = []
        for _ in TAB_ORDER:
            order.append(self.focused_id())
            # The table's ring is its scrolling frame's.
            style = self.script("const f = document.activeElement; "
                                "const s = getComputedStyle(f.closest('.table-area') || f); return [s.outlineStyle, s.outlineColor]")
            self.assertNotEqual(style[0], "none", f"no focus ring on {order[-1]}")
            self.assertEqual(style[1], "rgb(77, 163, 255)", order[-1])
            self.keys(Keys.TAB)
        self.assertEqual(order, TAB_ORDER)
        # Space presses the focused button; Return closes the dialog.
        self.element("copy").click()
        self.close_dialog()
        self.assertEqual(self.focused_id(), "copy")
        self.keys(Keys.SPACE)
        self.wait_for(lambda: self.dialog() is not None, "the dialog")
        self.close_dialog()
        self.chord(Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.focused_id(), "shift-table")
        self.keys(Keys.PAGE_DOWN)
        self.wait_for(lambda: self.script("return document.getElementById('table-area').scrollTop") > 0, "a scrolled table")

    def layout(self, width, height, scale=1):
        self.browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": width < 600})
        self.open_page()
        return self.script("""
            const page = document.documentElement;
            return {horizontal: page.scrollWidth - page.clientWidth,
                    background: getComputedStyle(page).backgroundColor,
                    text: getComputedStyle(document.body).color};""")

    def test_widths_zoom_and_light_setting(self):
        for name, width, height, scale in [("web-desktop.png", 1280, 900, 1), ("web-phone.png", 360, 780, 2),
                                           (None, 640, 450, 2)]:  # 1280 x 900 at 200 %
            with self.subTest(width=width):
                page = self.layout(width, height, scale)
                self.assertLessEqual(page["horizontal"], 0, "the page scrolls sideways")
                if name:
                    self.browser.save_screenshot(str(SCREENSHOTS / name))
        self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": "light"}]})
        page = self.layout(1280, 900)
        self.assertEqual((page["background"], page["text"]), ("rgb(0, 0, 0)", "rgb(230, 230, 230)"))

    def test_only_its_own_origin_and_installable(self):
        self.browser.get_log("performance")  # what earlier loads asked for
        self.open_page()
        urls = []
        for entry in self.browser.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                urls.append(message["params"]["request"]["url"])
        self.assertTrue(urls)
        self.assertEqual([url for url in urls if not url.startswith(self.server.origin + "/")], [])
        errors = self.browser.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
        self.assertEqual(errors, [])


class OfflineTest(unittest.TestCase):
    """The page again after its server has gone, from the service worker's store."""

    def test_reload_without_server(self):
        with tempfile.TemporaryDirectory(prefix="tempolift-chromium-") as profile:
            server = Server(SITE)
            browser = start_chromium(profile)
            try:
                browser.get(server.url)
                WebDriverWait(browser, 20).until(lambda b: b.execute_script(
                    "return navigator.serviceWorker.controller !== null || "
                    "(navigator.serviceWorker.ready.then(() => location.reload()), false)"))
                WebDriverWait(browser, 20).until(lambda b: b.execute_script(
                    "return performance.getEntriesByName('tempolift-ready').length === 1"))
                server.stop()
                browser.refresh()
                WebDriverWait(browser, 20).until(lambda b: b.execute_script(
                    "return performance.getEntriesByName('tempolift-ready').length === 1"))
                rows = browser.execute_script("return document.querySelectorAll('#rows tr').length")
                self.assertEqual(rows, 25)
                self.assertEqual(browser.execute_script("return document.getElementById('report').textContent"),
                                 native_report("128", "170"))
            finally:
                browser.quit()
                if server.process.poll() is None:
                    server.stop()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
