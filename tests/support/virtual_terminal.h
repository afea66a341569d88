// A small terminal for the tests: what a stream of ECMA-48 output leaves on
// the screen. It knows the sequences the frame writer may send and fails the
// test on anything else: CR, LF, BS; cursor address (CUP), relative moves
// (CUU, CUD, CUF, CUB), column and row only (CHA, VPA); erase in line (EL),
// erase characters (ECH), erase in display (ED); the scroll region
// (DECSTBM); colours (SGR); autowrap and cursor visibility (DECAWM, DECTCEM).
// A line feed on the bottom row of the scroll region scrolls the region.
// Erased and scrolled-in cells take the background in force on a terminal
// with back-colour erase, the default colours on one without.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "screen/screen.h"

namespace zim {

struct ShownCell {
  char32_t glyph = U'#';  // what stood there before the program
  int text = 35;          // SGR colour numbers; -1 the terminal's default
  int background = 46;
};

class VirtualTerminal {
 public:
  struct Options {
    bool back_color_erase = true;
    // A line feed goes to column 1 as well (a terminal device that turns LF
    // into CR LF).
    bool line_feed_returns = false;
    // A carriage return is a line feed (a terminal device that turns CR
    // into LF on the way).
    bool carriage_return_feeds_line = false;
  };

  VirtualTerminal(int rows, int columns) : VirtualTerminal(rows, columns, Options{}) {}
  VirtualTerminal(int rows, int columns, Options options);

  // A resize leaves rubbish that the program must redraw; the scroll region
  // goes back to the whole terminal.
  void Resize(int rows, int columns);

  void Feed(const std::string& bytes);

  const ShownCell& At(int row, int column) const {
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
  }
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  int row() const { return row_; }
  int column() const { return column_; }
  bool autowrap() const { return autowrap_; }
  bool cursor_visible() const { return cursor_visible_; }
  int text() const { return text_; }
  int background() const { return background_; }
  bool scroll_region_set() const { return region_top_ != 1 || region_bottom_ != rows_; }
  // Characters drawn since the last call.
  int TakeDrawnCount() { return std::exchange(drawn_, 0); }

 private:
  ShownCell Erased() const { return ShownCell{U' ', -1, options_.back_color_erase ? background_ : -1}; }
  ShownCell& CellAt(int row, int column) { return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)]; }
  void LineFeed();
  void Erase(int row, int from_column, int to_column);
  std::size_t Sequence(const std::string& bytes, std::size_t i);
  std::size_t Character(const std::string& bytes, std::size_t i);

  Options options_;
  int rows_ = 0;
  int columns_ = 0;
  std::vector<ShownCell> cells_;
  int row_ = 1;
  int column_ = 1;
  int region_top_ = 1;
  int region_bottom_ = 1;
  int text_ = -1;
  int background_ = -1;
  bool autowrap_ = true;
  bool wrap_pending_ = false;
  bool cursor_visible_ = true;
  int drawn_ = 0;
};

// The terminal's SGR colour for a PC colour: PC 1 (blue) is ANSI 4, and so on.
int SgrText(int pc);
int SgrBackground(int pc);

// Every terminal cell against the screen rows from `top`: the part of the
// screen that fits, and blanks in the default colours beyond it. A blank
// compares by its background only: its text colour cannot be seen.
void ExpectShows(const VirtualTerminal& vt, const Screen& screen, int top);

}  // namespace zim
