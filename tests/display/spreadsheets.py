#!/usr/bin/python3
"""Pastes each copy of the window's table into LibreOffice Calc and Gnumeric,
as a musician does, in a French and an English session, and checks what the
sheets made of it: SUM and COUNT of every column, computed by the sheets.

spreadsheets.py TOOL WORK TABLE SHOTS

TOOL is tests/display/x11_window_tool; WORK the test's scratch folder, where
each program has its home, its profile, its caches and its temporary folder;
TABLE the terminal's report of the table the window shows at start-up (128
BPM over 12 semitones), whose lines each copy must hold; SHOTS the folder
for the pictures of the sheets. The window is up on $DISPLAY (an X server
of the test's own, without a window manager: the keyboard goes where
xdotool puts it).

The copies: "Copier le tableau" (Alt+T), Ctrl+C of chosen rows, and both
copies of the table's menu. Each is pasted with Ctrl+V into a sheet of its
own in LibreOffice (its import dialog answered with Return, as a user
presses OK) and into a block of its own in Gnumeric, whose four columns are
summed and counted by the sheet: LibreOffice's are read over UNO, Gnumeric's
from its own copy of the cells, which carries each computed value. Every
program started here is ended on every path, with its process group.
"""
import glob
import os
import signal
import subprocess
import sys
import time
import traceback
import xml.etree.ElementTree as ElementTree
from decimal import Decimal

import uno  # noqa: F401 (sets up the UNO bridge for the com.sun.star imports)

TITLE = "BPM ↔ Demi-tons + Delta"
LOCALES = {"fr": "fr_FR.UTF-8", "en": "en_US.UTF-8"}
GNUMERIC_NS = "{http://www.gnumeric.org/v10.dtd}"

tool, work, table_file, shots = sys.argv[1:5]
with open(table_file, encoding="utf-8") as report:
    REPORT = report.read().rstrip("\n").split("\n")

# The rows of each copy, by their place in the table (0 is -12 semitones),
# and the keys that make it in the window.
# Alt+B puts the keyboard in "Base BPM", three Tabs on into the table; a
# pause lets the menu open before the keys that choose in it. The menu opens
# on its first item that can be chosen, "Copier les lignes choisies" when
# rows are chosen: Home chooses one before the menu's whole-table copy.
TO_TABLE = ["alt+b", "Tab", "Tab", "Tab"]
MENU = ["Menu", "pause"]
COPIES = [
    ("Copier le tableau", list(range(25)), ["alt+t"], True),
    ("Ctrl+C", list(range(5)), TO_TABLE + ["Home"] + ["shift+Down"] * 4 + ["ctrl+c"], False),
    ("the menu's chosen rows", list(range(21, 25)), TO_TABLE + ["End"] + ["shift+Up"] * 3 + MENU + ["Return"], False),
    ("the menu's Copier le tableau", list(range(25)), TO_TABLE + ["Home"] + MENU + ["Down", "Return"], True),
]

failures = []
started = []  # every program's process, ended at exit
# LibreOffice's pipes are sockets in /tmp whatever TMPDIR says, which it
# leaves when it is killed: those that appear during the run are its own.
PIPES_BEFORE = set(glob.glob("/tmp/OSL_PIPE_*"))


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr, flush=True)
    failures.append(message)


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def xdotool(*arguments):
    return run("xdotool", *arguments)


def keys(*names):
    if names:
        xdotool("key", "--delay", "30", *names)


def wait_for(what, test, seconds=30):
    deadline = time.monotonic() + seconds
    while True:
        result = test()
        if result:
            return result
        if time.monotonic() > deadline:
            raise TimeoutError(what)
        time.sleep(0.1)


def visible_windows():
    """The mapped top-level windows: (id, name, process group of their process)."""
    found = []
    try:
        ids = xdotool("search", "--onlyvisible", "--name", ".").split()
    except subprocess.CalledProcessError:
        return found
    for window in ids:
        try:
            name = xdotool("getwindowname", window).rstrip("\n")
            pid = int(xdotool("getwindowpid", window))
            with open(f"/proc/{pid}/stat", encoding="utf-8") as stat:
                group = int(stat.read().rsplit(")", 1)[1].split()[2])
        except (subprocess.CalledProcessError, ValueError, OSError):
            continue
        found.append((window, name, group))
    return found


