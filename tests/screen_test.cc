// The cell model: cursor moves, wrapping, scrolling and colours.
#include "screen/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace zim {
namespace {

// Trailing blanks are kept, so the result has one byte for each column and must be compared with a
// string of the full row width. Columns and rows count from 1.
std::string RowBytes(const Screen& screen, int row) {
  std::string bytes;
  for (int column = 1; column <= kScreenColumns; ++column)
    bytes.push_back(static_cast<char>(screen.At(column, row).glyph));
  return bytes;
}

TEST(ScreenTest, MoveCursorOutsideTheScreenDoesNothing) {
  struct Case {
    int column, row;
    bool moves;
  };
  // The refused positions lie just outside each edge, plus one that is wrong in both directions;
  // the accepted ones are the four corners.
  const Case cases[] = {{0, 5, false}, {81, 1, false}, {1, 0, false}, {1, 26, false}, {-3, -3, false},
                        {1, 1, true},  {80, 25, true}, {80, 1, true}, {1, 25, true}};
  for (const Case& c : cases) {
    Screen screen;
    // Starting away from the corners shows that a refused move leaves the cursor alone, rather
    // than clamping it to an edge or sending it home.
    screen.MoveCursor(7, 9);
    screen.MoveCursor(c.column, c.row);
    EXPECT_EQ(screen.CursorColumn(), c.moves ? c.column : 7) << c.column << "," << c.row;
    EXPECT_EQ(screen.CursorRow(), c.moves ? c.row : 9) << c.column << "," << c.row;
  }
}

TEST(ScreenTest, WritingPastColumn80GoesToTheNextRowAtOnce) {
  Screen screen;
  screen.MoveCursor(79, 3);
  // "b" fills column 80 and the cursor is already at column 1 of row 4, before any further byte
  // arrives.
  screen.WriteText("ab");
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 4);
  screen.WriteText("c");
  EXPECT_EQ(screen.At(79, 3).glyph, 'a');
  EXPECT_EQ(screen.At(80, 3).glyph, 'b');
  EXPECT_EQ(screen.At(1, 4).glyph, 'c');
}

TEST(ScreenTest, LineOfExactly80BytesLeavesAnEmptyRowBelow) {
  Screen screen;
  // The 80th byte wraps to row 2, and the line end that WriteLine adds then moves on to row 3.
  // That is why "y" is expected in row 3.
  screen.WriteLine(std::string(80, 'x'));
  screen.WriteLine("y");
  EXPECT_EQ(RowBytes(screen, 1), std::string(80, 'x'));
  EXPECT_EQ(RowBytes(screen, 2), std::string(80, ' '));
  EXPECT_EQ(screen.At(1, 3).glyph, 'y');
}

TEST(ScreenTest, CarriageReturnAndLineFeedAreControlsEveryOtherByteIsAGlyph) {
  Screen screen;
  screen.MoveCursor(5, 2);
  // The length must be given, as the string holds a zero byte that would otherwise end it after
  // three bytes. The seven glyphs take columns 5 to 11, leaving the cursor at 12.
  screen.WriteText(std::string("\x10\x1E\x1F\x00\x07\x1B\xFD", 7));
  for (int i = 0; i < 7; ++i) EXPECT_NE(screen.At(5 + i, 2).glyph, ' ') << i;
  EXPECT_EQ(screen.At(8, 2).glyph, 0x00);
  EXPECT_EQ(screen.CursorColumn(), 12);
  screen.WriteText("\r");
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 2);
  screen.WriteText("\n");
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 3);
  screen.MoveCursor(40, 3);
  screen.WriteText("\n");  // a line feed alone keeps the column
  EXPECT_EQ(screen.CursorColumn(), 40);
  EXPECT_EQ(screen.CursorRow(), 4);
}

TEST(ScreenTest, LineFeedOnTheLastRowScrollsInTheCurrentColors) {
  Screen screen;
  screen.SetBackgroundColor(1);
  screen.SetTextColor(11);
  screen.ClearScreen();
  for (int row = 1; row <= 25; ++row) {
    screen.MoveCursor(1, row);
    // Rows 1 to 25 get the letters A to Y. One byte in column 1 never reaches the wrap, so filling
    // the last row doesn't scroll.
    screen.WriteText(std::string(1, static_cast<char>('A' + row - 1)));
  }
  // The colours change only after the rows are filled, so that the row scrolled in (12 on 4) can
  // be told from the rows moved up (11 on 1).
  screen.SetTextColor(12);
  screen.SetBackgroundColor(4);
  screen.MoveCursor(10, 25);
  screen.WriteText("\n");
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorColumn(), 10);
  EXPECT_EQ(screen.At(1, 1).glyph, 'B');  // row 1's content is lost
  EXPECT_EQ(screen.At(1, 24).glyph, 'Y');
  EXPECT_EQ(screen.At(1, 24).background, 1);  // moved rows keep their colours
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(screen.At(column, 25).glyph, ' ');
    EXPECT_EQ(screen.At(column, 25).text_color, 12);
    EXPECT_EQ(screen.At(column, 25).background, 4);
  }
}

TEST(ScreenTest, WrappingOnTheBottomRightCornerScrolls) {
  Screen screen;
  screen.MoveCursor(1, 1);
  screen.WriteText("top");
  screen.MoveCursor(80, 25);
  // The wrap after column 80 needs a row below the last one, so the screen scrolls: "z" ends up in
  // row 24 and "top" leaves the screen.
  screen.WriteText("z");
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.At(80, 24).glyph, 'z');
  EXPECT_EQ(screen.At(1, 1).glyph, ' ');
}

// Each cell keeps the colours in force when it was written; setting a colour repaints nothing.
TEST(ScreenTest, ColorsApplyToLaterOutputOnly) {
  Screen screen;
  screen.SetBackgroundColor(1);
  screen.ClearScreen();
  screen.SetTextColor(10);
  screen.WriteText("a");
  screen.SetTextColor(14);
  screen.SetBackgroundColor(2);
  screen.WriteText("b");
  EXPECT_EQ(screen.At(1, 1).text_color, 10);
  EXPECT_EQ(screen.At(1, 1).background, 1);
  EXPECT_EQ(screen.At(2, 1).text_color, 14);
  EXPECT_EQ(screen.At(2, 1).background, 2);
  EXPECT_EQ(screen.TextColor(), 14);
  screen.SetTextColor(3);
  EXPECT_EQ(screen.BackgroundColor(), 2);  // the text colour leaves the background alone
}

TEST(ScreenTest, ClearScreenFillsWithTheCurrentColorsAndHomesTheCursor) {
  Screen screen;
  screen.WriteText("junk");
  screen.SetTextColor(13);
  screen.SetBackgroundColor(1);
  // The text and the moved cursor give ClearScreen something to undo; on a fresh screen both
  // checks could pass without it.
  screen.MoveCursor(30, 12);
  screen.ClearScreen();
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 1);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // ASSERT stops at the first wrong cell instead of reporting up to 2000. The parentheses keep
      // the commas inside the braces from splitting the macro's arguments.
      ASSERT_EQ(screen.At(column, row), (Cell{' ', 13, 1}));
    }
  }
}

}  // namespace
}  // namespace zim
