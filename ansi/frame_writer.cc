#include "ansi/frame_writer.h"

#include <algorithm>

namespace zim {
namespace {

void AppendNumber(std::string& out, int n) {
  out += std::to_string(n);
}

// CUP: cursor to (row, column), counting from 1.
void AppendCursorMove(std::string& out, int row, int column) {
  out += "\x1b[";
  AppendNumber(out, row);
  out += ';';
  AppendNumber(out, column);
  out += 'H';
}

// The PC palette (black, blue, green, cyan, red, magenta, brown, light grey)
// in ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int kAnsiIndex[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// SGR for a cell's colours: 30-37 for PC text colours 0-7, the bright 90-97
// for 8-15, backgrounds 40-47.
void AppendColours(std::string& out, int text_color, int background) {
  out += "\x1b[";
  AppendNumber(out, (text_color < 8 ? 30 : 90) + kAnsiIndex[text_color & 7]);
  out += ';';
  AppendNumber(out, 40 + kAnsiIndex[background & 7]);
  out += 'm';
}

// Glyphs whose width terminals disagree on (symbols that some draw wide):
// after one of them the cursor is placed again rather than trusted. A glyph
// of one byte is one column; UTF-8 from U+2000 on is uncertain, except box
// drawing and the block elements.
bool WidthIsUncertain(const std::string& bytes) {
  if (bytes.size() < 3) return false;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0xE0) return false;
  char32_t ch = lead < 0xF0 ? lead & 0x0F : lead & 0x07;
  for (std::size_t i = 1; i < bytes.size(); ++i) ch = (ch << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
  return ch >= 0x2000 && !(ch >= 0x2500 && ch <= 0x259F);
}

// The cursor stands at the start of a row with nothing written in it.
bool CursorOnEmptyRow(const Screen& screen) {
  if (screen.CursorColumn() != 1) return false;
  for (int column = 1; column <= kScreenColumns; ++column) {
    const uint8_t glyph = screen.At(column, screen.CursorRow()).glyph;
    if (glyph != ' ' && glyph != 0x00 && glyph != 0xFF) return false;
  }
  return true;
}

}  // namespace

std::string WriteFrame(TerminalState& state, const Screen& screen, const TerminalShape& shape,
                       const GlyphTable& glyphs) {
  const int rows = std::min(shape.rows, kScreenRows);
  const int columns = std::min(shape.columns, kScreenColumns);

  // On a short terminal the rows shown follow the cursor.
  int top = state.top_row;
  const int cursor_row = screen.CursorRow();
  if (cursor_row < top) top = cursor_row;
  if (cursor_row > top + rows - 1) top = cursor_row - rows + 1;
  top = std::clamp(top, 1, kScreenRows - rows + 1);
  if (top != state.top_row) {
    state.top_row = top;
    state.cells_known = false;
  }

  std::string out;
  const bool full = !state.cells_known || !shape.known;
  if (!state.modes_set) {
    out += "\x1b[?7l";  // autowrap off for the whole run
    state.modes_set = true;
  }
  if (full) out += "\x1b[0m\x1b[2J";  // cleared in the default colours

  int at_row = 0;  // where the terminal's cursor is, 0 when not known
  int at_column = 0;
  int text_color = -1;  // the colours in force, -1 when not known
  int background = -1;
  bool drawn = false;
  for (int r = 1; r <= rows; ++r) {
    const int row = state.top_row + r - 1;
    for (int column = 1; column <= columns; ++column) {
      const Cell& cell = screen.At(column, row);
      Cell& shown = state.cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
      if (!full && shown == cell) continue;
      shown = cell;
      if (!drawn) {
        out += "\x1b[?25l";  // the cursor hidden while it moves about
        drawn = true;
      }
      if (at_row != r || at_column != column) AppendCursorMove(out, r, column);
      if (cell.text_color != text_color || cell.background != background) {
        text_color = cell.text_color;
        background = cell.background;
        AppendColours(out, text_color, background);
      }
      const std::string& glyph = glyphs[cell.glyph];
      out += glyph;
      at_row = r;
      at_column = column + 1;
      // In the last column the cursor stays put (autowrap is off).
      if (column == shape.columns || WidthIsUncertain(glyph)) at_row = 0;
    }
  }
  state.cells_known = true;

  const int place_row = cursor_row - state.top_row + 1;
  const int place_column = std::min(screen.CursorColumn(), columns);
  if (drawn || place_row != state.cursor_row || place_column != state.cursor_column) {
    AppendCursorMove(out, place_row, place_column);
  }
  if (drawn) out += "\x1b[?25h";
  state.cursor_row = place_row;
  state.cursor_column = place_column;
  state.cursor_shown = true;
  state.drawn = true;
  state.line_end_at_hand_over = !CursorOnEmptyRow(screen);
  return out;
}

std::string HandOver(TerminalState& state) {
  std::string out;
  if (state.drawn) {
    // The last screen stays; the shell goes on from column 1 of the cursor's
    // row, or of the row below when the cursor's row holds text.
    out = kResetSequence;
    AppendCursorMove(out, state.cursor_row > 0 ? state.cursor_row : 1, 1);
    if (state.line_end_at_hand_over) out += "\r\n";
  }
  state.modes_set = false;
  state.cells_known = false;
  state.drawn = false;
  state.text_color = state.background = kDefaultColour;
  state.cursor_shown = true;
  state.scroll_region = false;
  return out;
}

}  // namespace zim
