// The window onto the screen: the rows shown and the empty-row test.
#include "screen/viewport.h"

#include <algorithm>

namespace zim {

int ViewportTop(int top, int cursor_row, int rows) {
  rows = std::clamp(rows, 1, kScreenRows);
  if (cursor_row < top) top = cursor_row;
  if (cursor_row > top + rows - 1) top = cursor_row - rows + 1;
  return std::clamp(top, 1, kScreenRows - rows + 1);
}

bool CursorOnEmptyRow(const Screen& screen) {
  if (screen.CursorColumn() != 1) return false;
  for (int column = 1; column <= kScreenColumns; ++column) {
    if (!IsBlankGlyph(screen.At(column, screen.CursorRow()).glyph)) return false;
  }
  return true;
}

}  // namespace zim
