// The frame writer: every choice it makes (how the cursor moves, whether to
// erase or to write blanks, whether to scroll) is priced by the bytes it
// would send, counted by the same code that sends them.
#include "ansi/frame_writer.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "ansi/narrow_notice.h"
#include "screen/utf8.h"
#include "screen/viewport.h"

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

// Glyphs whose width terminals disagree on (symbols that some draw wide):
// after one of them the cursor's column is not trusted. A glyph of one or
// two bytes is one column; UTF-8 from U+2000 on is uncertain, except box
// drawing and the block elements.
bool WidthIsUncertain(std::string_view bytes) {
  if (bytes.size() < 3) return false;
  std::size_t pos = 0;
  const long ch = DecodeUtf8(bytes, pos);
  return ch >= 0x2000 && !(ch >= 0x2500 && ch <= 0x259F);
}

std::size_t Index(int column, int row) {
  const int index = (row - 1) * kScreenColumns + (column - 1);
  return static_cast<std::size_t>(index);
}

// The number of decimal digits of a count: rows, columns and colour
// parameters have at most three.
std::size_t Digits(int n) {
  if (n < 10) return 1;
  if (n < 100) return 2;
  std::size_t digits = 3;
  for (long long power = 1000; n >= power; power *= 10) ++digits;
  return digits;
}

// Where the bytes of a choice go: onto the frame, or only counted. A choice
// is priced by sending it to a counter, through the same code that sends
// it, so that its cost is always exactly the bytes it sends.
class Counter {
 public:
  std::size_t size() const { return size_; }
  void Add(char) { ++size_; }
  void Add(std::string_view text) { size_ += text.size(); }
  void Repeat(char, int count) { size_ += static_cast<std::size_t>(count); }
  void Number(int n) { size_ += Digits(n); }
  void Truncate(std::size_t size) { size_ = size; }

 private:
  std::size_t size_ = 0;
};

// The frame's bytes, or (without a string) a trial frame's count. The
// counter counts every byte; with a string, each is also written at its
// place in it. The string is kept longer than the bytes while they are
// written (it grows by doubling, not byte by byte) and is cut to them when
// the Bytes go.
class Bytes {
 public:
  Bytes() = default;  // counts only
  explicit Bytes(std::string& out) : out_(&out) { out.clear(); }
  ~Bytes() {
    if (out_ != nullptr) out_->resize(counter_.size());
  }
  Bytes(const Bytes&) = delete;
  Bytes& operator=(const Bytes&) = delete;

  std::size_t size() const { return counter_.size(); }
  void Add(char c) {
    if (out_ != nullptr) *Room(1) = c;
    counter_.Add(c);
  }
  void Add(std::string_view text) {
    if (out_ != nullptr) {
      char* at = Room(text.size());
      // A glyph is a few bytes: copied here rather than by a call.
      for (std::size_t i = 0; i < text.size(); ++i) at[i] = text[i];
    }
    counter_.Add(text);
  }
  void Repeat(char c, int count) {
    if (out_ != nullptr) std::fill_n(Room(static_cast<std::size_t>(count)), count, c);
    counter_.Repeat(c, count);
  }
  void Number(int n) {
    if (out_ != nullptr) {
      // The digits from the last.
      const std::size_t digits = Digits(n);
      char* at = Room(digits);
      int rest = n;
      for (std::size_t i = digits; i > 0; --i, rest /= 10) at[i - 1] = static_cast<char>('0' + rest % 10);
    }
    counter_.Number(n);
  }
  // Back to the first `size` bytes, taking back what came after them.
  void Truncate(std::size_t size) { counter_.Truncate(size); }
  // A frame that only has to be known to come to more than `limit` bytes
  // may stop once it does (Over).
  void Limit(std::size_t limit) { limit_ = limit; }
  bool Over() const { return counter_.size() > limit_; }

 private:
  // Where the next `count` bytes go in the string.
  char* Room(std::size_t count) {
    const std::size_t end = counter_.size() + count;
    if (end > out_->size()) Grow(end);
    return out_->data() + counter_.size();
  }
  [[gnu::noinline]] void Grow(std::size_t end) { out_->resize(std::max({end, 2 * out_->size(), kFirstRoom})); }
  static constexpr std::size_t kFirstRoom = 1024;

  std::string* out_ = nullptr;
  Counter counter_;
  std::size_t limit_ = static_cast<std::size_t>(-1);
};

// A control sequence with an optional count: the count is left out where it
// is the default of 1.
template <typename Out>
void Csi(Out& out, int count, char final_byte, bool one_is_default = true) {
  out.Add("\x1b[");
  if (!(one_is_default && count == 1)) out.Number(count);
  out.Add(final_byte);
}

