#!/usr/bin/env python3
"""End to end in headless Chromium: the browser page driven through the same
sessions as the terminal end-to-end tests (tests/e2e/), each screen compared,
text and colours, with the same golden screens (tests/golden/).

    tests/web/browser_test.py SITE_DIR [unittest options]

Exits 77 (skipped) when Chromium, chromedriver or selenium is missing, or
when SITE_DIR holds no built site.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import zim_web  # noqa: E402

SKIP = 77
BREAK_STATUS = 255
PAGE = None
SITE_DIR = ZIM_HTML = ZIM_BINARY = AXE = ""


def setUpModule():
    global PAGE
    PAGE = zim_web.Page(SITE_DIR)


def tearDownModule():
    if PAGE:
        PAGE.close()


# A step: text typed or a key pressed, and the golden screen to wait for
# afterwards (None: go on at once).
def T(text, screen=None):
    return ("text", text, screen)


def K(key, screen=None):
    return ("key", key, screen)


TO_SELECTION = T("L", "selection")


class PageTest(unittest.TestCase):
    def setUp(self):
        PAGE.load()
        self.page = PAGE

    def tearDown(self):
        errors = self.page.console_errors()
        self.assertEqual(errors, [], "the page logged errors")

    def shows(self, name, check_cursor=True):
        report = self.page.shows(name, check_cursor)
        if report:
            self.fail(report)
        # The screen is real text: its innerText is the rows, one line each.
        capture = self.page.capture()
        lines = capture.text.split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        self.assertEqual([line.rstrip(" ") for line in lines], [capture.row_text(r) for r in range(zim_web.ROWS)],
                         "the innerText of #screen is not the screen's rows")

    def run_steps(self, steps):
        for kind, value, screen in steps:
            if kind == "text":
                self.page.type(value)
            else:
                self.page.press(value)
            if screen:
                with self.subTest(after=value, screen=screen):
                    self.shows(screen)

    def reach_instructions(self):
        self.shows("title")
        self.run_steps([K("Space", "instructions")])

    def reach_menu(self):
        self.reach_instructions()
        self.run_steps([K("Enter", "menu")])

    def running(self):
        capture = self.page.capture()
        self.assertEqual(capture.state, "running", "the program ended early")
        self.assertFalse(capture.again, "start-again offered while the program runs")

    def ended_with(self, status, screen):
        """The program has ended with `status`; the last screen stays and the note says so."""
        self.shows(screen, check_cursor=False)
        capture = self.page.capture()
        self.assertEqual(capture.state, "ended")
        self.assertEqual(capture.status, str(status))
        self.assertIn(str(status), capture.note)
        self.assertTrue(capture.again, "no offer to start again")
        self.assertIsNone(capture.cursor, "the cursor still shows after the end")


class TitleAndInstructions(PageTest):
    def test_any_key_leaves_the_title(self):
        cases = [
            ("Enter", "instructions"), ("Escape", "instructions"), ("Space", "instructions"),
            # Ctrl-C is an ordinary key, not the break key.
            ("C-c", "instructions"),
            # F1 gives 0, then 0x3B (";"), a wrong key on the instructions;
            # Shift-F1 gives 0, then 0x54 ("T").
            ("F1", "instructions_wrong1"), ("S-F1", "table_cyan"),
        ]
        for key, screen in cases:
            with self.subTest(key=key):
                if key != cases[0][0]:
                    self.page.load()
                self.shows("title")
                self.run_steps([K(key, screen)])

    def test_each_code_of_t_opens_the_table_and_any_key_comes_back(self):
        self.reach_instructions()
        self.run_steps([T("t", "table_cyan"), K("Escape", "instructions"), T("T", "table_cyan"),
                        T("t", "instructions"), T("Е", "table_cyan"), K("Enter", "instructions"),
                        T("е", "table_cyan"), K("Space", "instructions"), K("Enter", "menu")])

    def test_wrong_keys_pile_up_and_color_the_table_headings(self):
        self.reach_instructions()
        self.run_steps([K("Escape", "instructions_wrong1"), K("C-c", "instructions_wrong2"),
                        T("Т", "instructions_wrong3"), T("T", "table_red"), T("5", "instructions"),
                        T("T", "table_cyan"), T("x", "instructions"), K("Enter", "menu")])


class MainMenu(PageTest):
    def test_wrong_keys_pile_up_and_scroll_from_the_fourth(self):
        self.reach_menu()
        # The up arrow gives two codes, 0 and 0x48 ("H"): two reports.
        self.run_steps([K("Escape", "menu_wrong1"), K("Enter", "menu_wrong2"), T("t", "menu_wrong3"),
                        T("5", "menu_wrong4"), K("Up", "menu_wrong6")])

    def test_every_code_of_each_letter_opens_its_screen(self):
        cases = [("l", "selection"), ("L", "selection"), ("Д", "selection"), ("д", "selection"),
                 ("s", "multivibrator_prompt"), ("S", "multivibrator_prompt"), ("Ы", "multivibrator_prompt"),
                 ("ы", "multivibrator_prompt"), ("n", "ne555_prompt"), ("N", "ne555_prompt"),
                 ("Т", "ne555_prompt"), ("т", "ne555_prompt")]
        for i, (letter, screen) in enumerate(cases):
            with self.subTest(letter=letter):
                if i:
                    self.page.load()
                self.reach_menu()
                self.run_steps([T(letter, screen)])


NAND = ("1000", "1", "nand_1000_1")
NOR = ("4700", "0.1", "nor_4700_0.1")
INVERTER = ("100000", "1", "inverter_100000_1")
NE555 = ("10000", "1", "ne555_10000_1")
MULTIVIBRATOR = ("10000", "1", "multivibrator_10000_1")


class Calculators(PageTest):
    def test_each_circuit_runs_to_its_results_and_the_return_prompt(self):
        # (name, steps from the menu, values, the answer at the return prompt, back to the menu?)
        cases = [
            ("NandLatinA", [TO_SELECTION, T("a")], NAND, K("Enter"), False),
            ("NandCyrillicEf", [TO_SELECTION, T("Ф")], NAND, T("y"), True),
            # F7 gives 0, a wrong key, then 0x41 ("A").
            ("NandF7", [T("l", "selection"), K("F7")], NAND, T("n"), False),
            # Shift-F6 gives 0, then 0x59 ("Y"): the 0 already ends the program.
            ("NandShiftF6", [TO_SELECTION, T("ф")], NAND, K("S-F6"), False),
            ("NorLatinB", [TO_SELECTION, T("b")], NOR, T("Y"), True),
            ("NorCyrillicI", [T("Д", "selection"), T("и")], NOR, K("Escape"), False),
            ("NorCyrillicCapitalI", [TO_SELECTION, T("И")], NOR, T("0"), False),
            ("NorF8", [TO_SELECTION, K("F8")], NOR, T("Н"), True),
            ("InverterLatinC", [TO_SELECTION, T("c")], INVERTER, K("Space"), False),
            ("InverterCyrillicEs", [T("д", "selection"), T("С")], INVERTER, T("н"), True),
            ("InverterCyrillicEsLower", [TO_SELECTION, T("с")], INVERTER, K("Enter"), False),
            ("InverterF9", [TO_SELECTION, K("F9")], INVERTER, K("Up"), False),
            ("Ne555", [T("N")], NE555, T("Y"), True),
            ("Multivibrator", [T("ы")], MULTIVIBRATOR, T("y"), True),
            # Delete gives 0, a wrong key, then 0x53 ("S").
            ("MultivibratorByDelete", [K("DC")], MULTIVIBRATOR, T("н"), True),
        ]
        for i, (name, reach, (r1, c1, screen), leave, to_menu) in enumerate(cases):
            with self.subTest(case=name):
                if i:
                    self.page.load()
                self.reach_menu()
                self.run_steps(reach + [T(r1), K("Enter"), T(c1), K("Enter", screen)])
                self.running()
                self.run_steps([leave])
                if to_menu:
                    self.shows("menu")
                    self.running()
                else:
                    self.ended_with(0, screen)

    def test_circuit_selection_reports_wrong_keys_and_scrolls(self):
        self.reach_menu()
        self.run_steps([TO_SELECTION, T("x", "selection_wrong1"), K("Escape", "selection_wrong2"),
                        T("n", "selection_wrong3"), K("F7"), T("1000"), K("Enter"), T("1"),
                        K("Enter", "nand_1000_1")])

    def test_after_y_the_menu_starts_another_calculation(self):
        self.reach_menu()
        self.run_steps([T("N"), T("10000"), K("Enter"), T("1"), K("Enter", "ne555_10000_1"), T("Y", "menu"),
                        T("S", "multivibrator_prompt"), T("10000"), K("Enter"), T("1"),
                        K("Enter", "multivibrator_10000_1"), T("Y", "menu"), TO_SELECTION, T("a"), T("1000"),
                        K("Enter"), T("1"), K("Enter", "nand_1000_1"), K("Enter")])
        self.ended_with(0, "nand_1000_1")

    def test_ending_with_the_cursor_on_the_last_row_scrolls_nothing(self):
        self.reach_menu()
        self.run_steps([T("N"), T("10000"), K("Enter"), T("1"), K("Enter", "ne555_10000_1"), T("q")])
        self.ended_with(0, "ne555_10000_1")


LONG_R1 = "10000 " + "a" * 125
R1_TO_COLUMN_80 = "10000 " + "a" * 33


class LineEntry(PageTest):
    def test_editing_keys_empty_lines_and_long_lines(self):
        cases = [
            # Ctrl-A and Escape clear the line, Backspace and Ctrl-S take back one
            # character, Ctrl-C and Ctrl-Z are ignored, Ctrl-D brings back one
            # character of the previous line.
            ("EditingKeys", [TO_SELECTION, T("a"), T("77"), K("C-c"), K("C-a"), T("199"), K("BSpace"), K("C-s"),
                             T("000 Ом"), K("Enter"), T("55"), K("Escape", "nand_edited_c1_cleared"), K("C-z"),
                             K("C-d"), K("Enter")], "nand_edited"),
            ("EmptyLine", [TO_SELECTION, T("c"), K("Enter"), T("100000"), K("Enter"), T("1"), K("Enter")],
             "inverter_empty_line"),
            ("LongLine", [T("N", "ne555_prompt"), T(LONG_R1), K("Enter"), T("1"), K("Enter")], "ne555_long_r1"),
            ("LineToColumn80", [T("N", "ne555_prompt"), T(R1_TO_COLUMN_80), K("Enter"), T("1"), K("Enter")],
             "ne555_r1_to_column_80"),
        ]
        for i, (name, steps, screen) in enumerate(cases):
            with self.subTest(case=name):
                if i:
                    self.page.load()
                self.reach_menu()
                self.run_steps(steps)
                self.shows(screen)


class Stops(PageTest):
    def test_run_time_errors_report_below_and_end_with_their_code(self):
        cases = [
            ("InvalidNumber106", [T("N", "ne555_prompt"), T("12abc"), K("Enter")], "ne555_error106", 106),
            ("DivisionByZero200", [TO_SELECTION, T("a"), T("0"), K("Enter", "nand_c1_prompt_after_0"), T("1"),
                                   K("Enter")], "nand_error200", 200),
            ("Overflow205", [T("S", "multivibrator_prompt"), T("1E39"), K("Enter")], "multivibrator_error205", 205),
        ]
        for i, (name, steps, screen, status) in enumerate(cases):
            with self.subTest(case=name):
                if i:
                    self.page.load()
                self.reach_menu()
                self.run_steps(steps)
                self.ended_with(status, screen)

    def test_the_break_key_ends_with_status_255_everywhere(self):
        # Ctrl-\ and Ctrl-Break, at each kind of wait; "^C" is written at the cursor.
        cases = [
            ("CtrlBackslashOnTitle", "title", "C-\\", "title_break"),
            ("CtrlBreakOnInstructions", "instructions", "C-Break", "instructions_break"),
            ("CtrlBreakOnMenu", "menu", "C-Break", "menu_break"),
            ("CtrlBackslashOnMenu", "menu", "C-\\", "menu_break"),
            ("CtrlBackslashInNumberEntry", "entry", "C-\\", "nand_break"),
            ("CtrlBackslashOnTheLastRow", "selection_wrong1", "C-\\", "selection_wrong1_break"),
        ]
        for i, (name, where, key, screen) in enumerate(cases):
            with self.subTest(case=name):
                if i:
                    self.page.load()
                if where == "title":
                    self.shows("title")
                elif where == "instructions":
                    self.reach_instructions()
                else:
                    self.reach_menu()
                if where == "entry":
                    self.run_steps([TO_SELECTION, T("a"), T("12", "nand_typed_12")])
                elif where == "selection_wrong1":
                    self.run_steps([TO_SELECTION, T("x", "selection_wrong1")])
                self.page.press(key)
                self.ended_with(BREAK_STATUS, screen)
                # Keys after the end change nothing.
                self.page.type("Y")
                self.ended_with(BREAK_STATUS, screen)


class PageBehaviour(PageTest):
    def test_start_again_runs_a_fresh_program(self):
        self.reach_menu()
        self.run_steps([T("N"), T("12abc"), K("Enter")])
        self.ended_with(106, "ne555_error106")
        self.page.driver.find_element("id", "again").click()
        self.shows("title")
        self.running()
        # Nothing carries over from the first run.
        self.run_steps([K("Space", "instructions"), K("Enter", "menu"), T("N", "ne555_prompt"), T("10000"),
                        K("Enter"), T("1"), K("Enter", "ne555_10000_1"), T("q")])
        self.ended_with(0, "ne555_10000_1")

    def test_pasted_text_is_typed_as_keys(self):
        # The keys of the terminal tests' piped session, line ends as Enter.
        self.shows("title")
        self.page.paste("qеx\r\nдФ1000\n1\n\n")
        self.ended_with(0, "nand_1000_1")

    def test_keys_reach_the_program_without_a_click(self):
        self.assertEqual(self.page.driver.execute_script("return document.activeElement.id"), "keys")

    def test_the_screen_scales_with_the_window_and_keeps_its_aspect(self):
        # (window, whether the screen fits in it): a phone held upright gets
        # the smallest readable font and scrolls sideways.
        cases = [((1280, 900), True), ((800, 1200), True), ((640, 360), True), ((360, 740), False)]
        aspects = []
        for (width, height), fits in cases:
            self.page.driver.set_window_size(width, height)
            self.page.driver.execute_script("window.dispatchEvent(new Event('resize'))")
            box = self.page.driver.execute_script(
                "const screen = document.getElementById('screen');"
                "const s = screen.getBoundingClientRect();"
                "const rows = Array.from(screen.children).map(r => r.getBoundingClientRect());"
                "return {width: s.width, height: s.height, vw: window.innerWidth, vh: window.innerHeight,"
                "        font: parseFloat(getComputedStyle(screen).fontSize),"
                "        rowTops: rows.map(r => r.top - s.top), rowHeight: rows[0].height,"
                "        rowWidths: Array.from(screen.children).map(r => r.scrollWidth)};")
            with self.subTest(window=(width, height)):
                if fits:
                    self.assertLessEqual(box["width"], box["vw"] + 0.5, "the screen is wider than the window")
                    self.assertLessEqual(box["height"], box["vh"], "the screen is taller than the window")
                    self.assertTrue(box["width"] >= 0.9 * box["vw"] or box["height"] >= 0.8 * box["vh"],
                                    "the screen does not grow with the window")
                else:
                    self.assertGreaterEqual(box["font"], 9, "too small to read")
                # The blue fills exactly 25 rows of 80 cells: no row wraps or leaves a gap.
                self.assertAlmostEqual(box["height"], 25 * box["rowHeight"], delta=0.5)
                for r, top in enumerate(box["rowTops"]):
                    self.assertAlmostEqual(top, r * box["rowHeight"], delta=0.5)
                for row_width in box["rowWidths"]:
                    self.assertLessEqual(row_width, box["width"] + 1)
                aspects.append(box["width"] / box["height"])
        self.assertLess(max(aspects) - min(aspects), 0.02, "the aspect changes with the window")
        self.page.driver.set_window_size(1280, 900)


# ---- Phones, input methods, the keyboard alone ---------------------------------

# Where the screen, its scroller, the bar and the page lie, in CSS pixels.
GEOMETRY = """
const box = (id) => { const b = document.getElementById(id).getBoundingClientRect();
                      return {left: b.left, right: b.right, top: b.top, bottom: b.bottom}; };
