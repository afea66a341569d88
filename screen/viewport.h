// How a front end shows the 80x25 screen in a window of its own: which rows
// a short window shows, which cells show nothing, and whether the cursor
// stands on an empty row (where the shell may go on without a line end
// when the program ends).
#pragma once

#include <cstdint>

#include "screen/screen.h"

namespace zim {

// The screen row on the first row of a window of `rows` rows (fewer than 25
// on a short window) that showed from `top` before: the rows follow the
// cursor, moving only as far as it takes to keep the cursor's row in view.
int ViewportTop(int top, int cursor_row, int rows);

// A cell with this byte shows nothing: the blank, NUL and the no-break space.
inline bool IsBlankGlyph(uint8_t glyph) {
  return glyph == ' ' || glyph == 0x00 || glyph == 0xFF;
}

// The cursor stands at column 1 of a row that shows nothing.
bool CursorOnEmptyRow(const Screen& screen);

}  // namespace zim