// The SGR that sets the text colour `text` and the background
// `background`, either of them kAnyColor for one left as it is (not both).
template <typename Out>
[[gnu::noinline]] void SendSgr(Out& out, int text, int background) {
  out.Add("\x1b[");
  if (text != kAnyColor) out.Number(TextParameter(text));
  if (text != kAnyColor && background != kAnyColor) out.Add(';');
  if (background != kAnyColor) out.Number(BackgroundParameter(background));
  out.Add('m');
}

// The SGR that puts `text` (kAnyColor: whatever is in force) and
// `background` in force where `text_now` and `background_now` are: none
// where they are in force already, as for most cells.
template <typename Out>
inline void SendColors(Out& out, int text, int background, int text_now, int background_now) {
  const bool set_text = text != kAnyColor && text != text_now;
  const bool set_background = background != background_now;
  if (set_text || set_background) SendSgr(out, set_text ? text : kAnyColor, set_background ? background : kAnyColor);
}

// SendColors, after which `text_now` and `background_now` are the colours
// in force.
template <typename Out>
inline void PutColors(Out& out, int text, int background, int& text_now, int& background_now) {
  SendColors(out, text, background, text_now, background_now);
  if (text != kAnyColor) text_now = text;
  background_now = background;
}

// One way for the cursor: a step to the row, then one along it.
struct Way {
  enum class Vertical : uint8_t { kNone, kAddress, kUp, kDown, kFeeds, kReturnThenFeeds, kRow };
  enum class Horizontal : uint8_t { kNone, kReturn, kColumn, kForward, kBack, kBackspaces, kReturnThenForward };
  Vertical vertical = Vertical::kNone;
  int vertical_count = 0;  // rows moved, or the row
  Horizontal horizontal = Horizontal::kNone;
  int horizontal_count = 0;  // columns moved, or the column
  int address_column = 1;    // for kAddress

  template <typename Out>
  void Send(Out& out) const {
    switch (vertical) {
      case Vertical::kNone:
        break;
      case Vertical::kAddress:
        out.Add("\x1b[");
        if (vertical_count != 1 || address_column != 1) out.Number(vertical_count);
        if (address_column != 1) {
          out.Add(';');
          out.Number(address_column);
        }
        out.Add('H');
        break;
      case Vertical::kUp:
        Csi(out, vertical_count, 'A');
        break;
      case Vertical::kDown:
        Csi(out, vertical_count, 'B');
        break;
      case Vertical::kReturnThenFeeds:
        out.Add('\r');
        [[fallthrough]];
      case Vertical::kFeeds:
        out.Repeat('\n', vertical_count);
        break;
      case Vertical::kRow:
        Csi(out, vertical_count, 'd');
        break;
    }
    switch (horizontal) {
      case Horizontal::kNone:
        break;
      case Horizontal::kReturn:
        out.Add('\r');
        break;
      case Horizontal::kColumn:
        Csi(out, horizontal_count, 'G', false);
        break;
      case Horizontal::kReturnThenForward:
        out.Add('\r');
        [[fallthrough]];
      case Horizontal::kForward:
        Csi(out, horizontal_count, 'C');
        break;
      case Horizontal::kBack:
        Csi(out, horizontal_count, 'D');
        break;
      case Horizontal::kBackspaces:
        out.Repeat('\b', horizontal_count);
        break;
    }
  }
  std::size_t Cost() const {
    Counter counter;
    Send(counter);
    return counter.size();
  }
};

// What the frame writer works from: the terminal, its glyphs, which of
// them are sent as a space (so that erasing shows the same), and which are
// of uncertain width (found for each glyph when it is first drawn).
struct Setting {
  const TerminalShape& shape;
  const GlyphTable& glyphs;
  std::array<bool, 256> sent_as_space{};

  Setting(const TerminalShape& terminal, const GlyphTable& table) : shape(terminal), glyphs(table) {
    for (std::size_t code = 0; code < sent_as_space.size(); ++code) {
      sent_as_space[code] = glyphs[code].size() == 1 && glyphs[code][0] == ' ';
    }
    uncertain_width_.fill(kNotKnown);
  }

  bool UncertainWidth(uint8_t code) const {
    int8_t& uncertain = uncertain_width_[code];
    if (uncertain == kNotKnown) uncertain = WidthIsUncertain(glyphs[code]) ? 1 : 0;
    return uncertain == 1;
  }

 private:
  static constexpr int8_t kNotKnown = -1;
  mutable std::array<int8_t, 256> uncertain_width_{};
};

