// The frame writer: the cursor's cheapest motions, each row's changed cells
// and erasures, scrolls for a moved screen, and the hand-over to the shell.
#include "ansi/frame_writer.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "screen/utf8.h"

namespace zim {
namespace {

// A colour that does not matter (the text colour of a blank).
constexpr int kAnyColor = -3;

// The PC palette (black, blue, green, cyan, red, magenta, brown, light grey)
// in ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int kAnsiIndex[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// SGR parameters: 30-37 for PC text colours 0-7, the bright 90-97 for 8-15,
// backgrounds 40-47; 39 and 49 the default colours.
int TextParameter(int color) {
  return color == kDefaultColor ? 39 : (color < 8 ? 30 : 90) + kAnsiIndex[color & 7];
}
int BackgroundParameter(int color) {
  return color == kDefaultColor ? 49 : 40 + kAnsiIndex[color & 7];
}

// A control sequence with an optional count: the count is left out where it
// is the default of 1.
std::string Csi(int count, char final_byte, bool one_is_default = true) {
  std::string out = "\x1b[";
  if (!(one_is_default && count == 1)) out += std::to_string(count);
  out += final_byte;
  return out;
}

// Glyphs whose width terminals disagree on (symbols that some draw wide):
// after one of them the cursor's column is not trusted. A glyph of one or
// two bytes is one column; UTF-8 from U+2000 on is uncertain, except box
// drawing and the block elements.
bool WidthIsUncertain(const std::string& bytes) {
  if (bytes.size() < 3) return false;
  std::size_t pos = 0;
  const long ch = DecodeUtf8(bytes, pos);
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

std::size_t Index(int column, int row) {
  const int index = (row - 1) * kScreenColumns + (column - 1);
  return static_cast<std::size_t>(index);
}

// One frame in the making.
class Frame {
 public:
  Frame(TerminalState& state, const TerminalShape& shape, const GlyphTable& glyphs, std::string& out)
      : state_(state), shape_(shape), glyphs_(glyphs), out_(out) {
    for (std::size_t code = 0; code < blank_.size(); ++code) blank_[code] = glyphs[code] == " ";
  }

  bool Blank(const Cell& cell) const { return blank_[cell.glyph]; }
  // The terminal shows `want` where it shows `have`.
  bool Same(const Cell& have, const Cell& want) const {
    if (Blank(want)) return Blank(have) && have.background == want.background;
    return have == want;
  }

  // The cheapest bytes that take the cursor to (row, column).
  std::string Motion(int row, int column) const {
    const int r0 = state_.cursor_row;
    const int c0 = state_.cursor_column;
    if (r0 == row && c0 == column) return "";
    std::string best = "\x1b[";
    if (row != 1 || column != 1) best += std::to_string(row);
    if (column != 1) {
      best += ';';
      best += std::to_string(column);
    }
    best += 'H';
    if (!shape_.known) return best;

    auto consider = [&](const std::string& vertical, int column_after) {
      std::string way = vertical;
      way += Horizontal(column_after, column);
      if (way.size() < best.size()) best = way;
    };
    if (r0 == row) {
      consider("", c0);
    } else if (r0 > 0) {
      const int dr = row - r0;
      if (dr > 0) {
        consider(Csi(dr, 'B'), c0);
        if (dr <= 4) {
          const std::string feeds(static_cast<std::size_t>(dr), '\n');
          switch (shape_.line_feed) {
            case LineFeed::kKeepsColumn:
              consider(feeds, c0);
              break;
            case LineFeed::kReturnsToo:
              consider(feeds, 1);
              break;
            case LineFeed::kUnknown:
              if (column == 1) consider(std::string("\r").append(feeds), 1);  // column 1 either way
              break;
          }
        }
      } else {
        consider(Csi(-dr, 'A'), c0);
      }
    }
    consider(Csi(row, 'd'), c0);
    return best;
  }

  void MoveTo(int row, int column) {
    out_ += Motion(row, column);
    state_.cursor_row = row;
    state_.cursor_column = column;
  }

  // The bytes that put `text` and `background` in force; kAnyColor for a
  // text colour that does not matter.
  std::string Colors(int text, int background) const {
    std::string params;
    auto add = [&](int p) {
      if (!params.empty()) params += ';';
      params += std::to_string(p);
    };
    if (text != kAnyColor && text != state_.text_color) add(TextParameter(text));
    if (background != state_.background) add(BackgroundParameter(background));
    if (params.empty()) return params;
    return std::string("\x1b[").append(params).append(1, 'm');
  }

  void SetColors(int text, int background) {
    out_ += Colors(text, background);
    if (text != kAnyColor) state_.text_color = text;
    state_.background = background;
  }

  // Writes `want` at the cursor, which stands at (row, column).
  void Put(int row, int column, const Cell& want) {
    const bool blank = Blank(want);
    SetColors(blank ? kAnyColor : want.text_color, want.background);
    const std::string& glyph = glyphs_[want.glyph];
    out_ += glyph;
    Shown(column, row) = want;
    // In the last column the cursor stays put (autowrap is off); after a
    // glyph of uncertain width, where it stands is not known.
    state_.cursor_column = column == shape_.columns || WidthIsUncertain(glyph) ? 0 : column + 1;
  }

  // What it costs to write `want` over cells that already show it, from
  // column `from` to `to`, instead of moving past them; -1 when that cannot
  // be done (a glyph of uncertain width).
  int OverwriteCost(int row, int from, int to) const {
    int cost = 0;
    int text = state_.text_color;
    int background = state_.background;
    for (int c = from; c <= to; ++c) {
      const Cell& want = At(row, c);
      const std::string& glyph = glyphs_[want.glyph];
      if (WidthIsUncertain(glyph) || c == shape_.columns) return -1;
      const bool blank = glyph == " ";
      if ((!blank && want.text_color != text) || want.background != background) {
        cost += 8;
        if (!blank) text = want.text_color;
        background = want.background;
      }
      cost += static_cast<int>(glyph.size());
    }
    return cost;
  }

  const Cell& At(int terminal_row, int column) const { return screen_->At(column, state_.top_row + terminal_row - 1); }
  Cell& Shown(int column, int terminal_row) { return state_.cells[Index(column, state_.top_row + terminal_row - 1)]; }

  void Write(const Screen& screen);

 private:
  void FullClear(int rows, int columns);
  void Scroll(int rows);
  void Row(int row, int columns, int limit);

  std::string Horizontal(int from, int to) const {
    if (from == to && from > 0) return "";
    if (to == 1) return "\r";
    std::string best = Csi(to, 'G', false);
    auto consider = [&](const std::string& way) {
      if (way.size() < best.size()) best = way;
    };
    if (from > 0 && to > from) consider(Csi(to - from, 'C'));
    if (from > 0 && to < from) {
      consider(Csi(from - to, 'D'));
      if (from - to <= 3) consider(std::string(static_cast<std::size_t>(from - to), '\b'));
    }
    consider(std::string("\r").append(Csi(to - 1, 'C')));
    return best;
  }

  bool BackColorErase() const { return shape_.known && shape_.back_color_erase; }

  TerminalState& state_;
  const TerminalShape& shape_;
  const GlyphTable& glyphs_;
  std::string& out_;
  const Screen* screen_ = nullptr;
  std::array<bool, 256> blank_{};  // the glyph is sent as a space
};

// The whole terminal cleared: in the screen's commonest background where
// the terminal erases in the background in force and shows nothing but the
// screen, in the default colours otherwise.
void Frame::FullClear(int rows, int columns) {
  if (state_.scroll_region) {
    out_ += "\x1b[r";  // homes the cursor
    state_.scroll_region = false;
    state_.cursor_row = state_.cursor_column = 1;
  }
  int background = kDefaultColor;
  if (BackColorErase() && rows == shape_.rows && columns == shape_.columns) {
    int counts[8] = {};
    for (int r = 1; r <= rows; ++r) {
      for (int c = 1; c <= columns; ++c) ++counts[At(r, c).background & 7];
    }
    background = static_cast<int>(std::max_element(std::begin(counts), std::end(counts)) - std::begin(counts));
    SetColors(kAnyColor, background);
  } else {
    out_ += "\x1b[0m";
    state_.text_color = state_.background = kDefaultColor;
  }
  out_ += "\x1b[2J";
  const Cell blank{' ', 7, background == kDefaultColor ? kDefaultBackground : static_cast<uint8_t>(background)};
  state_.cells.fill(blank);
}

// The terminal's rows moved up by `rows` (within the screen's rows), the new
// ones blank in the background that erasing gives.
void Frame::Scroll(int rows) {
  if (shape_.rows > kScreenRows && !state_.scroll_region) {
    out_ += "\x1b[1;" + std::to_string(kScreenRows) + "r";  // homes the cursor
    state_.scroll_region = true;
    state_.cursor_row = state_.cursor_column = 1;
  }
  int background = kDefaultColor;
  if (BackColorErase()) {
    // The new rows in the background of the screen's last row, unless the
    // terminal is wider than the screen: the rest of the row stays default.
    background = shape_.columns == kScreenColumns ? At(kScreenRows, kScreenColumns).background : kDefaultColor;
    SetColors(kAnyColor, background);
  }
  MoveTo(kScreenRows, 1);
  out_.append(static_cast<std::size_t>(rows), '\n');
  state_.cursor_column = 1;  // column 1 however the line feed is taken
  std::copy(state_.cells.begin() + static_cast<std::ptrdiff_t>(Index(1, rows + 1)), state_.cells.end(),
            state_.cells.begin());
  const Cell blank{' ', 7, background == kDefaultColor ? kDefaultBackground : static_cast<uint8_t>(background)};
  std::fill(state_.cells.end() - static_cast<std::ptrdiff_t>(rows) * kScreenColumns, state_.cells.end(), blank);
}

// Brings terminal row `row` up to date in columns 1 to `limit`; the columns
// beyond, up to `columns`, are erased to the end of the row when that is
// cheaper.
void Frame::Row(int row, int columns, int limit) {
  std::array<bool, kScreenColumns + 2> dirty{};
  int last_dirty = 0;
  for (int c = 1; c <= limit; ++c) {
    dirty[static_cast<std::size_t>(c)] = !Same(Shown(c, row), At(row, c));
    if (dirty[static_cast<std::size_t>(c)]) last_dirty = c;
  }
  if (last_dirty == 0) return;

  // The tail of blanks in one background, erased to the end of the line.
  int tail = limit + 1;
  if (BackColorErase() && limit == columns && columns == shape_.columns && Blank(At(row, limit))) {
    const int background = At(row, limit).background;
    while (tail > 1 && Blank(At(row, tail - 1)) && At(row, tail - 1).background == background) --tail;
    int first = tail;
    while (first <= limit && !dirty[static_cast<std::size_t>(first)]) ++first;
    // Spaces cost a byte each, and a move to each further run.
    int spaces = 0;
    for (int c = first; c <= limit; ++c) {
      if (dirty[static_cast<std::size_t>(c)]) spaces += dirty[static_cast<std::size_t>(c - 1)] || c == first ? 1 : 5;
    }
    tail = spaces > 3 ? first : limit + 1;
  }

  for (int c = 1; c < tail; ++c) {
    if (!dirty[static_cast<std::size_t>(c)]) continue;
    // To the cell: moving, or writing over cells that already show their
    // glyphs where that is shorter.
    const int at = state_.cursor_row == row ? state_.cursor_column : 0;
    if (at > 0 && at < c) {
      const int over = OverwriteCost(row, at, c - 1);
      if (over >= 0 && over <= static_cast<int>(Motion(row, c).size())) {
        for (int k = at; k < c; ++k) Put(row, k, At(row, k));
      }
    }
    MoveTo(row, c);
    const Cell& want = At(row, c);
    if (Blank(want) && BackColorErase()) {
      // A run of blanks in one background: erased characters (the cursor
      // stays) or spaces (it moves on), whichever comes cheaper with the
      // move to the next cell to draw.
      int end = c;
      int last = c;
      while (end + 1 < tail && Blank(At(row, end + 1)) && At(row, end + 1).background == want.background) {
        ++end;
        if (dirty[static_cast<std::size_t>(end)]) last = end;
      }
      int next = last + 1;
      while (next < tail && !dirty[static_cast<std::size_t>(next)]) ++next;
      const int count = last - c + 1;
      if (count > 1) {
        const std::string erase = Csi(count, 'X');
        std::size_t erase_cost = erase.size();
        std::size_t spaces_cost = static_cast<std::size_t>(count);
        if (next < tail || tail <= limit) {
          const int target = next < tail ? next : tail;
          erase_cost += Motion(row, target).size();
          const int saved = state_.cursor_column;
          state_.cursor_column = last + 1;
          spaces_cost += Motion(row, target).size();
          state_.cursor_column = saved;
        }
        if (erase_cost < spaces_cost) {
          SetColors(kAnyColor, want.background);
          out_ += erase;
          for (int k = c; k <= last; ++k) Shown(k, row) = want;
          c = last;
          continue;
        }
      }
    }
    Put(row, c, want);
  }

  if (tail <= limit) {
    const Cell& want = At(row, limit);
    MoveTo(row, tail);
    SetColors(kAnyColor, want.background);
    out_ += "\x1b[K";
    for (int k = tail; k <= limit; ++k) Shown(k, row) = want;
  }
}

void Frame::Write(const Screen& screen) {
  screen_ = &screen;
  const int rows = std::min(shape_.rows, kScreenRows);
  const int columns = std::min(shape_.columns, kScreenColumns);

  // On a short terminal the rows shown follow the cursor.
  int top = state_.top_row;
  const int cursor_row = screen.CursorRow();
  if (cursor_row < top) top = cursor_row;
  if (cursor_row > top + rows - 1) top = cursor_row - rows + 1;
  top = std::clamp(top, 1, kScreenRows - rows + 1);
  if (top != state_.top_row) {
    state_.top_row = top;
    state_.cells_known = false;
  }

  if (!state_.modes_set) {
    out_ += "\x1b[?7l";  // autowrap off for the whole run
    state_.modes_set = true;
    state_.cursor_shown = false;  // not known
  }
  const bool full = !state_.cells_known || !shape_.known;
  if (full) {
    // Anything may have happened: nothing of the cursor or colours is
    // trusted, and the cursor is hidden while it moves about.
    state_.cursor_row = state_.cursor_column = 0;
    state_.text_color = state_.background = kUnknownColor;
    out_ += "\x1b[?25l";
    state_.cursor_shown = false;
    FullClear(rows, columns);
    state_.cells_known = true;
  } else if (rows == kScreenRows) {
    // The last screen moved up by some rows: a scroll, when it leaves more
    // rows in place than there are without it.
    auto row_same = [&](int shown_row, int screen_row) {
      for (int c = 1; c <= columns; ++c) {
        if (!Same(state_.cells[Index(c, shown_row)], screen.At(c, screen_row))) return false;
      }
      return true;
    };
    int in_place = 0;
    for (int r = 1; r <= rows; ++r) in_place += row_same(r, r) ? 1 : 0;
    int best = 0;
    int best_rows = in_place;
    for (int n = 1; n < rows && rows - n > best_rows; ++n) {
      int moved = 0;
      for (int r = 1; r + n <= rows; ++r) moved += row_same(r + n, r) ? 1 : 0;
      if (moved > best_rows) {
        best = n;
        best_rows = moved;
      }
    }
    if (best > 0 && best_rows > in_place + 1) Scroll(best);
  }

  // The blank rows at the bottom in one background, erased below in one go
  // where the terminal shows nothing but the screen.
  int erase_from = rows + 1;
  if (BackColorErase() && rows == shape_.rows && columns == shape_.columns) {
    const Cell& corner = screen.At(columns, top + rows - 1);
    auto blank_row = [&](int r) {
      for (int c = 1; c <= columns; ++c) {
        const Cell& cell = At(r, c);
        if (!Blank(cell) || cell.background != corner.background) return false;
      }
      return true;
    };
    int first = rows + 1;
    while (first > 1 && blank_row(first - 1)) --first;
    int dirty = 0;
    for (int r = first; r <= rows; ++r) {
      for (int c = 1; c <= columns; ++c) dirty += Same(Shown(c, r), At(r, c)) ? 0 : 1;
    }
    if (dirty > 8) erase_from = first;
  }

  for (int r = 1; r < erase_from; ++r) Row(r, columns, columns);
  if (erase_from <= rows) {
    const Cell& want = At(erase_from, 1);
    MoveTo(erase_from, 1);
    SetColors(kAnyColor, want.background);
    out_ += "\x1b[J";
    for (int r = erase_from; r <= rows; ++r) {
      for (int c = 1; c <= columns; ++c) Shown(c, r) = want;
    }
  }

  MoveTo(cursor_row - state_.top_row + 1, std::min(screen.CursorColumn(), columns));
  if (!state_.cursor_shown) {
    out_ += "\x1b[?25h";
    state_.cursor_shown = true;
  }
  state_.drawn = true;
  state_.line_end_at_hand_over = !CursorOnEmptyRow(screen);
  if (!shape_.known) state_.cells_known = false;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string WriteFrame(TerminalState& state, const Screen& screen, const TerminalShape& shape,
                       const GlyphTable& glyphs) {
  std::string out;
  Frame frame(state, shape, glyphs, out);
  frame.Write(screen);
  return out;
}

std::string HandOver(TerminalState& state) {
  std::string out;
  if (state.drawn) {
    // The last screen stays; the shell goes on from column 1 of the cursor's
    // row, or of the row below when the cursor's row holds text.
    const int row = state.cursor_row > 0 ? state.cursor_row : 1;
    if (state.scroll_region) out += "\x1b[r";
    out += kResetSequence;
    out += "\x1b[";
    out += std::to_string(row);
    out += 'H';
    if (state.line_end_at_hand_over) out += "\r\n";
  }
  state.modes_set = false;
  state.cells_known = false;
  state.drawn = false;
  state.text_color = state.background = kDefaultColor;
  state.cursor_shown = true;
  state.scroll_region = false;
  return out;
}

TerminalShape DescribeTerminalType(const std::string& term, TerminalShape shape) {
  // Terminals that erase in the background in force.
  static constexpr std::string_view kBackColorErase[] = {
      "xterm", "tmux", "screen", "linux", "vte",     "rxvt",   "konsole", "gnome", "alacritty",
      "kitty", "foot", "putty",  "st-",   "wezterm", "mintty", "cygwin",  "iterm", "contour"};
  // Terminals that speak ECMA-48 but erase in the default colours.
  static constexpr std::string_view kPlain[] = {"vt100", "vt102", "vt220", "vt320", "vt420", "vt520", "ansi"};
  shape.known = false;
  shape.back_color_erase = false;
  for (const std::string_view prefix : kBackColorErase) {
    if (StartsWith(term, prefix)) shape.known = shape.back_color_erase = true;
  }
  if (term == "st") shape.known = shape.back_color_erase = true;
  for (const std::string_view prefix : kPlain) {
    if (StartsWith(term, prefix)) shape.known = true;
  }
  return shape;
}

}  // namespace zim
