#!/usr/bin/python3
"""The web page in a real browser, driven by Selenium: headless Chromium,
Firefox ESR or WebKit (the engine of Safari), web/browser_session.py.

    page_test.py ENGINE SITE_DIR BINDING_DRIVER SCREENSHOT_DIR [TEST...]

A copy of the site is served on 127.0.0.1 by make web-serve's own handler
(web/tests/site_server.py), its page recording any uncaught error: after
each test there must be none. Every text the page shows is held against the
native build of its binding (BINDING_DRIVER), the table of instruments
against the command line's (the executable in TEMPOLIFT_EXE). The pictures
of the page at desktop and phone width go to SCREENSHOT_DIR; the browser's
profile and the site's copies go to the system's temporary folder. What only Chromium can do
here (its DevTools protocol: device emulation, zoom, throttling, offline,
the accessibility tree, installability) is skipped in the others, saying so.
"""
import hashlib
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.common.exceptions import NoSuchFrameException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

ENGINE = sys.argv[1]
SITE, BINDING_DRIVER, SCREENSHOTS = (pathlib.Path(argument) for argument in sys.argv[2:5])
CHROMIUM = ENGINE == "chromium"
sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from browser_session import start_browser  # noqa: E402 (web/, found from here)
from site_server import SiteServer, copy_site  # noqa: E402

READY = "return performance.getEntriesByName('tempolift-ready').length === 1"
# A picture's size and pixels (red, green, blue, alpha), drawn on a canvas of 512 by 512.
IMAGE_PIXELS = """
    const imagePixels = source => new Promise((resolve, reject) => {
      const image = new Image();
      image.onload = () => {
        const canvas = document.createElement('canvas');
        canvas.width = canvas.height = 512;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        resolve({width: image.naturalWidth, height: image.naturalHeight, pixels: context.getImageData(0, 0, 512, 512).data});
      };
      image.onerror = () => reject(new Error(source));
      image.src = source;
    });"""
# axe-core, which npm installs into the build tree (web/tests/package.json).
AXE = pathlib.Path(os.environ.get("TEMPOLIFT_AXE", "axe-core is not installed: run through ctest"))


def screenshot_name(name):
    """web-phone.png from Chromium (the README's), web-firefox-phone.png from Firefox."""
    return name if CHROMIUM else name.replace("web-", f"web-{ENGINE}-")


def only_chromium(what):
    return unittest.skipUnless(CHROMIUM, f"{what}: through Chromium's DevTools protocol, which {ENGINE} lacks")


# The window's texts, which the page shows as they are.
LABELS = ["Base BPM", "Portée (± demi-tons)", "BPM de départ", "BPM cible"]
BUTTONS = ["Calculer", "Copier le tableau", "Calculer Δ", "Boucle…", "Instruments"]
TITLES = ["Table des décalages (−N … 0 … +N)", "Comparer deux BPM → Transpose + Fine"]
HEADINGS = ["Δ st", "ratio", "pitch %", "BPM"]
TAB_ORDER = ["bpm", "span", "calculate-table", "shift-table", "copy", "start", "target", "calculate-delta", "loop-open",
             "show-instruments", "report"]
INSTRUMENT_HEADINGS = ["Instrument", "Plage du transpose", "Pas du fine", "Plage du fine", "Transpose", "Fine",
                       "BPM obtenu", "Écart BPM", "Écart cents", "Remarque"]
BANNER = "tempolift BPM ↔ demi-tons · Renoise · Ableton"


def colour(name):
    """A colour of the window and the page, from the list both are made from,
    as the browser's computed styles write it: rgb(r, g, b)."""
    for line in (pathlib.Path(__file__).resolve().parents[2] / "resources" / "colours.txt").read_text().splitlines():
        if line[:1].isalpha() and line.split()[0] == name:
            digits = line.split()[1][1:]
            digits = digits if len(digits) == 6 else "".join(digit * 2 for digit in digits)
            return "rgb({}, {}, {})".format(*(int(digits[i:i + 2], 16) for i in (0, 2, 4)))
    raise KeyError(name)


def native(*calls):
    """What the native build of the binding answers: (whether its text replaces what is shown, the
    message's name, the field at fault, text, base row, heading of the instruments' view) for each
    call."""
    request = "".join(f"{function}\0{first}\0{second}\0" for function, first, second in calls)
    run = subprocess.run([BINDING_DRIVER], input=request.encode(), capture_output=True, check=True)
    fields = run.stdout.decode().split("\0")
    return [(fields[6 * i] == "1", fields[6 * i + 1], fields[6 * i + 2], fields[6 * i + 3], int(fields[6 * i + 4]),
             fields[6 * i + 5])
            for i in range(len(calls))]


def native_table(bpm, span):
    return native(("table", bpm, span))[0][3]


def native_report(start, target):
    return native(("comparison", start, target))[0][3]


def native_html(bpm, span, first, last):
    """The HTML the core writes beside the text for rows first to last of a table."""
    return native(("table", bpm, span), ("html", str(first), str(last)))[1][3]


def table_cells(html):
    """The cells of an HTML table as a spreadsheet reads them: each row's (tag,
    text, the values LibreOffice and Excel read), whatever else a browser's
    own reading of the markup put around them."""
    rows = []
    for row in re.findall(r"<tr>(.*?)</tr>", html, re.S):
        rows.append([(tag, text, re.findall(r'(sdval|sdnum|x:num)="([^"]*)"', attributes))
                     for tag, attributes, text in re.findall(r"<(td|th)([^>]*)>([^<]*)</\1>", row)])
    return rows


def command_line(*args):
    """What the program prints for these arguments, without a display."""
    environment = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
    run = subprocess.run([os.environ["TEMPOLIFT_EXE"], *args], capture_output=True, check=True, text=True,
                         env=environment)
    return run.stdout


def comparison_parts(text, first_lines):
    """The numbers of a comparison's first lines, which the window and the
    terminal lay out differently, and its last eight lines, which they share."""
    lines = text.split("\n")
    return re.findall(r"[-+]?\d+(?:\.\d+)?", " ".join(lines[:first_lines])), lines[first_lines:]


def native_instruments(start, target):
    """The instruments' table as the command line (TEMPOLIFT_EXE) prints it, without its last line
    feed, and the view's heading, the native binding's."""
    printed = command_line("--instruments", start, target)
    assert printed.endswith("\n"), printed
    return printed[:-1], native(("instruments", start, target))[0][5]


class BrowserTest(unittest.TestCase):
    """One browser for all the tests of a class, and a temporary folder.
    Whatever a class's set-up makes is given back by a class cleanup as soon
    as it exists: those run even when a later step of the set-up fails."""
    page_load_strategy = "normal"

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix=f"tempolift-{ENGINE}-", ignore_cleanup_errors=True)
        cls.addClassCleanup(cls.work.cleanup)
        cls.browser = start_browser(ENGINE, pathlib.Path(cls.work.name) / "profile", cls.page_load_strategy)
        cls.addClassCleanup(cls.browser.quit)

    def script(self, code, *args):
        return self.browser.execute_script(code, *args)

    def wait_for(self, condition, what="the page"):
        # A script run as a navigation unloads the page fails in WebKit: asked again.
        WebDriverWait(self.browser, 30, ignored_exceptions=[NoSuchFrameException]).until(
            lambda _: condition(), f"{what} did not get there")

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

    def shown_instruments(self):
        """The instruments' view as the screen has it: its heading, then its table under the
        command line's header words, the cells tab separated; None while it is closed."""
        if not self.script("return document.getElementById('instruments').open"):
            return None
        return self.script("""
            const rows = [...document.querySelectorAll('#instrument-rows tr')].map(
                row => [...row.cells].map(cell => cell.textContent).join('\\t'));
            return [document.getElementById('instruments-heading').textContent,
                    ['instrument\\ttranspose_range\\tfine_step\\tfine_range\\ttranspose\\tfine\\tbpm\\tbpm_off\\tcents_off\\tnote',
                     ...rows].join('\\n')];""")

    def open_instruments(self, expected):
        self.element("show-instruments").click()
        self.wait_for(lambda: self.shown_instruments() is not None, "the instruments' view")
        self.assertEqual(self.shown_instruments(), list(expected)[::-1])

    def dialog(self):
        """Title and text of the open message dialog, or None."""
        if not self.script("return document.getElementById('message').open"):
            return None
        return (self.element("message-title").text, self.element("message-text").text)

    def close_dialog(self, key=Keys.ENTER):
        # Once it is open: the page opens it when the core or the clipboard has answered.
        self.wait_for(lambda: self.dialog() is not None, "the dialog")
        self.keys(key)
        self.wait_for(lambda: self.dialog() is None, "the dialog's closing")

    def clipboard(self, read="navigator.clipboard.readText()"):
        """The clipboard's text, as the page put it there, or what the
        promise `read` gives. WebKit lets a page read it only in answer to a
        click: there a button put on top for the purpose is clicked, then
        taken away, the focus given back."""
        if ENGINE != "webkit":
            return self.browser.execute_async_script(
                f"const done = arguments[0]; {read}.then(done, error => done('failed: ' + error))")
        self.script(f"""
            const button = document.createElement('button');
            button.id = 'read-clipboard';
            button.style = 'position: fixed; top: 0; left: 0; width: 40px; height: 40px';
            const focused = document.activeElement;
            button.addEventListener('click', () => {read}
              .then(text => text, error => 'failed: ' + error)
              .then(text => {{ window.clipboardText = text; button.remove(); focused.focus(); }}));
            window.clipboardText = null;
            document.body.append(button);""")
        self.element("read-clipboard").click()
        self.wait_for(lambda: self.script("return window.clipboardText") is not None, "the clipboard read")
        return self.script("return window.clipboardText")

    def clipboard_html(self):
        """The HTML the page put on the clipboard beside the text."""
        return self.clipboard("navigator.clipboard.read().then(items => items.find(item => item.types.includes('text/html')))"
                              ".then(item => item ? item.getType('text/html').then(blob => blob.text()) : 'no text/html')")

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

    def base_row_place(self):
        """The red row: its cells' first text and colour, and the whole rows above and below it in the view."""
        return self.script("""
            const row = document.querySelector('#rows tr.base');
            const area = document.getElementById('table-area').getBoundingClientRect();
            const headings = area.top + document.querySelector('th').getBoundingClientRect().height;
            const box = row.getBoundingClientRect();
            return {first: row.cells[0].textContent, colour: getComputedStyle(row.cells[0]).color,
                    above: Math.round((box.top - headings) / box.height),
                    below: Math.round((area.bottom - box.bottom) / box.height)};""")

    def page_errors(self):
        """The uncaught errors of the page, or of the page in the frame."""
        return self.script("const frame = document.getElementById('page');"
                           "return (frame && frame.tagName === 'IFRAME' ? frame.contentWindow : window).pageErrors")


