// The cell model of the text screen.
#include "screen/screen.h"

#include <algorithm>

namespace zim {

void FillCells(CellGrid& cells, const Cell& cell) {
  // The first row cell by cell, then the rest copied from what is filled,
  // twice as much each time (a block copy is far quicker than a cell at a
  // time).
  std::fill_n(cells.begin(), kScreenColumns, cell);
  for (std::size_t filled = kScreenColumns; filled < cells.size(); filled *= 2) {
    std::copy_n(cells.begin(), std::min(filled, cells.size() - filled), cells.begin() + filled);
  }
}

Screen::Screen() {
  ClearScreen();
}

void Screen::ClearScreen() {
  Cell blank;
  blank.glyph = ' ';
  blank.text_color = text_color_;
  blank.background = background_;
  FillCells(cells_, blank);
  column_ = 1;
  row_ = 1;
}

void Screen::MoveCursor(int column, int row) {
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
  column_ = column;
  row_ = row;
}

void Screen::SetTextColor(int color) {
  text_color_ = static_cast<uint8_t>(color & 0x0F);
}

void Screen::SetBackgroundColor(int color) {
  background_ = static_cast<uint8_t>(color & 0x07);
}

void Screen::WriteText(std::string_view bytes) {
  for (char ch : bytes) {
    const auto byte = static_cast<uint8_t>(ch);
    if (byte == '\r') {
      column_ = 1;
    } else if (byte == '\n') {
      LineFeed();
    } else {
      Cell& cell = cells_[Index(column_, row_)];
      cell.glyph = byte;
      cell.text_color = text_color_;
      cell.background = background_;
      if (++column_ > kScreenColumns) {
        // Past column 80 the cursor goes straight to the start of the next row.
        column_ = 1;
        LineFeed();
      }
    }
  }
}

void Screen::WriteLine(std::string_view bytes) {
  WriteText(bytes);
  WriteText("\r\n");
}

void Screen::LineFeed() {
  if (row_ < kScreenRows) {
    ++row_;
  } else {
    ScrollUp();
  }
}

void Screen::ScrollUp() {
  // Every row moves up one; the new bottom row is blank in the current colours.
  std::copy(cells_.begin() + kScreenColumns, cells_.end(), cells_.begin());
  Cell blank;
  blank.text_color = text_color_;
  blank.background = background_;
  std::fill(cells_.end() - kScreenColumns, cells_.end(), blank);
}

}  // namespace zim
