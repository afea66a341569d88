// The 80x25 colour text screen as a grid of cells: the model that every
// console operation acts on. Pure data, no I/O; the terminal backend mirrors
// it onto a real terminal, and tests read its cells back.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zim {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

// One character cell: a CP866 byte, a text colour 0-15 and a background 0-7,
// in the standard PC palette numbering.
struct Cell {
  uint8_t glyph = ' ';
  uint8_t text_color = 7;
  uint8_t background = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

using CellGrid = std::array<Cell, static_cast<std::size_t>(kScreenColumns) * kScreenRows>;

// Every cell of `cells` becomes `cell`.
void FillCells(CellGrid& cells, const Cell& cell);

class Screen {
 public:
  Screen();

  // Every cell becomes a blank in the current colours; cursor to (1, 1).
  void ClearScreen();
  // Columns and rows count from 1; a position off the screen is ignored.
  void MoveCursor(int column, int row);
  void SetTextColor(int color);        // 0-15
  void SetBackgroundColor(int color);  // 0-7
  // Bytes from the cursor in the current colours, one column each. CR moves
  // to column 1, LF one row down (scrolling on row 25); every other byte is a
  // glyph. After column 80 the cursor goes at once to column 1 of the next row.
  void WriteText(std::string_view bytes);
  // WriteText, then CR and LF.
  void WriteLine(std::string_view bytes);

  const Cell& At(int column, int row) const { return cells_[Index(column, row)]; }
  // Every cell, row by row from the top left.
  const CellGrid& cells() const { return cells_; }
  int CursorColumn() const { return column_; }
  int CursorRow() const { return row_; }
  int TextColor() const { return text_color_; }
  int BackgroundColor() const { return background_; }

 private:
  static int Index(int column, int row) { return (row - 1) * kScreenColumns + (column - 1); }
  void LineFeed();
  void ScrollUp();

  CellGrid cells_;
  int column_ = 1;
  int row_ = 1;
  uint8_t text_color_ = 7;
  uint8_t background_ = 0;
};

}  // namespace zim
