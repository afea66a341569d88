"""The browser page under test: a local server for the site, one headless
Chromium driven through selenium, keys sent as real key events, and the
screen read back from the DOM and compared with the golden screens of the
terminal end-to-end tests (tests/golden/*.screen; the format is described in
tests/e2e/expected_screen.h).

Used by tests/web/browser_test.py, tools/web_screenshot.py and
bench/web_bench.py.
"""

import functools
import http.server
import os
import re
import shutil
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GOLDEN_DIR = os.path.join(ROOT, "tests", "golden")
COLUMNS, ROWS = 80, 25
BLUE = 1
DEFAULT_COLOR = -1  # a "--" row: blank

sys.path.insert(0, os.path.join(ROOT, "tools"))
from render_screens import PALETTE  # noqa: E402  the README pictures' colours

# ---- What is needed -----------------------------------------------------------

# The page's size budgets: the whole site (every file a visitor's browser
# fetches) and the single file zim.html, in bytes.
SITE_BUDGET = 200 * 1024
SINGLE_FILE_BUDGET = 256 * 1024


def site_files(site_dir):
    """The site's files and their sizes in bytes, by name."""
    return [(name, os.path.getsize(os.path.join(site_dir, name))) for name in sorted(os.listdir(site_dir))]


def single_file_of(site_dir):
    """Where the build puts zim.html for a site: beside the site's folder."""
    return os.path.join(os.path.dirname(os.path.abspath(site_dir)), "zim.html")



def missing_tools():
    """What the browser tests lack on this machine, as a text; "" for nothing."""
    missing = []
    for tool in ("chromium", "chromedriver"):
        if not shutil.which(tool):
            missing.append(tool)
    try:
        import selenium  # noqa: F401
    except ImportError:
        missing.append("python3-selenium")
    return ", ".join(missing)


# ---- Golden screens --------------------------------------------------------------


class GoldenError(Exception):
    pass


class ExpectedRow:
    def __init__(self, kind, color, text, source):
        self.kind = kind  # "text", "pattern" or "unchecked"
        self.color = color
        self.text = text
        self.source = source
        self.regex = re.compile(text) if kind == "pattern" else None


class ExpectedScreen:
    def __init__(self, name, rows, cursor):
        self.name = name
        self.rows = rows
        self.cursor = cursor  # (column, row), 1-based, or None


def parse_screen(name, text):
    rows = []
    cursor = None
    for number, line in enumerate(text.split("\n"), 1):
        where = "%s.screen line %d: " % (name, number)
        if line == "" or line.startswith("#"):
            continue
        if line.startswith("cursor "):
            parts = line.split()
            if len(parts) != 3 or not all(p.isdigit() for p in parts[1:]):
                raise GoldenError(where + "bad cursor line")
            column, row = int(parts[1]), int(parts[2])
            if not (1 <= column <= COLUMNS and 1 <= row <= ROWS):
                raise GoldenError(where + "cursor off the screen")
            cursor = (column, row)
            continue
        if len(line) < 3 or line[2] not in "|~":
            raise GoldenError(where + "a row line is CC|text or CC~regex")
        code, body = line[:2], line[3:]
        if code == "**":
            rows.append(ExpectedRow("unchecked", DEFAULT_COLOR, "", line))
        elif code == "--":
            if body or line[2] != "|":
                raise GoldenError(where + 'a blank row is "--|"')
            rows.append(ExpectedRow("text", DEFAULT_COLOR, "", line))
        elif code.isdigit() and int(code) <= 15:
            if line[2] == "|":
                if len(body) > COLUMNS or body != body.rstrip(" ") or not body.strip(" "):
                    raise GoldenError(where + "row too long, with trailing blanks or blank")
                rows.append(ExpectedRow("text", int(code), body, line))
            else:
                try:
                    rows.append(ExpectedRow("pattern", int(code), body, line))
                except re.error as error:
                    raise GoldenError(where + "bad regular expression: %s" % error)
        else:
            raise GoldenError(where + 'unknown colour code "%s"' % code)
    if len(rows) != ROWS:
        raise GoldenError("%s.screen has %d rows, not 25" % (name, len(rows)))
    return ExpectedScreen(name, rows, cursor)


@functools.lru_cache(maxsize=None)
def load_screen(name):
    with open(os.path.join(GOLDEN_DIR, name + ".screen"), encoding="utf-8") as f:
        return parse_screen(name, f.read())


# ---- The page's screen -------------------------------------------------------------

