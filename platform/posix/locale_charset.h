// The terminal's character set, as the locale names it: LC_CTYPE taken from
// the environment (LC_ALL, LC_CTYPE, LANG) and its codeset. The C/POSIX
// locale, a locale that cannot be set and any set not known keep UTF-8.
#pragma once

#include <string_view>

#include "ansi/charset.h"

namespace zim {

// The locale name that the environment gives one category: LC_ALL, then the
// category's own variable (`category`, such as "LC_CTYPE"), then LANG; the
// first of them set and not empty, or "".
std::string_view LocaleName(const char* category);

Charset LocaleCharset();

}  // namespace zim
