// Key scripts, sessions run on them, and the core's screen as a capture.
#include "support/core_session.h"

#include "screen/cp866.h"

namespace zim_test {

std::vector<uint8_t> Keys(std::string_view script) {
  std::vector<uint8_t> codes;
  for (const char ch : zim::ToCp866(script)) codes.push_back(static_cast<uint8_t>(ch));
  return codes;
}

zim::Session RunKeys(std::string_view script) {
  zim::Session session;
  session.Start();
  for (const uint8_t code : Keys(script)) session.Feed(zim::Input::Key(code));
  return session;
}

zim_golden::Capture CaptureOf(const zim::Screen& screen) {
  zim_golden::Capture capture;
  for (int row = 1; row <= zim::kScreenRows; ++row) {
    for (int column = 1; column <= zim::kScreenColumns; ++column) {
      const zim::Cell& cell = screen.At(column, row);
      zim_golden::Cell& shown = capture.cells[row - 1][column - 1];
      shown.ch = zim::Cp866ToUnicode(cell.glyph);
      shown.fg = cell.text_color;
      shown.bg = cell.background;
      shown.reported = true;
    }
  }
  capture.cursor_column = screen.CursorColumn();
  capture.cursor_row = screen.CursorRow();
  return capture;
}

::testing::AssertionResult MatchesGolden(const zim::Screen& screen, const std::string& name) {
  std::string error;
  const auto expected = zim_golden::LoadExpectedScreen(name, &error);
  if (!expected) return ::testing::AssertionFailure() << error;
  const zim_golden::Capture shown = CaptureOf(screen);
  const auto differences = zim_golden::Differences(*expected, shown, true);
  if (differences.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << zim_golden::SideBySide(*expected, shown, differences);
}

std::string RowText(const zim::Screen& screen, int row) {
  std::string bytes;
  for (int column = 1; column <= zim::kScreenColumns; ++column) {
    bytes.push_back(static_cast<char>(screen.At(column, row).glyph));
  }
  while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
  return zim::Cp866ToUtf8(bytes);
}

}  // namespace zim_test
