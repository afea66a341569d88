// The Windows command line split into words as the C runtime splits it, and
// the wide characters to and from UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows/command_words.h"

namespace zim::windows {
namespace {

struct SplitCase {
  const char16_t* line;
  std::vector<std::string> words;
};

TEST(CommandWordsTest, SplitsAsTheRuntimeDoes) {
  const SplitCase cases[] = {
      {u"zim.exe", {}},
      {u"zim.exe   ", {}},
      {u"zim.exe calc nand 4k7 100n", {"calc", "nand", "4k7", "100n"}},
      {u"zim.exe\tcalc\t\tnand", {"calc", "nand"}},
      {u"\"C:\\Program Files\\zim\\zim.exe\" --help", {"--help"}},
      {u"C:\\zim\\zim.exe \"4.7 kOhm\"", {"4.7 kOhm"}},
      {u"zim a\"b c\"d e", {"ab cd", "e"}},
      {u"zim \"\"", {""}},
      {u"zim \\\"quoted\\\"", {"\"quoted\""}},
      {u"zim a\\\\\"b c\"", {"a\\b c"}},
      {u"zim a\\\\\\\"b", {"a\\\"b"}},
      {u"zim a\\b\\\\c", {"a\\b\\\\c"}},
      {u"zim \"a\"\"b\"", {"a\"b"}},
      {u"zim \"unterminated quote", {"unterminated quote"}},
      {u"zim calc ne555 4\u043a7 100\u043d", {"calc", "ne555", "4к7", "100н"}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(SplitCommandLine(c.line), c.words) << Utf8OfUtf16(c.line);
  }
}

TEST(CommandWordsTest, WideCharactersAndUtf8) {
  EXPECT_EQ(Utf8OfUtf16(u"4\u043a7 \u2126 \U0001F600"), "4к7 \u2126 \U0001F600");
  EXPECT_EQ(Utf16OfUtf8("4к7 \u2126 \U0001F600"), u"4\u043a7 \u2126 \U0001F600");
  // An unpaired surrogate, and bytes that form no character.
  EXPECT_EQ(Utf8OfUtf16(std::u16string(1, char16_t{0xD800}) + u"x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(Utf16OfUtf8("a\xFF"
                        "b"),
            u"a\uFFFDb");
  const std::string all = "частота 72.20 Гц, мкФ, Ом";
  EXPECT_EQ(Utf8OfUtf16(Utf16OfUtf8(all)), all);
}

}  // namespace
}  // namespace zim::windows
