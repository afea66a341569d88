// The frame writer: what to send a terminal so that it shows a screen. Pure:
// it is given what the terminal is known to show and the new screen, and
// gives back the bytes for one write and what the terminal shows after them.
//
// Output is ECMA-48 with the glyphs of a GlyphTable. Autowrap is turned off
// by the first frame, so neither the terminal's wrap nor its scroll is ever
// relied on by accident. On a terminal larger than 80x25 the screen stands at
// the top left and the rest is blank in the terminal's default colours; on a
// smaller one the rows shown follow the cursor and the columns that fit are
// shown.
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
  bool back_colour_erase = false;
  LineFeed line_feed = LineFeed::kUnknown;
};

// A colour the terminal is known to be in: the PC colour, or one of these.
inline constexpr int kUnknownColour = -2;
inline constexpr int kDefaultColour = -1;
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
  std::array<Cell, static_cast<std::size_t>(kScreenColumns) * kScreenRows> cells{};
  // The terminal's cursor, counting from 1; 0 when not known.
  int cursor_row = 0;
  int cursor_column = 0;
  // The colours in force: a PC colour, kDefaultColour or kUnknownColour.
  int text_color = kUnknownColour;
  int background = kUnknownColour;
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

// The sequence that sets attributes and modes back to normal.
inline constexpr char kResetSequence[] = "\x1b[0m\x1b[?7h\x1b[?25h";

}  // namespace zim
