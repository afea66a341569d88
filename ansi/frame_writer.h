// The frame writer: what to send a terminal so that it shows a screen. Pure:
// it is given what the terminal is known to show and the new screen, and
// gives back the bytes for one write and what the terminal shows after them.
//
// Output is ECMA-48 with the glyphs of a GlyphTable, as few bytes as it can
// make: nothing is sent for what the terminal already shows (a blank cell is
// the same blank whatever its invisible text colour); the cursor position,
// the colours in force and the cursor's visibility are remembered from frame
// to frame; runs of blanks are erased (EL, ECH, ED) where that is shorter,
// on terminals that erase in the background in force; the cursor takes the
// cheapest way (CR, LF, BS, relative moves, column or row only, a full
// address); and a screen that is the last one moved up by some rows is sent
// as a scroll plus the new rows. Whatever is uncertain gets a full repaint.
//
// Autowrap is turned off by the first frame, so neither the terminal's wrap
// nor its scroll is ever relied on by accident. On a terminal larger than
// 80x25 the screen stands at the top left and the rest is blank in the
// terminal's default colours (a scroll then stays within a scroll region of
// the screen's rows); on one of fewer rows the rows shown follow the cursor
// (screen/viewport.h); on one of fewer than 80 columns a notice saying how
// wide it must be stands in for the screen (ansi/narrow_notice.h) until it is
// wide enough again.
//
// Each choice (the cursor's way, erasing or writing blanks, scrolling) is
// priced by the bytes it sends, and the shortest is taken.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "ansi/glyph_table.h"
#include "screen/screen.h"

namespace zim {

// What a line feed does to the column on the way to the terminal: a
// terminal device that turns LF into CR LF takes the cursor to column 1 as
// well; raw output keeps the column; output that is not a terminal device
// may be either.
enum class LineFeed { kUnknown, kKeepsColumn, kReturnsToo };

// The terminal itself, as far as it is known.
struct TerminalShape {
  int rows = kScreenRows;
  int columns = kScreenColumns;
  // The terminal type is one whose sequences are known. For any other the
  // writer trusts nothing it has sent before: every frame is repainted whole.
  bool known = true;
  // Erasing fills cells with the background in force (back-colour erase),
  // rather than with the terminal's default colours.
  bool back_color_erase = false;
  LineFeed line_feed = LineFeed::kUnknown;
  // A carriage return reaches the terminal as one. False for a terminal
  // device that turns it into a line feed, or drops it where it takes the
  // cursor to be at column 1 already: the writer then sends none.
  bool carriage_return = true;
  // The key that stops the program (a byte, as typed), named on the notice
  // of a narrow terminal; -1 when there is none.
  int break_key = -1;
};

// A colour the terminal is known to be in: the PC colour, or one of these.
inline constexpr int kUnknownColor = -2;
inline constexpr int kDefaultColor = -1;
// The background of a cell in the terminal's default colours (never a PC
// background, which is 0-7).
inline constexpr uint8_t kDefaultBackground = 0xFF;

// What the terminal is known to show, kept from frame to frame.
struct TerminalState {
  // The modes of the run are set (autowrap off). False at the start and
  // after a hand-over.
  bool modes_set = false;
  // The cells below are what the terminal shows. False at the start and
  // whenever anything is uncertain (a resize, a resume, a failed write).
  bool cells_known = false;
  // Something of the screen is on the terminal since the last hand-over.
  bool drawn = false;
  int top_row = 1;  // the screen row on the terminal's first row
  // By screen row and column: what the terminal shows there.
  CellGrid cells{};
  // The terminal's cursor, counting from 1; 0 when not known.
  int cursor_row = 0;
  int cursor_column = 0;
  // The colours in force: a PC colour, kDefaultColor or kUnknownColor.
  int text_color = kUnknownColor;
  int background = kUnknownColor;
  // The terminal's cursor is shown (false also when not known).
  bool cursor_shown = false;
  // A scroll region (the program's rows) is set on the terminal.
  bool scroll_region = false;
  // The hand-over ends with a line end: false when the cursor stands at
  // column 1 of an empty row, where the shell can go on without scrolling
  // the last screen by a row.
  bool line_end_at_hand_over = true;

  // Nothing on the terminal is to be trusted any more.
  void Forget() { cells_known = false; }
};

// The bytes that take the terminal from `state` to showing `screen`, for one
// write; `state` becomes what the terminal shows after them.
std::string WriteFrame(TerminalState& state, const Screen& screen, const TerminalShape& shape,
                       const GlyphTable& glyphs = Utf8Glyphs());

// The bytes that give the terminal back to the shell with the last screen on
// view: attributes and modes back to normal, the cursor shown at column 1 of
// the screen cursor's row (or the row below, see line_end_at_hand_over).
// Empty when nothing has been drawn. Afterwards `state` is that of a terminal
// not yet set up.
std::string HandOver(TerminalState& state);

// What a terminal type (the value of TERM) is known to do: `known` and
// `back_color_erase` of its shape; the size and the line feed stay as given.
TerminalShape DescribeTerminalType(const std::string& term, TerminalShape shape = {});

// The sequence that sets attributes and modes back to normal.
inline constexpr char kResetSequence[] = "\x1b[0m\x1b[?7h\x1b[?25h";

}  // namespace zim
