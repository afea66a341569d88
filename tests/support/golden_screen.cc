// Screen files and their comparison with shown screens.
#include "support/golden_screen.h"

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "screen/utf8.h"

namespace zim_golden {

// ---------------------------------------------------------------------------
// UTF-8
// ---------------------------------------------------------------------------

// A byte that forms no character stands as U+FFFD.
std::u32string FromUtf8(const std::string& text) {
  std::u32string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const long ch = zim::DecodeUtf8(text, pos);
    out.push_back(ch < 0 ? U'\uFFFD' : static_cast<char32_t>(ch));
  }
  return out;
}

std::string ToUtf8(const std::u32string& text) {
  std::string out;
  for (const char32_t ch : text) zim::AppendUtf8(out, ch);
  return out;
}

// ---------------------------------------------------------------------------
// Screen files
// ---------------------------------------------------------------------------

std::optional<ExpectedScreen> ParseExpectedScreen(const std::string& name, const std::string& text,
                                                  std::string* error) {
  ExpectedScreen screen;
  screen.name = name;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    *error = name + ".screen line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(lines, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("cursor ", 0) == 0) {
      std::istringstream in(line.substr(7));
      int column = 0;
      int row = 0;
      if (!(in >> column >> row) || column < 1 || column > kColumns || row < 1 || row > kRows) {
        return fail("bad cursor line");
      }
      screen.cursor_column = column;
      screen.cursor_row = row;
      continue;
    }
    if (line.size() < 3 || (line[2] != '|' && line[2] != '~')) {
      return fail("a row line is CC|text or CC~regex");
    }
    ExpectedRow row;
    row.source = line;
    const std::string code = line.substr(0, 2);
    const std::string body = line.substr(3);
    if (code == "**") {
      row.kind = ExpectedRow::Kind::kUnchecked;
    } else if (code == "--") {
      if (!body.empty() || line[2] != '|') return fail("a blank row is \"--|\"");
      row.color = kDefaultColor;
    } else if (code[0] >= '0' && code[0] <= '1' && code[1] >= '0' && code[1] <= '9' && std::stoi(code) <= 15) {
      row.color = std::stoi(code);
      if (line[2] == '|') {
        row.text = FromUtf8(body);
        if (row.text.size() > static_cast<size_t>(kColumns)) return fail("row longer than 80");
        if (!row.text.empty() && row.text.back() == U' ') return fail("trailing blank in a row");
        if (row.text.find_first_not_of(U' ') == std::u32string::npos) {
          return fail("a blank row is \"--|\"");
        }
      } else {
        row.kind = ExpectedRow::Kind::kPattern;
        const std::u32string pattern = FromUtf8(body);
        row.pattern.assign(pattern.begin(), pattern.end());
        try {
          std::wregex check(row.pattern);
        } catch (const std::regex_error& e) {
          return fail(std::string("bad regular expression: ") + e.what());
        }
      }
    } else {
      return fail("unknown colour code \"" + code + "\"");
    }
    screen.rows.push_back(std::move(row));
  }
  if (screen.rows.size() != static_cast<size_t>(kRows)) {
    *error = name + ".screen has " + std::to_string(screen.rows.size()) + " rows, not 25";
    return std::nullopt;
  }
  return screen;
}

std::optional<ExpectedScreen> LoadExpectedScreen(const std::string& name, std::string* error) {
  const std::string path = std::string(ZIM_GOLDEN_DIR) + "/" + name + ".screen";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return ParseExpectedScreen(name, text.str(), error);
}

// ---------------------------------------------------------------------------
// Comparison
// ---------------------------------------------------------------------------