const view = document.getElementById('view');
const shown = Array.from(document.querySelectorAll('#bar button')).filter(b => !b.hidden).map(b => b.id);
return {vw: innerWidth, vh: innerHeight, pageWidth: document.documentElement.scrollWidth,
        scale: visualViewport.scale, font: parseFloat(getComputedStyle(document.getElementById('screen')).fontSize),
        screen: box('screen'), view: box('view'), scrollLeft: view.scrollLeft,
        scrollRoom: view.scrollWidth - view.clientWidth, bar: box('bar'),
        buttons: shown.map(id => [id, box(id)])};
"""


class PhoneLayout(PageTest):
    # (size, emulated phone or tablet, or a desktop window of that width)
    CASES = [((390, 844), True), ((844, 390), True), ((768, 1024), True), ((390, 700), False)]

    def tearDown(self):
        self.page.stop_emulating()
        self.page.driver.set_window_size(1280, 900)
        super().tearDown()

    def geometry(self):
        return self.page.driver.execute_script(GEOMETRY)

    def assert_in_view(self, g, what):
        """The page is not widened and the bar with its buttons lies inside the viewport."""
        self.assertLessEqual(g["pageWidth"], g["vw"], what + ": the page is wider than the viewport")
        self.assertAlmostEqual(g["scale"], 1, delta=0.001, msg=what + ": the browser zoomed out")
        for name, b in [("bar", g["bar"])] + g["buttons"]:
            self.assertGreaterEqual(b["left"], 0, "%s: %s starts left of the viewport" % (what, name))
            self.assertLessEqual(b["right"], g["vw"] + 0.5, "%s: %s ends right of the viewport" % (what, name))
            self.assertLessEqual(b["bottom"], g["vh"] + 0.5, "%s: %s is below the viewport" % (what, name))

    def test_the_screen_is_whole_or_scrolls_from_column_1(self):
        for (width, height), phone in self.CASES:
            with self.subTest(size=(width, height), phone=phone):
                if phone:
                    self.page.emulate_phone(width, height)
                else:
                    self.page.stop_emulating()
                    self.page.driver.set_window_size(width, height)
                self.page.load()
                self.shows("title")
                g = self.geometry()
                self.assert_in_view(g, "running")
                screen = g["screen"]
                self.assertGreaterEqual(screen["left"], 0, "column 1 lies left of the viewport")
                self.assertGreaterEqual(screen["top"], 0)
                self.assertLessEqual(screen["bottom"], g["vh"] + 0.5, "the last rows are below the viewport")
                if screen["right"] > g["vw"] + 0.5:
                    # Too wide even at the smallest readable font: the screen
                    # scrolls sideways, from column 1 to column 80.
                    self.assertGreaterEqual(g["font"], 9)
                    self.assertEqual(g["scrollLeft"], 0)
                    self.assertAlmostEqual(screen["left"], g["view"]["left"], delta=0.5)
                    self.page.driver.execute_script("const v = document.getElementById('view');"
                                                    "v.scrollLeft = v.scrollWidth;")
                    scrolled = self.geometry()
                    self.assertLessEqual(scrolled["screen"]["right"], g["vw"] + 0.5, "column 80 cannot be reached")
                    self.assertGreater(scrolled["scrollLeft"], 0)
                else:
                    self.assertEqual(g["scrollRoom"], 0, "the whole screen shows, yet it scrolls")
                    # The largest font that fits: the width or the height is taken.
                    self.assertTrue(screen["right"] - screen["left"] >= 0.95 * (g["view"]["right"] - g["view"]["left"])
                                    or screen["bottom"] >= 0.95 * g["bar"]["top"], "the screen could be larger")
                # A tap on the screen brings up the keyboard (focuses its field).
                self.page.driver.execute_script("document.activeElement.blur()")
                self.page.tap("screen")
                self.assertEqual(self.page.driver.execute_script("return document.activeElement.id"), "keys")
                # The closing note and its button, then the panel, inside too.
                self.page.press("C-\\")
                self.ended_with(BREAK_STATUS, "title_break")
                self.assert_in_view(self.geometry(), "ended")
                self.page.driver.execute_script(
                    "location.hash = '#design?circuit=ne555&freq=1k&tol=5&r-series=E192&c-series=E192'")
                self.page.wait_for("#design-results tbody tr")
                g = self.geometry()
                self.assert_in_view(g, "with the panel")
                panel = self.page.driver.execute_script(
                    "const b = document.getElementById('design').getBoundingClientRect(); return [b.left, b.right];")
                self.assertGreaterEqual(panel[0], 0)
                self.assertLessEqual(panel[1], g["vw"] + 0.5)


class Touch(PageTest):
    """A screen without a keyboard: the break button, and the size button of a phone held upright."""

    def tearDown(self):
        self.page.driver.execute_script("localStorage.clear()")
        self.page.stop_emulating()
        self.page.driver.set_window_size(1280, 900)
        super().tearDown()

    def bar(self):
        return self.page.driver.execute_script(
            "const b = (id) => document.getElementById(id);"
            "return {hint: b('hint').textContent, breakShown: !b('break').hidden, breakText: b('break').textContent,"
            "        againText: b('again').textContent, focused: document.activeElement.id};")

    def test_the_break_button_ends_the_program_with_255(self):
        # (name, the steps from the title, the screen after the break); on a phone,
        # whose bar names the button, and at a desktop's keyboard.
        cases = [
            ("OnTheTitle", [], "title_break"),
            ("OnTheMenu", [K("Space", "instructions"), K("Enter", "menu")], "menu_break"),
            ("InNumberEntry", [K("Space"), K("Enter", "menu"), TO_SELECTION, T("a"), T("12", "nand_typed_12")],
             "nand_break"),
        ]
        for phone in (True, False):
            if phone:
                self.page.emulate_phone(390, 844)
            else:
                self.page.stop_emulating()
            for name, steps, screen in cases:
                with self.subTest(case=name, phone=phone):
                    self.page.load()
                    self.shows("title")
                    bar = self.bar()
                    self.assertTrue(bar["breakShown"], "no break button while the program runs")
                    if phone:
                        self.assertIn(bar["breakText"], bar["hint"], "the hint does not name the button")
                        self.assertNotIn("Ctrl", bar["hint"], "the hint names keys a phone lacks")
                    else:
                        self.assertIn("Ctrl+Break", bar["hint"])
                    self.run_steps(steps)
                    if phone:
                        self.page.tap("break")
                    else:
                        self.page.driver.find_element("id", "break").click()
                    self.ended_with(BREAK_STATUS, screen)
                    bar = self.bar()
                    self.assertFalse(bar["breakShown"], "the break button stays after the end")
                    self.assertEqual(bar["focused"], "again")
                    if phone:
                        self.assertIn(bar["againText"], bar["hint"])
                    # A fresh run has its break button again.
                    if phone:
                        self.page.tap("again")
                    else:
                        self.page.press("Enter")
                    self.shows("title")
                    self.running()
                    self.assertTrue(self.bar()["breakShown"])

    SCREEN_BOX = """