// What of a row must be the same for the terminal to show it as another:
// where its first glyph stands (columns_ + 1 for none) and that glyph, and
// the background of the blanks before it (`uniform`: one background).
struct RowKey {
  int first = 0;
  Cell cell{};
  uint8_t lead_background = 0;
  bool uniform = true;
  friend bool operator==(const RowKey&, const RowKey&) = default;
};

// One frame in the making, onto `out`; a trial frame (onto a counter, over
// a copy of the state) prices a choice before it is made.
class Frame {
 public:
  Frame(TerminalState& state, const Setting& setting, Bytes& out)
      : state_(state), shape_(setting.shape), setting_(setting), out_(&out) {}

  void Write(const Screen& screen);

 private:
  class Attempt;

  // What is shown: the screen (or the notice that stands in for it), which
  // of its rows from which, and how many columns.
  void Show(const Screen& screen, int top);
  [[gnu::noinline]] void WriteNotice();
  void WriteShown();
  void SetModes();
  void Repaint();
  bool ScrollWhereShorter();
  void DrawRows();
  void PlaceCursor();
  void Remember();

  // Rows.
  void Row(int row);
  // By column (1-80): the cell is not shown as the screen has it.
  using Dirty = std::array<bool, kScreenColumns + 2>;
  void DrawCells(int row, const Dirty& dirty, int from, int end);
  void ReachCell(int row, int column);
  int EraseRun(int row, int column, int end, const Dirty& dirty);
  void EraseToEndOfLine(int row, int from);
  void EraseBelow(int row);
  void Scroll(int rows);
  void FullClear();

  // Cells.
  bool SentAsSpace(const Cell& cell) const { return setting_.sent_as_space[cell.glyph]; }
  // The terminal shows `want` where it shows `have`.
  bool Same(const Cell& have, const Cell& want) const {
    if (SentAsSpace(want)) return SentAsSpace(have) && have.background == want.background;
    return have == want;
  }
  bool RowShown(int shown_row, int screen_row) const;
  RowKey KeyOf(const Cell* cells) const;
  const Cell& At(int terminal_row, int column) const { return screen_->At(column, state_.top_row + terminal_row - 1); }
  // The cell shown at (terminal row, column), to be written.
  Cell& Shown(int column, int terminal_row) {
    if (!keep_cells_) return discarded_;
    return state_.cells[Index(column, state_.top_row + terminal_row - 1)];
  }
  int PutCells(int row, int from, int to);
  int OverwriteCost(int row, int from, int to) const;

  // The cursor and the colours.
  Way BestWay(int from_row, int from_column, int row, int column) const;
  Way Along(Way way, int from, int to) const;
  void MoveTo(int row, int column);
  void SetColors(int text, int background);

  bool BackColorErase() const { return shape_.known && shape_.back_color_erase; }
  // The screen fills the terminal: nothing of the terminal lies beyond it.
  bool FillsTerminal() const { return rows_ == shape_.rows && columns_ == shape_.columns; }

  // The bytes `plan` would send from the state as it is now. The plan may
  // move the cursor and change colours, and write cells only where it is
  // not to read them again (they are left as they are).
  template <typename Plan>
  std::size_t Cost(Plan plan) {
    const int cursor_row = state_.cursor_row;
    const int cursor_column = state_.cursor_column;
    const int text_color = state_.text_color;
    const int background = state_.background;
    const bool keep_cells = keep_cells_;
    Bytes counter;
    Bytes* const out = std::exchange(out_, &counter);
    keep_cells_ = false;
    plan(*this);
    out_ = out;
    keep_cells_ = keep_cells;
    state_.cursor_row = cursor_row;
    state_.cursor_column = cursor_column;
    state_.text_color = text_color;
    state_.background = background;
    return counter.size();
  }
  // A plan of any kind carried out on `copy`, a copy of the whole state,
  // its bytes into `out`: what the state would become is left in `copy`.
  template <typename Plan>
  void OnCopy(TerminalState& copy, std::string& out, Plan plan) const {
    Bytes bytes(out);
    Frame trial(copy, setting_, bytes);
    trial.screen_ = screen_;
    trial.rows_ = rows_;
    trial.columns_ = columns_;
    plan(trial);
  }

  TerminalState& state_;
  const TerminalShape& shape_;
  const Setting& setting_;
  Bytes* out_;
  // In a trial that leaves the cells alone, what it writes goes here.
  bool keep_cells_ = true;
  Cell discarded_{};
  const Screen* screen_ = nullptr;
  int rows_ = 0;     // terminal rows that show the screen
  int columns_ = 0;  // and columns
};