namespace {

std::u32string RowText(const Capture& capture, int row) {
  std::u32string text;
  for (const Cell& cell : capture.cells[row]) text.push_back(cell.ch);
  const size_t end = text.find_last_not_of(U' ');
  text.resize(end == std::u32string::npos ? 0 : end + 1);
  return text;
}

std::string ColorName(int color) {
  if (color == kDefaultColor) return "default";
  if (color == kOtherColor) return "non-PC";
  return std::to_string(color);
}

// One character per cell: the colour as a hex digit, "." for a blank cell
// (foreground) or an unreported one (background), "?" for non-PC colours.
std::string ColorLine(const Capture& capture, int row, bool background) {
  std::string line;
  for (const Cell& cell : capture.cells[row]) {
    const int color = background ? cell.bg : cell.fg;
    if (background ? !cell.reported : cell.ch == U' ') {
      line += '.';
    } else if (color == kDefaultColor) {
      line += 'd';
    } else if (color < 0) {
      line += '?';
    } else {
      line += "0123456789abcdef"[color];
    }
  }
  const size_t end = line.find_last_not_of('.');
  line.resize(end == std::string::npos ? 0 : end + 1);
  return line;
}

// "CC" of an observed row: the one colour of its non-blank cells, "--" when
// it has none, "mx" when they differ.
std::string ObservedColorCode(const Capture& capture, int row) {
  std::set<int> colors;
  for (const Cell& cell : capture.cells[row]) {
    if (cell.ch != U' ') colors.insert(cell.fg);
  }
  if (colors.empty()) return "--";
  if (colors.size() > 1) return "mx";
  const int color = *colors.begin();
  if (color < 0) return color == kDefaultColor ? "df" : "??";
  std::string code = std::to_string(color);
  if (code.size() < 2) code.insert(0, 1, '0');
  return code;
}

bool RowDiffers(const std::vector<std::string>& differences, int row) {
  const std::string prefix = "row " + std::to_string(row + 1) + ":";
  for (const auto& d : differences) {
    if (d.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// Pads a UTF-8 text to `width` characters.
std::string Padded(const std::string& utf8, size_t width) {
  const size_t length = FromUtf8(utf8).size();
  return length >= width ? utf8 : utf8 + std::string(width - length, ' ');
}

}  // namespace

std::vector<std::string> Differences(const ExpectedScreen& expected, const Capture& actual, bool check_cursor) {
  std::vector<std::string> differences;
  for (int r = 0; r < kRows; ++r) {
    const ExpectedRow& want = expected.rows[r];
    if (want.kind == ExpectedRow::Kind::kUnchecked) continue;
    const std::string where = "row " + std::to_string(r + 1) + ": ";
    const std::u32string text = RowText(actual, r);
    if (want.kind == ExpectedRow::Kind::kText) {
      if (text != want.text) {
        size_t column = 0;
        while (column < text.size() && column < want.text.size() && text[column] == want.text[column]) {
          ++column;
        }
        differences.push_back(where + "text differs from column " + std::to_string(column + 1));
      }
    } else if (!std::regex_match(std::wstring(text.begin(), text.end()), std::wregex(want.pattern))) {
      differences.push_back(where + "text does not match the pattern");
    }
    for (int c = 0; c < kColumns; ++c) {
      const Cell& cell = actual.cells[r][c];
      if (cell.ch != U' ' && want.color != kDefaultColor && cell.fg != want.color) {
        differences.push_back(where + "column " + std::to_string(c + 1) + " has text colour " + ColorName(cell.fg) +
                              ", expected " + ColorName(want.color));
        break;
      }
    }
    for (int c = 0; c < kColumns; ++c) {
      const Cell& cell = actual.cells[r][c];
      if (cell.reported && cell.bg != kBlue) {
        differences.push_back(where + "column " + std::to_string(c + 1) + " has background " + ColorName(cell.bg) +
                              ", expected " + ColorName(kBlue));
        break;
      }
    }
  }
  if (actual.text_outside) differences.push_back("text outside the 80x25 screen");
  if (check_cursor && expected.cursor_row &&
      (actual.cursor_column != *expected.cursor_column || actual.cursor_row != *expected.cursor_row)) {
    differences.push_back("cursor at column " + std::to_string(actual.cursor_column) + ", row " +
                          std::to_string(actual.cursor_row) + "; expected column " +
                          std::to_string(*expected.cursor_column) + ", row " + std::to_string(*expected.cursor_row));
  }
  return differences;
}

std::string SideBySide(const ExpectedScreen& expected, const Capture& actual,
                       const std::vector<std::string>& differences) {
  constexpr size_t kWidth = 3 + kColumns;
  std::ostringstream out;
  out << "screen \"" << expected.name << "\": expected (left) and observed (right)\n";
  out << "    " << Padded("expected", kWidth) << " | observed\n";
  for (int r = 0; r < kRows; ++r) {
    const bool differs = RowDiffers(differences, r);
    out << (r + 1 < 10 ? " " : "") << r + 1 << (differs ? "! " : "  ") << Padded(expected.rows[r].source, kWidth)
        << " | " << ObservedColorCode(actual, r) << "|" << ToUtf8(RowText(actual, r)) << "\n";
    if (differs) {
      out << "    " << std::string(kWidth, ' ') << " |  fg " << ColorLine(actual, r, false) << "\n";
      out << "    " << std::string(kWidth, ' ') << " |  bg " << ColorLine(actual, r, true) << "\n";
    }
  }
  out << "cursor: expected ";
  if (expected.cursor_row) {
    out << *expected.cursor_column << "," << *expected.cursor_row;
  } else {
    out << "(any)";
  }
  out << ", observed " << actual.cursor_column << "," << actual.cursor_row << "\n";
  for (const auto& d : differences) out << "  " << d << "\n";
  return out.str();
}

}  // namespace zim_golden
