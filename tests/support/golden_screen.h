// Golden screens: the expected screens of the tests, read from
// tests/golden/*.screen, and their comparison with a screen as shown (by a
// real terminal, a console window, a browser page or the core's own cells).
//
// A screen file has 25 row lines, top to bottom, each "CC|text" or "CC~regex":
//   CC     the PC text colour (two digits) of every non-blank character of the
//          row; "--" for a row that must be blank; "**" for a row not checked.
//   |text  the row exactly as shown, trailing blanks left out.
//   ~regex an ECMAScript regular expression that the whole row (trailing
//          blanks left out) must match, one character per screen cell; for
//          texts that are not fixed, such as the run-time error location.
// Lines starting with "#" are comments. An optional line "cursor COL ROW"
// gives the cursor position (1-based). Every cell that the terminal reports
// must have the blue background (PC colour 1), except in "**" rows.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zim_golden {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

// PC colour numbers (0-15); the terminal's "default colour" and colours that
// have no PC number (true colour, 256-colour cube) get their own values.
inline constexpr int kDefaultColor = -1;
inline constexpr int kOtherColor = -2;

// One character cell as the terminal reports it. `reported` is false for the
// cells past the end of a row's captured text: tmux does not report cells
// that were only cleared, so their colours are unknown.
struct Cell {
  char32_t ch = U' ';
  int fg = kDefaultColor;
  int bg = kDefaultColor;
  bool reported = false;
};

struct Capture {
  std::array<std::array<Cell, kColumns>, kRows> cells{};
  int cursor_column = 0;  // 1-80
  int cursor_row = 0;     // 1-25
  // Some character other than a blank stands outside the 80x25 screen (on a
  // larger window).
  bool text_outside = false;
};

inline constexpr int kBlue = 1;

struct ExpectedRow {
  enum class Kind { kText, kPattern, kUnchecked };
  Kind kind = Kind::kText;
  int color = kDefaultColor;  // kDefaultColor: the row is blank
  std::u32string text;        // kText
  std::wstring pattern;       // kPattern
  std::string source;         // the line as written in the file
};

struct ExpectedScreen {
  std::string name;
  std::vector<ExpectedRow> rows;
  std::optional<int> cursor_column;
  std::optional<int> cursor_row;
};

// Parses the text of a screen file; on error returns nothing and sets *error.
std::optional<ExpectedScreen> ParseExpectedScreen(const std::string& name, const std::string& text, std::string* error);

// Reads ZIM_GOLDEN_DIR/<name>.screen.
std::optional<ExpectedScreen> LoadExpectedScreen(const std::string& name, std::string* error);

// Every difference between `expected` and `actual`, one line each; empty when
// the screen matches. The cursor is compared only when `check_cursor`.
std::vector<std::string> Differences(const ExpectedScreen& expected, const Capture& actual, bool check_cursor);

// Expected and observed side by side, row by row, with a "!" on the rows that
// differ, followed by the list of differences.
std::string SideBySide(const ExpectedScreen& expected, const Capture& actual,
                       const std::vector<std::string>& differences);

// UTF-8 to UTF-32 and back (screen texts of the tests).
std::u32string FromUtf8(const std::string& text);
std::string ToUtf8(const std::u32string& text);

}  // namespace zim_golden