const s = document.getElementById('screen').getBoundingClientRect();
const v = document.getElementById('view');
const size = document.getElementById('screen-size');
return {font: parseFloat(getComputedStyle(document.getElementById('screen')).fontSize), left: s.left, right: s.right,
        viewLeft: v.getBoundingClientRect().left, vw: innerWidth, scrollLeft: v.scrollLeft,
        scrollRoom: v.scrollWidth - v.clientWidth, pageWidth: document.documentElement.scrollWidth,
        button: !size.hidden, pressed: size.getAttribute('aria-pressed')};
"""

    def screen_box(self):
        return self.page.driver.execute_script(self.SCREEN_BOX)

    def assert_readable(self, box):
        self.assertGreaterEqual(box["font"], 14, "too small to read")
        self.assertGreater(box["scrollRoom"], 0)
        self.assertEqual(box["scrollLeft"], 0, "column 1 is not in view")
        self.assertAlmostEqual(box["left"], box["viewLeft"], delta=0.5)
        self.assertEqual(box["pressed"], "true")

    def assert_whole_width(self, box):
        self.assertLess(box["font"], 14)
        self.assertGreaterEqual(box["left"], 0)
        self.assertLessEqual(box["right"], box["vw"] + 0.5, "column 80 is not in view")
        self.assertEqual(box["scrollRoom"], 0)
        self.assertEqual(box["pressed"], "false")

    def test_the_size_button_switches_an_upright_phone_between_whole_width_and_readable_and_is_remembered(self):
        self.page.emulate_phone(390, 844)
        self.page.load()
        self.shows("title")
        box = self.screen_box()
        self.assertTrue(box["button"], "no size button on an upright phone")
        self.assert_readable(box)
        # (what is done, whether the screen is then readable)
        for step, readable in (("tap", False), ("load", False), ("tap", True), ("load", True)):
            with self.subTest(step=step, readable=readable):
                if step == "tap":
                    self.page.tap("screen-size")
                else:
                    self.page.load()
                    self.shows("title")
                box = self.screen_box()
                self.assertLessEqual(box["pageWidth"], box["vw"], "the page is wider than the window")
                if readable:
                    self.assert_readable(box)
                else:
                    self.assert_whole_width(box)
        # Where the whole screen can be read anyway, there is nothing to choose.
        for (width, height), phone in (((844, 390), True), ((1280, 900), False)):
            with self.subTest(size=(width, height)):
                if phone:
                    self.page.emulate_phone(width, height)
                else:
                    self.page.stop_emulating()
                self.page.load()
                self.assertFalse(self.screen_box()["button"])


# Steps of an input method: ("compose", text), ("commit", text), ("cancel",
# None), or ("key", name): a key pressed meanwhile.
def COMPOSE(text):
    return ("compose", text)


def COMMIT(text):
    return ("commit", text)


CANCEL = ("cancel", None)


def KEY(name):
    return ("key", name)


class InputMethods(PageTest):
    def compose_steps(self, steps):
        for kind, value in steps:
            if kind == "compose":
                self.page.compose(value)
            elif kind == "commit":
                self.page.commit(value)
            elif kind == "cancel":
                self.page.cancel_composition()
            else:
                self.page.press(value)

    def test_only_committed_text_is_typed(self):
        # (name, how to reach the place, the input method's steps, the screen then)
        at_nand_r1 = [TO_SELECTION, T("a")]
        cases = [
            ("CommittedInSteps", at_nand_r1, [COMPOSE("1"), COMPOSE("12"), COMMIT("12")], "nand_typed_12"),
            ("CommittedInTwoCompositions", at_nand_r1, [COMPOSE("1"), COMMIT("1"), COMPOSE("2"), COMMIT("2")],
             "nand_typed_12"),
            ("CancelledTypesNothing", at_nand_r1 + [T("12")], [COMPOSE("7"), COMPOSE("77"), CANCEL], "nand_typed_12"),
            ("KeysDuringACompositionAreNotTheProgramsKeys", at_nand_r1,
             [COMPOSE("1"), KEY("Enter"), KEY("BSpace"), KEY("Escape"), COMPOSE("12"), COMMIT("12")],
             "nand_typed_12"),
            # A composed letter at the menu opens its sheet once, and is not
            # typed again at the prompt.
            ("ComposedLetterAtTheMenu", [], [COMPOSE("т"), COMMIT("т")], "ne555_prompt"),
        ]
        for i, (name, reach, steps, screen) in enumerate(cases):
            with self.subTest(case=name):
                if i:
                    self.page.load()
                self.reach_menu()
                self.run_steps(reach)
                self.compose_steps(steps)
                self.shows(screen)
                self.running()

    def test_a_committed_123_types_what_the_keys_123_type(self):
        self.reach_menu()
        self.run_steps([T("N", "ne555_prompt")])
        self.compose_steps([COMPOSE("1"), COMPOSE("12"), COMPOSE("123"), COMMIT("123")])
        composed = self.page.capture()
        self.page.load()
        self.reach_menu()
        self.run_steps([T("N", "ne555_prompt"), T("123")])
        typed = self.page.capture()
        self.assertEqual(composed.cells, typed.cells)
        self.assertEqual(composed.cursor, typed.cursor)
        self.assertIn("123", typed.text)


class KeyboardAlone(PageTest):
    def focused(self):
        return self.page.driver.execute_script("return document.activeElement.id")

    def test_after_the_end_enter_or_space_starts_again_but_not_the_key_that_ended_it(self):
        # (name, steps, the key that ends the program, its status and screen, the key that starts again)
        inverter = [TO_SELECTION, T("c"), T("100000"), K("Enter"), T("1"), K("Enter", "inverter_100000_1")]
        ne555_error = [T("N", "ne555_prompt"), T("12abc")]
        cases = [
            ("EndedByEnterStartedByEnter", inverter, "Enter", 0, "inverter_100000_1", "Enter"),
            ("EndedBySpaceStartedBySpace", inverter, "Space", 0, "inverter_100000_1", "Space"),
            ("EndedByTheBreakKeyStartedByEnter", [], "C-\\", BREAK_STATUS, "menu_break", "Enter"),
            ("EndedByAnErrorStartedBySpace", ne555_error, "Enter", 106, "ne555_error106", "Space"),
        ]
        for i, (name, steps, ending, status, screen, restart) in enumerate(cases):
            with self.subTest(case=name):
                if i:
                    self.page.load()
                self.reach_menu()
                self.run_steps(steps)
                # The key that ends the program, held until it repeats, then released.
                self.page.key_down(ending)
                self.ended_with(status, screen)
                self.page.key_down(ending, repeat=True)
                self.page.key_up(ending)
                self.ended_with(status, screen)
                self.assertEqual(self.focused(), "again", "the start-again button is not focused")
                self.page.press(restart)
                self.shows("title")
                self.running()
                self.assertEqual(self.focused(), "keys")

    def test_tab_reaches_the_button_once_the_program_has_ended(self):
        self.reach_menu()
        # While the program runs, Tab is its key (a wrong key at the menu).
        self.run_steps([K("Tab", "menu_wrong1"), K("C-\\")])
        self.page.driver.find_element("id", "screen").click()
        self.assertEqual(self.focused(), "keys")
        self.page.press("Tab")
        self.assertEqual(self.focused(), "again")
        self.page.press("Enter")
        self.shows("title")

    def test_the_bar_names_the_break_key_and_the_way_off_the_screen(self):
        hint = self.page.driver.find_element("id", "hint").text
        for key in ("Ctrl+Break", "Ctrl+\\", "Ctrl+."):
            self.assertIn(key, hint)
        # Ctrl-. leaves the screen: keys then are the page's, not the program's.
        self.page.press("C-.")
        self.assertNotEqual(self.focused(), "keys")
        self.page.type("x")
        self.shows("title")
        self.running()
        self.page.driver.find_element("id", "screen").click()
        self.run_steps([K("Space", "instructions")])
        self.page.press("C-\\")
        self.assertIn("Enter", self.page.driver.find_element("id", "hint").text)


# ---- One file, and the Content-Security-Policy --------------------------------


def policy_of(html):
    """The directives of a page's Content-Security-Policy meta element."""
    m = re.search(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)">', html)
    if not m:
        return None
    directives = {}
    for part in m.group(1).split(";"):
        words = part.split()
        if words:
            directives[words[0]] = words[1:]
    return directives


class SingleFile(PageTest):
    def zim_html(self):
        if not os.path.exists(ZIM_HTML):
            self.skipTest("no %s (make web)" % ZIM_HTML)
        return ZIM_HTML

    def test_zim_html_opened_from_disk_runs_a_session(self):
        folder = tempfile.mkdtemp(prefix="zim-html-")
        try:
            alone = os.path.join(folder, "zim.html")
            shutil.copy(self.zim_html(), alone)
            self.page.load("file://" + alone)
            self.run_steps([K("Space", "instructions"), K("Enter", "menu"), TO_SELECTION, T("a"), T("1000"),
                            K("Enter"), T("1"), K("Enter", "nand_1000_1"), K("Enter")])
            self.ended_with(0, "nand_1000_1")
            self.page.press("Enter")
            self.shows("title")
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def test_both_pages_have_a_strict_policy_and_no_outside_source(self):
        with open(os.path.join(SITE_DIR, "index.html"), encoding="utf-8") as f:
            site = f.read()
        with open(self.zim_html(), encoding="utf-8") as f:
            single = f.read()
        for name, html in (("index.html", site), ("zim.html", single)):
            with self.subTest(page=name):
                policy = policy_of(html)
                self.assertIsNotNone(policy, "no Content-Security-Policy")
                self.assertEqual(policy.get("default-src"), ["'none'"])
                for directive in ("script-src", "style-src"):
                    sources = policy.get(directive, [])
                    self.assertTrue(sources, directive + " missing")
                    for source in sources:
                        self.assertNotIn(source, ("'unsafe-inline'", "'unsafe-eval'", "*", "data:", "blob:"))
                        self.assertFalse(source.startswith(("http:", "https:")), source)
                        self.assertTrue(source in ("'self'", "'wasm-unsafe-eval'") or source.startswith("'sha256-"),
                                        directive + " allows " + source)
                # Nothing is loaded from elsewhere.
                for url in re.findall(r'(?:src|href)="([^"]*)"', html):
                    self.assertFalse(re.match(r"^(?:[a-z]+:)?//", url), url)
        # The single file names no file beside it; the site names its own.
        self.assertNotRegex(single, r'(?:src|href)="(?!data:)[^"]')
        self.assertIn('src="zim.js"', site)

    def test_the_policy_is_in_force(self):
        injected = ("const s = document.createElement('script'); s.textContent = 'window.zimInjected = 1';"
                    "document.body.appendChild(s); return window.zimInjected === undefined;")
        for name, url in (("site", None), ("zim.html", "file://" + self.zim_html())):
            with self.subTest(page=name):
                self.page.load(url)
                self.assertTrue(self.page.driver.execute_script(injected), "an inline script ran")
                errors = self.page.console_errors()
                self.assertTrue(errors and all("Content Security Policy" in e for e in errors), errors)

    def test_the_site_opened_from_disk_points_to_zim_html(self):
        self.page.load("file://" + os.path.join(SITE_DIR, "index.html"), state="failed")
        self.assertIn("zim.html", self.page.capture().note)
        self.page.console_errors()  # the refused module is reported there


