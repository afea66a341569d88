// The notice for a narrow terminal: its lines wrapped and centred in the
// window, cut to fit a very small one, and the key names it gives.
#include "ansi/narrow_notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/cp866.h"
#include "screen/utf8.h"

namespace zim {
namespace {

// The text of screen row `row`, columns 1 to `columns`, as UTF-8.
std::string RowText(const Screen& screen, int row, int columns) {
  std::string bytes;
  for (int column = 1; column <= columns; ++column) bytes += static_cast<char>(screen.At(column, row).glyph);
  std::string text;
  for (const char byte : bytes) AppendUtf8(text, Cp866ToUnicode(static_cast<uint8_t>(byte)));
  return text;
}

TEST(NarrowNoticeTest, IsWrappedAndCentredInTheWindow) {
  struct Line {
    int row;
    std::string text;  // with the blanks before it
    int color;
  };
  struct Case {
    const char* what;
    int rows, columns, key;
    std::vector<Line> lines;  // every other row blank
    int cursor_column, cursor_row;
  };
  const Case cases[] = {
      {"60x20",
       20,
       60,
       0x1C,
       {{9, "      Окно слишком узкое: нужно 80 колонок, сейчас 60.", 14},
        {11, std::string(23, ' ') + "Выход: Ctrl-\\", 12}},
       37,
       11},
      {"30x8",
       8,
       30,
       0x1C,
       {{3, " Окно слишком узкое: нужно 80", 14},
        {4, "     колонок, сейчас 30.", 14},
        {6, "        Выход: Ctrl-\\", 12}},
       22,
       6},
      {"no break key", 5, 79, -1, {{3, "               Окно слишком узкое: нужно 80 колонок, сейчас 79.", 14}}, 64, 3},
      {"two rows: the exit line is kept",
       2,
       30,
       0x07,
       {{1, " Окно слишком узкое: нужно 80", 14}, {2, "        Выход: Ctrl-G", 12}},
       22,
       2},
      {"five columns: the exit line alone, its words broken",
       4,
       5,
       0x1C,
       {{1, "Выход", 12}, {2, "  :", 12}, {3, "Ctrl-", 12}, {4, "  \\", 12}},
       4,
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Screen notice = NarrowNotice(c.rows, c.columns, c.key);
    for (int row = 1; row <= c.rows; ++row) {
      std::string want(static_cast<std::size_t>(c.columns), ' ');
      int color = -1;
      for (const Line& line : c.lines) {
        if (line.row != row) continue;
        want = line.text;
        color = line.color;
      }
      std::string got = RowText(notice, row, c.columns);
      while (!got.empty() && got.back() == ' ') got.pop_back();
      while (!want.empty() && want.back() == ' ') want.pop_back();
      EXPECT_EQ(got, want) << "row " << row;
      for (int column = 1; column <= c.columns; ++column) {
        const Cell& cell = notice.At(column, row);
        EXPECT_EQ(cell.background, 1) << "row " << row << " column " << column;
        if (cell.glyph != ' ') {
          EXPECT_EQ(cell.text_color, color) << "row " << row << " column " << column;
        }
      }
    }
    EXPECT_EQ(notice.CursorColumn(), c.cursor_column);
    EXPECT_EQ(notice.CursorRow(), c.cursor_row);
  }
}

TEST(NarrowNoticeTest, NamesKeysAsTheyAreTyped) {
  struct Case {
    int key;
    const char* name;
  };
  const Case cases[] = {{0x1C, "Ctrl-\\"}, {0x03, "Ctrl-C"}, {0x00, "Ctrl-@"}, {0x1F, "Ctrl-_"},
                        {0x7F, "Ctrl-?"},  {'q', "q"},       {0x80, ""},       {-1, ""}};
  for (const Case& c : cases) EXPECT_EQ(KeyName(c.key), c.name) << c.key;
}

}  // namespace
}  // namespace zim