class PageTest(BrowserTest):
    """One browser and one server for all; each test opens the page afresh."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        copy_site(SITE, pathlib.Path(cls.work.name) / "site")
        cls.server = SiteServer(pathlib.Path(cls.work.name) / "site")
        cls.addClassCleanup(cls.server.stop)
        if CHROMIUM:
            cls.browser.execute_cdp_cmd("Browser.grantPermissions", {
                "origin": cls.server.origin, "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})

    def setUp(self):
        if CHROMIUM:
            self.browser.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
            self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
            self.browser.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
            self.browser.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        self.open_page()

    def tearDown(self):
        # No path of any test leaves an uncaught error.
        self.browser.switch_to.default_content()
        self.assertEqual(self.page_errors(), [])

    def open_page(self):
        self.browser.get(self.server.url)
        self.wait_for(lambda: self.script(READY))

    # --- the tests -----------------------------------------------------

    def test_start_state(self):
        self.assertEqual(self.browser.title, "BPM ↔ Demi-tons + Delta")
        self.assertEqual(self.element("version").text.split(" ")[0], "tempolift")
        self.assertEqual(self.browser.find_element(By.CLASS_NAME, "banner").text.replace("\n", " "), BANNER)
        self.assertEqual([label.text for label in self.browser.find_elements(By.CSS_SELECTOR, "main label")], LABELS)
        self.assertEqual([button.text for button in self.browser.find_elements(By.CSS_SELECTOR, ".panel button:not([tabindex='-1'])")], BUTTONS)
        self.assertEqual([title.text for title in self.browser.find_elements(By.CLASS_NAME, "panel-title")], TITLES)
        self.assertEqual([heading.text for heading in self.browser.find_elements(By.CSS_SELECTOR, "#shift-table th")], HEADINGS)
        # Base BPM has the focus, its text selected, as in the window.
        self.assertEqual(self.focused_id(), "bpm")
        self.assertEqual(self.script("const f = document.activeElement; return [f.selectionStart, f.selectionEnd]"), [0, 3])
        self.assertEqual(self.shown_table(), native_table("128", "12"))
        self.assertEqual(self.report(), native_report("128", "170"))
        # The red row is the one for 0 semitones, in the middle of the view.
        base = self.base_row_place()
        self.assertEqual(base["first"], "0")
        self.assertEqual(base["colour"], colour("base_row"))
        self.assertLessEqual(abs(base["above"] - base["below"]), 1, base)
        self.assertEqual(self.script("return document.querySelectorAll('#rows tr.base').length"), 1)

    def test_large_icon_drawn_at_its_size(self):
        # Not the 128-pixel icon enlarged: the edges of its round corners and
        # of the arrow's head are smoothed at 512 pixels, so that some of
        # the aligned 4 by 4 blocks are not of one colour.
        width, height, mixed = self.browser.execute_async_script(IMAGE_PIXELS + """
            const done = arguments[0];
            imagePixels('icon-512.png').then(({width, height, pixels}) => {
              let mixed = 0;
              for (let top = 0; top < 512; top += 4) {
                for (let left = 0; left < 512; left += 4) {
                  const first = (top * 512 + left) * 4;
                  let one = true;
                  for (let i = 0; i < 16; ++i) {
                    const at = ((top + (i >> 2)) * 512 + left + (i & 3)) * 4;
                    one = one && [0, 1, 2, 3].every(k => pixels[at + k] === pixels[first + k]);
                  }
                  mixed += !one;
                }
              }
              done([width, height, mixed]);
            }, () => done([0, 0, 0]));""")
        self.assertEqual((width, height), (512, 512))
        self.assertGreater(mixed, 50)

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
        # The arrow that goes dim under the pointer leaves the focus in the field.
        self.retype("span", "2")
        self.element("span-down").click()
        self.wait_for(lambda: self.element("span-down").get_attribute("disabled") == "true", "a dimmed down arrow")
        self.assertEqual((span.get_attribute("value"), self.focused_id()), ("1", "span"))

    def focus_and_selection(self):
        """The focused field, and whether its whole text is selected."""
        return self.script("const f = document.activeElement;"
                           "return [f.id, f.selectionStart === 0 && f.selectionEnd === f.value.length]")

    def test_error_dialogs(self):
        # As in the window: once the box is closed, the field the core finds
        # at fault has the keyboard, its text selected, wherever Return or
        # the click was.
        for text, act in [("abc", "bpm"), ("0", "span"), ("-3", "calculate-table"), ("inf", "bpm"), ("", "bpm")]:
            with self.subTest(bpm=text, act=act):
                self.retype("bpm", text)
                self.act_from(act)
                self.wait_for(lambda: self.dialog() is not None, "the dialog")
                self.assertEqual(self.dialog(), ("BPM invalide", "Entre un BPM positif (ex: 128 ou 172.5)."))
                self.assertEqual(self.focused_id(), "message-ok")
                self.close_dialog(Keys.ESCAPE if text else Keys.ENTER)
                self.wait_for(lambda: self.focused_id() == "bpm", "the focus back in Base BPM")
                self.assertEqual(self.focus_and_selection(), ["bpm", True])
                self.assertEqual(self.shown_table(), native_table("128", "12"))
        self.retype("bpm", "128")
        for start, target, act, at_fault in [("128", "x", "calculate-delta", "target"), ("0", "-1", "start", "start"),
                                             ("", "abc", "start", "target"), ("128", "", "target", "target"),
                                             ("x", "170", "target", "start"),
                                             ("128", "x", "show-instruments", "target"),
                                             ("x", "170", "show-instruments", "start")]:
            with self.subTest(start=start, target=target, act=act):
                self.retype("start", start)
                self.retype("target", target)
                self.act_from(act)
                self.wait_for(lambda: self.dialog() is not None, "the dialog")
                self.assertEqual(self.dialog(), ("Entrées invalides", "Entre deux BPM positifs (ex: 128 et 170)."))
                self.close_dialog()
                self.wait_for(lambda: self.focused_id() == at_fault, f"the focus in {at_fault}")
                self.assertEqual(self.focus_and_selection(), [at_fault, True])
                self.assertEqual(self.report(), native_report("128", "170"))
        # What is typed next replaces the faulty text.
        self.keys("140", Keys.ENTER)
        self.wait_for(lambda: self.report() == native_report("140", "170"), "the report from 140")
        self.assertEqual(self.element("start").get_attribute("value"), "140")
        # A span that is no number changes nothing, silently: no dialog has
        # opened by the time a later Return has refilled the table.
        self.script("window.dialogsOpened = 0; new MutationObserver(() => { dialogsOpened += message.open; })"
                    ".observe(document.getElementById('message'), {attributes: true})")
        self.retype("span", "abc")
        self.keys(Keys.ENTER)
        self.assertEqual(self.shown_table(), native_table("128", "12"))
        self.retype("span", "2")
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.shown_table() == native_table("128", "2"), "the table over 2")
        self.assertEqual(self.script("return dialogsOpened"), 0)
        self.retype("span", "12288")
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.shown_table() == "semitones\tratio\tpitch%\tbpm", "an empty table")
        self.assertIsNone(self.dialog())

    def act_from(self, place):
        """Return in a field, or a click on a button."""
        if self.element(place).tag_name == "button":
            self.element(place).click()
        else:
            self.element(place).click()
            self.keys(Keys.ENTER)

    def test_window_colours_of_buttons_and_signs(self):
        # A button under the pointer has the window's hover colour, and a
        # message's sign the window's own colour for its kind of message.
        button = self.element("calculate-table")
        background = "return getComputedStyle(arguments[0]).backgroundColor"
        self.assertEqual(self.script(background, button), colour("button"))
        webdriver.ActionChains(self.browser).move_to_element(button).perform()
        self.wait_for(lambda: self.script(background, button) == colour("button_hover"), "the hover colour")
        webdriver.ActionChains(self.browser).move_to_element(self.element("report")).perform()
        sign = "return getComputedStyle(document.getElementById('message-title'), '::before').color"
        self.retype("bpm", "0")
        for open_dialog, sign_colour in [(lambda: self.keys(Keys.ENTER), "error_sign"),
                                         (lambda: self.element("copy").click(), "text")]:
            open_dialog()
            self.wait_for(lambda: self.dialog() is not None, "the dialog")
            self.assertEqual(self.script(sign), colour(sign_colour), sign_colour)
            self.close_dialog()

    def test_copy(self):
        self.retype("bpm", "174")
        self.retype("span", "5")
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.shown_table() == native_table("174", "5"), "the table for 174")
        self.element("copy").click()
        self.wait_for(lambda: self.dialog() is not None, "the dialog")
        self.assertEqual(self.dialog(), ("Copié", "Tableau copié dans le presse-papiers (tabulé)."))
        self.browser.save_screenshot(str(SCREENSHOTS / screenshot_name("web-copied.png")))
        self.close_dialog()
        clipboard = self.clipboard()
        self.assertEqual(clipboard, native_table("174", "5"))
        self.assertEqual(clipboard.count("\n"), 11)
        # Beside it the core's HTML table, each number cell with its value.
        copied = table_cells(self.clipboard_html())
        self.assertEqual(copied, table_cells(native_html("174", "5", 0, 10)))
        self.assertEqual(len(copied), 12)
        self.assertEqual(copied[1][2], ("td", "-25.08%", [("sdval", "-0.2508"), ("sdnum", "1033;1033;0.00%"),
                                                           ("x:num", "-0.2508")]))

    def test_copy_without_the_command(self):
        # Where the copy command is refused, the clipboard's API carries the
        # text and the HTML table beside it.
        self.script("document.execCommand = () => false")
        self.element("copy").click()
        self.close_dialog()
        self.assertEqual(self.clipboard(), native_table("128", "12"))
        cells = [[(tag, text) for tag, text, _ in row] for row in table_cells(self.clipboard_html())]
        self.assertEqual(cells, [[(tag, text) for tag, text, _ in row] for row in table_cells(native_html("128", "12", 0, 24))])

    def test_instruments(self):
        # Opened for what the comparison's fields hold, whatever filled
        # them: its table the native binding's, which is the command line's.
        self.open_instruments(native_instruments("128", "170"))
        self.assertEqual(self.script("return document.getElementById('instruments-title').textContent"),
                         "Réglages par instrument")
        self.assertEqual([heading.text for heading in self.browser.find_elements(By.CSS_SELECTOR, "#instrument-table th")],
                         INSTRUMENT_HEADINGS)
        self.assertEqual(self.focused_id(), "instrument-table")
        self.browser.save_screenshot(str(SCREENSHOTS / screenshot_name("web-instruments.png")))
        # Its copy is that table; the "Copié" box comes over the view.
        self.element("copy-instruments").click()
        self.wait_for(lambda: self.dialog() is not None, "the dialog")
        self.assertEqual(self.dialog(), ("Copié", "Tableau copié dans le presse-papiers (tabulé)."))
        self.close_dialog()
        self.wait_for(lambda: self.focused_id() == "copy-instruments", "the focus back on the copy button")
        self.keys(Keys.ESCAPE)
        self.wait_for(lambda: self.shown_instruments() is None, "the view's closing")
        self.assertEqual(self.focused_id(), "show-instruments")
        # (Read once the view has closed: WebKit's reading takes a click on the page.)
        self.assertEqual(self.clipboard(), native_instruments("128", "170")[0])
        # A target typed and not computed; an empty start field, which
        # stands for the table's tempo. The report stays as it was.
        self.retype("target", "420")
        self.retype("start", "")
        self.retype("bpm", "100")
        self.open_instruments(native_instruments("100", "420"))
        self.element("close-instruments").click()
        self.wait_for(lambda: self.shown_instruments() is None, "the view's closing")
        self.assertEqual(self.report(), native_report("128", "170"))
        # Tempos that cannot be compared: the comparison's box, no view.
        self.retype("target", "x")
        self.element("show-instruments").click()
        self.wait_for(lambda: self.dialog() is not None, "the dialog")
        self.assertEqual(self.dialog(), ("Entrées invalides", "Entre deux BPM positifs (ex: 128 et 170)."))
        self.close_dialog()
        self.assertIsNone(self.shown_instruments())

    def test_instruments_on_a_phone(self):
        # Narrower than its table, the view keeps inside the screen and its
        # table scrolls sideways, by pointer, finger or Left and Right.
        self.framed(360, 780, 2 if CHROMIUM else 1)
        self.open_instruments(native_instruments("128", "170"))
        view = self.script("const box = document.getElementById('instruments').getBoundingClientRect();"
                           "return [box.left, box.right, document.documentElement.clientWidth]")
        self.assertGreaterEqual(view[0], 0)
        self.assertLessEqual(view[1], view[2])
        area = self.element("instrument-area")
        self.assertGreater(self.script("return arguments[0].scrollWidth - arguments[0].clientWidth", area), 0)
        self.assertEqual(self.script("return getComputedStyle(arguments[0]).overflowX", area), "auto")
        self.assertEqual(self.script("return [...document.querySelectorAll('#instrument-table td')]"
                                     ".filter(cell => cell.scrollWidth > cell.clientWidth).length"), 0)
        self.picture_of_frame("web-instruments-phone.png")
        self.browser.switch_to.frame(self.element("page"))
        self.keys(Keys.ARROW_RIGHT)
        self.wait_for(lambda: self.script("return arguments[0].scrollLeft", area) > 0, "the table scrolled sideways")

    @only_chromium("the accessibility tree")
    def test_what_a_screen_reader_reads_of_the_instruments(self):
        self.retype("start", "60")
        self.retype("target", "1000")
        self.open_instruments(native_instruments("60", "1000"))
        [view] = self.exposed("dialog")
        self.assertEqual((view["name"], view.get("modal")), ("Réglages par instrument", True))
        self.assertEqual(view["description"], native_instruments("60", "1000")[1])
        [table] = [node for node in self.exposed("grid") if node["name"] == "Instruments"]
        self.assertTrue(table.get("focused"))
        # Each row read whole, once: its cells, the empty remark left out;
        # the keyboard's row, the first, then the next after Down.
        rows = [" ".join(cell for cell in line.split("\t") if cell)
                for line in native_instruments("60", "1000")[0].split("\n")[1:]]
        self.assertEqual([row["name"] for row in self.exposed("row")], [" ".join(INSTRUMENT_HEADINGS)] + rows)
        self.assertEqual(table.get("activedescendant"), ["instrument-0"])
        self.keys(Keys.ARROW_DOWN)
        [table] = [node for node in self.exposed("grid") if node["name"] == "Instruments"]
        self.assertEqual(table.get("activedescendant"), ["instrument-1"])
        self.assertEqual([row["name"] for row in self.exposed("row") if row.get("selected")], rows[1:2])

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
        self.assertEqual(table_cells(self.clipboard_html()), table_cells(native_html("128", "12", 0, 1)))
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
        self.assertEqual(colours, [colour("selection"), colour("selection_text")])
        # A refill chooses nothing.
        self.element("calculate-table").click()
        self.wait_for(lambda: self.chosen_rows() == [], "a table with no row chosen")

    @only_chromium("the accessibility tree")
    def test_what_a_screen_reader_reads(self):
        # The fields by their labels, with their texts; Base BPM has the focus.
        fields = self.exposed("textbox")
        self.assertEqual([(field["name"], field["value"]) for field in fields], list(zip(LABELS, ["128", "12", "128", "170"])))
        self.assertTrue(fields[0].get("focused"))
        self.assertEqual(fields[1]["description"], "Flèches haut et bas : ± 1 ; Page précédente et Page suivante : ± 10 ; de 1 à 48")
        # The banner is the page's heading, its text read as it shows.
        self.assertEqual(self.exposed("image"), [])
        self.assertEqual(self.exposed("heading")[0]["name"], BANNER)
        # The panels are regions named by their titles; what they hold is named
        # apart, as in the window, so that no name is heard twice.
        self.assertEqual([region["name"] for region in self.exposed("region")], TITLES)
        # The table, its headings, rows read whole.
        [grid] = self.exposed("grid")
        self.assertEqual(grid["name"], "Décalages")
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
        self.assertEqual((status["name"], status.get("live")), ("Résultat", "polite"))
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
        # The keyboard's row is named for screen readers only while it is in the page.
        self.browser.find_element(By.CSS_SELECTOR, "#rows tr.base td").click()
        named = "return document.getElementById('shift-table').getAttribute('aria-activedescendant')"
        self.assertEqual(self.script(named), "row-12287")
        self.script("document.getElementById('table-area').scrollTop = 1e9")
        self.wait_for(lambda: self.script("return document.querySelector('#rows tr:nth-last-child(1) td').textContent") == "+12287",
                      "the last row")
        self.assertIsNone(self.script(named))
        self.keys(Keys.ARROW_UP)
        self.assertEqual(self.script(named), "row-12286")
        self.assertTrue(self.script("return document.getElementById('row-12286') !== null"))
        self.element("copy").click()
        self.wait_for(lambda: self.dialog() is not None, "the dialog")
        self.close_dialog()
        self.assertEqual(self.clipboard(), native_table("128", "12287"))
        self.assertEqual(len(table_cells(self.clipboard_html())), 24576)

    def test_keyboard_alone(self):
        order = []
        for place in range(len(TAB_ORDER)):
            if place:  # Tab after the last stop would leave the page for Firefox's own bar
                self.keys(Keys.TAB)
            order.append(self.focused_id())
            # The table's ring is its scrolling frame's.
            style = self.script("const f = document.activeElement; "
                                "const s = getComputedStyle(f.closest('.table-area') || f); return [s.outlineStyle, s.outlineColor]")
            self.assertNotEqual(style[0], "none", f"no focus ring on {order[-1]}")
            self.assertEqual(style[1], colour("focus"), order[-1])
        self.assertEqual(order, TAB_ORDER)
        # Space presses the focused button; Return closes the dialog.
        self.element("copy").click()
        self.close_dialog()
        self.assertEqual(self.focused_id(), "copy")
        self.keys(Keys.SPACE)
        self.wait_for(lambda: self.dialog() is not None, "the dialog")
        self.close_dialog()
        # The dialog gives the focus back as it closes, which a loaded
        # machine may let come after the next key.
        self.wait_for(lambda: self.focused_id() == "copy", "the focus back on the button")
        self.chord(Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.focused_id(), "shift-table")
        self.keys(Keys.PAGE_DOWN)
        self.wait_for(lambda: self.script("return document.getElementById('table-area').scrollTop") > 0, "a scrolled table")
        self.browser.save_screenshot(str(SCREENSHOTS / screenshot_name("web-keyboard.png")))

    # --- the loop's dialog --------------------------------------------

    def loop_open(self):
        return self.script("return document.getElementById('loop').open")

    def type_loop(self, length, beats, samples=False, rate="44100", bars=False, per_bar="4"):
        """The loop's dialog opened from its button, and the loop typed and chosen as a user would."""
        self.element("loop-open").click()
        self.wait_for(self.loop_open, "the loop's dialog")
        self.assertEqual(self.focused_id(), "loop-length")
        self.element("loop-samples" if samples else "loop-seconds").click()
        self.element("loop-bars" if bars else "loop-as-beats").click()
        for field, text in [("loop-length", length), ("loop-beats", beats)] + \
                           ([("loop-rate", rate)] if samples else []) + ([("loop-beats-per-bar", per_bar)] if bars else []):
            self.retype(field, text)

    def test_loop_against_the_command_line(self):
        # The loop's tempo in the start field, written as the command line
        # writes it, and the report from its exact value as the command line
        # compares it.
        for length, samples, rate, beats, bars, per_bar, target in [
                ("7.5", False, "", "16", False, "", "170"), ("7,5", False, "", "16", False, "", "170,5"),
                ("330750", True, "44100", "16", False, "", "170"), ("360000", True, "48000", "16", False, "", "96"),
                ("7.5", False, "", "4", True, "4", "170"), ("7,5", False, "", "4", True, "3", "128"),
                ("7.3", False, "", "16", False, "", "170"), ("123457", True, "48000", "7", False, "", "140")]:
            words = [f"{length}@{rate}" if samples else length, f"{beats}m{per_bar}" if bars else beats]
            with self.subTest(loop=words, target=target):
                self.retype("target", target)
                self.type_loop(length, beats, samples, rate, bars, per_bar)
                self.keys(Keys.ENTER)
                self.wait_for(lambda: not self.loop_open(), "the dialog's closing")
                self.assertEqual(self.focused_id(), "loop-open")
                self.assertEqual(self.element("start").get_attribute("value") + "\n", command_line("--loop", *words))
                expected = comparison_parts(command_line("--loop", *words, target), 3)
                self.wait_for(lambda: comparison_parts(self.report(), 4) == expected, "the report from the loop")

    def test_loop_exact_until_the_start_changes(self):
        # 16 beats in 7.3 s: 131.50684931506849..., shown as 131.51.
        exact, rounded = native_report("131.5068493150685", "170"), native_report("131.51", "170")
        self.assertNotEqual(exact, rounded)
        self.type_loop("7.3", "16")
        self.element("loop-apply").click()
        self.wait_for(lambda: self.report() == exact, "the report from the exact tempo")
        self.assertEqual(self.element("start").get_attribute("value"), "131.51")
        self.element("calculate-delta").click()
        self.assertEqual(self.report(), exact)
        # Typed over, even with the same text, then followed from "Base BPM".
        self.retype("start", "131.51")
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.report() == rounded, "the report from the typed tempo")
        self.type_loop("7.3", "16")
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.report() == exact, "the report from the exact tempo again")
        self.retype("bpm", "131.51")
        self.element("calculate-delta").click()
        self.wait_for(lambda: self.report() == rounded, "the report from the table's tempo")

    def test_instruments_from_the_loops_exact_tempo(self):
        # As the report, the instruments' view starts from the loop's exact
        # tempo, not from the start field's two decimals: the command line's
        # table for that tempo written whole.
        for length, samples, rate, beats, target, exact in [
                ("7.3", False, "", "16", "170", 9600 / 73), ("123457", True, "48000", "7", "140", 20160000 / 123457)]:
            with self.subTest(length=length, beats=beats, target=target):
                expected = native_instruments(repr(exact), target)
                self.retype("target", target)
                self.type_loop(length, beats, samples, rate)
                self.keys(Keys.ENTER)
                self.wait_for(lambda: not self.loop_open(), "the dialog's closing")
                self.assertNotEqual(native_instruments(self.element("start").get_attribute("value"), target)[0],
                                    expected[0])
                self.open_instruments(expected)
                self.keys(Keys.ESCAPE)
                self.wait_for(lambda: self.shown_instruments() is None, "the view's closing")
                # Typed over with its own text: from the two decimals then.
                self.retype("start", self.element("start").get_attribute("value"))
                self.open_instruments(native_instruments(self.element("start").get_attribute("value"), target))
                self.keys(Keys.ESCAPE)
                self.wait_for(lambda: self.shown_instruments() is None, "the view's closing")

    def test_loop_fields_that_give_no_tempo(self):
        title = "Boucle invalide"
        for (length, beats, samples, rate, bars, per_bar), message, field in [
                (("0", "16", False, "", False, ""), "Entre une durée positive en secondes (ex: 7.5 ou 7,5).", "loop-length"),
                (("-7,5", "16", False, "", False, ""), "Entre une durée positive en secondes (ex: 7.5 ou 7,5).", "loop-length"),
                (("inf", "16", False, "", False, ""), "Entre une durée positive en secondes (ex: 7.5 ou 7,5).", "loop-length"),
                (("7.5", "16", True, "44100", False, ""), "Entre un nombre entier positif d’échantillons (ex: 330750).",
                 "loop-length"),
                (("330750", "16", True, "0", False, ""),
                 "Entre une fréquence entière et positive, en Hz (ex: 44100 ou 48000).", "loop-rate"),
                (("7.5", "abc", False, "", False, ""), "Entre un nombre entier positif de temps (ex: 16).", "loop-beats"),
                (("7.5", "0", False, "", True, "4"), "Entre un nombre entier positif de mesures (ex: 4).", "loop-beats"),
                (("7.5", "4", False, "", True, "-3"), "Entre un nombre entier positif de temps par mesure (ex: 4 ou 3).",
                 "loop-beats-per-bar"),
                (("1e-400", "16", False, "", False, ""),
                 "Cette boucle donne un tempo trop grand ou trop petit pour être calculé.", "loop-length")]:
            with self.subTest(message=message, length=length, beats=beats):
                self.type_loop(length, beats, samples, rate, bars, per_bar)
                self.keys(Keys.ENTER)
                self.wait_for(lambda: self.dialog() is not None, "the message")
                self.assertEqual(self.dialog(), (title, message))
                self.close_dialog()
                self.assertTrue(self.loop_open())
                self.wait_for(lambda: self.focused_id() == field, "the keyboard back in the field at fault")
                self.assertEqual(self.script("const f = document.activeElement; return [f.selectionStart, f.selectionEnd]"),
                                 [0, len(self.element(field).get_attribute("value"))])
                self.keys(Keys.ESCAPE)
                self.wait_for(lambda: not self.loop_open(), "the dialog's closing")
                self.assertEqual(self.focused_id(), "loop-open")
                self.assertEqual(self.element("start").get_attribute("value"), "128")
                self.assertEqual(self.report(), native_report("128", "170"))

    def test_loop_keyboard_and_what_counts(self):
        self.element("calculate-delta").click()
        self.keys(Keys.TAB)
        self.assertEqual(self.focused_id(), "loop-open")
        self.keys(Keys.ENTER)
        self.wait_for(self.loop_open, "the loop's dialog")
        enabled = "return [document.getElementById('loop-rate').disabled, document.getElementById('loop-beats-per-bar').disabled]"
        self.assertEqual(self.script(enabled), [True, True])
        # Tab stops once at each pair of units, and passes over what does not count.
        order = []
        for _ in range(5):
            self.keys(Keys.TAB)
            order.append(self.focused_id())
        self.assertEqual(order, ["loop-seconds", "loop-beats", "loop-as-beats", "loop-apply", "loop-cancel"])
        ring = "const s = getComputedStyle(document.activeElement.closest('label') || document.activeElement);" \
               "return [s.outlineStyle, s.outlineColor]"
        self.chord(Keys.SHIFT, Keys.TAB)
        self.chord(Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.focused_id(), "loop-as-beats")
        self.assertEqual(self.script(ring), ["solid", colour("focus")])
        # The arrows choose the other unit, which brings its field in.
        self.keys(Keys.ARROW_RIGHT)
        self.assertEqual(self.focused_id(), "loop-bars")
        self.assertEqual(self.script(enabled), [True, False])
        self.assertEqual(self.script("return getComputedStyle(document.getElementById('loop-rate-label')).color"),
                         colour("placeholder"))
        self.element("loop-samples").click()
        self.assertEqual(self.script(enabled), [False, False])
        self.assertEqual(self.script("return getComputedStyle(document.getElementById('loop-rate-label')).color"),
                         colour("text"))
        # What was typed stays from one opening to the next; Annuler changes nothing.
        self.retype("loop-length", "330750")
        self.element("loop-cancel").click()
        self.wait_for(lambda: not self.loop_open(), "the dialog's closing")
        self.element("loop-open").click()
        self.wait_for(self.loop_open, "the loop's dialog")
        self.assertEqual(self.element("loop-length").get_attribute("value"), "330750")
        self.assertTrue(self.script("return document.getElementById('loop-samples').checked"))
        self.keys(Keys.ESCAPE)
        self.wait_for(lambda: not self.loop_open(), "the dialog's closing")
        self.assertEqual(self.element("start").get_attribute("value"), "128")

    @only_chromium("the accessibility tree")
    def test_what_a_screen_reader_reads_of_the_loop(self):
        [button] = [button for button in self.exposed("button") if button["name"] == "Boucle…"]
        self.element("loop-open").click()
        self.wait_for(self.loop_open, "the loop's dialog")
        [dialog] = self.exposed("dialog")
        self.assertEqual((dialog["name"], dialog["description"], dialog.get("modal")),
                         ("Tempo d’une boucle", "Le tempo de la boucle devient le BPM de départ.", True))
        self.assertEqual([(field["name"], field.get("disabled", False)) for field in self.exposed("textbox")],
                         [("Durée", False), ("Fréquence (Hz)", True), ("Contient", False), ("Temps par mesure", True)])
        self.assertEqual([(choice["name"], choice.get("checked")) for choice in self.exposed("radio")],
                         [("secondes", "true"), ("échantillons", "false"), ("temps", "true"), ("mesures", "false")])
        self.assertEqual([group["name"] for group in self.exposed("group")], ["Unité de la durée", "Unité des temps"])

    def test_loop_dialog_at_every_width(self):
        for width, height, name in [(1280, 800, "web-loop.png"), (360, 780, "web-loop-phone.png"), (280, 700, None)]:
            with self.subTest(width=width):
                self.framed(width, height)
                self.type_loop("330750", "4", samples=True, bars=True, per_bar="3")
                outside = self.script("""
                    const found = [];
                    for (const element of document.querySelectorAll('#loop *')) {
                      if (element.closest('.hidden')) continue;
                      const b = element.getBoundingClientRect();
                      if (b.width > 0 && (b.left < -0.5 || b.right > document.documentElement.clientWidth + 0.5))
                        found.push(element.id || element.tagName);
                      if (element.scrollWidth > element.clientWidth + 1 && getComputedStyle(element).overflowX !== 'visible')
                        found.push('cut: ' + (element.id || element.tagName));
                    }
                    return found;""")
                self.assertEqual(outside, [])
                # A unit's target is its words with its ring.
                rings = {"loop-seconds", "loop-samples", "loop-as-beats", "loop-bars"}
                self.assertEqual([target for target in self.targets() if target[0] not in rings and min(target[1:]) < 24], [])
                units = self.script("return [...document.querySelectorAll('.units label')].map(l => l.getBoundingClientRect().height)")
                self.assertTrue(all(height >= 24 for height in units), units)
                if name:
                    self.picture_of_frame(name)
                self.browser.switch_to.default_content()

    def framed(self, width, height, zoom=1):
        """The page in a frame of width by height CSS pixels, as a screen or
        a window of that size shows it (in Chromium at the zoom's pixel
        ratio too); the frame is the browser's current one on return."""
        self.browser.switch_to.default_content()
        if CHROMIUM:
            self.browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": max(width, 1280), "height": max(height, 900), "deviceScaleFactor": zoom, "mobile": False})
        else:
            # A window that holds the frame; 1280 by 900 again after the test.
            size = {"width": max(1280, width + 40), "height": max(900, height + 160)}
            if {key: self.browser.get_window_size()[key] for key in size} != size:
                self.browser.set_window_size(size["width"], size["height"])
                self.addCleanup(self.browser.set_window_size, 1280, 900)
        self.browser.get(f"{self.server.origin}/frame.html?width={width}&height={height}")
        self.wait_for(lambda: self.script("const page = document.getElementById('page').contentWindow;"
                                          "return page.performance.getEntriesByName('tempolift-ready').length === 1"))
        self.browser.switch_to.frame(self.element("page"))

    def cut_or_outside(self):
        """What the page cuts, or puts beyond its width, at the current size:
        a text wider than its box where the box hides what overflows, a part
        of the page out of the window (the table's frame scrolls, so only
        that frame's own box counts), a title across its frame's edges, the
        banner or the controls."""
        return self.script("""
            const box = element => element.getBoundingClientRect();
            const area = document.getElementById('table-area');
            const name = element => element.id || `${element.tagName} "${element.textContent.slice(0, 24)}"`;
            const found = [];
            for (const cell of document.querySelectorAll('th, td')) {
              if (cell.scrollWidth > cell.clientWidth) found.push(`cut: ${name(cell)}`);
            }
            for (const element of document.querySelectorAll('main *')) {
              const b = box(element);
              if ((area.contains(element) && element !== area) || element.closest('.hidden') || b.width === 0) continue;
              if (b.left < -0.5 || b.right > document.documentElement.clientWidth + 0.5) found.push(`outside: ${name(element)}`);
              if (element.tagName !== 'INPUT' && getComputedStyle(element).overflowX !== 'visible' &&
                  element.scrollWidth > element.clientWidth + 1 && element !== area) found.push(`cut: ${name(element)}`);
            }
            const banner = box(document.querySelector('.banner'));
            for (const panel of document.querySelectorAll('.panel')) {
              const frame = box(panel), title = box(panel.querySelector('.panel-title'));
              const controls = box(panel.querySelector('.controls'));
              if (title.left < frame.left || title.right > frame.right || title.top < banner.bottom ||
                  title.bottom > controls.top) found.push(`title across: ${panel.querySelector('.panel-title').id}`);
            }
            return found;""")

    def test_digits_never_cut(self):
        # Widths from 280 CSS pixels: phones, and 1280-pixel screens and a
        # 360-pixel phone at 200 and 400 % zoom (the zoom's pixel ratio in Chromium).
        for width, height, zoom, base in [(280, 700, 1, "128"), (320, 700, 4, "128"), (180, 390, 2, "128"),
                                          (360, 780, 1, "128"), (640, 450, 2, "128"), (800, 600, 1, "128"),
                                          (1280, 800, 1, "128"), (1920, 1080, 1, "128"), (1280, 800, 1, "1e300"),
                                          (360, 780, 1, "1e300")]:
            with self.subTest(width=width, zoom=zoom, base=base):
                self.framed(width, height, zoom)
                if base != "128":
                    self.retype("bpm", base)
                    self.keys(Keys.ENTER)
                    self.wait_for(lambda: self.shown_table() == native_table(base, "12"), "the table")
                self.assertEqual(self.cut_or_outside(), [])
                self.assertEqual(self.script("const page = document.documentElement; return page.scrollWidth - page.clientWidth"), 0,
                                 "the page scrolls sideways")
                # From 280 pixels the usual table shows its four columns whole.
                if base == "128" and width >= 280:
                    self.assertEqual(self.script("const area = document.getElementById('table-area');"
                                                 "return area.scrollWidth - area.clientWidth"), 0, "the table scrolls sideways")
                # A table wider than its frame scrolls in it: by pointer and
                # touch (a scroll bar) and by the keyboard (Right).
                area = self.element("table-area")
                if self.script("return arguments[0].scrollWidth > arguments[0].clientWidth", area):
                    self.assertEqual(self.script("return getComputedStyle(arguments[0]).overflowX", area), "auto")
                    self.browser.find_element(By.CSS_SELECTOR, "#rows tr.base td").click()
                    self.keys(Keys.ARROW_RIGHT)
                    self.wait_for(lambda: self.script("return arguments[0].scrollLeft", area) > 0, "a table scrolled sideways")
                self.assertEqual(self.page_errors(), [])

    def test_whole_calculator_on_a_desktop_screen(self):
        # All of it in view, the two panels of one height, and the larger
        # the screen the more rows: 16 at least.
        rows = {}
        for width, height, picture in [(1280, 800, "web-desktop.png"), (1920, 1080, "web-wide.png")]:
            with self.subTest(width=width):
                self.framed(width, height)
                self.assertEqual(self.script("return document.documentElement.scrollHeight - innerHeight"), 0,
                                 f"the page scrolls at {width} by {height}")
                self.assertLessEqual(self.script("return document.getElementById('report').getBoundingClientRect().bottom"),
                                     height)
                bottoms = self.script("return [...document.querySelectorAll('.panel')].map(panel => panel.getBoundingClientRect().bottom)")
                self.assertAlmostEqual(bottoms[0], bottoms[1], delta=0.5)
                # "Boucle…" and "Instruments" on the row of "Calculer Δ", as in the window.
                tops = self.script("return ['calculate-delta', 'loop-open', 'show-instruments'].map(id => "
                                   "document.getElementById(id).getBoundingClientRect().top)")
                self.assertAlmostEqual(tops[0], tops[1], delta=0.5)
                self.assertAlmostEqual(tops[0], tops[2], delta=0.5)
                rows[width] = self.script("return rowsInView(document.getElementById('table-area'))")
                self.picture_of_frame(picture)
        self.assertGreaterEqual(rows[1280], 16)
        self.assertGreater(rows[1920], rows[1280] + 8)
        # A phone of 360 pixels at 200 % zoom: a frame of 180 CSS pixels.
        for width, height, zoom, picture in [(360, 780, 2, "web-phone.png"), (280, 700, 1, "web-narrow.png"),
                                             (180, 390, 2, "web-zoomed.png")]:
            self.framed(width, height, zoom if CHROMIUM else 1)
            self.picture_of_frame(picture)

    def table_geometry(self):
        """The headings' widths, the heights of the table's rows in the page
        (its spacers aside), the last one's first cell, and how far its
        bottom is below the view's, which ends above a sideways scroll bar."""
        return self.script("""
            const area = document.getElementById('table-area');
            const bottom = area.getBoundingClientRect().top + area.clientTop + area.clientHeight;
            const rows = [...document.querySelectorAll('#rows tr[aria-rowindex]')];
            const last = rows[rows.length - 1];
            return {headings: [...document.querySelectorAll('th')].map(cell => cell.getBoundingClientRect().width),
                    heights: [...new Set(rows.map(row => Math.round(row.getBoundingClientRect().height * 10) / 10))],
                    last: last.cells[0].textContent, below: last.getBoundingClientRect().bottom - bottom};""")

    def headings_in_view(self):
        """Whether each heading shows whole in the table's view while its
        column shows there wider than it."""
        return self.script("""
            const area = document.getElementById('table-area');
            const view = area.getBoundingClientRect();
            const [left, right] = [view.left + area.clientLeft, view.left + area.clientLeft + area.clientWidth];
            return [...document.querySelectorAll('th > span')].filter(heading => {
              const column = heading.parentElement.getBoundingClientRect();
              return Math.min(column.right, right) - Math.max(column.left, left) >= heading.getBoundingClientRect().width + 12;
            }).map(heading => {
              const box = heading.getBoundingClientRect();
              return [heading.textContent, box.left >= left - 0.5 && box.right <= right + 0.5];
            });""")

    def test_tables_hold_still(self):
        # Rows of one height, columns that keep their widths wherever the
        # table is scrolled, End's last row whole above the sideways scroll
        # bar, and each heading in view while its column is.
        for width, height, bpm, span, rows in [(1280, 800, "128", "600", 1201), (1280, 800, "128", "12287", 24575),
                                                (1280, 800, "1e300", "12", 25), (360, 780, "1e300", "600", 1201)]:
            with self.subTest(width=width, bpm=bpm, span=span):
                self.framed(width, height)
                self.retype("span", span)
                self.retype("bpm", bpm)
                self.keys(Keys.ENTER)
                self.wait_for(lambda: self.script("return document.getElementById('shift-table').getAttribute('aria-rowcount')")
                              == str(rows + 1), "the table")
                start = self.table_geometry()
                self.assertEqual(start["heights"], [24])
                self.assertEqual([shown for _, shown in self.headings_in_view()], [True] * len(self.headings_in_view()))
                self.browser.find_element(By.CSS_SELECTOR, "#rows tr.base td").click()
                self.keys(Keys.END)
                self.wait_for(lambda: self.table_geometry()["last"] == f"+{(rows - 1) // 2}", "the last row")
                end = self.table_geometry()
                self.assertEqual((end["headings"], end["heights"]), (start["headings"], [24]))
                self.assertLessEqual(end["below"], 0.5, "the last row under the scroll bar")
                # Far to the right, the last column's heading is in view.
                self.script("document.getElementById('table-area').scrollLeft = 1e9")
                self.wait_for(lambda: self.headings_in_view() and self.headings_in_view()[-1][0] == "BPM", "the BPM column")
                self.assertEqual([shown for _, shown in self.headings_in_view()], [True] * len(self.headings_in_view()))
                self.assertEqual(self.table_geometry()["headings"], start["headings"])
        # A narrower table after them has narrower columns: the usual one shows whole.
        self.retype("span", "12")
        self.retype("bpm", "128")
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.shown_table() == native_table("128", "12"), "the usual table")
        self.assertEqual(self.script("const area = document.getElementById('table-area');"
                                     "return area.scrollWidth - area.clientWidth"), 0, "the table scrolls sideways")

    def test_banner_is_text_that_scales(self):
        # Text, read as the page's heading, of the page's sizes at every
        # width and zoom (in Chromium at the zoom's pixel ratio), a 360-pixel
        # phone at 200 % zoom (180 CSS pixels) included.
        for width, height, zoom in [(280, 700, 1), (360, 780, 2), (180, 390, 2), (1280, 800, 1)]:
            with self.subTest(width=width, zoom=zoom):
                self.framed(width, height, zoom if CHROMIUM else 1)
                banner = self.script("""
                    const banner = document.querySelector('h1.banner');
                    const size = element => [parseFloat(getComputedStyle(element).fontSize), element.getBoundingClientRect().height];
                    return {pictures: banner.querySelectorAll('img, svg, canvas').length,
                            name: size(banner.querySelector('.banner-name')), tagline: size(banner.querySelector('.banner-tagline'))};""")
                self.assertEqual(banner["pictures"], 0)
                self.assertGreaterEqual(min(banner["name"]), 24)
                self.assertGreaterEqual(min(banner["tagline"]), 13)

    def test_notes_take_no_room(self):
        # A note (a new version, a failure) stands over the banner, in room
        # kept for it: nothing else moves when it shows.
        for width, height in [(280, 700), (360, 780), (1280, 800)]:
            with self.subTest(width=width):
                self.framed(width, height)
                place = "return [...document.querySelectorAll('.panel')].map(panel => panel.getBoundingClientRect().top)"
                before = self.script(place)
                self.script("document.getElementById('update').hidden = false")
                self.assertEqual(self.script(place), before)
                self.assertTrue(self.element("reload").is_displayed())
                self.assertFalse(self.browser.find_element(By.CLASS_NAME, "banner").is_displayed())
                self.assertEqual(self.cut_or_outside(), [])
                if width == 360:
                    self.picture_of_frame("web-update.png")

    def test_maskable_icon(self):
        # A phone cuts it to its own shape: it fills its square, and all
        # it shows stands inside the middle circle of 80 % of its width.
        icon = self.browser.execute_async_script(IMAGE_PIXELS + """
            const done = arguments[0];
            fetch('manifest.webmanifest').then(response => response.json()).then(manifest => {
              const [icon] = manifest.icons.filter(icon => icon.purpose === 'maskable');
              return imagePixels(icon.src).then(({width, height, pixels}) => {
                const colour = at => `rgb(${pixels[at]}, ${pixels[at + 1]}, ${pixels[at + 2]})`;
                let transparent = 0, outsideDrawn = 0, insideDrawn = 0;
                for (let y = 0; y < 512; ++y) {
                  for (let x = 0; x < 512; ++x) {
                    const at = (y * 512 + x) * 4;
                    transparent += pixels[at + 3] !== 255;
                    const drawn = colour(at) !== colour(0);
                    const inside = Math.hypot(x + 0.5 - 256, y + 0.5 - 256) <= 0.4 * 512;
                    outsideDrawn += drawn && !inside;
                    insideDrawn += drawn && inside;
                  }
                }
                done({sizes: icon.sizes, width, height, transparent, outsideDrawn, insideDrawn, background: colour(0)});
              });
            }).catch(error => done({failed: String(error)}));""")
        self.assertEqual((icon.get("sizes"), icon.get("width"), icon.get("height")), ("512x512", 512, 512), icon)
        self.assertEqual((icon["transparent"], icon["outsideDrawn"]), (0, 0))
        self.assertGreater(icon["insideDrawn"], 20000)
        self.assertEqual(icon["background"], colour("field"))

    def axe_violations(self):
        """What axe-core finds against WCAG 2.2 A and AA in the current frame:
        each rule broken and where."""
        self.script(AXE.read_text())
        return self.browser.execute_async_script("""
            const done = arguments[0];
            axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa']}})
              .then(result => done(result.violations.map(rule => [rule.id, rule.nodes.map(node => node.target.join(' '))])),
                    error => done([['axe-core failed', String(error)]]));""")

    def test_axe_core_finds_nothing(self):
        # The page as it starts, with a message box open, at a phone's
        # width, and with each note showing.
        self.assertEqual(self.axe_violations(), [])
        self.retype("bpm", "x")
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.dialog() is not None, "the dialog")
        self.assertEqual(self.axe_violations(), [])
        self.close_dialog()
        self.framed(360, 780)
        self.assertEqual(self.axe_violations(), [])
        self.script("document.getElementById('update').hidden = false")
        self.assertEqual(self.axe_violations(), [])
        self.script("document.getElementById('update').hidden = true; showStopped(unreachable('tempolift_core.wasm'))")
        self.assertEqual(self.axe_violations(), [])

    def picture_of_frame(self, name):
        """The frame's picture; WebKit's pictures of a frame alone leave out
        its header image, so there the picture is the window's, the frame at
        its top left."""
        self.browser.switch_to.default_content()
        if ENGINE == "webkit":
            self.browser.save_screenshot(str(SCREENSHOTS / screenshot_name(name)))
        else:
            self.element("page").screenshot(str(SCREENSHOTS / screenshot_name(name)))

    def targets(self):
        """Width and height of each button and field, by its id."""
        return self.script("return [...document.querySelectorAll('button, input')].filter(e => e.offsetParent)"
                           ".map(e => [e.id, Math.round(e.getBoundingClientRect().width * 10) / 10,"
                           "           Math.round(e.getBoundingClientRect().height * 10) / 10])")

    def test_target_sizes(self):
        for width in [360, 1280]:
            with self.subTest(width=width):
                self.framed(width, 800)
                small = [target for target in self.targets() if min(target[1:]) < 24]
                self.assertEqual(small, [])

    @only_chromium("a coarse pointer")
    def test_target_sizes_for_a_finger(self):
        self.browser.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.framed(360, 800)
        self.assertTrue(self.script("return matchMedia('(pointer: coarse)').matches"))
        small = [target for target in self.targets() if min(target[1:]) < 44]
        self.assertEqual(small, [])
        row_heights = self.script("return [...document.querySelectorAll('#shift-table tbody tr:not([aria-hidden])')]"
                                  ".map(row => Math.round(row.getBoundingClientRect().height * 10) / 10)")
        self.assertTrue(row_heights)
        self.assertEqual([height for height in row_heights if height < 44], [])
        # The red row is still in the middle of the view.
        self.assertTrue(self.script("const area = document.querySelector('.table-area');"
                                    "const row = area.querySelector('tr.base').getBoundingClientRect();"
                                    "const view = area.getBoundingClientRect();"
                                    "return row.top >= view.top + 26 && row.bottom <= view.bottom"))

    @only_chromium("scripts turned off")
    def test_without_scripts(self):
        self.browser.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": True})
        try:
            self.browser.get(self.server.url)
            self.assertEqual(self.browser.find_element(By.CSS_SELECTOR, "noscript, .note").text,
                             "Cette page calcule avec JavaScript : activez-le dans le navigateur pour qu’elle fonctionne.")
            self.element("bpm").send_keys(Keys.ENTER)
            self.assertEqual(self.browser.current_url, self.server.url)
        finally:
            self.browser.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": False})
            self.open_page()

    @only_chromium("the system's light setting")
    def test_light_setting(self):
        self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": "light"}]})
        self.open_page()
        page = self.script("return [getComputedStyle(document.documentElement).backgroundColor,"
                           "        getComputedStyle(document.body).color]")
        self.assertEqual(page, [colour("background"), colour("text")])

    @only_chromium("every request made, installability")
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