// A plan carried out for real, to be taken back where another comes to
// fewer bytes: so that the plan that is kept is not drawn twice (once to
// price it, once to send it). It takes back the bytes sent since, the
// cursor and the colours, and the cells of terminal row `row` (0: none),
// which are all that the plan may change.
class Frame::Attempt {
 public:
  explicit Attempt(Frame& frame, int row = 0)
      : frame_(frame),
        bytes_(frame.out_->size()),
        cursor_row_(frame.state_.cursor_row),
        cursor_column_(frame.state_.cursor_column),
        text_color_(frame.state_.text_color),
        background_(frame.state_.background),
        row_(frame.keep_cells_ ? row : 0) {
    if (row_ > 0) std::memcpy(cells_.data(), &frame.Shown(1, row_), cells_.size());
  }

  // The bytes the plan has sent.
  std::size_t Sent() const { return frame_.out_->size() - bytes_; }

  void TakeBack() {
    frame_.out_->Truncate(bytes_);
    frame_.state_.cursor_row = cursor_row_;
    frame_.state_.cursor_column = cursor_column_;
    frame_.state_.text_color = text_color_;
    frame_.state_.background = background_;
    if (row_ > 0) std::memcpy(&frame_.Shown(1, row_), cells_.data(), cells_.size());
  }

 private:
  Frame& frame_;
  std::size_t bytes_;
  int cursor_row_;
  int cursor_column_;
  int text_color_;
  int background_;
  int row_;  // 0 when the frame leaves the cells alone
  std::array<unsigned char, sizeof(Cell) * kScreenColumns> cells_;
};

// ---------------------------------------------------------------------------
// The frame, step by step
// ---------------------------------------------------------------------------

void Frame::Write(const Screen& screen) {
  if (shape_.columns < kScreenColumns) {
    WriteNotice();
    return;
  }
  Show(screen, ViewportTop(state_.top_row, screen.CursorRow(), shape_.rows));
  WriteShown();
}

// Too narrow for the screen: the notice stands in for it, from the top.
// (Apart, so that the notice takes room on the stack only here.)
void Frame::WriteNotice() {
  const Screen notice = NarrowNotice(shape_.rows, shape_.columns, shape_.break_key);
  Show(notice, 1);
  WriteShown();
}

void Frame::WriteShown() {
  SetModes();
  bool drawn = false;
  if (!state_.cells_known || !shape_.known) {
    Repaint();
  } else if (rows_ == kScreenRows) {
    drawn = ScrollWhereShorter();
  }
  if (!drawn) {
    DrawRows();
    PlaceCursor();
  }
  Remember();
}

void Frame::Show(const Screen& screen, int top) {
  screen_ = &screen;
  rows_ = std::min(shape_.rows, kScreenRows);
  columns_ = std::min(shape_.columns, kScreenColumns);
  if (top != state_.top_row) {
    state_.top_row = top;
    state_.cells_known = false;
  }
}

void Frame::SetModes() {
  if (state_.modes_set) return;
  out_->Add("\x1b[?7l");  // autowrap off for the whole run
  state_.modes_set = true;
  state_.cursor_shown = false;  // not known
}

// Anything may have happened: nothing of the cursor or colours is trusted,
// and the cursor is hidden while it moves about.
void Frame::Repaint() {
  state_.cursor_row = state_.cursor_column = 0;
  state_.text_color = state_.background = kUnknownColor;
  out_->Add("\x1b[?25l");
  state_.cursor_shown = false;
  FullClear();
  state_.cells_known = true;
}

// The terminal shows the screen's row `screen_row` on its row `shown_row`
// (both counted from the top of the screen, on a terminal of all its rows).
bool Frame::RowShown(int shown_row, int screen_row) const {
  const Cell* shown = &state_.cells[Index(1, shown_row)];
  const Cell* want = &screen_->At(1, screen_row);
  if (std::memcmp(shown, want, sizeof(Cell) * static_cast<std::size_t>(columns_)) == 0) return true;
  for (int c = 0; c < columns_; ++c) {
    if (!Same(shown[c], want[c])) return false;
  }
  return true;
}

RowKey Frame::KeyOf(const Cell* cells) const {
  RowKey key;
  key.first = columns_ + 1;
  key.lead_background = cells[0].background;
  for (int c = 0; c < columns_; ++c) {
    if (!SentAsSpace(cells[c])) {
      key.first = c + 1;
      key.cell = cells[c];
      break;
    }
    if (cells[c].background != key.lead_background) key.uniform = false;
  }
  return key;
}

