// The window onto the screen: the rows a short window shows as the cursor
// moves, and the empty-row test that decides the line end at the hand-over.
#include "screen/viewport.h"

#include <gtest/gtest.h>

#include <string>

namespace zim {
namespace {

TEST(ViewportTest, TheRowsFollowTheCursorNoFurtherThanNeeded) {
  struct Case {
    const char* what;
    int top, cursor_row, rows, want;
  };
  const Case cases[] = {
      {"whole screen", 1, 25, 25, 1},
      {"taller window", 7, 25, 40, 1},
      {"cursor in view stays", 3, 10, 20, 3},
      {"cursor below: down by what it takes", 1, 22, 20, 3},
      {"cursor at the bottom", 1, 25, 24, 2},
      {"cursor above: up to it", 6, 2, 20, 2},
      {"one row", 4, 17, 1, 17},
      {"no rows counts as one", 1, 9, 0, 9},
      {"a top beyond the screen is pulled back", 20, 20, 10, 16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ViewportTop(c.top, c.cursor_row, c.rows), c.want) << c.what;
  }
}

TEST(ViewportTest, TheCursorIsOnAnEmptyRowOnlyAtItsStart) {
  struct Case {
    const char* what;
    std::string text;  // written at column 30 of row 9
    int cursor_column;
    bool empty;
  };
  const Case cases[] = {
      {"blank row", "", 1, true},
      {"NUL and no-break space show nothing", std::string("\0\xFF ", 3), 1, true},
      {"a letter", "x", 1, false},
      {"a box-drawing glyph", "\xCD", 1, false},
      {"a control-range glyph", "\x10", 1, false},
      {"not at the start", "", 2, false},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.MoveCursor(30, 9);
    screen.WriteText(c.text);
    screen.MoveCursor(c.cursor_column, 9);
    EXPECT_EQ(CursorOnEmptyRow(screen), c.empty) << c.what;
  }
}

}  // namespace
}  // namespace zim