# Reads every cell of #screen: its character, its computed text and
# background colours; the cursor cell; the page's state and closing note.
READ_SCREEN = """
const screen = document.getElementById('screen');
const screenBg = getComputedStyle(screen).backgroundColor;
const rows = [];
let cursor = null;
Array.from(screen.children).forEach((row, r) => {
  const cells = [];
  Array.from(row.children).forEach((cell, c) => {
    const style = getComputedStyle(cell);
    let bg = style.backgroundColor;
    if (bg === 'rgba(0, 0, 0, 0)' || bg === 'transparent') bg = screenBg;
    cells.push([cell.textContent, style.color, bg]);
    if (cell.classList.contains('c')) cursor = [c + 1, r + 1];
  });
  rows.push(cells);
});
return {rows: rows, cursor: cursor, text: screen.innerText,
        state: document.body.dataset.state || '', status: document.body.dataset.status || '',
        note: document.getElementById('status').textContent,
        again: !document.getElementById('again').hidden};
"""

_RGB = re.compile(r"rgba?\((\d+), (\d+), (\d+)")
_PALETTE_INDEX = {((v >> 16) & 255, (v >> 8) & 255, v & 255): i for i, v in enumerate(PALETTE)}


def pc_color(css):
    """The PC palette number of a computed CSS colour, or None."""
    m = _RGB.match(css)
    return _PALETTE_INDEX.get(tuple(int(x) for x in m.groups())) if m else None


class Capture:
    def __init__(self, data):
        self.cells = [[(ch, pc_color(fg), pc_color(bg)) for ch, fg, bg in row] for row in data["rows"]]
        self.cursor = tuple(data["cursor"]) if data["cursor"] else None
        self.text = data["text"]
        self.state = data["state"]
        self.status = data["status"]
        self.note = data["note"]
        self.again = data["again"]

    def row_text(self, r):
        return "".join(cell[0] for cell in self.cells[r]).rstrip(" ") if r < len(self.cells) else ""


def differences(expected, actual, check_cursor=True):
    """Every difference between a golden screen and the page's, one line each."""
    found = []
    if len(actual.cells) != ROWS or any(len(row) != COLUMNS for row in actual.cells):
        return ["the screen is not 80x25 cells"]
    if any(len(cell[0]) != 1 for row in actual.cells for cell in row):
        found.append("a cell does not hold exactly one character")
    for r, want in enumerate(expected.rows):
        if want.kind == "unchecked":
            continue
        where = "row %d: " % (r + 1)
        text = actual.row_text(r)
        if want.kind == "text" and text != want.text:
            column = next((i for i, (a, b) in enumerate(zip(text, want.text)) if a != b), min(len(text), len(want.text)))
            found.append(where + "text differs from column %d" % (column + 1))
        elif want.kind == "pattern" and not want.regex.fullmatch(text):
            found.append(where + "text does not match the pattern")
        for c, (ch, fg, bg) in enumerate(actual.cells[r]):
            if ch != " " and want.color != DEFAULT_COLOR and fg != want.color:
                found.append(where + "column %d has text colour %s, expected %d" % (c + 1, fg, want.color))
                break
        for c, (ch, fg, bg) in enumerate(actual.cells[r]):
            if bg != BLUE:
                found.append(where + "column %d has background %s, expected %d" % (c + 1, bg, BLUE))
                break
    if check_cursor and expected.cursor and actual.cursor != expected.cursor:
        found.append("cursor at %s; expected %s" % (actual.cursor, expected.cursor))
    return found


def side_by_side(expected, actual, found):
    lines = ['screen "%s": expected (left) and observed (right)' % expected.name]
    for r in range(ROWS):
        mark = "!" if any(d.startswith("row %d:" % (r + 1)) for d in found) else " "
        colors = {cell[1] for cell in actual.cells[r] if cell[0] != " "} if r < len(actual.cells) else set()
        code = "--" if not colors else "mx" if len(colors) > 1 else "%02d" % colors.pop() if None not in colors else "??"
        lines.append("%2d%s %-83s | %s|%s" % (r + 1, mark, expected.rows[r].source, code, actual.row_text(r)))
    lines.append("cursor: expected %s, observed %s" % (expected.cursor, actual.cursor))
    lines.extend("  " + d for d in found)
    return "\n".join(lines)


# ---- Keys ------------------------------------------------------------------------

