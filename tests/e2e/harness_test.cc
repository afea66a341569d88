// The harness itself: reading captured screens, the colour mapping, screen
// files and their comparison. No tmux needed.
#include <string>

#include "e2e/expected_screen.h"
#include "e2e/tmux_session.h"
#include "gtest/gtest.h"

namespace zim_e2e {
namespace {

// Feeds hand-written captures, screen files and colour numbers to the harness and checks the
// results in memory. Escape-coded text becomes a grid of cells with PC colours, a screen file
// becomes the wanted screen, and the two are compared row by row and then printed next to each
// other. The comparison tests share small builders that produce a matching pair, so each case
// changes one thing and expects that change alone to be noticed.
TEST(PcColorOfAnsi, ExchangesRedAndBlueAndKeepsBrightness) {
  struct Case {
    int ansi;
    int pc;
  };
  // Bits 0 and 2 trade places and bit 3 stays: 3 (0011) becomes 6 (0110), and 11 (1011) becomes 14
  // (1110).
  for (const Case c :
       {Case{0, 0}, Case{1, 4}, Case{2, 2}, Case{3, 6}, Case{4, 1}, Case{5, 5}, Case{6, 3}, Case{7, 7}, Case{9, 12},
        Case{10, 10}, Case{11, 14}, Case{12, 9}, Case{13, 13}, Case{14, 11}, Case{15, 15}}) {
    EXPECT_EQ(PcColorOfAnsi(c.ansi), c.pc) << "ANSI " << c.ansi;
  }
  EXPECT_EQ(PcColorOfAnsi(16), kOtherColor);
  EXPECT_EQ(PcColorOfAnsi(196), kOtherColor);
}

TEST(ParseCapture, ReadsTheColorFormsTmuxUses) {
  // Bright colours as 90-97 and as 38;5;N; the pen carries over line ends.
  const Capture c = ParseCapture(
      "\033[96m\033[44mAb\033[91mC\n"
      "D\033[38;5;13mE\033[38;5;9;48;5;4mF\033[1m\033[33mG\033[0mH\n"
      "\033[38;2;1;2;3m\033[49mI\033[39mJ\n");
  EXPECT_EQ(c.cells[0][0].ch, U'A');
  // Code 96 is bright ANSI 14, which maps to PC 11; code 44 is ANSI 4, which maps to PC 1.
  EXPECT_EQ(c.cells[0][0].fg, 11);
  EXPECT_EQ(c.cells[0][0].bg, 1);
  EXPECT_EQ(c.cells[0][1].fg, 11);
  EXPECT_EQ(c.cells[0][2].fg, 12);
  // No escape precedes D, so it keeps the 91 and 44 set on the row above; a pen reset at each
  // newline would fail here.
  EXPECT_EQ(c.cells[1][0].ch, U'D');
  EXPECT_EQ(c.cells[1][0].fg, 12);
  EXPECT_EQ(c.cells[1][0].bg, 1);
  EXPECT_EQ(c.cells[1][1].fg, 13);
  // One sequence sets both colours: 38;5;9 gives PC 12 and 48;5;4 gives PC 1.
  EXPECT_EQ(c.cells[1][2].fg, 12);
  EXPECT_EQ(c.cells[1][2].bg, 1);
  EXPECT_EQ(c.cells[1][3].fg, 6);  // bold does not brighten
  EXPECT_EQ(c.cells[1][4].fg, kDefaultColor);
  EXPECT_EQ(c.cells[1][4].bg, kDefaultColor);
  // An RGB colour has no palette index, so it reads as kOtherColor, while 49 and 39 bring back the
  // defaults.
  EXPECT_EQ(c.cells[2][0].fg, kOtherColor);
  EXPECT_EQ(c.cells[2][0].bg, kDefaultColor);
  EXPECT_EQ(c.cells[2][1].fg, kDefaultColor);
}

TEST(ParseCapture, DecodesUtf8OneCellPerCharacterAndMarksUnreportedCells) {
  const Capture c = ParseCapture("►▲¤Дж \n\n");
  EXPECT_EQ(c.cells[0][0].ch, U'►');
  EXPECT_EQ(c.cells[0][1].ch, U'▲');
  EXPECT_EQ(c.cells[0][2].ch, U'¤');
  EXPECT_EQ(c.cells[0][3].ch, U'Д');
  EXPECT_EQ(c.cells[0][4].ch, U'ж');
  // The trailing space was in the text and counts as reported; the next column was not, though an
  // unreported cell still holds a space.
  EXPECT_TRUE(c.cells[0][5].reported);
  EXPECT_FALSE(c.cells[0][6].reported);
  EXPECT_FALSE(c.cells[1][0].reported);
  EXPECT_EQ(c.cells[1][0].ch, U' ');
}

TEST(ParseCapture, NotesTextOutsideTheScreen) {
  // Blanks past column 80 or below row 25 are tolerated; only visible text there sets the flag.
  EXPECT_FALSE(ParseCapture(std::string(80, 'a') + std::string(20, ' ') + "\n").text_outside);
  EXPECT_TRUE(ParseCapture(std::string(80, 'a') + "b\n").text_outside);
  std::string rows;
  for (int i = 0; i < 25; ++i) rows += "a\n";
  EXPECT_FALSE(ParseCapture(rows + "\n  \n").text_outside);
  EXPECT_TRUE(ParseCapture(rows + "\n x\n").text_outside);
}

// The caller ends each line of first with its own newline, since the blank rows are appended
// directly.
std::string Rows(const std::string& first, int blank_rows) {
  std::string text = first;
  for (int i = 0; i < blank_rows; ++i) text += "--|\n";
  return text;
}

TEST(ParseExpectedScreen, RejectsMalformedFiles) {
  std::string error;
  EXPECT_FALSE(ParseExpectedScreen("x", Rows("", 24), &error)) << "24 rows";
  EXPECT_FALSE(ParseExpectedScreen("x", Rows("11|a \n", 24), &error)) << "trailing blank";
  EXPECT_FALSE(ParseExpectedScreen("x", Rows("16|a\n", 24), &error)) << "colour 16";
  EXPECT_FALSE(ParseExpectedScreen("x", Rows("--|a\n", 24), &error)) << "text in a blank row";
  EXPECT_FALSE(ParseExpectedScreen("x", Rows("11~(\n", 24), &error)) << "bad pattern";
  EXPECT_FALSE(ParseExpectedScreen("x", Rows("11|" + std::string(81, 'a') + "\n", 24), &error));
  // Note and cursor lines are not rows: one text row plus 24 blank ones makes the required 25.
  EXPECT_TRUE(ParseExpectedScreen("x", Rows("# note\n11|a\ncursor 2 1\n", 24), &error)) << error;
}

// A capture of one row of text in `fg` on blue.
Capture OneRow(const std::u32string& text, int fg) {
  Capture c;
  // Cells past the text keep the defaults of Capture.
  for (size_t i = 0; i < text.size(); ++i) c.cells[0][i] = Cell{text[i], fg, kBlue, true};
  // Same position as the cursor line in Expect, so an unmodified pair agrees.
  c.cursor_column = 1;
  c.cursor_row = 2;
  return c;
}

// Pass first_row without a newline; it is added here, before the cursor line.
ExpectedScreen Expect(const std::string& first_row) {
  std::string error;
  auto screen = ParseExpectedScreen("x", Rows(first_row + "\ncursor 1 2\n", 24), &error);
  EXPECT_TRUE(screen) << error;
  return *screen;
}

TEST(Differences, ComparesTextColorBackgroundAndCursor) {
  const ExpectedScreen want = Expect("12|  Не так");
  EXPECT_TRUE(Differences(want, OneRow(U"  Не так", 12), true).empty());
  // Every letter has the wrong colour, yet the count is 1, because differences are counted per row
  // and not per cell.
  EXPECT_EQ(Differences(want, OneRow(U"  Не так", 11), true).size(), 1u);
  EXPECT_EQ(Differences(want, OneRow(U"  Не тaк", 12), true).size(), 1u);  // Latin "a"
  EXPECT_EQ(Differences(want, OneRow(U" Не так", 12), true).size(), 1u);

  Capture blank_on_black = OneRow(U"  Не так", 12);
  // A space shows only its background, so that alone must make the row differ.
  blank_on_black.cells[0][0].bg = 0;
  EXPECT_EQ(Differences(want, blank_on_black, true).size(), 1u);

  Capture moved = OneRow(U"  Не так", 12);
  moved.cursor_column = 3;
  EXPECT_EQ(Differences(want, moved, true).size(), 1u);
  // With false as the last argument the cursor position is ignored.
  EXPECT_TRUE(Differences(want, moved, false).empty());

  Capture stray = OneRow(U"  Не так", 12);
  stray.cells[5][7] = Cell{U'x', 12, kBlue, true};
  EXPECT_EQ(Differences(want, stray, true).size(), 1u) << "a blank row with text";
}

TEST(Differences, PatternRowsMatchTheWholeRowOneCharacterPerCell) {
  const ExpectedScreen want = Expect("11~Ошибка выполнения 106 по адресу [0-9A-F]{4}:[0-9A-F]{4}\\.");
  EXPECT_TRUE(Differences(want, OneRow(U"Ошибка выполнения 106 по адресу 0A1F:003C.", 11), true).empty());
  EXPECT_FALSE(Differences(want, OneRow(U"Ошибка выполнения 106 по адресу 0a1f:003C.", 11), true).empty());
  // The part before " x" matches, so this fails only because the pattern must cover the row to its
  // end.
  EXPECT_FALSE(Differences(want, OneRow(U"Ошибка выполнения 106 по адресу 0A1F:003C. x", 11), true).empty());
}

TEST(SideBySide, MarksTheRowsThatDiffer) {
  const ExpectedScreen want = Expect("12|abc");
  const Capture got = OneRow(U"abd", 12);
  const std::string report = SideBySide(want, got, Differences(want, got, true));
  // Rows are numbered from 1, and a differing row has "!" where a matching one has a space.
  EXPECT_NE(report.find(" 1! 12|abc"), std::string::npos) << report;
  EXPECT_NE(report.find("12|abd"), std::string::npos) << report;
  EXPECT_NE(report.find(" 2  --|"), std::string::npos) << report;
}

}  // namespace
}  // namespace zim_e2e
