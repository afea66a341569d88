// The terminal's character set, as the locale names it: LC_CTYPE taken from
// the environment (LC_ALL, LC_CTYPE, LANG) and its codeset. The C/POSIX
// locale, a locale that cannot be set and any set not known keep UTF-8.
#pragma once

#include "ansi/charset.h"

namespace zim {

Charset LocaleCharset();

}  // namespace zim
