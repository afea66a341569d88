// The number-line reader: a number typed on the console's current line.
#pragma once

#include <cstdint>
#include <optional>

#include "number/extended.h"
#include "screen/console.h"
#include "screen/line_editor.h"

namespace zim {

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