def focus(window):
    """The keyboard and the pointer on a window, as a window manager's click gives them."""
    xdotool("windowraise", window)
    xdotool("mousemove", "--window", window, "20", "20")
    xdotool("windowfocus", "--sync", window)


class Program:
    """A sheet program in a session and a process group of its own, with its
    home, settings, caches and temporary folder in WORK."""

    def __init__(self, name, locale, command, extra_environment=None):
        self.name = f"{name} ({locale})"
        self.folder = os.path.join(work, f"{name}-{locale}")
        self.home = os.path.join(self.folder, "home")
        for sub in ["home", "config", "data", "cache", "state", "tmp"]:
            os.makedirs(os.path.join(self.folder, sub), exist_ok=True)
        environment = {key: value for key, value in os.environ.items() if key not in ("LANGUAGE", "LC_ALL")}
        environment.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.folder, "config"),
            "XDG_DATA_HOME": os.path.join(self.folder, "data"),
            "XDG_CACHE_HOME": os.path.join(self.folder, "cache"),
            "XDG_STATE_HOME": os.path.join(self.folder, "state"),
            "TMPDIR": os.path.join(self.folder, "tmp"),
            "LANG": LOCALES[locale],
            "LC_ALL": LOCALES[locale],
            # Settings in memory (no dconf service), no accessibility bus.
            "GSETTINGS_BACKEND": "memory",
            "NO_AT_BRIDGE": "1",
        })
        environment.update(extra_environment or {})
        self.log = open(os.path.join(self.folder, "output.log"), "wb")
        self.process = subprocess.Popen(command, env=environment, stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT, start_new_session=True)
        started.append(self)
        # The shell's clean-up ends these groups too, should this script be killed.
        with open(os.path.join(work, "process-groups"), "a", encoding="utf-8") as groups:
            groups.write(f"{self.process.pid}\n")
        self.frame = None

    def wait_until_up(self):
        self.frame = wait_for(f"{self.name}'s window", self.main_window, 180)

    def windows(self):
        return [window for window, _, group in visible_windows() if group == self.process.pid]

    def main_window(self):
        windows = self.windows()
        return windows[0] if len(windows) == 1 else None

    def until(self, what, done, seconds=30):
        """Presses Return in each dialog the program opens (an import's
        options), as a user presses its default button, until done() holds,
        asked once no dialog is open."""
        deadline = time.monotonic() + seconds
        time.sleep(0.5)
        while True:
            dialogs = [window for window in self.windows() if window != self.frame]
            for window in dialogs:
                focus(window)
                keys("Return")
            time.sleep(0.5)
            if not dialogs:
                result = done()
                if result:
                    return result
            if time.monotonic() > deadline:
                raise TimeoutError(f"{self.name}: {what}")

    def end(self):
        if self.process.poll() is None:
            try:
                os.killpg(self.process.pid, signal.SIGTERM)
                self.process.wait(10)
            except (ProcessLookupError, subprocess.TimeoutExpired):
                pass
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()
        self.log.close()


