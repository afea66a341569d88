// The UTF-8 glyph table, built once.
#include "ansi/glyph_table.h"

#include "screen/cp866.h"
#include "screen/utf8.h"

namespace zim {

const GlyphTable& Utf8Glyphs() {
  static const GlyphTable table = [] {
    GlyphTable glyphs;
    for (int code = 0; code < 256; ++code) {
      AppendUtf8(glyphs[static_cast<std::size_t>(code)], Cp866ToUnicode(static_cast<uint8_t>(code)));
    }
    return glyphs;
  }();
  return table;
}

}  // namespace zim
