#!/usr/bin/env python3
"""End to end in headless Chromium: the browser page driven through the same
sessions as the terminal end-to-end tests (tests/e2e/), each screen compared,
text and colours, with the same golden screens (tests/golden/).

    tests/web/browser_test.py SITE_DIR [unittest options]

Exits 77 (skipped) when Chromium, chromedriver or selenium is missing, or
when SITE_DIR holds no built site.
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import zim_web  # noqa: E402

SKIP = 77
BREAK_STATUS = 255
PAGE = None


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

if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    SITE_DIR = sys.argv.pop(1)
    missing = zim_web.missing_tools()
    if missing:
        print("SKIP: the browser tests need " + missing)
        sys.exit(SKIP)
    if not os.path.exists(os.path.join(SITE_DIR, "index.html")):
        print("SKIP: no site in " + SITE_DIR + " (make web)")
        sys.exit(SKIP)
    unittest.main()
