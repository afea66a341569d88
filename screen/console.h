// The text console: the operations every screen and calculator calls, over
// the 80x25 screen model. Nothing here waits or does I/O: the front end shows
// screen() and hands in keys. The stops (a run-time error, the break key, the
// end of input) write their text on the screen and throw a ProgramStop.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "number/extended.h"
#include "screen/colors.h"
#include "screen/line_editor.h"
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

// Writes a screen text, UTF-8 as it stands in the source with every character
// in the code page, as a CP866 line.
void WriteScreenLine(Console& console, std::string_view utf8);
// The same without the line end.
void WriteScreenText(Console& console, std::string_view utf8);

// Number entry, one key at a time: the typed line is echoed at the cursor
// and edited as LineEditor says; Enter on a line of blanks only starts
// another line one row lower; Enter on a line with a word gives the word's
// value, or stops the program with code 106 when it is not a number. The
// word runs to the next blank and is cut after its 64th character; the rest
// of the line is discarded. The previous line, for recall, is kept from one
// number to the next.
class NumberLineReader {
 public:
  // Starts reading a number on a fresh line.
  void Begin() { editor_.Begin(); }

  // One key code. Returns the number once a line that holds one is entered.
  std::optional<Extended> Feed(Console& console, uint8_t code);

 private:
  LineEditor editor_;
};

}  // namespace zim
