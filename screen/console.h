// The text console: the operations every screen and calculator calls, over
// the 80x25 screen model. Nothing here waits or does I/O: the front end shows
// screen() and hands in keys. The stops (a run-time error, the break key, the
// end of input) write their text on the screen and throw a ProgramStop.
// Screen texts as the source holds them are written by screen_text.h, and
// numbers are read by number_line_reader.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "number/extended.h"
#include "screen/colors.h"
#include "screen/screen.h"

namespace zim {

// The location that a run-time error report names, "SSSS:OOOO" in hex. The
// calculation sets it before each of its steps: the segment is the sheet's
// number, the offset the step of the calculation.
struct ErrorAddress {
  uint16_t segment = 0;
  uint16_t offset = 0;
};

class Console {
 public:
  void ClearScreen() { screen_.ClearScreen(); }
  void MoveCursor(int column, int row) { screen_.MoveCursor(column, row); }
  void SetTextColor(PcColor color) { screen_.SetTextColor(static_cast<int>(color)); }
  void SetBackgroundColor(PcColor color) { screen_.SetBackgroundColor(static_cast<int>(color)); }
  void WriteText(std::string_view cp866) { screen_.WriteText(cp866); }
  void WriteLine(std::string_view cp866) { screen_.WriteLine(cp866); }

  // x in a field of `width` with `decimals` places.
  void WriteNumber(const Extended& x, int width, int decimals);

  // Writes the one-line run-time error report at the cursor and stops the
  // program with `code` as its exit status.
  [[noreturn]] void RunTimeErrorStop(int code);

  // The break key, or the end of input: "^C" and a line end at the cursor,
  // and the program stops with status 255.
  [[noreturn]] void BreakStop();

  void SetErrorAddress(ErrorAddress address) { address_ = address; }

  const Screen& screen() const { return screen_; }

 private:
  Screen screen_;
  ErrorAddress address_;
};

}  // namespace zim
