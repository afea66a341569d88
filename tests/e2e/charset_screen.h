// The expected screens as a terminal in another character set shows them:
// each glyph replaced by what the program sends for it in that set (the
// glyph itself, or its ASCII stand-in), read back as the set's character.
#pragma once

#include "ansi/charset.h"
#include "e2e/expected_screen.h"

namespace zim_e2e {

// The character that a terminal in `charset` shows for the screen glyph `ch`.
char32_t ShownInCharset(char32_t ch, zim::Charset charset);

// `screen` with every text row, and every glyph of a pattern row, converted.
ExpectedScreen InCharset(const ExpectedScreen& screen, zim::Charset charset);

}  // namespace zim_e2e
