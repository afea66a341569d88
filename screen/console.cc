// The console operations over the screen model.
#include "screen/console.h"

#include <cstdio>
#include <string>

#include "number/decimal_input.h"
#include "number/decimal_output.h"
#include "screen/cp866.h"
#include "screen/exit_status.h"
#include "screen/program_stop.h"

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

// ---- Output ---------------------------------------------------------------

void Console::WriteNumber(const Extended& x, int width, int decimals) {
  WriteText(FormatNumber(x, width, decimals));
}

void WriteScreenLine(Console& console, std::string_view utf8) {
  console.WriteLine(ToCp866(utf8));
}

void WriteScreenText(Console& console, std::string_view utf8) {
  console.WriteText(ToCp866(utf8));
}

// ---- Stops ----------------------------------------------------------------

void Console::BreakStop() {
  WriteText("^C\r\n");
  throw ProgramStop{kStatusBreak};
}

void Console::RunTimeErrorStop(int code) {
  char number[8];
  std::snprintf(number, sizeof number, "%03d", code % 1000);
  char address[16];
  std::snprintf(address, sizeof address, "%04X:%04X", address_.segment, address_.offset);
  WriteText(ToCp866("Ошибка выполнения ") + number + ToCp866(" по адресу ") + address + ".\r\n");
  throw ProgramStop{code};
}

// ---- Number entry -----------------------------------------------------------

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