# ---- The design panel ---------------------------------------------------------


def command_line(*args):
    """The POSIX program's answer to a command line: (status, stdout, stderr)."""
    if not ZIM_BINARY or not os.path.exists(ZIM_BINARY):
        raise unittest.SkipTest("no zim binary to compare with (ZIM_BINARY, set by the CTest run)")
    done = subprocess.run([ZIM_BINARY] + list(args), capture_output=True, timeout=30,
                          env=dict(os.environ, LC_ALL="C.UTF-8"))
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


READ_RESULTS = """
const table = document.getElementById('design-results');
const panel = document.getElementById('design');
const link = document.getElementById('design-csv');
const lines = (element) => Array.from(element.querySelectorAll('.line'), line => line.textContent);
const data = (row) => Object.fromEntries(Array.from(row.attributes).filter(a => a.name.startsWith('data-'))
                                              .map(a => [a.name.slice(5), a.value]));
return {rows: Array.from(table.tBodies[0].rows, r => ({r: r.dataset.r, c: r.dataset.c, f: r.dataset.frequency,
                                                        data: data(r), text: r.innerText.replace(/\\s+/g, ' ')})),
        neededR: table.dataset.neededR || null, neededC: table.dataset.neededC || null,
        caption: table.caption.textContent, captionLines: lines(table.caption),
        notes: document.getElementById('design-notes').hidden ? [] : lines(document.getElementById('design-notes')),
        csv: document.getElementById('design-save').hidden ? null : {href: link.getAttribute('href'),
                                                                     name: link.download},
        message: document.getElementById('design-message').textContent,
        open: !panel.hidden, answered: panel.dataset.answered === 'true', hash: location.hash,
        text: panel.innerText,
        fields: Object.fromEntries(Array.from(panel.querySelectorAll('.field-message'),
                                              m => [m.id.replace(/^design-|-message$/g, ''), m.textContent])),
        choices: Object.fromEntries(Array.from(panel.querySelectorAll('select'),
                                               s => [s.name, Array.from(s.options, o => o.value)])),
        values: Object.fromEntries(Array.from(panel.querySelectorAll('select, input[type=text]'),
                                              e => [e.name, e.value]))};
"""


def with_options(args, options):
    """A command line's words with `options` added, before a "--" that ends its options."""
    end = args.index("--") if "--" in args else len(args)
    return args[:end] + options + args[end:]


def text_table(out):
    """A command's text: the lines before its table, the table's rows, each as its cells (split at
    two blanks or more), and the lines after it."""
    lines = [line for line in out.splitlines() if line.strip()]
    gap = re.compile(r"\S  +\S")
    header = next(i for i, line in enumerate(lines) if gap.search(line))
    end = next((i for i in range(header + 1, len(lines)) if not gap.search(lines[i])), len(lines))
    return lines[:header], [re.split(r"  +", line.strip()) for line in lines[header + 1:end]], lines[end:]


def text_rows(out):
    """The rows of a command's text table, each as its cells."""
    return text_table(out)[1]


def page_data(value):
    """A JSON value as the page writes it into a row's data- attribute: a number or a name as it
    is, a list of them between blanks; None for an object or a list of objects."""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, list):
        items = [page_data(item) for item in value]
        return None if any(item is None for item in items) else " ".join(items)
    if isinstance(value, dict):
        return None
    return value if isinstance(value, str) else repr(value)


def same_data(shown, value):
    """Whether a data- attribute's text is the JSON value `value` (numbers compared as numbers)."""
    want = page_data(value)
    if shown is None or want is None:
        return shown is None and want is None
    if isinstance(value, (int, float, list)) and not isinstance(value, bool):
        try:
            return [float(x) for x in shown.split()] == [float(x) for x in want.split()]
        except ValueError:
            return shown == want
    return shown == want


class PanelTest(PageTest):
    def results(self, want_rows=True, timeout=5):
        """What the panel shows once it has answered (with rows, or without when not `want_rows`)."""
        deadline = time.monotonic() + timeout
        while True:
            found = self.page.driver.execute_script(READ_RESULTS)
            if (found["answered"] and bool(found["rows"]) == want_rows) or time.monotonic() > deadline:
                return found
            time.sleep(0.05)

    def open_link(self, query, want_rows=True):
        self.page.load(self.page.url + "#design?" + query)
        return self.results(want_rows=want_rows)

    def shown_fields(self):
        return self.page.driver.execute_script(SHOWN_FIELDS)

    def wait_for_answer(self, before):
        """What the panel shows once its answer is no longer `before`."""
        deadline = time.monotonic() + 5
        while True:
            found = self.results(want_rows=False)
            if found["rows"] != before["rows"] or found["message"] != before["message"]:
                return self.results(want_rows=bool(found["rows"]))
            self.assertLess(time.monotonic(), deadline, "the panel did not answer again")
            time.sleep(0.05)

    def assert_same_answer(self, found, args, lang="ru"):
        """The panel shows what the command line gives for `args`: the same numbers in its
        rows' data, and each cell of the command's text table (in `lang`) in its row."""
        status, out, err = command_line(*with_options(args, ["--json"]))
        self.assertEqual(status, 0, err)
        answer = json.loads(out)
        rows = answer.get("choices", answer.get("rows"))
        if all("r" in row for row in rows):
            self.assertEqual([(float(r["r"]), float(r["c"]), float(r["f"])) for r in found["rows"]],
                             [(row["r"], row["c"], row["frequency"]) for row in rows])
        # Every member of each row's JSON object is in its data, a percentage under its
        # quantity's name too.
        self.assertEqual(len(found["rows"]), len(rows))
        for shown, row in zip(found["rows"], rows):
            for name, value in row.items():
                if page_data(value) is None:
                    continue
                self.assertTrue(same_data(shown["data"].get(name), value),
                                "data-%s is %r, the JSON has %r" % (name, shown["data"].get(name), value))
                if name.endswith("_percent"):
                    self.assertTrue(same_data(shown["data"].get(name[:-len("_percent")]), value), name)
        needed = answer.get("needed", {})
        self.assertEqual(found["neededR"] and float(found["neededR"]), needed.get("r"))
        self.assertEqual(found["neededC"] and float(found["neededC"]), needed.get("c"))
        status, out, err = command_line(*with_options(args, ["--lang", lang]))
        self.assertEqual(status, 0, err)
        before, cli_rows, after = text_table(out)
        self.assertEqual(found["captionLines"], before, "the caption is not the lines before the table")
        self.assertEqual(found["notes"], after, "the notes are not the lines after the table")
        self.assertEqual(len(cli_rows), len(found["rows"]))
        for cells, row in zip(cli_rows, found["rows"]):
            for text in cells:
                self.assertIn(text, row["text"], "a cell of the command's row is not in the panel's")
        return answer


