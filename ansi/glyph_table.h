// What the terminal is sent for each byte of the screen: the glyph of that
// CP866 byte in the terminal's character set, taking one column. The frame
// writer sends cells through such a table; the terminal's character set
// decides which table.
#pragma once

#include <array>
#include <string>

namespace zim {

using GlyphTable = std::array<std::string, 256>;

// Every byte as its screen-font glyph in UTF-8.
const GlyphTable& Utf8Glyphs();

}  // namespace zim
