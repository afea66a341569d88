// Expected screens for the end-to-end tests, read from tests/golden/*.screen,
// and their comparison with a captured screen.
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

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "gtest/gtest.h"

namespace zim_e2e {

inline constexpr int kBlue = 1;

struct ExpectedRow {
  enum class Kind { kText, kPattern, kUnchecked };
  Kind kind = Kind::kText;
  int colour = kDefaultColour;  // kDefaultColour: the row is blank
  std::u32string text;          // kText
  std::wstring pattern;         // kPattern
  std::string source;           // the line as written in the file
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

enum class CursorCheck { kCheck, kIgnore };

inline constexpr std::chrono::milliseconds kScreenTimeout{15000};

// Polls the session's screen until it matches the screen file `name`, or the
// timeout has passed; then fails with the side-by-side report.
::testing::AssertionResult ShowsScreen(TmuxSession& session, const std::string& name,
                                       CursorCheck cursor = CursorCheck::kCheck,
                                       std::chrono::milliseconds timeout = kScreenTimeout);
// The same for a screen in hand (a golden screen converted, for instance).
::testing::AssertionResult ShowsScreen(TmuxSession& session, const ExpectedScreen& expected,
                                       CursorCheck cursor = CursorCheck::kCheck,
                                       std::chrono::milliseconds timeout = kScreenTimeout);

// UTF-8 to UTF-32 and back (screen texts of the tests).
std::u32string FromUtf8(const std::string& text);
std::string ToUtf8(const std::u32string& text);

}  // namespace zim_e2e