class DesignPanel(PanelTest):
    def test_a_link_opens_the_answer_of_the_command_line(self):
        self.page.load(self.page.url + "#design?circuit=ne555&freq=1k&c=100n")
        found = self.results()
        self.assertTrue(found["open"])
        answer = self.assert_same_answer(found, ["solve", "ne555", "--freq", "1k", "--c", "100n"])
        self.assertEqual(round(float(found["neededR"])), 7220)
        self.assertEqual(sorted(float(r["r"]) for r in found["rows"]), [6800, 7500])
        self.assertEqual(len(answer["choices"]), 2)
        self.assertIn("7.220", found["caption"])

    def test_the_screen_does_not_wait_for_the_panels_module(self):
        # A site whose panel module cannot be fetched: the program runs all
        # the same, and the panel a link opens says what did not load.
        folder = tempfile.mkdtemp(prefix="zim-site-")
        site = os.path.join(folder, "site")
        shutil.copytree(SITE_DIR, site)
        os.remove(os.path.join(site, "zim-design.wasm.deflate"))
        server, url = zim_web.serve(site)
        try:
            self.page.load(url + "#design?circuit=ne555&freq=1k&c=100n")
            self.shows("title")
            found = self.results(want_rows=False)
            self.assertTrue(found["open"])
            self.assertEqual(found["rows"], [])
            self.assertIn("zim-design.wasm.deflate", found["message"])
            self.run_steps([K("Space", "instructions"), K("Enter", "menu")])
            self.page.console_errors()  # the missing file is reported there
        finally:
            server.shutdown()
            server.server_close()
            shutil.rmtree(folder, ignore_errors=True)

    def test_zim_html_from_disk_answers_a_link(self):
        if not os.path.exists(ZIM_HTML):
            self.skipTest("no %s (make web)" % ZIM_HTML)
        self.page.load("file://" + ZIM_HTML + "#design?circuit=ne555&freq=1k&c=100n")
        self.shows("title")
        self.assert_same_answer(self.results(), ["solve", "ne555", "--freq", "1k", "--c", "100n"])

    def test_typing_in_the_form_updates_the_table_and_the_address(self):
        from selenium.webdriver.support.ui import Select

        driver = self.page.driver
        driver.find_element("id", "design-toggle").click()
        self.assertFalse(self.results(want_rows=False)["rows"])
        # Russian prefixes and the decimal comma, typed key by key.
        driver.find_element("id", "design-freq").send_keys("1,5кГц")
        driver.find_element("id", "design-c").send_keys("22н")
        found = self.results()
        self.assert_same_answer(found, ["solve", "ne555", "--freq", "1,5кГц", "--c", "22н"])
        self.assertEqual(found["hash"], "#design?" + urllib.parse.urlencode(
            {"circuit": "ne555", "freq": "1,5кГц", "c": "22н"}))
        # The series and the tolerances; then the same address opens the same answer.
        Select(driver.find_element("id", "design-r-series")).select_by_visible_text("E96")
        driver.find_element("id", "design-tol").send_keys("1,5")
        args = ["solve", "ne555", "--freq", "1,5кГц", "--c", "22н", "--r-series", "E96", "--tol", "1,5"]
        found = self.results()
        self.assert_same_answer(found, args)
        self.page.load(self.page.url + found["hash"])
        self.assertEqual(self.results()["rows"], found["rows"])

    def test_a_changed_fragment_fills_the_form(self):
        # (fragment, the command line it stands for)
        cases = [
            ("#design?view=compare&r=4k7&c=0,1", ["compare", "4k7", "0,1"]),
            ("#design?circuit=555&freq=50&r=10%20кОм&tol=5", ["solve", "555", "--freq", "50", "--r", "10 кОм",
                                                              "--tol", "5"]),
            ("#design?circuit=nand&freq=1k&c-series=E6", ["solve", "nand", "--freq", "1k", "--c-series", "E6"]),
        ]
        for fragment, args in cases:
            with self.subTest(fragment=fragment):
                self.page.driver.execute_script("location.hash = arguments[0]", fragment)
                deadline = time.monotonic() + 5
                unquoted = urllib.parse.unquote
                while unquoted(self.page.driver.execute_script(READ_RESULTS)["hash"]) != unquoted(fragment):
                    self.assertLess(time.monotonic(), deadline)
                    time.sleep(0.05)
                self.assert_same_answer(self.results(), args)
        self.assertEqual(self.page.driver.find_element("id", "design-r").get_attribute("value"), "")
        self.assertEqual(self.page.driver.find_element("id", "design-c-series").get_attribute("value"), "E6")

    def test_a_value_the_command_line_refuses_gives_its_message(self):
        cases = [
            ("circuit=ne555&freq=1x&c=100n", ["solve", "ne555", "--freq", "1x", "--c", "100n"]),
            ("circuit=ne555&freq=1k&c=0", ["solve", "ne555", "--freq", "1k", "--c", "0"]),
            ("circuit=ne555&freq=1k&c=100n&r=5", ["solve", "ne555", "--freq", "1k", "--c", "100n", "--r", "5"]),
        ]
        for query, args in cases:
            with self.subTest(query=query):
                self.page.load(self.page.url + "#design?" + query)
                status, out, err = command_line(*(args + ["--lang", "ru", "--json"]))
                self.assertNotEqual(status, 0)
                found = self.results(want_rows=False)
                self.assertEqual(found["rows"], [])
                self.assertEqual(found["message"], err.strip())

    def test_keys_in_the_panel_are_not_the_programs(self):
        self.page.driver.find_element("id", "design-toggle").click()
        self.page.driver.find_element("id", "design-freq").send_keys("t 1")
        self.shows("title")
        self.assertEqual(self.page.driver.find_element("id", "design-freq").get_attribute("value"), "t 1")

    def test_links_are_values_never_options(self):
        # (the link's query, the field said to be wrong or None, the command line that
        # answers it or None): a link that tries to be options or a new choice gets a
        # message beside its field; a value the command line reads gets its answer or
        # its own message, in the page's language.
        ne555 = ["solve", "ne555", "--freq", "1k", "--c", "100n"]
        cases = [
            ("circuit=--help&freq=1k", "circuit", None),
            ("circuit=-h&freq=1k&c=100n", "circuit", None),
            ("circuit=--lang=en&freq=1k&c=100n", "circuit", None),
            ("circuit=ne666&freq=1k", "circuit", None),
            ("circuit=ne555&freq=1k&r-series=E7", "r-series", None),
            ("circuit=ne555&freq=1k&c-series=--help", "c-series", None),
            ("view=--json&r=4k7&c=1u", "view", None),
            ("view=compare&r=--help&c=1u", None, ["compare", "--", "--help", "1u"]),
            ("view=compare&r=4k7&c=--lang=en", None, ["compare", "--", "4k7", "--lang=en"]),
            ("view=compare&r=-5&c=1u", None, ["compare", "--", "-5", "1u"]),
            ("circuit=ne555&freq=--lang=en&c=100n", None, ["solve", "ne555", "--freq=--lang=en", "--c", "100n"]),
            ("circuit=ne555&freq=--help&c=100n", None, ["solve", "ne555", "--freq=--help", "--c", "100n"]),
            ("circuit=ne555&freq=1k&c=-5", None, ne555[:-1] + ["-5"]),
            ("circuit=ne555&freq=1k&c=100n&tol=--help", None, ne555 + ["--tol=--help"]),
            ("view=compare&r=4k7&c=1u&tol=-h", None, ["compare", "4k7", "1u", "--tol=-h"]),
            # The last of a repeated key wins; keys of no field are passed over; a
            # choice in any case, a circuit by any of its names.
            ("circuit=nand&circuit=ne555&freq=1k&freq=2k&c=1u&c=100n", None, ["solve", "ne555", "--freq", "2k",
                                                                             "--c", "100n"]),
            ("lang=en&json=1&help=1&x=--help&circuit=ne555&freq=1k&c=100n", None, ne555),
            ("circuit=NE555&r-series=e96&freq=1k&c=100n", None, ne555 + ["--r-series", "E96"]),
            ("view=compare&view=solve&circuit=555&freq=1k&c=100n", None, ["solve", "555", "--freq", "1k",
                                                                          "--c", "100n"]),
        ]
        self.page.load(self.page.url + "#design")
        defaults = self.results(want_rows=False)
        helps = [command_line("help", "solve", "--lang", lang)[1].splitlines()[0] for lang in ("ru", "en")]
        for query, wrong, args in cases:
            with self.subTest(query=query):
                status, out, err = (command_line(*with_options(args, ["--lang", "ru", "--json"])) if args
                                    else (2, "", ""))
                self.page.load(self.page.url + "#design?" + query)
                found = self.results(want_rows=status == 0)
                self.assertEqual(found["choices"], defaults["choices"], "a choice was added")
                for line in helps:
                    self.assertNotIn(line, found["text"], "the help was run")
                self.assertRegex(found["message"] if status else found["caption"], "[а-яА-Я]",
                                 "the page's language changed")
                if wrong:
                    self.assertEqual(list(found["fields"]), [wrong])
                    self.assertIn(urllib.parse.parse_qs(query)[wrong][-1], found["fields"][wrong])
                    self.assertEqual(found["message"], found["fields"][wrong])
                    self.assertEqual(found["rows"], [])
                    self.assertEqual(found["caption"], defaults["caption"])
                    for name in ("circuit", "r-series", "c-series"):
                        self.assertEqual(found["values"][name], defaults["values"][name])
                    continue
                self.assertEqual(found["fields"], {})
                if status:
                    self.assertEqual(found["rows"], [])
                    self.assertEqual(found["caption"], defaults["caption"])
                    self.assertEqual(found["message"], err.strip())
                else:
                    self.assertEqual(found["values"]["circuit"], "ne555")
                    self.assert_same_answer(found, args)
        # Once the visitor types, the link's messages go and the form answers as it stands.
        self.page.load(self.page.url + "#design?circuit=ne666&freq=1k")
        self.results(want_rows=False)
        self.page.driver.find_element("id", "design-c").send_keys("100n")
        found = self.results()
        self.assertEqual(found["fields"], {})
        self.assert_same_answer(found, ne555)

    def test_a_link_brings_its_answer_into_view(self):
        where = ("const caption = document.getElementById('design-caption').getBoundingClientRect();"
                 "const row = document.querySelector('#design-results tbody tr').getBoundingClientRect();"
                 "return {top: caption.top, bottom: row.bottom, vh: innerHeight, scrolled: scrollY};")
        link = "#design?circuit=ne555&freq=1k&c=100n"
        try:
            for (width, height), phone in (((844, 390), True), ((390, 844), True), ((1280, 900), False)):
                with self.subTest(size=(width, height)):
                    if phone:
                        self.page.emulate_phone(width, height)
                    else:
                        self.page.stop_emulating()
                        self.page.driver.set_window_size(width, height)
                    self.page.load(self.page.url + link)
                    self.results()
                    box = self.page.driver.execute_script(where)
                    self.assertGreaterEqual(box["top"], 0, "the answer's caption is above the view")
                    self.assertLessEqual(box["bottom"], box["vh"], "the answer's first row is below the view")
                    if not phone:
                        self.assertEqual(box["scrolled"], 0, "the page moved though the answer was in view")
                    else:
                        # A link followed within the page, from its top, is brought into view too.
                        before = self.results()["rows"]
                        self.page.driver.execute_script("scrollTo(0, 0); location.hash = arguments[0]",
                                                        link.replace("1k", "2k"))
                        deadline = time.monotonic() + 5
                        while self.results()["rows"] == before:
                            self.assertLess(time.monotonic(), deadline, "the changed link was not answered")
                            time.sleep(0.05)
                        box = self.page.driver.execute_script(where)
                        self.assertGreaterEqual(box["top"], 0)
                        self.assertLessEqual(box["bottom"], box["vh"])
        finally:
            self.page.stop_emulating()


# Whether each field of the panel is shown, by its name (not in a closed fold either).
SHOWN_FIELDS = """
const form = document.getElementById('design-form');
const shown = {};
for (const element of form.elements) {
  if (element.name && element.name !== 'view') shown[element.name] = element.checkVisibility();
}
return shown;
"""


