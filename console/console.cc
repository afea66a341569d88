// The console operations over the screen model and a device.
#include "console/console.h"

#include <cstdio>
#include <string>

#include "console/cp866.h"
#include "console/program_stop.h"

namespace zim {

namespace {
constexpr std::size_t kMaxWordLength = 64;
}  // namespace

// ---- Output ---------------------------------------------------------------

void Console::ClearScreen() {
  CheckForStop();
  screen_.ClearScreen();
}

void Console::MoveCursor(int column, int row) {
  screen_.MoveCursor(column, row);
}

void Console::SetTextColor(int color) {
  screen_.SetTextColor(color);
}

void Console::SetBackgroundColor(int color) {
  screen_.SetBackgroundColor(color);
}

void Console::WriteText(std::string_view cp866) {
  CheckForStop();
  screen_.WriteText(cp866);
}

void Console::WriteLine(std::string_view cp866) {
  CheckForStop();
  screen_.WriteLine(cp866);
}

void Console::WriteNumber(const Extended& x, int width, int decimals) {
  WriteText(FormatNumber(x, width, decimals));
}

void WriteScreenLine(Console& console, std::string_view utf8) {
  console.WriteLine(ToCp866(utf8));
}

void Console::Flush() {
  device_.Present(screen_);
}

// ---- Stops ----------------------------------------------------------------

void Console::CheckForStop() {
  if (auto request = device_.PendingStop()) Stop(*request);
}

void Console::Stop(const StopRequest& request) {
  if (request.cause == StopRequest::Cause::kSignal) {
    Flush();
    throw ProgramStop{128 + request.signal, request.signal};
  }
  // The break key and the end of input: keys typed ahead are dropped and
  // "^C" ends the line at the cursor.
  device_.DropPendingKeys();
  screen_.WriteText("^C\r\n");
  Flush();
  throw ProgramStop{kBreakStatus, 0};
}

void Console::RunTimeErrorStop(int code) {
  char number[8];
  std::snprintf(number, sizeof number, "%03d", code % 1000);
  char address[16];
  std::snprintf(address, sizeof address, "%04X:%04X", address_.segment, address_.offset);
  WriteText(ToCp866("Ошибка выполнения ") + number + ToCp866(" по адресу ") + address + ".\r\n");
  Flush();
  throw ProgramStop{code, 0};
}

// ---- Input ----------------------------------------------------------------

int Console::ReadCode() {
  Flush();
  CheckForStop();
  const int code = device_.ReadCode();
  if (code < 0) {
    if (auto request = device_.PendingStop()) Stop(*request);
    Stop(StopRequest{StopRequest::Cause::kEndOfInput, 0});
  }
  return code;
}

uint8_t Console::GetKey() {
  return static_cast<uint8_t>(ReadCode());
}

void Console::EraseEcho(std::size_t count) {
  for (; count > 0; --count) {
    int column = screen_.CursorColumn() - 1;
    int row = screen_.CursorRow();
    if (column < 1) {
      column = kScreenColumns;
      --row;
    }
    screen_.MoveCursor(column, row);
    screen_.WriteText(" ");
    screen_.MoveCursor(column, row);
  }
}

std::string Console::ReadLine() {
  editor_.Begin();
  for (;;) {
    const LineEdit edit = editor_.Feed(static_cast<uint8_t>(ReadCode()));
    EraseEcho(edit.erase);
    if (!edit.append.empty()) WriteText(edit.append);
    if (edit.done) {
      WriteText("\r\n");
      return editor_.line();
    }
  }
}

Extended Console::ReadNumberLine() {
  for (;;) {
    const std::string line = ReadLine();
    // Blanks and line ends are skipped; a line of blanks only is passed over.
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    std::size_t end = line.find(' ', start);
    if (end == std::string::npos) end = line.size();
    std::string_view word(line.data() + start, end - start);
    if (word.size() > kMaxWordLength) word = word.substr(0, kMaxWordLength);
    // The rest of the line after the word is discarded.
    if (auto value = ParseNumberWord(word)) return *value;
    RunTimeErrorStop(106);
  }
}

}  // namespace zim