# Named keys as in tmux: key, code, Windows virtual key code.
_NAMED = {
    "Enter": ("Enter", "Enter", 13), "Escape": ("Escape", "Escape", 27), "Space": (" ", "Space", 32),
    "BSpace": ("Backspace", "Backspace", 8), "Tab": ("Tab", "Tab", 9),
    "Up": ("ArrowUp", "ArrowUp", 38), "Down": ("ArrowDown", "ArrowDown", 40),
    "Left": ("ArrowLeft", "ArrowLeft", 37), "Right": ("ArrowRight", "ArrowRight", 39),
    "Home": ("Home", "Home", 36), "End": ("End", "End", 35), "PPage": ("PageUp", "PageUp", 33),
    "NPage": ("PageDown", "PageDown", 34), "IC": ("Insert", "Insert", 45), "DC": ("Delete", "Delete", 46),
    "Break": ("Pause", "Pause", 19),
}
for _n in range(1, 13):
    _NAMED["F%d" % _n] = ("F%d" % _n, "F%d" % _n, 111 + _n)

# The Russian layout: each Cyrillic letter on its key of the US layout.
_RUSSIAN = dict(zip("йцукенгшщзхъфывапролджэячсмитьбюё", "qwertyuiop[]asdfghjkl;'zxcvbnm,.`"))
_US_PUNCTUATION = {
    "-": "Minus", "=": "Equal", "[": "BracketLeft", "]": "BracketRight", "\\": "Backslash", ";": "Semicolon",
    "'": "Quote", "`": "Backquote", ",": "Comma", ".": "Period", "/": "Slash", " ": "Space",
}
_US_SHIFTED = dict(zip('!@#$%^&*()_+{}|:"~<>?', "1234567890-=[]\\;'`,./"))
_VK_PUNCTUATION = {"Minus": 189, "Equal": 187, "BracketLeft": 219, "BracketRight": 221, "Backslash": 220,
                   "Semicolon": 186, "Quote": 222, "Backquote": 192, "Comma": 188, "Period": 190, "Slash": 191,
                   "Space": 32}

# CDP modifier bits.
_ALT, _CTRL, _META, _SHIFT = 1, 2, 4, 8


def _physical(ch):
    """The physical key (code) and Windows key code that type `ch`, and whether Shift is down."""
    lower = ch.lower()
    shift = ch != lower
    if lower in _RUSSIAN:
        lower = _RUSSIAN[lower]
    if ch in _US_SHIFTED:
        lower, shift = _US_SHIFTED[ch], True
    if "a" <= lower <= "z":
        return "Key" + lower.upper(), ord(lower.upper()), shift
    if "0" <= lower <= "9":
        return "Digit" + lower, ord(lower), shift
    code = _US_PUNCTUATION.get(lower, "")
    return code, _VK_PUNCTUATION.get(code, 0), shift


def serve(site_dir):
    """A local server of the site, on a port of its own, and its page's
    address."""
    handler = functools.partial(_QuietHandler, directory=site_dir)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/index.html" % server.server_address[1]