class PanelDesigns(PanelTest):
    """The panel reaches the command line's designs beyond one part for one circuit: the
    two-resistor astable with its duty cycle and diode; each answer is the command line's."""

    def test_an_astable_answer_is_the_command_lines(self):
        # (the link's query, the command line it stands for)
        cases = [
            ("circuit=astable&freq=38k&duty=60&c=1n", ["solve", "astable", "--freq", "38k", "--duty", "60", "--c", "1n"]),
            ("circuit=astable&freq=1k&duty=30&duty-tol=2&diode=1&c=100n",
             ["solve", "astable", "--freq", "1k", "--duty", "30", "--duty-tol", "2", "--diode", "--c", "100n"]),
            ("circuit=astable&freq=2k&r-series=E12", ["solve", "astable", "--freq", "2k", "--r-series", "E12"]),
        ]
        for query, args in cases:
            with self.subTest(query=query):
                found = self.open_link(query)
                answer = self.assert_same_answer(found, args)
                for row in found["rows"]:
                    for name in ("r1", "r2", "c", "frequency", "duty"):
                        float(row["data"][name])  # a plain number
                    self.assertNotIn("r", row["data"], "an astable row has R1 and R2, no R")
                self.assertIn(answer["formula"], found["captionLines"], "the formula is not above the rows")
        # The astable's fields are shown for it alone; its R1 and R2 come from the series.
        shown = self.shown_fields()
        self.assertEqual([name for name in ("duty", "duty-tol", "diode", "r") if shown[name]],
                         ["duty", "duty-tol", "diode"])
        self.open_link("circuit=ne555&freq=1k&c=100n&duty=60&diode=1")
        shown = self.shown_fields()
        self.assertEqual([name for name in ("duty", "duty-tol", "diode", "r") if shown[name]], ["r"])
        # Once the form is typed in, the address keeps only the fields that count.
        self.page.driver.find_element("id", "design-freq").send_keys("0")
        deadline = time.monotonic() + 5
        while self.results()["hash"] != "#design?circuit=ne555&freq=1k0&c=100n":
            self.assertLess(time.monotonic(), deadline, self.results()["hash"])
            time.sleep(0.05)

    def test_ticking_the_diode_answers_as_the_command_line_does(self):
        driver = self.page.driver
        args = ["solve", "astable", "--freq", "1k", "--duty", "30", "--c", "100n"]
        found = self.open_link("circuit=astable&freq=1k&duty=30&c=100n", want_rows=False)
        status, out, err = command_line(*(args + ["--lang", "ru"]))
        self.assertEqual(status, 2)
        self.assertEqual(found["message"], err.strip(), "a duty cycle below 50 % needs the diode")
        driver.find_element("id", "design-diode").click()
        found = self.wait_for_answer(found)
        self.assert_same_answer(found, args + ["--diode"])
        self.assertIn("diode=1", found["hash"])
        # A circuit of one resistor: the astable's fields no longer count, in the answer or the address.
        from selenium.webdriver.support.ui import Select

        Select(driver.find_element("id", "design-circuit")).select_by_value("ne555")
        found = self.wait_for_answer(found)
        self.assert_same_answer(found, ["solve", "ne555", "--freq", "1k", "--c", "100n"])
        self.assertEqual(found["hash"], "#design?circuit=ne555&freq=1k&c=100n")

    def test_a_link_gives_a_box_1_or_0(self):
        # (the link's query, the field said to be wrong or None, the command line that answers it)
        cases = [
            ("circuit=astable&freq=1k&duty=30&c=100n&diode=yes", "diode", None),
            ("circuit=astable&freq=1k&duty=30&c=100n&diode=--help", "diode", None),
            ("circuit=astable&freq=1k&duty=30&c=100n&diode=0&diode=1", None,
             ["solve", "astable", "--freq", "1k", "--duty", "30", "--c", "100n", "--diode"]),
            ("circuit=astable&freq=1k&duty=60&c=100n&diode=1&diode=0", None,
             ["solve", "astable", "--freq", "1k", "--duty", "60", "--c", "100n"]),
            # The diode counts for the astable alone: for another circuit it is passed over.
            ("circuit=ne555&freq=1k&c=100n&diode=yes", None, ["solve", "ne555", "--freq", "1k", "--c", "100n"]),
            ("circuit=astable&freq=1k&duty=--help&c=100n", None,
             ["solve", "astable", "--freq", "1k", "--duty=--help", "--c", "100n"]),
            ("circuit=astable&freq=1k&duty=60&duty-tol=--lang=en&c=100n", None,
             ["solve", "astable", "--freq", "1k", "--duty", "60", "--duty-tol=--lang=en", "--c", "100n"]),
        ]
        for query, wrong, args in cases:
            with self.subTest(query=query):
                status, out, err = command_line(*(args + ["--lang", "ru", "--json"])) if args else (2, "", "")
                found = self.open_link(query, want_rows=status == 0)
                if wrong:
                    self.assertEqual(list(found["fields"]), [wrong])
                    self.assertIn(urllib.parse.parse_qs(query)[wrong][-1], found["fields"][wrong])
                    self.assertEqual(found["message"], found["fields"][wrong])
                    self.assertEqual(found["rows"], [])
                elif status:
                    self.assertEqual(found["fields"], {})
                    self.assertEqual(found["message"], err.strip())
                    self.assertRegex(found["message"], "[а-яА-Я]", "the page's language changed")
                else:
                    self.assertEqual(found["fields"], {})
                    self.assert_same_answer(found, args)


class PanelCalc(PanelTest):
    """The panel's calculation of one circuit for its parts: calc's answer as one row."""

    def test_the_calc_view_gives_what_calc_gives(self):
        # (the link's query, the command line it stands for)
        cases = [
            ("view=calc&circuit=astable&r1=1k&r2=10k&c=100n", ["calc", "astable", "1k", "10k", "100n"]),
            ("view=calc&circuit=astable&r1=10k&r2=10k&c=0,1&diode=1&tol=5",
             ["calc", "astable", "10k", "10k", "0,1", "--diode", "--tol", "5"]),
            ("view=calc&circuit=nand&r=4k7&c=100n", ["calc", "nand", "4k7", "100n"]),
            # The astable's parts count for it alone.
            ("view=calc&circuit=ne555&r=10k&r1=1k&r2=2k&c=1u&diode=1", ["calc", "ne555", "10k", "1u"]),
        ]
        for query, args in cases:
            with self.subTest(query=query):
                found = self.open_link(query)
                status, out, err = command_line(*(args + ["--json"]))
                self.assertEqual(status, 0, err)
                answer = json.loads(out)
                self.assertEqual(len(found["rows"]), 1)
                row = found["rows"][0]
                for name, value in answer.items():
                    if page_data(value) is not None:
                        self.assertTrue(same_data(row["data"].get(name), value),
                                        "data-%s is %r, the JSON has %r" % (name, row["data"].get(name), value))
                if args[1] == "astable":
                    for name in ("r1", "r2", "c", "frequency", "duty"):
                        float(row["data"][name])  # a plain number
                    self.assertEqual(float(row["data"]["duty"]), answer["duty_percent"])
                # The values of the command's text, each in the row; its heading above it.
                status, out, err = command_line(*(args + ["--lang", "ru"]))
                lines = out.splitlines()
                self.assertEqual(found["captionLines"], lines[:2])
                for line in lines[3:]:
                    if ":" in line:
                        break  # the notes of the limits
                    band = re.match(r"^\S+ (.+ \.\. .+?) \(", line)
                    values = [band.group(1)] if band else re.split(r"  +", line.strip())[1:]
                    if len(values) == 2:  # the screen's digits with their unit, then the value scaled
                        values[0] = values[0].split(" ")[0]
                    self.assertTrue(values, line)
                    for value in values:
                        self.assertIn(value, row["text"], line)
                self.assertEqual(found["csv"], None, "calc writes no CSV")
                self.assertIn("view=calc", found["hash"])
        # The fields of the view: the astable's parts and its diode, no frequency or series.
        self.open_link("view=calc&circuit=astable&r1=1k&r2=10k&c=100n")
        shown = self.shown_fields()
        self.assertEqual([name for name in ("r1", "r2", "c", "diode", "tol") if not shown[name]], [])
        self.assertEqual([name for name in ("r", "freq", "duty", "r-series", "r-values") if shown[name]], [])
        # In the design of parts the astable's R1 is there for the picture, R2 is not.
        self.open_link("circuit=astable&freq=1k&c=100n")
        shown = self.shown_fields()
        self.assertEqual((shown["r1"], shown["r2"]), (True, False))

    def test_every_circuit_at_once_is_offered_for_designing_alone(self):
        offered = "return Array.from(document.getElementById('design-circuit').options).filter(o => !o.hidden)" \
                  ".map(o => o.value)"
        self.open_link("circuit=all&freq=1k&c=100n")
        self.assertIn("all", self.page.driver.execute_script(offered))
        found = self.open_link("view=calc&circuit=all&r=1k&c=1u", want_rows=False)
        self.assertNotIn("all", self.page.driver.execute_script(offered))
        deadline = time.monotonic() + 5
        while not found["message"] and time.monotonic() < deadline:
            time.sleep(0.1)
            found = self.results(want_rows=False)
        self.assertEqual(found["rows"], [])
        self.assertEqual(found["message"], "Выберите одну схему.")

    def test_the_calc_view_asks_for_its_parts_and_keeps_values_values(self):
        found = self.open_link("view=calc&circuit=astable&r1=1k&c=100n", want_rows=False)
        self.assertEqual(found["rows"], [])
        # A note, said once typing stops.
        deadline = time.monotonic() + 5
        while not found["message"] and time.monotonic() < deadline:
            time.sleep(0.1)
            found = self.results(want_rows=False)
        self.assertIn("R1, R2, C", found["message"])
        # A bad value gets the command line's own message, one that starts as
        # an option would too.
        for r2 in ("1x", "--help", "-5"):
            with self.subTest(r2=r2):
                found = self.open_link("view=calc&circuit=astable&r1=1k&r2=%s&c=100n" % r2, want_rows=False)
                status, out, err = command_line("calc", "--lang", "ru", "--", "astable", "1k", r2, "100n")
                self.assertEqual(status, 2)
                self.assertEqual(found["fields"], {})
                self.assertEqual(found["rows"], [])
                self.assertEqual(found["message"], err.strip())


