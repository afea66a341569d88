#include "platform/posix/locale_charset.h"

#include <langinfo.h>

#include <clocale>

namespace zim {

Charset LocaleCharset() {
  // Only the character classification: numbers and messages stay as they are.
  if (std::setlocale(LC_CTYPE, "") == nullptr) return Charset::kUtf8;
  const char* codeset = nl_langinfo(CODESET);
  return CharsetOfCodeset(codeset != nullptr ? codeset : "");
}

}  // namespace zim