class LibreOffice(Program):
    """Calc, headful, on a new spreadsheet, answering UNO on a pipe of its own."""

    def __init__(self, locale):
        profile = os.path.join(work, f"libreoffice-{locale}", "profile")
        os.makedirs(os.path.join(profile, "user"), exist_ok=True)
        # A first start would show the tip of the day over the sheet.
        with open(os.path.join(profile, "user", "registrymodifications.xcu"), "w", encoding="utf-8") as settings:
            settings.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                           '<oor:items xmlns:oor="http://openoffice.org/2001/registry" '
                           'xmlns:xs="http://www.w3.org/2001/XMLSchema" '
                           'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">\n'
                           '<item oor:path="/org.openoffice.Office.Common/Misc">'
                           '<prop oor:name="ShowTipOfTheDay" oor:op="fuse"><value>false</value></prop></item>\n'
                           '</oor:items>\n')
        self.pipe = f"tempolift-paste-{os.getpid()}-{locale}"
        self.desktop = None
        super().__init__("libreoffice", locale, [
            "soffice", f"-env:UserInstallation=file://{profile}", "--calc", "--norestore", "--nologo",
            "--nolockcheck", f"--accept=pipe,name={self.pipe};urp;StarOffice.ComponentContext"],
            {"SAL_USE_VCLPLUGIN": "gen"})

    def wait_until_up(self):
        super().wait_until_up()
        self.document = wait_for(f"{self.name} over UNO", self.connect, 120)

    def connect(self):
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        try:
            context = resolver.resolve(f"uno:pipe,name={self.pipe};urp;StarOffice.ComponentContext")
        except Exception:  # NoConnectException until it listens
            return None
        self.desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        for document in self.desktop.Components:
            if document.supportsService("com.sun.star.sheet.SpreadsheetDocument"):
                return document
        return None

    def paste(self, number, rows):
        sheets = self.document.Sheets
        name = f"copy{number}"
        sheets.insertNewByName(name, sheets.Count)
        sheet = sheets.getByName(name)
        controller = self.document.CurrentController
        controller.setActiveSheet(sheet)
        controller.select(sheet.getCellRangeByName("A1"))
        focus(self.frame)
        keys("ctrl+v")
        self.until("the paste did not land", lambda: sheet.getCellByPosition(0, 0).String != "")
        sums, counts = [], []
        for column, letter in enumerate("ABCD"):
            cells = f"{letter}2:{letter}{rows + 1}"
            total = sheet.getCellByPosition(5, column)
            total.setFormula(f"=SUM({cells})")
            count = sheet.getCellByPosition(6, column)
            count.setFormula(f"=COUNT({cells})")
            sums.append(total.Value)
            counts.append(int(count.Value))
        return sums, counts

    def end(self):
        if self.process.poll() is None and self.desktop is not None:
            try:
                for document in self.desktop.Components:
                    document.setModified(False)
                self.desktop.terminate()
                self.process.wait(20)
            except Exception:  # gone, or not answering: ended below
                pass
        super().end()


class Gnumeric(Program):
    def __init__(self, locale):
        super().__init__("gnumeric", locale, ["gnumeric", "--no-splash"])

    def copied_back(self, row_keys):
        """Copies the cells these keys choose from the block's corner and
        reads Gnumeric's copy of them."""
        focus(self.frame)
        keys("Escape", "ctrl+Home", *self.to_block, *row_keys, "ctrl+c")
        time.sleep(0.3)
        copied = subprocess.run([tool, "clipboard", "application/x-gnumeric"], check=True,
                                capture_output=True).stdout
        cells = {}
        if copied:
            for cell in ElementTree.fromstring(copied).iter(GNUMERIC_NS + "Cell"):
                cells[int(cell.get("Row")), int(cell.get("Col")) - self.left] = (cell.text or "", cell.get("Value"))
        return cells

    def paste(self, number, rows):
        # A block of six columns for each copy: four of the table, the sums
        # and counts (each column's in two lines), and a gap.
        self.left = 6 * number
        self.to_block = ["Right"] * self.left
        letters = [chr(ord("A") + self.left + column) for column in range(4)]
        focus(self.frame)
        keys("ctrl+Home", *self.to_block, "ctrl+v")
        self.until("the paste did not land", lambda: self.copied_back([]).get((0, 0), ("",))[0] == "semitones")
        focus(self.frame)
        keys("Escape", "ctrl+Home", *self.to_block, *["Right"] * 4)
        for letter in letters:
            cells = f"{letter}2:{letter}{rows + 1}"
            for formula in [f"=SUM({cells})", f"=COUNT({cells})"]:
                xdotool("type", "--delay", "20", formula)
                keys("Return")
        cells = self.copied_back(["shift+Right"] * 4 + ["shift+Down"] * max(rows, 7))
        values = [float(cells.get((line, 4), ("", None))[1] or "nan") for line in range(8)]
        return values[0::2], [int(value) if value == value else -1 for value in values[1::2]]