def rebuild(site):
    """What a new build of the site changes: the page, and with the files'
    contents the version in the worker (the store's name)."""
    page = site / "index.html"
    page.write_text(page.read_text().replace("<head>", '<head>\n<meta name="build" content="new">', 1))
    worker = site / "service-worker.js"
    text = worker.read_text()
    version = re.search(r"([0-9a-f]{16})'", text).group(1)
    worker.write_text(text.replace(version, version[::-1]))


class SiteCopiesTest(BrowserTest):
    """Sites of their own, each test on a new origin, served until the test ends."""

    def serve(self, *copies):
        """The site copied to each folder named under one root, served."""
        root = pathlib.Path(tempfile.mkdtemp(dir=self.work.name))
        for copy in copies:
            copy_site(SITE, root / copy)
        server = SiteServer(root)
        self.addCleanup(server.stop)
        return root, server

    def picture_of_page(self, name):
        # WebKit may not have painted a page it has just built: two frames
        # later it has.
        self.browser.execute_async_script(
            "requestAnimationFrame(() => requestAnimationFrame(() => arguments[0]()))")
        self.browser.save_screenshot(str(SCREENSHOTS / screenshot_name(name)))

    def open(self, url, controlled=True):
        """url, once the page works (and its worker controls it)."""
        self.browser.get(url)
        self.wait_for(lambda: self.script(READY), "the working page")
        if controlled:
            self.wait_for(lambda: self.script("return navigator.serviceWorker.controller !== null"), "the worker")
        self.assertEqual(self.page_errors(), [])

    def rows(self):
        return self.script("return document.querySelectorAll('#rows tr').length")

    def built_anew(self):
        return self.script("return document.querySelector('meta[name=build]') !== null")

    def stores(self):
        return self.browser.execute_async_script("caches.keys().then(arguments[0])")

    def stopped(self):
        """The line that says why the page cannot calculate, or None."""
        return self.script("const note = document.getElementById('stopped');"
                           "return note.hidden ? null : document.getElementById('stopped-cause').textContent")

    def panels_top(self):
        return self.script("return document.querySelector('.panel').getBoundingClientRect().top")

    def test_scripts_that_do_not_come(self):
        # Each of the page's scripts missing: a French line, its Recharger
        # button, no uncaught error; once the file is back, the button
        # brings the working page.
        for name in ["page.js", "core.js", "tempolift_core.js"]:
            with self.subTest(script=name):
                root, server = self.serve("site")
                server.server.missing.add(name)
                self.browser.get(server.url + "site/")
                self.wait_for(lambda: self.stopped() is not None, "the line")
                line = f"(le calcul n’a pas pu démarrer : le fichier {name} est injoignable)"
                self.assertEqual(self.stopped(), line)
                if name != "page.js":  # page.js tells it in the report too
                    self.assertEqual(self.report(), line)
                self.assertEqual(self.page_errors(), [])
                server.server.missing.clear()
                self.element("stopped-reload").click()
                self.wait_for(lambda: self.script(READY), "the page working")
                self.assertIsNone(self.stopped())
                self.assertEqual(self.page_errors(), [])

    def test_damaged_core_is_fetched_again(self):
        # A server that sends junk for the core: the page says so, and the
        # worker keeps nothing of it; once the server is mended, Recharger,
        # and then a visit without a network, have the working page.
        root, server = self.serve("site")
        server.server.damaged.add("tempolift_core.wasm")
        url = server.url + "site/"
        self.browser.get(url)
        self.wait_for(lambda: self.stopped() is not None, "the line")
        line = "(le calcul n’a pas pu démarrer : le fichier tempolift_core.wasm est illisible)"
        self.assertEqual(self.stopped(), line)
        self.assertEqual(self.report().split("\n")[0], line)
        self.picture_of_page("web-damaged-core.png")
        # The worker's install has fetched the core itself (once more past
        # the browser's copy), found it damaged, and failed.
        self.wait_for(lambda: [answer for answer in server.server.answers if answer[0] == "tempolift_core.wasm"][2:]
                      and self.browser.execute_async_script(
                          "navigator.serviceWorker.getRegistration().then(found => arguments[0](!found || !found.installing))"),
                      "the worker's install")
        self.assertEqual(self.stores(), [])
        self.assertIsNone(self.script("return navigator.serviceWorker.controller"))
        server.server.damaged.clear()
        self.element("stopped-reload").click()
        self.wait_for(lambda: self.script(READY), "the working page")
        self.assertIsNone(self.stopped())
        self.assertEqual(self.report(), native_report("128", "170"))
        self.wait_for(lambda: self.script("return navigator.serviceWorker.controller !== null"), "the worker")
        stored = self.browser.execute_async_script("""
            const done = arguments[0];
            caches.keys().then(names => caches.open(names[0]))
              .then(store => store.match('tempolift_core.wasm', {ignoreSearch: true}))
              .then(response => response.arrayBuffer()).then(bytes => crypto.subtle.digest('SHA-256', bytes))
              .then(digest => done([...new Uint8Array(digest)].map(byte => byte.toString(16).padStart(2, '0')).join('')),
                    error => done(String(error)));""")
        self.assertEqual(stored, hashlib.sha256((SITE / "tempolift_core.wasm").read_bytes()).hexdigest())
        server.stop()
        self.open(url, controlled=False)
        self.assertIsNone(self.stopped())

    @unittest.skipIf(ENGINE == "webkit", "WebKitGTK's driver runs a session with no disk cache, which its worker's "
                     "process alone could share: the worker cannot take the page's copies there")
    def test_first_visit_fetches_each_file_once(self):
        # The worker stores what the page has fetched: no file comes twice
        # (a copy asked for again and still current comes back as 304).
        root, server = self.serve("site")
        self.open(server.url + "site/")
        files = len(json.loads(re.search(r"const FILES = (\[[^\]]*\])", (SITE / "service-worker.js").read_text()).group(1)))
        self.wait_for(lambda: self.browser.execute_async_script(
            "caches.keys().then(names => caches.open(names[0])).then(store => store.keys())"
            ".then(kept => arguments[0](kept.length))") == files, "every file stored")
        sent = [name for name, status in server.server.answers if status == 200]
        self.assertEqual(sorted({name for name in sent if sent.count(name) > 1}), [], server.server.answers)

    def test_reload_without_server(self):
        root, server = self.serve("site")
        self.open(server.url + "site/")
        server.stop()
        self.browser.get(server.url + "site/")
        self.wait_for(lambda: self.script(READY), "the page from the store")
        self.assertEqual(self.rows(), 25)
        self.assertEqual(self.script("return document.getElementById('report').textContent"),
                         native_report("128", "170"))

    def test_update_arrives(self):
        # A host that lets browsers keep files ten minutes, and one that
        # sends old file times (which browsers keep for a tenth of their age).
        for case in ["max-age", "old file times"]:
            with self.subTest(case=case):
                root, server = self.serve("site")
                if case == "max-age":
                    server.server.headers["Cache-Control"] = "max-age=600"
                else:
                    month_ago = time.time() - 30 * 86400
                    for file in (root / "site").iterdir():
                        os.utime(file, (month_ago, month_ago))
                url = server.url + "site/"
                self.open(url)
                top = self.panels_top()
                rebuild(root / "site")
                # The next load has the new build, or says that it is ready.
                self.browser.refresh()
                self.wait_for(lambda: self.script(READY), "the page")
                self.wait_for(lambda: self.built_anew() or self.script("const note = document.getElementById('update');"
                                                                       "return note !== null && !note.hidden"),
                              "the new build or word of it")
                # The word of it takes no room from the page.
                self.assertEqual(self.panels_top(), top)
                self.browser.refresh()
                self.wait_for(lambda: self.script(READY), "the page")
                self.assertTrue(self.built_anew(), "the old build is still served")
                self.assertTrue(self.script("return document.getElementById('update').hidden"))
                self.assertEqual([store for store in self.stores() if url in store], [store for store in self.stores()
                                 if url in store][:1], "the old store stays")
                self.assertEqual(self.page_errors(), [])

    def test_two_copies_on_one_origin(self):
        # Two builds on one origin: each keeps its own store, offline too.
        root, server = self.serve("tl", "b")
        rebuild(root / "b")
        self.open(server.url + "tl/")
        self.open(server.url + "b/")
        self.assertEqual(len(self.stores()), 2)
        server.stop()
        for copy, anew in [("tl", False), ("b", True)]:
            with self.subTest(copy=copy):
                self.open(server.url + copy + "/", controlled=False)
                self.assertEqual((self.rows(), self.built_anew()), (25, anew))


