// The CP866 code page: each byte's screen-font glyph as a Unicode character,
// and the way back. Codes 1-31 and 127 have glyphs of their own (0x10 is ►,
// 0x1E ▲, 0x1F ▼), as on a PC text screen; 0x00 and 0xFF show as blanks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zim {

// The glyph that byte `code` shows on the screen.
char32_t Cp866ToUnicode(uint8_t code);

// The CP866 byte whose glyph is `ch`, or -1 when the code page has none.
// Every printable ASCII character maps to itself.
int UnicodeToCp866(char32_t ch);

// Appends `ch` to `out` in UTF-8.
void AppendUtf8(std::string& out, char32_t ch);

// Converts a UTF-8 text whose every character is in the code page (the
// program's own screen texts) to CP866 bytes. A character outside the code
// page is a programming error and aborts.
std::string ToCp866(std::string_view utf8);

// CP866 bytes to UTF-8, each byte as its glyph (for tests and diagnostics).
std::string Cp866ToUtf8(std::string_view cp866);

}  // namespace zim
