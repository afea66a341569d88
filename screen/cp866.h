// The CP866 code page: each byte's screen-font glyph as a Unicode character,
// and the way back. Codes 1-31 and 127 have glyphs of their own (0x10 is ►,
// 0x1E ▲, 0x1F ▼), as on a PC text screen; 0x00 and 0xFF show as blanks.
//
// The blanks: 0x00 is shown as an ordinary space (U+0020), which maps back
// to 0x20, so 0x00 is the one byte that does not survive the round trip;
// 0xFF is the no-break space (U+00A0), its usual meaning in the code page,
// and does.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zim {

// The glyph that byte `code` shows on the screen.
char32_t Cp866ToUnicode(uint8_t code);

// Every byte's glyph in UTF-8, by byte: a table made at compile time, its
// texts in static storage.
const std::array<std::string_view, 256>& Cp866Utf8Glyphs();

// The CP866 byte whose glyph is `ch`, or -1 when the code page has none.
// U+0000-U+007F (printable ASCII and the ASCII control characters) map to
// themselves; the screen-font glyphs of the control range (☺ ... ▼, ⌂) map to
// their codes 1-31 and 127, so that the program's own texts can name them.
// Keyboard input does not take those glyphs as keys (see KeyDecoder).
int UnicodeToCp866(char32_t ch);

// The key code of a typed character outside ASCII: its CP866 code when the
// code page has it among its upper 128 bytes, or -1. The pictures of the
// control range are no keys (a pasted ► must not act as Ctrl-P), and neither
// is the house (which would be Backspace).
int TypedCharacterCode(char32_t ch);

// Converts a UTF-8 text whose every character is in the code page (the
// program's own screen texts) to CP866 bytes. A character outside the code
// page, or text that is not UTF-8, is a programming error and aborts.
std::string ToCp866(std::string_view utf8);

// CP866 bytes to UTF-8, each byte as its glyph (for tests and diagnostics).
std::string Cp866ToUtf8(std::string_view cp866);

}  // namespace zim