class SlowStartTest(BrowserTest):
    """The page before its core has arrived: the core's file is held back by
    the server (and in Chromium the network slowed to 400 ms and 50 KB/s)
    until the test lets it go. The browser does not wait for the page's
    load, which the held file delays."""
    page_load_strategy = "none"

    def tearDown(self):
        self.assertEqual(self.page_errors(), [])
        if CHROMIUM:
            self.browser.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})

    def open_slowly(self):
        """The page on a new origin, its core held back, once Base BPM has the focus."""
        root = pathlib.Path(tempfile.mkdtemp(dir=self.work.name))
        copy_site(SITE, root / "site")
        self.server = SiteServer(root / "site")
        self.addCleanup(self.server.stop)
        self.server.hold("tempolift_core.wasm")
        if CHROMIUM:
            self.browser.execute_cdp_cmd("Network.enable", {})
            self.browser.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": False, "latency": 400, "downloadThroughput": 50_000, "uploadThroughput": 50_000})
        self.browser.get("about:blank")
        self.wait_for(lambda: self.script("return location.href === 'about:blank'"), "a blank page")
        self.script("setTimeout(url => { location.href = url; }, 0, arguments[0])", self.server.url)
        self.wait_for(lambda: self.script("return location.href === arguments[0] && document.activeElement "
                                          "&& document.activeElement.id === 'bpm'", self.server.url), "the focus in Base BPM")
        self.assertFalse(self.script(READY))
        self.script("window.dialogsOpened = 0; new MutationObserver(() => { dialogsOpened += message.open; })"
                    ".observe(document.getElementById('message'), {attributes: true})")

    def test_keys_before_the_core(self):
        self.open_slowly()
        # Already the red row in the middle of the view, as the window shows it.
        place = self.base_row_place()
        self.assertLessEqual(abs(place["above"] - place["below"]), 1, place)
        self.browser.save_screenshot(str(SCREENSHOTS / screenshot_name("web-slow.png")))
        top = self.script("return document.getElementById('table-area').scrollTop")
        # Typing alone computes nothing, then or when the core arrives.
        self.keys("174")
        self.server.release("tempolift_core.wasm")
        self.wait_for(lambda: self.script(READY), "the core")
        self.assertEqual(self.element("bpm").get_attribute("value"), "174")
        self.assertEqual(self.shown_table(), native_table("128", "12"))
        self.assertEqual(self.report(), native_report("128", "170"))
        self.assertEqual(self.script("return document.getElementById('table-area').scrollTop"), top)
        self.assertEqual(self.script("return dialogsOpened"), 0)
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.shown_table() == native_table("174", "12"), "the table for 174")

    def test_return_before_the_core(self):
        self.open_slowly()
        self.keys("140", Keys.ENTER)
        self.element("span").click()
        self.keys(Keys.ARROW_DOWN)
        self.server.release("tempolift_core.wasm")
        self.wait_for(lambda: self.shown_table() == native_table("140", "12"), "the table for 140")
        self.wait_for(lambda: self.element("span").get_attribute("value") == "11", "the span stepped")
        self.assertEqual(self.report(), native_report("128", "170"))
        self.assertEqual(self.script("return dialogsOpened"), 0)

    def core_failure(self):
        return self.report().startswith("(le calcul n’a pas pu démarrer")

    def test_core_unreachable(self):
        self.open_slowly()
        self.server.release("tempolift_core.wasm", drop=True)
        self.wait_for(self.core_failure, "the failure told")
        cause, detail = self.report().split("\n")
        self.assertEqual(cause, "(le calcul n’a pas pu démarrer : le fichier tempolift_core.wasm est injoignable)")
        self.assertRegex(detail, "^Détail : .")
        # Return tries again: still unreachable, then found.
        self.server.server.dropped.clear()
        self.server.server.missing.add("tempolift_core.wasm")
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.report().endswith("Détail : HTTP 404"), "the second failure")
        self.server.server.missing.clear()
        self.element("target").click()
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.report() == native_report("128", "170"), "the report back")
        self.wait_for(lambda: self.script(READY), "the page working")
        self.assertEqual(self.shown_table(), native_table("128", "12"))
        self.assertEqual(self.script("return dialogsOpened"), 0)
        # The table the build wrote is the page's own again: the copy takes
        # it (read from the copy's event once the page has filled it in).
        self.script("window.addEventListener('copy', event => { window.copied = event.clipboardData.getData('text/plain'); })")
        self.element("copy").click()
        self.close_dialog()
        self.assertEqual(self.script("return window.copied"), native_table("128", "12"))

    @only_chromium("a network cut off")
    def test_core_offline(self):
        self.open_slowly()
        self.browser.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        self.server.release("tempolift_core.wasm", drop=True)
        self.wait_for(self.core_failure, "the failure told")
        self.assertEqual(self.report().split("\n")[0], "(le calcul n’a pas pu démarrer : pas de connexion au réseau)")

    def test_copy_refused(self):
        self.open_slowly()
        self.server.release("tempolift_core.wasm")
        self.wait_for(lambda: self.script(READY), "the core")
        # As the browser refuses when the page may not write the clipboard:
        # the copy command in vain, then the clipboard's API rejected.
        self.script("document.execCommand = () => false; navigator.clipboard.write = () => "
                    "Promise.reject(new DOMException('Write permission denied.', 'NotAllowedError'))")
        self.element("copy").click()
        self.wait_for(lambda: self.dialog() is not None, "the dialog")
        self.assertEqual(self.dialog(), ("Erreur copie", "Le navigateur a refusé l’accès au presse-papiers (permission refusée)."))
        self.assertEqual(self.element("message-detail").text, "Détail : Write permission denied.")
        self.close_dialog()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)  # after the four arguments, tests to run
