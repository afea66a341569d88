// The locale's character set, from the environment's locale name, asking
// setlocale only when the name does not tell.
#include "platform/posix/locale_charset.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <string_view>

namespace zim {

namespace {

// The name says UTF-8 itself, or is the C/POSIX locale: setting the locale
// (which reads the locale files, a large part of the start-up time) would
// only tell the same.
bool NamesUtf8OrC(std::string_view name) {
  if (name.empty() || name == "C" || name == "POSIX") return true;
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view codeset = name.substr(dot + 1);
  return NamesUtf8(codeset.substr(0, codeset.find('@')));
}

}  // namespace

std::string_view LocaleName(const char* category) {
  for (const char* variable : {"LC_ALL", category, "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

Charset LocaleCharset() {
  // The name that setlocale(LC_CTYPE, "") would take.
  if (NamesUtf8OrC(LocaleName("LC_CTYPE"))) return Charset::kUtf8;
  // Only the character classification: numbers and messages stay as they are.
  if (std::setlocale(LC_CTYPE, "") == nullptr) return Charset::kUtf8;
  const char* codeset = nl_langinfo(CODESET);
  return CharsetOfCodeset(codeset != nullptr ? codeset : "");
}

}  // namespace zim
