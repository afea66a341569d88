// Number entry: the line editor's echo on the console, and the word that the
// entered line holds.
#include "screen/number_line_reader.h"

#include <string>
#include <string_view>

#include "number/decimal_input.h"
#include "screen/exit_status.h"

namespace zim {

namespace {

constexpr std::size_t kMaxWordLength = 64;

// Takes `count` characters of echo off the screen, back across row starts.
void EraseEcho(Console& console, std::size_t count) {
  for (; count > 0; --count) {
    int column = console.screen().CursorColumn() - 1;
    int row = console.screen().CursorRow();
    if (column < 1) {
      column = kScreenColumns;
      --row;
    }
    console.MoveCursor(column, row);
    console.WriteText(" ");
    console.MoveCursor(column, row);
  }
}

}  // namespace

std::optional<Extended> NumberLineReader::Feed(Console& console, uint8_t code) {
  const LineEdit edit = editor_.Feed(code);
  EraseEcho(console, edit.erase);
  if (!edit.append.empty()) console.WriteText(edit.append);
  if (!edit.done) return std::nullopt;

  console.WriteText("\r\n");
  const std::string& line = editor_.line();
  // Blanks and line ends are skipped; a line of blanks only is passed over.
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string::npos) {
    editor_.Begin();
    return std::nullopt;
  }
  std::size_t end = line.find(' ', start);
  if (end == std::string::npos) end = line.size();
  std::string_view word(line.data() + start, end - start);
  if (word.size() > kMaxWordLength) word = word.substr(0, kMaxWordLength);
  // The rest of the line after the word is discarded.
  if (auto value = ParseNumberWord(word)) return value;
  console.RunTimeErrorStop(kStatusInvalidNumericFormat);
}

}  // namespace zim