// The last screen moved up by some rows: sent as a scroll plus what is left
// to draw, when that comes to fewer bytes than drawing the rows in place.
// Where the screen may have moved, both are drawn (the scroll on a copy of
// the state) and the shorter is sent: true then, the frame drawn.
bool Frame::ScrollWhereShorter() {
  // The rows' keys, made when first needed.
  std::array<std::optional<RowKey>, kScreenRows + 1> shown{};
  std::array<std::optional<RowKey>, kScreenRows + 1> wanted{};
  const auto key = [&](std::optional<RowKey>& slot, const Cell* cells) -> const RowKey& {
    if (!slot) slot = KeyOf(cells);
    return *slot;
  };
  // Rows of blanks alone in one background are the same by their keys.
  const auto same = [&](int shown_row, int screen_row) {
    const RowKey& want = key(wanted[static_cast<std::size_t>(screen_row)], &screen_->At(1, screen_row));
    if (!(key(shown[static_cast<std::size_t>(shown_row)], &state_.cells[Index(1, shown_row)]) == want)) {
      return false;
    }
    return (want.first > columns_ && want.uniform) || RowShown(shown_row, screen_row);
  };
  int in_place = 0;
  for (int r = 1; r <= rows_; ++r) {
    const bool exact = std::memcmp(&state_.cells[Index(1, r)], &screen_->At(1, r),
                                   sizeof(Cell) * static_cast<std::size_t>(columns_)) == 0;
    in_place += exact || same(r, r) ? 1 : 0;
  }
  int best = 0;
  int best_rows = in_place;
  for (int n = 1; n < rows_ && rows_ - n > best_rows; ++n) {
    int moved = 0;
    for (int r = 1; r + n <= rows_; ++r) moved += same(r + n, r) ? 1 : 0;
    if (moved > best_rows) {
      best = n;
      best_rows = moved;
    }
  }
  if (best == 0) return false;
  TerminalState scrolled = state_;
  std::string scrolled_bytes;
  OnCopy(scrolled, scrolled_bytes, [&](Frame& frame) {
    frame.Scroll(best);
    frame.DrawRows();
    frame.PlaceCursor();
  });
  // In place, drawn only as far as it comes to no more than the scroll.
  const std::size_t start = out_->size();
  out_->Limit(start + scrolled_bytes.size());
  DrawRows();
  if (!out_->Over()) PlaceCursor();
  const bool longer = out_->Over();
  out_->Limit(static_cast<std::size_t>(-1));
  if (longer) {
    out_->Truncate(start);
    out_->Add(scrolled_bytes);
    state_ = scrolled;
  }
  return true;
}

// Every row brought up to date; the blank rows at the bottom, in one
// background, erased in one go where that is shorter and the terminal shows
// nothing but the screen.
void Frame::DrawRows() {
  int bottom = rows_ + 1;
  if (BackColorErase() && FillsTerminal()) {
    const int background = At(rows_, columns_).background;
    auto blank_row = [&](int r) {
      for (int c = 1; c <= columns_; ++c) {
        const Cell& cell = At(r, c);
        if (!SentAsSpace(cell) || cell.background != background) return false;
      }
      return true;
    };
    while (bottom > 1 && blank_row(bottom - 1)) --bottom;
  }
  for (int r = 1; r < bottom && !out_->Over(); ++r) Row(r);
  if (bottom > rows_ || out_->Over()) return;
  const std::size_t erase = Cost([&](Frame& frame) { frame.EraseBelow(bottom); });
  // The rows' cells need no keeping: erasing sets every one of them.
  Attempt row_by_row(*this);
  for (int r = bottom; r <= rows_; ++r) Row(r);
  if (erase < row_by_row.Sent()) {
    row_by_row.TakeBack();
    EraseBelow(bottom);
  }
}

void Frame::PlaceCursor() {
  MoveTo(screen_->CursorRow() - state_.top_row + 1, std::min(screen_->CursorColumn(), columns_));
  if (!state_.cursor_shown) {
    out_->Add("\x1b[?25h");
    state_.cursor_shown = true;
  }
}

// Every cell shown is now the same as the screen's: the screen's own cells
// are kept, so that the next frame finds unchanged rows byte for byte.
void Frame::Remember() {
  state_.cells = screen_->cells();
  state_.drawn = true;
  state_.line_end_at_hand_over = !CursorOnEmptyRow(*screen_);
  if (!shape_.known) state_.cells_known = false;
}

// ---------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------