class PanelParts(PanelTest):
    """Parts on hand, one or two joined, every circuit at once, the working limits beside the
    rows that pass them, and the rows saved as the command line's CSV."""

    def setUp(self):
        super().setUp()
        if "--r-values" not in command_line("help", "solve")[1]:
            self.skipTest("this build's command line has no parts on hand (solve --r-values)")

    def test_a_combination_answer_is_the_command_lines(self):
        # (the link's query, the command line it stands for, the part joined)
        cases = [
            ("circuit=ne555&freq=1k&c=100n&r-values=4k7;8k2;1k&r-combine=1",
             ["solve", "ne555", "--freq", "1k", "--c", "100n", "--r-values", "4k7;8k2;1k", "--r-combine"], "r"),
            ("circuit=nand&freq=1k&r=10k&c-values=47n%20100n&c-combine=1",
             ["solve", "nand", "--freq", "1k", "--r", "10k", "--c-values", "47n 100n", "--c-combine"], "c"),
            ("circuit=ne555&freq=2k&r-values=4k7;8k2;10k&c-values=10n;22n;47n&r-combine=1",
             ["solve", "ne555", "--freq", "2k", "--r-values", "4k7;8k2;10k", "--c-values", "10n;22n;47n",
              "--r-combine"], "r"),
        ]
        for query, args, part in cases:
            with self.subTest(query=query):
                found = self.open_link(query)
                answer = self.assert_same_answer(found, args)
                joined = [row for row in answer["choices"] if part + "_parts" in row]
                self.assertTrue(joined, "no joined part among the choices")
                for shown, row in zip(found["rows"], answer["choices"]):
                    if part + "_parts" in row:
                        self.assertEqual(shown["data"][part + "_join"], row[part + "_join"])
                        self.assertEqual([float(x) for x in shown["data"][part + "_parts"].split()],
                                         row[part + "_parts"])
                self.assertTrue(self.shown_fields()[part + "-values"], "the parts on hand a link gives are not in view")
        # A link without them leaves them folded away.
        self.open_link("circuit=ne555&freq=1k&c=100n")
        self.assertEqual([name for name, shown in self.shown_fields().items() if shown and "-values" in name], [])

    def test_every_circuit_and_the_working_limits_beside_their_rows(self):
        cases = [
            ("circuit=all&freq=1k&c=100n", ["solve", "all", "--freq", "1k", "--c", "100n"]),
            ("circuit=ALL&freq=500k&r=10k&tol=5", ["solve", "all", "--freq", "500k", "--r", "10k", "--tol", "5"]),
            ("circuit=nand&freq=10&c=1n", ["solve", "nand", "--freq", "10", "--c", "1n"]),
        ]
        for query, args in cases:
            with self.subTest(query=query):
                found = self.open_link(query)
                answer = self.assert_same_answer(found, args)
                warned = [row for row in answer["choices"] if row.get("warnings")]
                self.assertTrue(warned, "no row outside the working limits")
                for shown, row in zip(found["rows"], answer["choices"]):
                    for code in row.get("warnings", []):
                        self.assertIn(code, shown["text"], "a row's warning is not beside it")
                self.assertTrue(found["notes"], "what the warnings mean is not said")
                if args[1] == "all":
                    self.assertEqual(len({row["data"]["circuit"] for row in found["rows"]}), len(found["rows"]))

    def test_a_design_with_no_pair_within_the_limits_says_why(self):
        args = ["solve", "nand", "--freq", "1", "--r-values", "1k", "--c-values", "1n"]
        status, out, err = command_line(*(args + ["--lang", "ru", "--json"]))
        self.assertEqual(status, 4)
        found = self.open_link("circuit=nand&freq=1&r-values=1k&c-values=1n", want_rows=False)
        self.assertEqual(found["rows"], [])
        self.assertEqual(found["message"], err.strip())
        self.assertEqual(found["caption"], self.open_link("", want_rows=False)["caption"])
        self.assertIsNone(found["csv"])

    def test_parts_on_hand_are_values_never_files_or_options(self):
        cases = [
            ("circuit=ne555&freq=1k&c=100n&r-values=--help",
             ["solve", "ne555", "--freq", "1k", "--c", "100n", "--r-values=--help"]),
            ("circuit=ne555&freq=1k&c=100n&r-values=4k7;--lang=en",
             ["solve", "ne555", "--freq", "1k", "--c", "100n", "--r-values=4k7;--lang=en"]),
        ]
        for query, args in cases:
            with self.subTest(query=query):
                status, out, err = command_line(*(args + ["--lang", "ru", "--json"]))
                self.assertEqual(status, 2)
                found = self.open_link(query, want_rows=False)
                self.assertEqual(found["fields"], {})
                self.assertEqual(found["message"], err.strip())
        # Own values stand in place of the series.
        self.assert_same_answer(self.open_link("circuit=ne555&freq=1k&r-values=4k7;8k2&r-series=E96"),
                                ["solve", "ne555", "--freq", "1k", "--r-values", "4k7;8k2"])
        # A box given anything but 1 or 0 is said beside it.
        found = self.open_link("circuit=ne555&freq=1k&c=100n&r-values=4k7&r-combine=--help", want_rows=False)
        self.assertEqual(list(found["fields"]), ["r-combine"])
        # The page has no files: a list from one is refused, nothing read.
        for name in ("r-values", "c-values"):
            with self.subTest(name=name):
                found = self.open_link("circuit=ne555&freq=1k&%s=@/etc/passwd" % name, want_rows=False)
                self.assertEqual(found["rows"], [])
                self.assertIn("/etc/passwd", found["message"])
                self.assertNotIn("root:", found["message"])

    def test_the_csv_link_saves_what_csv_writes(self):
        # (the link, the command line, the file's name)
        cases = [
            ("circuit=ne555&freq=1k&c=100n&r-values=4k7;8k2;1k&r-combine=1",
             ["solve", "ne555", "--freq", "1k", "--c", "100n", "--r-values", "4k7;8k2;1k", "--r-combine"],
             "zim-solve-ne555.csv"),
            ("circuit=astable&freq=38k&duty=60&c=1n", ["solve", "astable", "--freq", "38k", "--duty", "60", "--c", "1n"],
             "zim-solve-astable.csv"),
            ("circuit=all&freq=1k&c=100n", ["solve", "all", "--freq", "1k", "--c", "100n"], "zim-solve-all.csv"),
            ("view=compare&r=4k7&c=100n&tol=5", ["compare", "4k7", "100n", "--tol", "5"], "zim-compare.csv"),
        ]
        folder = tempfile.mkdtemp(prefix="zim-csv-")
        driver = self.page.driver
        try:
            driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder})
            for query, args, name in cases:
                with self.subTest(query=query):
                    status, out, err = command_line(*(args + ["--csv"]))
                    self.assertEqual(status, 0, err)
                    found = self.open_link(query)
                    self.assertEqual(found["csv"]["name"], name)
                    driver.find_element("id", "design-csv").click()
                    path = os.path.join(folder, name)
                    deadline = time.monotonic() + 10
                    while not os.path.exists(path) or any(f.endswith(".crdownload") for f in os.listdir(folder)):
                        self.assertLess(time.monotonic(), deadline, "nothing was saved: %s" % os.listdir(folder))
                        time.sleep(0.05)
                    with open(path, "rb") as f:
                        self.assertEqual(f.read(), out.encode("utf-8"))
                    os.remove(path)
            # No rows, no link.
            self.assertIsNone(self.open_link("circuit=ne555&freq=1x", want_rows=False)["csv"])
        finally:
            driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "default"})
            shutil.rmtree(folder, ignore_errors=True)


# ---- The page's language ------------------------------------------------------

# Every text of the page outside the program's screen (and the screen's lines
# read aloud): its title, its text and the attributes a person reads or hears.
PAGE_TEXTS = """
const own = (node) => !(node.closest && node.closest('#screen, #said, script, style, noscript'));
const texts = [document.title];
const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
for (let node = walker.nextNode(); node; node = walker.nextNode()) {
  if (own(node.parentElement) && node.textContent.trim()) texts.push(node.textContent.trim());
}
for (const element of document.body.querySelectorAll('*')) {
  if (!own(element)) continue;
  for (const name of ['aria-label', 'placeholder', 'title', 'alt']) {
    if (element.getAttribute(name)) texts.push(element.getAttribute(name));
  }
}
return {lang: document.documentElement.lang, texts: texts};
"""
CYRILLIC = re.compile("[\u0400-\u04ff]")
ENGLISH_PAGE = None


class English(PanelTest):
    """The browser's first language is English: so is everything around the screen."""

    @classmethod
    def setUpClass(cls):
        global ENGLISH_PAGE
        if ENGLISH_PAGE is None:
            ENGLISH_PAGE = zim_web.Page(SITE_DIR, lang="en-US")

    @classmethod
    def tearDownClass(cls):
        global ENGLISH_PAGE
        if ENGLISH_PAGE:
            ENGLISH_PAGE.close()
            ENGLISH_PAGE = None

    def setUp(self):
        self.page = ENGLISH_PAGE
        self.page.load()

    def tearDown(self):
        self.page.stop_emulating()
        super().tearDown()

    def assert_english(self, what):
        found = self.page.driver.execute_script(PAGE_TEXTS)
        self.assertEqual(found["lang"], "en", what)
        self.assertEqual([text for text in found["texts"] if CYRILLIC.search(text)], [], what)
        self.assertTrue(any("Break" in text for text in found["texts"]), what + ": nothing English found")

    def test_everything_around_the_screen_is_english_and_the_screen_stays_russian(self):
        # (what, the link opened, the command line the panel answers, or None for a
        # refused value and its message, on a desktop or a phone)
        cases = [
            ("solve with tolerances", "#design?circuit=ne555&freq=1k&c=100n&tol=5",
             ["solve", "ne555", "--freq", "1k", "--c", "100n", "--tol", "5"], False),
            ("five circuits on a phone", "#design?view=compare&r=4k7&c=100n", ["compare", "4k7", "100n"], True),
            ("the astable with a diode", "#design?circuit=astable&freq=1k&duty=30&diode=1&c=100n",
             ["solve", "astable", "--freq", "1k", "--duty", "30", "--diode", "--c", "100n"], False),
            ("every circuit, the working limits said below", "#design?circuit=all&freq=500k&r=10k",
             ["solve", "all", "--freq", "500k", "--r", "10k"], False),
            ("parts on hand, joined, on a phone", "#design?circuit=ne555&freq=1k&c=100n&r-values=4k7;8k2&r-combine=1",
             ["solve", "ne555", "--freq", "1k", "--c", "100n", "--r-values", "4k7;8k2", "--r-combine"], True),
            ("a refused value", "#design?circuit=ne555&freq=1k&c=1x", ["solve", "ne555", "--freq", "1k", "--c", "1x"],
             False),
            ("a refused choice", "#design?circuit=ne666&freq=1k", None, False),
            ("nothing to compute yet", "#design?circuit=ne555", None, True),
        ]
        for what, link, args, phone in cases:
            with self.subTest(case=what):
                if phone:
                    self.page.emulate_phone(390, 844)
                else:
                    self.page.stop_emulating()
                self.page.load(self.page.url + link)
                status, out, err = command_line(*(args + ["--lang", "en", "--json"])) if args else (2, "", "")
                found = self.results(want_rows=status == 0)
                self.shows("title")
                self.assert_english(what)
                if status == 0:
                    self.assert_same_answer(found, args, lang="en")
                elif args:
                    self.assertEqual(found["message"], err.strip())
                else:
                    self.assertEqual(bool(found["fields"]), "ne666" in link)
                # The closing note too.
                self.page.press("C-\\")
                self.ended_with(BREAK_STATUS, "title_break")
                self.assert_english(what + ", ended")

    def test_the_address_chooses_the_language(self):
        # (the browser, the address's query, the page's language then)
        russian = PAGE
        cases = [(self.page, "?lang=ru", "ru"), (self.page, "?lang=xx", "en"), (russian, "?lang=en", "en"),
                 (russian, "", "ru")]
        for page, query, lang in cases:
            with self.subTest(browser=page is russian and "ru" or "en-US", query=query):
                page.load(page.url + query)
                found = page.driver.execute_script(PAGE_TEXTS)
                self.assertEqual(found["lang"], lang)
                self.assertEqual(any(CYRILLIC.search(text) for text in found["texts"]), lang == "ru")
        # From disk too.
        if not os.path.exists(ZIM_HTML):
            self.skipTest("no %s (make web)" % ZIM_HTML)
        self.page.load("file://%s?lang=ru" % ZIM_HTML)
        self.assertEqual(self.page.driver.execute_script(PAGE_TEXTS)["lang"], "ru")
        self.page.load("file://" + ZIM_HTML)
        self.assert_english("zim.html from disk")



READ_PLOT = """
const plot = document.getElementById('design-plot');
const svg = plot.querySelector('svg');
const data = (selector) => svg ? Array.from(svg.querySelectorAll(selector), c => [c.dataset.r, c.dataset.frequency]) : [];
const duty = (selector) => svg ? Array.from(svg.querySelectorAll(selector), c => c.dataset.duty || null) : [];
return {shown: !plot.hidden && !!svg, points: data('.points circle'), chosen: data('.chosen circle'),
        duties: duty('.points circle'),
        title: svg ? svg.querySelector('title').textContent : null, hash: location.hash,
        inside: svg ? Array.from(svg.querySelectorAll('*'), e => e.localName) : []};
"""

SVG = "{http://www.w3.org/2000/svg}"


