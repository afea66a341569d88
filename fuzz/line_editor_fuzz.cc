// Line entry fed arbitrary key codes, several lines in a row.
//
// The echo is rebuilt from the edits alone, the way the console draws it:
// `erase` characters off its end, then `append`. What must hold after every
// key:
//  - the line never exceeds kMaxLineLength characters;
//  - an edit never erases more than the echo holds;
//  - the echo is exactly the line;
//  - no control code (below 32) ever gets into the line;
//  - Enter ends the line, and the finished line becomes the one recalled;
//  - only Enter ends a line, and a key after a 0 (a scan code) never does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "screen/line_editor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  zim::LineEditor editor;
  editor.Begin();
  std::string echo;
  bool scan_code_next = false;
  for (std::size_t i = 0; i < size; ++i) {
    const uint8_t code = data[i];
    const zim::LineEdit edit = editor.Feed(code);
    ZIM_FUZZ_CHECK(edit.erase <= echo.size(), "erase %zu of an echo of %zu", edit.erase, echo.size());
    echo.erase(echo.size() - edit.erase);
    echo += edit.append;
    const std::string& line = editor.line();
    ZIM_FUZZ_CHECK(line.size() <= zim::kMaxLineLength, "line of %zu characters", line.size());
    ZIM_FUZZ_CHECK(echo == line, "echo \"%s\" but line \"%s\"", echo.c_str(), line.c_str());
    for (const char ch : line) {
      ZIM_FUZZ_CHECK(static_cast<uint8_t>(ch) >= 32, "control code %d in the line", static_cast<uint8_t>(ch));
    }
    ZIM_FUZZ_CHECK(edit.done == (code == 13 && !scan_code_next), "done %d for code %d", edit.done, code);
    scan_code_next = !scan_code_next && code == 0;
    if (edit.done) {
      ZIM_FUZZ_CHECK(editor.previous_line() == line, "the finished line is not the one recalled");
      const std::string finished = line;
      editor.Begin();
      echo.clear();
      scan_code_next = false;
      ZIM_FUZZ_CHECK(editor.line().empty(), "a new line that is not empty");
      ZIM_FUZZ_CHECK(editor.previous_line() == finished, "Begin lost the previous line");
    }
  }
  return 0;
}