// Brings terminal row `row` up to date. A tail of blanks in one background
// is erased to the end of the row from its first changed cell, where that
// is shorter than drawing the changed cells.
void Frame::Row(int row) {
  const int screen_row = state_.top_row + row - 1;
  const Cell* shown = &state_.cells[Index(1, screen_row)];
  if (std::memcmp(shown, &screen_->At(1, screen_row), sizeof(Cell) * static_cast<std::size_t>(columns_)) == 0) {
    return;
  }
  Dirty dirty{};
  bool any = false;
  for (int c = 1; c <= columns_; ++c) {
    dirty[static_cast<std::size_t>(c)] = !Same(shown[c - 1], At(row, c));
    any = any || dirty[static_cast<std::size_t>(c)];
  }
  if (!any) return;

  int tail = columns_ + 1;  // where the tail of blanks in one background starts
  if (BackColorErase() && columns_ == shape_.columns && SentAsSpace(At(row, columns_))) {
    const int background = At(row, columns_).background;
    tail = columns_;
    while (tail > 1 && SentAsSpace(At(row, tail - 1)) && At(row, tail - 1).background == background) --tail;
  }
  DrawCells(row, dirty, 1, tail);
  if (tail > columns_) return;
  int first = tail;
  while (first <= columns_ && !dirty[static_cast<std::size_t>(first)]) ++first;
  if (first > columns_) return;
  const std::size_t erase = Cost([&](Frame& frame) { frame.EraseToEndOfLine(row, first); });
  Attempt draw(*this, row);
  DrawCells(row, dirty, first, columns_ + 1);
  if (erase < draw.Sent()) {
    draw.TakeBack();
    EraseToEndOfLine(row, first);
  }
}

// Draws the changed cells of row `row` from column `from` to before `end`:
// each blank that may be erased on its own, the others in runs written one
// after another.
void Frame::DrawCells(int row, const Dirty& dirty, int from, int end) {
  const bool erase_blanks = BackColorErase();
  const auto erasable = [&](int c) { return erase_blanks && SentAsSpace(At(row, c)); };
  for (int c = from; c < end; ++c) {
    if (!dirty[static_cast<std::size_t>(c)]) continue;
    ReachCell(row, c);
    int last = c;
    if (erasable(c)) {
      const int erased = EraseRun(row, c, end, dirty);
      if (erased > 0) {
        c = erased;
        continue;
      }
    } else {
      for (int next = c + 1; next < end && dirty[static_cast<std::size_t>(next)] && !erasable(next); ++next)
        last = next;
    }
    c = PutCells(row, c, last);
  }
}

// To the cell: moving, or writing over the cells before it that already show
// their glyphs, where that is no longer.
void Frame::ReachCell(int row, int column) {
  if (state_.cursor_row == row && state_.cursor_column == column) return;
  const Way way = BestWay(state_.cursor_row, state_.cursor_column, row, column);
  const int at = state_.cursor_row == row ? state_.cursor_column : 0;
  if (at > 0 && at < column) {
    const int over = OverwriteCost(row, at, column - 1);
    if (over >= 0 && static_cast<std::size_t>(over) <= way.Cost()) {
      PutCells(row, at, column - 1);
      return;  // the cursor is at the cell
    }
  }
  way.Send(*out_);
  state_.cursor_row = row;
  state_.cursor_column = column;
}

// A run of blanks in one background from `column` (where the cursor stands)
// erased as characters (the cursor stays) where that, with the way on to
// the next cell to draw, is shorter than spaces (the cursor moves on). The
// run's last column when erased, 0 when spaces are to be written.
int Frame::EraseRun(int row, int column, int end, const Dirty& dirty) {
  const Cell& want = At(row, column);
  int last = column;
  for (int k = column + 1; k < end && SentAsSpace(At(row, k)) && At(row, k).background == want.background; ++k) {
    if (dirty[static_cast<std::size_t>(k)]) last = k;
  }
  const int count = last - column + 1;
  if (count < 2) return 0;
  int next = last + 1;
  while (next < end && !dirty[static_cast<std::size_t>(next)]) ++next;
  Counter erase;
  Csi(erase, count, 'X');
  std::size_t erase_cost = erase.size();
  std::size_t spaces_cost = static_cast<std::size_t>(count);
  if (next < end || end <= columns_) {
    const int target = std::min(next, end);
    erase_cost += BestWay(row, column, row, target).Cost();
    spaces_cost += BestWay(row, last + 1, row, target).Cost();
  }
  if (erase_cost >= spaces_cost) return 0;
  SetColors(kAnyColor, want.background);
  Csi(*out_, count, 'X');
  for (int k = column; k <= last; ++k) Shown(k, row) = want;
  return last;
}