class DesignPlot(PageTest):
    def plot(self, shown=True, timeout=5):
        deadline = time.monotonic() + timeout
        while True:
            found = self.page.driver.execute_script(READ_PLOT)
            if found["shown"] == shown or time.monotonic() > deadline:
                return found
            time.sleep(0.05)

    def test_the_points_are_what_calc_gives_at_each_standard_value(self):
        import xml.etree.ElementTree as ElementTree

        self.page.load(self.page.url + "#design?circuit=ne555&freq=1k&c=100n&tol=5")
        found = self.plot()
        self.assertTrue(found["shown"])
        # The command line's own picture for the same request, in the page's
        # language: the same points, the same title.
        language = self.page.driver.execute_script("return document.documentElement.lang")
        status, out, err = command_line("plot", "ne555", "--c", "100n", "--freq", "1k", "--tol", "5",
                                        "--r-series", "E24", "--lang", language)
        self.assertEqual(status, 0, err)
        svg = ElementTree.fromstring(out)
        points = [[c.get("data-r"), c.get("data-frequency")]
                  for c in svg.iterfind(".//%sg[@class='points']/%scircle" % (SVG, SVG))]
        self.assertEqual(found["points"], points)
        self.assertEqual(found["title"], svg.find(SVG + "title").text)
        # E24 from 1 kOhm to 1 MOhm: every value of three decades, and 1 MOhm.
        self.assertEqual(len(found["points"]), 3 * 24 + 1)
        for r, frequency in found["points"]:
            status, out, err = command_line("calc", "ne555", r, "100n", "--json")
            self.assertEqual(status, 0, err)
            self.assertEqual(json.loads(out)["frequency"], float(frequency), "R1 = " + r)
        # The rings: the choices that solve gives.
        status, out, err = command_line("solve", "ne555", "--freq", "1k", "--c", "100n", "--json")
        self.assertEqual(sorted((float(r), float(f)) for r, f in found["chosen"]),
                         sorted((row["r"], row["frequency"]) for row in json.loads(out)["choices"]))
        self.assertNotIn("script", found["inside"])
        self.assertNotIn("style", found["inside"])

    def test_the_plot_follows_the_form_and_goes_without_a_capacitor(self):
        driver = self.page.driver
        self.page.load(self.page.url + "#design?circuit=nand&c=10n")
        found = self.plot()
        self.assertTrue(found["shown"], "a circuit and C are enough for the picture")
        self.assertEqual(found["chosen"], [])
        driver.find_element("id", "design-freq").send_keys("5k")
        deadline = time.monotonic() + 5
        while not self.plot()["chosen"]:
            self.assertLess(time.monotonic(), deadline, "no values chosen once the frequency was typed")
            time.sleep(0.05)
        # E3 in place of E24, chosen with the keyboard: fewer points.
        driver.find_element("id", "design-r-series").send_keys("E3")
        deadline = time.monotonic() + 5
        while len(self.plot()["points"]) != 3 * 3 + 1:
            self.assertLess(time.monotonic(), deadline, "the series did not reach the picture")
            time.sleep(0.05)
        driver.find_element("id", "design-c").clear()
        driver.find_element("id", "design-c").send_keys(" ")
        self.assertFalse(self.plot(shown=False)["shown"])
        # A C that the command line refuses: no picture, and its message.
        driver.find_element("id", "design-c").send_keys("1x")
        self.assertFalse(self.plot(shown=False)["shown"])

    def test_the_astables_points_are_what_calc_astable_gives_at_each_r2(self):
        import xml.etree.ElementTree as ElementTree

        language = None
        # (the link's query, the command line's plot, calc's options beside R1 R2 C)
        cases = [
            ("circuit=astable&r1=1k&c=100n&freq=1k&tol=5",
             ["plot", "astable", "--r1", "1k", "--c", "100n", "--freq", "1k", "--tol", "5"], []),
            ("circuit=astable&r1=4k7&c=2n2&diode=1&r-series=E6",
             ["plot", "astable", "--r1", "4k7", "--c", "2n2", "--diode", "--r-series", "E6"], ["--diode"]),
            # The values on hand in place of the series, the link's joined box passed over.
            ("circuit=astable&r1=1k&c=100n&freq=1k&r-values=4k7;10k 22k&r-combine=1",
             ["plot", "astable", "--r1", "1k", "--c", "100n", "--freq", "1k", "--r-values", "4k7;10k 22k"], []),
        ]
        for query, args, calc in cases:
            with self.subTest(query=query):
                self.page.load(self.page.url + "#design?" + query)
                found = self.plot()
                self.assertTrue(found["shown"])
                language = language or self.page.driver.execute_script("return document.documentElement.lang")
                status, out, err = command_line(*(args + ["--lang", language]))
                self.assertEqual(status, 0, err)
                svg = ElementTree.fromstring(out)
                circles = list(svg.iterfind(".//%sg[@class='points']/%scircle" % (SVG, SVG)))
                self.assertEqual(found["points"], [[c.get("data-r"), c.get("data-frequency")] for c in circles])
                self.assertEqual(found["duties"], [c.get("data-duty") for c in circles])
                rings = [[c.get("data-r"), c.get("data-frequency")]
                         for c in svg.iterfind(".//%sg[@class='chosen']/%scircle" % (SVG, SVG))]
                self.assertEqual(found["chosen"], rings)
                self.assertEqual(found["title"], svg.find(SVG + "title").text)
                self.assertIn("R2", found["title"])
                self.assertGreaterEqual(len(found["points"]), 3)
                for (r2, frequency), duty in zip(found["points"], found["duties"]):
                    status, out, err = command_line("calc", "astable", args[3], r2, args[5], "--json", *calc)
                    self.assertEqual(status, 0, err)
                    answer = json.loads(out)
                    self.assertEqual(answer["frequency"], float(frequency), "R2 = " + r2)
                    self.assertEqual(answer["duty_percent"], float(duty), "R2 = " + r2)
        # Without R1 the astable has no picture.
        self.page.load(self.page.url + "#design?circuit=astable&c=100n&freq=1k")
        self.assertFalse(self.plot(shown=False)["shown"])

# ---- Accessibility --------------------------------------------------------------

# Every rule of axe-core over the page, with the panel open and showing an
# answer; colour contrast everywhere but in the program's own screen.
RUN_AXE = """
const done = arguments[arguments.length - 1];
const ids = (result) => result.violations.map(v => v.id + ': ' + v.nodes.map(n => n.target.join(' ')).join(', '));
axe.run(document, {rules: {'color-contrast': {enabled: false}}})
  .then(all => axe.run({include: [document], exclude: [['#screen']]}, {runOnly: {type: 'rule', values: ['color-contrast']}})
    .then(contrast => done(ids(all).concat(ids(contrast)))))
  .catch(error => done(['axe failed: ' + error]));
"""


class Accessibility(PanelTest):
    def tearDown(self):
        self.page.stop_emulating()
        self.page.driver.set_window_size(1280, 900)
        super().tearDown()

    def test_axe_finds_nothing_at_both_sizes_in_both_languages_with_the_panel_open(self):
        if not os.path.exists(AXE):
            self.skipTest("axe-core is missing (%s): npm install --prefix %s axe-core" % (
                AXE, os.path.dirname(os.path.dirname(os.path.dirname(AXE)))))
        with open(AXE, encoding="utf-8") as f:
            axe = f.read()
        self.page.driver.set_script_timeout(60)
        for size, phone in (((1280, 900), False), ((390, 844), True)):
            for lang in ("ru", "en"):
                with self.subTest(size=size, lang=lang):
                    if phone:
                        self.page.emulate_phone(*size)
                    # The break button in the bar, the panel with an answer.
                    self.page.load(self.page.url + "?lang=%s#design?circuit=ne555&freq=1k&c=100n&tol=5" % lang)
                    self.results()
                    self.page.driver.execute_script(axe)
                    self.assertEqual(self.page.driver.execute_async_script(RUN_AXE), [])
                    # The astable's fields; parts on hand, joined, and the CSV link; every
                    # circuit, its warnings and the notes below the table.
                    for link in ("#design?circuit=astable&freq=1k&duty=30&diode=1&c=100n&tol=5&r1=1k",
                                 "#design?view=calc&circuit=astable&r1=1k&r2=10k&c=100n&tol=5",
                                 "#design?circuit=ne555&freq=1k&c=100n&r-values=4k7;8k2&r-combine=1",
                                 "#design?circuit=all&freq=500k&r=10k"):
                        before = self.results()
                        self.page.driver.execute_script("location.hash = arguments[0]", link)
                        deadline = time.monotonic() + 5
                        while self.results()["rows"] == before["rows"]:
                            self.assertLess(time.monotonic(), deadline, "the link was not answered: " + link)
                            time.sleep(0.05)
                        self.assertEqual(self.page.driver.execute_async_script(RUN_AXE), [], link)
                    # A link's choice refused beside its field.
                    self.page.driver.execute_script("location.hash = '#design?circuit=ne666&freq=1k'")
                    self.page.wait_for("#design .field-message")
                    self.assertEqual(self.page.driver.execute_async_script(RUN_AXE), [])
                    # And once the program has ended, with its note and button.
                    self.page.press("C-\\")
                    self.assertEqual(self.page.driver.execute_async_script(RUN_AXE), [])

    def said(self):
        return self.page.driver.execute_script("return document.getElementById('said').textContent")

    def test_a_screen_reader_hears_what_changed_once(self):
        attributes = self.page.driver.execute_script(
            "const s = document.getElementById('screen');"
            "return [s.getAttribute('aria-live'), s.getAttribute('role'),"
            "        document.getElementById('said').getAttribute('aria-live')];")
        self.assertEqual(attributes[:2], [None, "region"], "the whole screen would be read on every key")
        self.assertEqual(attributes[2], "polite")
        # (keys from the title, the screen they reach, a key, the screen then):
        # what is said is the rows of the second screen that differ from the
        # first (blanks around them left out).
        cases = [([], "title", "Space", "instructions"),
                 (["Space", "Enter"], "menu", "Escape", "menu_wrong1"),
                 (["Space", "Enter", "Escape"], "menu_wrong1", "Enter", "menu_wrong2")]
        for keys, before, key, after in cases:
            with self.subTest(after=after):
                self.page.load()
                self.run_steps([K(k) for k in keys])
                self.shows(before)
                self.run_steps([K(key, after)])
                old, new = zim_web.load_screen(before), zim_web.load_screen(after)
                changed = [n.text.strip() for o, n in zip(old.rows, new.rows)
                           if n.kind == "text" and (o.kind, o.text) != (n.kind, n.text) and n.text]
                self.assertEqual(self.said().split("\n"), changed)
        # A key typed on a line: that line alone.
        self.run_steps([T("N", "ne555_prompt"), T("4")])
        capture = self.page.capture()
        self.assertEqual(self.said(), capture.row_text(capture.cursor[1] - 1).strip())


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    SITE_DIR = os.path.abspath(sys.argv.pop(1))
    ZIM_HTML = zim_web.single_file_of(SITE_DIR)
    ZIM_BINARY = os.environ.get("ZIM_BINARY", "")
    AXE = os.environ.get("ZIM_AXE") or os.path.join(os.path.dirname(SITE_DIR), "axe", "node_modules", "axe-core",
                                                    "axe.min.js")
    missing = zim_web.missing_tools()
    if missing:
        print("SKIP: the browser tests need " + missing)
        sys.exit(SKIP)
    if not os.path.exists(os.path.join(SITE_DIR, "index.html")):
        print("SKIP: no site in " + SITE_DIR + " (make web)")
        sys.exit(SKIP)
    unittest.main()
