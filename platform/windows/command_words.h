// The Windows command line as the command layer takes it, without any
// Windows header, so that it is tested on every platform: the one string
// that the system hands a program split into words as the C runtime splits
// it, and the texts between UTF-16 (the console's wide characters, the
// command line) and UTF-8 (the command layer's).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zim::windows {

// The words after the program's name, UTF-8. The name is taken up to the
// first blank or tab, or, when it starts with a quote, up to the next quote.
// Then the words: blanks and tabs between them; a quote starts or ends a
// quoted part, in which blanks are kept; 2n backslashes before a quote give
// n backslashes and the quote acts, 2n + 1 give n and a literal quote;
// backslashes before anything else are literal; within quotes a doubled
// quote is a literal quote.
std::vector<std::string> SplitCommandLine(std::u16string_view line);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8OfUtf16(std::u16string_view text);

// UTF-8 to UTF-16; a byte that forms no character becomes U+FFFD.
std::u16string Utf16OfUtf8(std::string_view text);

}  // namespace zim::windows
