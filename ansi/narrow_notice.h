// The notice that stands in for the screen while the terminal is narrower
// than the screen's 80 columns: how wide the window must be, how wide it is,
// and the key that leaves the program. In the program's language and as
// screen cells, so that it goes out through the terminal's glyphs like any
// screen.
#pragma once

#include <string>

#include "screen/screen.h"

namespace zim {

// The notice for a window of `rows` x `columns` (fewer than 80), centred in
// it and cut to fit: the width line, then, where there is room, an empty row
// and the exit line naming `break_key` (a key byte; none when negative).
// Words too long for the window are broken. Yellow and light red on blue;
// the cursor after the last character. The rest of the screen is blank.
Screen NarrowNotice(int rows, int columns, int break_key);

// A key byte as a person names it: "Ctrl-\" for 0x1C, "Ctrl-?" for DEL, a
// printable ASCII character as itself; empty for a byte above ASCII.
std::string KeyName(int key);

}  // namespace zim
