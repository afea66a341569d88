// The tests' terminal model: its sequences, its cells and its cursor.
#include "support/virtual_terminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "screen/cp866.h"
#include "screen/utf8.h"

namespace zim {

VirtualTerminal::VirtualTerminal(int rows, int columns, Options options) : options_(options) {
  Resize(rows, columns);
}

void VirtualTerminal::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  cells_.assign(static_cast<std::size_t>(rows * columns), ShownCell{});
  row_ = std::min(row_, rows_);
  column_ = std::min(column_, columns_);
  region_top_ = 1;
  region_bottom_ = rows_;
  wrap_pending_ = false;
}

void VirtualTerminal::Feed(const std::string& bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0x1B) {
      i = Sequence(bytes, i);
      continue;
    }
    if (byte == '\r' && !options_.carriage_return_feeds_line) {
      column_ = 1;
      wrap_pending_ = false;
    } else if (byte == '\n' || byte == '\r') {
      LineFeed();
      if (options_.line_feed_returns) column_ = 1;
      wrap_pending_ = false;
    } else if (byte == '\b') {
      if (column_ > 1) --column_;
      wrap_pending_ = false;
    } else if (byte < 0x20) {
      ADD_FAILURE() << "control byte " << static_cast<int>(byte) << " in the output";
    } else {
      i = Character(bytes, i);
      continue;
    }
    ++i;
  }
}

void VirtualTerminal::LineFeed() {
  if (row_ != region_bottom_) {
    if (row_ < rows_) ++row_;
    return;
  }
  for (int r = region_top_; r < region_bottom_; ++r) {
    std::copy_n(cells_.begin() + (r * columns_), columns_, cells_.begin() + ((r - 1) * columns_));
  }
  Erase(region_bottom_, 1, columns_);
}

void VirtualTerminal::Erase(int row, int from_column, int to_column) {
  for (int c = std::max(from_column, 1); c <= std::min(to_column, columns_); ++c) CellAt(row, c) = Erased();
}

std::size_t VirtualTerminal::Sequence(const std::string& bytes, std::size_t i) {
  if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
    ADD_FAILURE() << "escape without CSI";
    return i + 1;
  }
  i += 2;
  bool private_mode = false;
  if (i < bytes.size() && bytes[i] == '?') {
    private_mode = true;
    ++i;
  }
  std::vector<int> params{0};
  while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) {
    if (bytes[i] == ';') {
      params.push_back(0);
    } else {
      params.back() = params.back() * 10 + (bytes[i] - '0');
    }
    ++i;
  }
  if (i >= bytes.size()) {
    ADD_FAILURE() << "sequence cut short";
    return i;
  }
  const char final_byte = bytes[i];
  const int n = std::max(params[0], 1);  // a count, 0 or none meaning 1
  if (final_byte != 'm') wrap_pending_ = false;
  if (private_mode) {
    const bool set = final_byte == 'h';
    if (final_byte != 'h' && final_byte != 'l') ADD_FAILURE() << "private " << final_byte;
    if (params[0] == 7) {
      autowrap_ = set;
    } else if (params[0] == 25) {
      cursor_visible_ = set;
    } else {
      ADD_FAILURE() << "private mode " << params[0];
    }
    return i + 1;
  }
  switch (final_byte) {
    case 'H':
      row_ = std::clamp(n, 1, rows_);
      column_ = std::clamp(params.size() < 2 || params[1] == 0 ? 1 : params[1], 1, columns_);
      break;
    case 'A':
      row_ = std::max(row_ - n, row_ >= region_top_ ? region_top_ : 1);
      break;
    case 'B':
      row_ = std::min(row_ + n, row_ <= region_bottom_ ? region_bottom_ : rows_);
      break;
    case 'C':
      column_ = std::min(column_ + n, columns_);
      break;
    case 'D':
      column_ = std::max(column_ - n, 1);
      break;
    case 'G':
      column_ = std::clamp(n, 1, columns_);
      break;
    case 'd':
      row_ = std::clamp(n, 1, rows_);
      break;
    case 'K':
      if (params[0] != 0) ADD_FAILURE() << "EL " << params[0];
      Erase(row_, column_, columns_);
      break;
    case 'X':
      Erase(row_, column_, column_ + n - 1);
      break;
    case 'J':
      if (params[0] == 0) {
        Erase(row_, column_, columns_);
        for (int r = row_ + 1; r <= rows_; ++r) Erase(r, 1, columns_);
      } else if (params[0] == 2) {
        for (int r = 1; r <= rows_; ++r) Erase(r, 1, columns_);
      } else {
        ADD_FAILURE() << "ED " << params[0];
      }
      break;
    case 'r': {
      const int top = std::max(params[0], 1);
      const int bottom = params.size() < 2 || params[1] == 0 ? rows_ : std::min(params[1], rows_);
      if (top < bottom) {
        region_top_ = top;
        region_bottom_ = bottom;
      }
      row_ = column_ = 1;
      break;
    }
    case 'm':
      for (const int p : params) {
        if (p == 0) {
          text_ = background_ = -1;
        } else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) {
          text_ = p;
        } else if (p >= 40 && p <= 47) {
          background_ = p;
        } else if (p == 39) {
          text_ = -1;
        } else if (p == 49) {
          background_ = -1;
        } else {
          ADD_FAILURE() << "SGR " << p;
        }
      }
      break;
    default:
      ADD_FAILURE() << "unexpected sequence ending in " << final_byte;
  }
  return i + 1;
}

std::size_t VirtualTerminal::Character(const std::string& bytes, std::size_t i) {
  std::size_t next = i;
  const long decoded = zim::DecodeUtf8(bytes, next);
  const char32_t ch = decoded < 0 ? U'\uFFFD' : static_cast<char32_t>(decoded);  // as terminals show bad bytes
  if (wrap_pending_ && autowrap_) {
    column_ = 1;
    LineFeed();
  }
  wrap_pending_ = false;
  CellAt(row_, column_) = ShownCell{ch, text_, background_};
  ++drawn_;
  if (column_ < columns_) {
    ++column_;
  } else {
    wrap_pending_ = true;
  }
  return next;
}

int SgrText(int pc) {
  static const int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return (pc < 8 ? 30 : 90) + kAnsi[pc & 7];
}

int SgrBackground(int pc) {
  return SgrText(pc & 7) + 10;
}

void ExpectShows(const VirtualTerminal& vt, const Screen& screen, int top) {
  int mismatches = 0;
  for (int r = 1; r <= vt.rows(); ++r) {
    for (int c = 1; c <= vt.columns(); ++c) {
      ShownCell want{U' ', -1, -1};
      const int row = top + r - 1;
      if (c <= kScreenColumns && row <= kScreenRows) {
        const Cell& cell = screen.At(c, row);
        want = {Cp866ToUnicode(cell.glyph), SgrText(cell.text_color), SgrBackground(cell.background)};
      }
      const ShownCell& got = vt.At(r, c);
      const bool blank = want.glyph == U' ';
      if (got.glyph != want.glyph || (!blank && got.text != want.text) || got.background != want.background) {
        if (++mismatches <= 5) {
          ADD_FAILURE() << "terminal row " << r << " column " << c << ": glyph U+" << std::hex
                        << static_cast<unsigned long>(got.glyph) << std::dec << " colours " << got.text << "/"
                        << got.background << ", want U+" << std::hex << static_cast<unsigned long>(want.glyph)
                        << std::dec << " " << want.text << "/" << want.background;
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace zim