class Page:
    """One headless Chromium for the whole run, with the site served locally,
    its language `lang` (the page follows the browser's first language)."""

    def __init__(self, site_dir, width=1280, height=900, lang="ru"):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service

        self.site_dir = site_dir
        self.server, self.url = serve(site_dir)
        self.profile = tempfile.mkdtemp(prefix="zim-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium")
        for arg in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                    "--disable-component-update", "--disable-sync", "--disable-extensions",
                    "--user-data-dir=" + self.profile, "--window-size=%d,%d" % (width, height),
                    "--lang=" + lang):
            options.add_argument(arg)
        options.add_experimental_option("prefs", {"intl.accept_languages": lang})
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)

    def close(self):
        try:
            self.driver.quit()
        finally:
            self.server.shutdown()
            self.server.server_close()
            shutil.rmtree(self.profile, ignore_errors=True)

    # -- the page

    def load(self, url=None, timeout=15, state="running"):
        """A fresh page load (the site's page, or `url`); waits until the
        page's state is `state`."""
        if url and "#" in url:
            # Not a jump within the page already shown: a load.
            self.driver.get("about:blank")
        self.driver.get(url or self.url)
        deadline = time.monotonic() + timeout
        while self.driver.execute_script("return document.body.dataset.state") != state:
            if time.monotonic() > deadline:
                raise AssertionError("the page did not reach state %s within %d s" % (state, timeout))
            time.sleep(0.02)

    def wait_for(self, selector, timeout=5):
        """The first element that `selector` finds, once there is one."""
        from selenium.common.exceptions import NoSuchElementException

        deadline = time.monotonic() + timeout
        while True:
            try:
                return self.driver.find_element("css selector", selector)
            except NoSuchElementException:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.02)

    def emulate_phone(self, width, height, scale=3):
        """Chromium's mobile emulation: a touch screen of width x height CSS pixels."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": True})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def stop_emulating(self):
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})

    def tap(self, element_id):
        """A touch on the visible middle of an element, as a finger gives it."""
        x, y = self.driver.execute_script(
            "const b = document.getElementById(arguments[0]).getBoundingClientRect();"
            "const left = Math.max(b.left, 0), right = Math.min(b.right, innerWidth);"
            "return [(left + right) / 2, b.top + b.height / 2];", element_id)
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart",
                                                                 "touchPoints": [{"x": x, "y": y}]})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    # -- input methods: the composition that the focused field gets

    def compose(self, text):
        """The input method shows `text`, not yet committed."""
        self.driver.execute_cdp_cmd("Input.imeSetComposition",
                                    {"text": text, "selectionStart": len(text), "selectionEnd": len(text)})

    def commit(self, text):
        """The input method commits `text`."""
        self.driver.execute_cdp_cmd("Input.insertText", {"text": text})

    def cancel_composition(self):
        """The composition is taken back: it ends with nothing."""
        self.compose("")

    def capture(self):
        return Capture(self.driver.execute_script(READ_SCREEN))

    def console_errors(self):
        return [e["message"] for e in self.driver.get_log("browser") if e.get("level") == "SEVERE"]

    def shows(self, name, check_cursor=True, timeout=5):
        """None when the page shows golden screen `name` within the timeout; else the report."""
        expected = load_screen(name)
        deadline = time.monotonic() + timeout
        while True:
            actual = self.capture()
            found = differences(expected, actual, check_cursor)
            if not found:
                return None
            if time.monotonic() > deadline:
                return side_by_side(expected, actual, found)
            time.sleep(0.05)

    # -- keys

    def _key_down(self, key, code, vk, modifiers, text, repeat=False):
        params = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                  "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk, "modifiers": modifiers,
                  "autoRepeat": repeat}
        if text:
            params["text"] = text
            params["unmodifiedText"] = text
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", params)

    def _key_up(self, key, code, vk, modifiers):
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code,
                                                               "windowsVirtualKeyCode": vk, "modifiers": modifiers})

    @staticmethod
    def _key(name):
        """A key by its tmux name, with S-, C- and M- prefixes ("Enter", "S-F6", "C-c", "C-\\"), as
        the key, code, Windows key code, modifiers and text of its events."""
        modifiers = 0
        while len(name) > 2 and name[1] == "-" and name[0] in "SCM":
            modifiers |= {"S": _SHIFT, "C": _CTRL, "M": _ALT}[name[0]]
            name = name[2:]
        if name in _NAMED:
            key, code, vk = _NAMED[name]
            text = {"Enter": "\r", " ": " "}.get(key, "") if not modifiers & (_CTRL | _ALT) else ""
            return key, code, vk, modifiers, text
        if len(name) != 1:
            raise ValueError("unknown key " + name)
        code, vk, shift = _physical(name)
        return name, code, vk, modifiers | (_SHIFT if shift else 0), name if not modifiers & (_CTRL | _ALT) else ""

    def press(self, name):
        """A key pressed and released, by its tmux name (see _key)."""
        key, code, vk, modifiers, text = self._key(name)
        self._key_down(key, code, vk, modifiers, text)
        self._key_up(key, code, vk, modifiers)

    def key_down(self, name, repeat=False):
        """A key going down (or, held, repeating), and not released."""
        key, code, vk, modifiers, text = self._key(name)
        self._key_down(key, code, vk, modifiers, text, repeat)

    def key_up(self, name):
        key, code, vk, modifiers, _ = self._key(name)
        self._key_up(key, code, vk, modifiers)

    def type(self, text):
        """Each character as its key on the US or the Russian layout."""
        for ch in text:
            self.press(ch)

    def paste(self, text):
        """Text pasted into the page, as the browser delivers it."""
        self.driver.execute_script(
            "const data = new DataTransfer(); data.setData('text/plain', arguments[0]);"
            "document.getElementById('keys').dispatchEvent("
            "new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));", text)


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})

    def log_message(self, *args):
        pass
