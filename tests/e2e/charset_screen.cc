// Expected screens as a terminal in a single-byte character set shows them.
#include "e2e/charset_screen.h"

#include <string>
#include <string_view>

#include "screen/cp866.h"

namespace zim_e2e {

// Maps a glyph through its CP866 code to the byte sent for it in the set, then decodes that byte;
// InCharset applies this to each character of a screen's rows.
char32_t ShownInCharset(char32_t ch, zim::Charset charset) {
  // ASCII returns unchanged, which also keeps a pattern's own operators intact.
  if (ch < 0x80 || !zim::IsSingleByte(charset)) return ch;
  const int code = zim::UnicodeToCp866(ch);
  if (code < 0) return ch;
  const std::string_view sent = zim::GlyphsFor(charset)[static_cast<std::size_t>(code)];
  // Only the first byte counts, as the set is single-byte here; at() throws if the entry is empty.
  return zim::CharacterOfByte(charset, static_cast<uint8_t>(sent.at(0)));
}

ExpectedScreen InCharset(const ExpectedScreen& screen, zim::Charset charset) {
  ExpectedScreen converted = screen;
  converted.name += std::string(" in ") + zim::CharsetName(charset);
  for (ExpectedRow& row : converted.rows) {
    for (char32_t& ch : row.text) ch = ShownInCharset(ch, charset);
    std::wstring pattern;
    for (const wchar_t ch : row.pattern) {
      const char32_t shown = ShownInCharset(static_cast<char32_t>(ch), charset);
      // Only a changed character is escaped: an unchanged "+" is the pattern's operator, but a
      // glyph turned into "+" must match literally.
      if (shown != static_cast<char32_t>(ch) && shown < 0x80 &&
          std::wstring(L"\\^$.|?*+()[]{}").find(static_cast<wchar_t>(shown)) != std::wstring::npos) {
        pattern += L'\\';  // a stand-in that means something in a pattern
      }
      pattern += static_cast<wchar_t>(shown);
    }
    row.pattern = pattern;
  }
  return converted;
}

}  // namespace zim_e2e
