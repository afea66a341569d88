// What the terminal is sent for each byte of the screen: the glyph of that
// CP866 byte in the terminal's character set, taking one column. The frame
// writer sends cells through such a table; the terminal's character set
// decides which table. The texts are in static storage, made once.
#pragma once

#include <array>
#include <string_view>

namespace zim {

using GlyphTable = std::array<std::string_view, 256>;

// Every byte as its screen-font glyph in UTF-8 (a table made at compile
// time).
const GlyphTable& Utf8Glyphs();

}  // namespace zim
