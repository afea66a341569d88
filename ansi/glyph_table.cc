// The UTF-8 glyph table: the code page's own, made at compile time.
#include "ansi/glyph_table.h"

#include "screen/cp866.h"

namespace zim {

const GlyphTable& Utf8Glyphs() {
  return Cp866Utf8Glyphs();
}

}  // namespace zim