def expected(rows):
    """The sums of the four columns as the text shows them (pitch as fractions), and the count."""
    sums = [Decimal(0)] * 4
    for row in rows:
        cells = REPORT[row + 1].split("\t")
        sums[0] += Decimal(cells[0])
        sums[1] += Decimal(cells[1])
        sums[2] += Decimal(cells[2].rstrip("%")) / 100
        sums[3] += Decimal(cells[3])
    return sums, len(rows)


def clipboard_text():
    return subprocess.run([tool, "clipboard"], check=True, capture_output=True, text=True).stdout


def make_copy(window, way, keys_to_press, with_box):
    xdotool("windowraise", window)
    # A click on the banner gives the window the keyboard.
    xdotool("mousemove", "--window", window, "310", "20", "click", "1")
    xdotool("windowfocus", "--sync", window)
    time.sleep(0.3)
    for key in keys_to_press:
        if key == "pause":
            time.sleep(0.6)
        else:
            keys(key)
    if with_box:
        box = wait_for(f"the box after {way}",
                       lambda: [w for w, name, _ in visible_windows() if name == "Copié"], 10)[0]
        focus(box)
        keys("Return")
        wait_for(f"the box after {way} to close",
                 lambda: not [w for w, name, _ in visible_windows() if name == "Copié"], 10)
    time.sleep(0.3)


def main():
    window = [window for window, name, _ in visible_windows() if name == TITLE][0]
    # All four start at once, as each takes seconds. LibreOffice reads over
    # UNO and leaves the clipboard to the window: both paste the same copy.
    programs = [LibreOffice(locale) for locale in LOCALES] + [Gnumeric(locale) for locale in LOCALES]
    for program in programs:
        program.wait_until_up()
    results = []
    for number, (way, rows, keys_to_press, with_box) in enumerate(COPIES):
        wanted = "\n".join([REPORT[0]] + [REPORT[row + 1] for row in rows])
        sums_expected, count_expected = expected(rows)
        for program in programs:
            # Gnumeric's copy of what it computed took the clipboard: the
            # window's copy is made again before the next paste.
            if clipboard_text() != wanted:
                make_copy(window, way, keys_to_press, with_box)
                if clipboard_text() != wanted:
                    fail(f"{way} copied otherwise than the terminal's rows: {clipboard_text()[:200]!r}")
                    break
            sums, counts = program.paste(number, len(rows))
            results.append((program.name, way, sums[3], sums_expected[3], counts))
            for column, (total, exact) in enumerate(zip(sums, sums_expected)):
                if total != total or abs(Decimal(total) - exact) > Decimal("1e-9") * max(1, abs(exact)):
                    fail(f"{program.name}, {way}: SUM of column {'ABCD'[column]} is {total!r}, not {exact}")
            if counts != [count_expected] * 4:
                fail(f"{program.name}, {way}: COUNT of the columns is {counts}, not {count_expected} each")
    for program in programs:
        xdotool("windowraise", program.frame)
        time.sleep(0.5)
        picture = os.path.join(shots, f"pasted-{program.name.replace(' (', '-').rstrip(')')}.png")
        subprocess.run([tool, "shot", picture], check=True)
    print("program, copy: SUM of the tempos (exact), COUNT of each column")
    for name, way, total, exact, counts in results:
        print(f"{name}, {way}: SUM {total!r} ({exact}), COUNT {' '.join(map(str, counts))}")


try:
    main()
except Exception as error:  # the programs end all the same, below
    traceback.print_exc()
    fail(f"{type(error).__name__}: {error}")
finally:
    for program in started:
        program.end()
    for pipe in set(glob.glob("/tmp/OSL_PIPE_*")) - PIPES_BEFORE:
        os.remove(pipe)
if failures:
    sys.exit(f"{len(failures)} failed")
print("every copy landed in both sheets, in both locales, as numbers")