void Frame::EraseToEndOfLine(int row, int from) {
  const Cell& want = At(row, columns_);
  MoveTo(row, from);
  SetColors(kAnyColor, want.background);
  out_->Add("\x1b[K");
  for (int k = from; keep_cells_ && k <= columns_; ++k) Shown(k, row) = want;
}

void Frame::EraseBelow(int row) {
  const Cell& want = At(row, 1);
  MoveTo(row, 1);
  SetColors(kAnyColor, want.background);
  out_->Add("\x1b[J");
  for (int r = row; keep_cells_ && r <= rows_; ++r) {
    for (int c = 1; c <= columns_; ++c) Shown(c, r) = want;
  }
}

// The terminal's rows moved up by `rows` (within the screen's rows), the new
// ones blank in the background that erasing gives.
void Frame::Scroll(int rows) {
  if (shape_.rows > kScreenRows && !state_.scroll_region) {
    out_->Add("\x1b[1;");
    out_->Number(kScreenRows);
    out_->Add('r');  // homes the cursor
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
  out_->Repeat('\n', rows);
  state_.cursor_column = 1;  // column 1 however the line feed is taken
  std::copy(state_.cells.begin() + static_cast<std::ptrdiff_t>(Index(1, rows + 1)), state_.cells.end(),
            state_.cells.begin());
  const Cell blank{' ', 7, background == kDefaultColor ? kDefaultBackground : static_cast<uint8_t>(background)};
  std::fill(state_.cells.end() - static_cast<std::ptrdiff_t>(rows) * kScreenColumns, state_.cells.end(), blank);
}

// The whole terminal cleared: in the screen's commonest background where
// the terminal erases in the background in force and shows nothing but the
// screen, in the default colours otherwise.
void Frame::FullClear() {
  if (state_.scroll_region) {
    out_->Add("\x1b[r");  // homes the cursor
    state_.scroll_region = false;
    state_.cursor_row = state_.cursor_column = 1;
  }
  int background = kDefaultColor;
  if (BackColorErase() && FillsTerminal()) {
    int counts[8] = {};
    for (int r = 1; r <= rows_; ++r) {
      for (int c = 1; c <= columns_; ++c) ++counts[At(r, c).background & 7];
    }
    background = static_cast<int>(std::max_element(std::begin(counts), std::end(counts)) - std::begin(counts));
    SetColors(kAnyColor, background);
  } else {
    out_->Add("\x1b[0m");
    state_.text_color = state_.background = kDefaultColor;
  }
  out_->Add("\x1b[2J");
  const Cell blank{' ', 7, background == kDefaultColor ? kDefaultBackground : static_cast<uint8_t>(background)};
  FillCells(state_.cells, blank);
}

// ---------------------------------------------------------------------------
// Cells
// ---------------------------------------------------------------------------

// Writes the screen's cells of row `row` from column `from`, where the
// cursor stands, to `to`, one after another; the last column written. Each
// moves the cursor on but one in the last column, where the cursor stays
// (autowrap is off), or of uncertain width, after which where it stands is
// not known: the writing stops after such a cell.
int Frame::PutCells(int row, int from, int to) {
  const Cell* const wanted = &At(row, from);
  Cell* const shown = keep_cells_ ? &Shown(from, row) : nullptr;
  const Setting& setting = setting_;
  const int last_column = shape_.columns;
  Bytes& out = *out_;
  int text = state_.text_color;
  int background = state_.background;
  int column = from;
  int cursor_column = 0;
  for (;; ++column) {
    const Cell cell = wanted[column - from];
    PutColors(out, setting.sent_as_space[cell.glyph] ? kAnyColor : cell.text_color, cell.background, text, background);
    out.Add(setting.glyphs[cell.glyph]);
    if (shown != nullptr) shown[column - from] = cell;
    if (column == last_column || setting.UncertainWidth(cell.glyph)) {
      cursor_column = 0;
      break;
    }
    cursor_column = column + 1;
    if (column == to) break;
  }
  state_.text_color = text;
  state_.background = background;
  state_.cursor_column = cursor_column;
  return column;
}

// The bytes of writing the screen's cells from column `from` to `to` over
// cells that already show them, as PutCells would send them, instead of moving
// past them; -1 when that cannot be done (a glyph of uncertain width, or the
// last column, where the cursor stays).
int Frame::OverwriteCost(int row, int from, int to) const {
  Counter counter;
  int text = state_.text_color;
  int background = state_.background;
  for (int c = from; c <= to; ++c) {
    const Cell& want = At(row, c);
    const std::string_view glyph = setting_.glyphs[want.glyph];
    if (setting_.UncertainWidth(want.glyph) || c == shape_.columns) return -1;
    PutColors(counter, SentAsSpace(want) ? kAnyColor : want.text_color, want.background, text, background);
    counter.Add(glyph);
  }
  return static_cast<int>(counter.size());
}

// ---------------------------------------------------------------------------
// The cursor and the colours
// ---------------------------------------------------------------------------

// The shortest way from (from_row, from_column) (0: not known) to (row,
// column): a full address, or a step to the row (relative, line feeds, the
// row alone) followed by the shortest way along it.
Way Frame::BestWay(int from_row, int from_column, int row, int column) const {
  Way best;
  if (from_row == row && from_column == column) return best;
  best.vertical = Way::Vertical::kAddress;
  best.vertical_count = row;
  best.address_column = column;
  if (!shape_.known) return best;
  std::size_t best_cost = best.Cost();

  auto consider = [&](Way::Vertical vertical, int count, int column_after) {
    Way way;
    way.vertical = vertical;
    way.vertical_count = count;
    way = Along(way, column_after, column);
    const std::size_t cost = way.Cost();
    if (cost < best_cost) {
      best = way;
      best_cost = cost;
    }
  };
  if (from_row == row) {
    consider(Way::Vertical::kNone, 0, from_column);
  } else if (from_row > 0) {
    const int down = row - from_row;
    if (down > 0) {
      consider(Way::Vertical::kDown, down, from_column);
      switch (shape_.line_feed) {
        case LineFeed::kKeepsColumn:
          consider(Way::Vertical::kFeeds, down, from_column);
          break;
        case LineFeed::kReturnsToo:
          consider(Way::Vertical::kFeeds, down, 1);
          break;
        case LineFeed::kUnknown:
          // Column 1 either way after a carriage return; the column not
          // known otherwise.
          if (shape_.carriage_return && column == 1) consider(Way::Vertical::kReturnThenFeeds, down, 1);
          consider(Way::Vertical::kFeeds, down, 0);
          break;
      }
    } else {
      consider(Way::Vertical::kUp, -down, from_column);
    }
  }
  consider(Way::Vertical::kRow, row, from_column);
  return best;
}

// `way` with the shortest way along the row from column `from` (0: not
// known) to `to` after it. A carriage return is used only where it reaches
// the terminal as such.
Way Frame::Along(Way way, int from, int to) const {
  if (from == to && from > 0) return way;
  const bool carriage_return = shape_.carriage_return;
  way.horizontal = Way::Horizontal::kReturn;
  if (to == 1 && carriage_return) return way;
  Way best = way;
  best.horizontal = Way::Horizontal::kColumn;
  best.horizontal_count = to;
  std::size_t best_cost = best.Cost();
  auto consider = [&](Way::Horizontal horizontal, int count) {
    Way candidate = way;
    candidate.horizontal = horizontal;
    candidate.horizontal_count = count;
    const std::size_t cost = candidate.Cost();
    if (cost < best_cost) {
      best = candidate;
      best_cost = cost;
    }
  };
  if (from > 0 && to > from) consider(Way::Horizontal::kForward, to - from);
  if (from > 0 && to < from) {
    consider(Way::Horizontal::kBack, from - to);
    consider(Way::Horizontal::kBackspaces, from - to);
  }
  if (carriage_return) consider(Way::Horizontal::kReturnThenForward, to - 1);
  return best;
}

void Frame::MoveTo(int row, int column) {
  BestWay(state_.cursor_row, state_.cursor_column, row, column).Send(*out_);
  state_.cursor_row = row;
  state_.cursor_column = column;
}

// Puts `text` (kAnyColor: a text colour that does not matter) and
// `background` in force.
void Frame::SetColors(int text, int background) {
  PutColors(*out_, text, background, state_.text_color, state_.background);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string WriteFrame(TerminalState& state, const Screen& screen, const TerminalShape& shape,
                       const GlyphTable& glyphs) {
  std::string out;
  {
    Bytes bytes(out);
    const Setting setting(shape, glyphs);
    Frame frame(state, setting, bytes);
    frame.Write(screen);
  }
  return out;
}

std::string HandOver(TerminalState& state) {
  std::string out;
  if (state.drawn) {
    // The last screen stays; the shell goes on from column 1 of the cursor's
    // row, or of the row below when the cursor's row holds text. The line
    // feed alone goes there from column 1, however the terminal device
    // takes line feeds and carriage returns.
    const int row = state.cursor_row > 0 ? state.cursor_row : 1;
    if (state.scroll_region) out += "\x1b[r";
    out += kResetSequence;
    out += "\x1b[";
    out += std::to_string(row);
    out += 'H';
    if (state.line_end_at_hand_over) out += '\n';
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
