// The CP866 table against the glyphs of the PC screen font, byte for byte,
// and the conversions built on it.
#include "screen/cp866.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/utf8.h"

namespace zim {
namespace {

// Both ends are included. The int counter can pass 0xFF, where a byte-sized one would wrap round
// and never end the loop.
std::string Bytes(int first, int last) {
  std::string s;
  for (int c = first; c <= last; ++c) s += static_cast<char>(c);
  return s;
}

// Each range of the code page, written out as the screen font shows it.
TEST(Cp866Test, EveryRangeShowsItsScreenFontGlyphs) {
  struct Range {
    int first;
    int last;
    const char* glyphs;
  };
  // 0x00 and 0xFF are left out and have their own test. The small Cyrillic letters lie in two
  // pieces, breaking off after 0xAF and resuming at 0xE0, with the frame characters between them.
  const Range ranges[] = {
      {0x01, 0x1F, "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"},
      {0x20, 0x7E,
       " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
       "abcdefghijklmnopqrstuvwxyz{|}~"},
      {0x7F, 0x7F, "⌂"},
      {0x80, 0xAF, "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп"},
      {0xB0, 0xDF, "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"},
      {0xE0, 0xEF, "рстуфхцчшщъыьэюя"},
      {0xF0, 0xFE, "ЁёЄєЇїЎў°∙·√№¤■"},
  };
  for (const Range& r : ranges) {
    EXPECT_EQ(Cp866ToUtf8(Bytes(r.first, r.last)), r.glyphs) << "from 0x" << std::hex << r.first;
    EXPECT_EQ(ToCp866(r.glyphs), Bytes(r.first, r.last)) << "from 0x" << std::hex << r.first;
  }
}

TEST(Cp866Test, ZeroAndFfAreBlanks) {
  // Codes 0x00 and 0x20 both show a space, and the way back can pick just one of them, 0x20. That
  // makes zero the one code that does not survive a round trip.
  EXPECT_EQ(Cp866ToUnicode(0x00), U' ');
  EXPECT_EQ(Cp866ToUnicode(0xFF), U'\u00A0');
  EXPECT_EQ(UnicodeToCp866(U'\u00A0'), 0xFF);
  EXPECT_EQ(UnicodeToCp866(U' '), 0x20);
}

TEST(Cp866Test, EveryCodeButZeroSurvivesTheRoundTrip) {
  for (int code = 1; code < 256; ++code) {
    const char32_t glyph = Cp866ToUnicode(static_cast<uint8_t>(code));
    EXPECT_EQ(UnicodeToCp866(glyph), code) << "code 0x" << std::hex << code;
    const std::string byte(1, static_cast<char>(code));
    EXPECT_EQ(ToCp866(Cp866ToUtf8(byte)), byte) << "code 0x" << std::hex << code;
  }
}

TEST(Cp866Test, TheSchematicGlyphsAndSomeLetters) {
  struct Case {
    const char* utf8;
    int code;
  };
  // Capitals count up from 0x80, so Ы, 27 places after А, is 0x9B. Ё and ё stand outside that
  // sequence, at 0xF0 and 0xF1.
  const Case cases[] = {
      {"►", 0x10}, {"▲", 0x1E}, {"▼", 0x1F}, {"¤", 0xFD}, {"ф", 0xE4}, {"Ы", 0x9B},
      {"Е", 0x85}, {"Ё", 0xF0}, {"ё", 0xF1}, {"я", 0xEF}, {"р", 0xE0}, {"п", 0xAF},
      {"╔", 0xC9}, {"═", 0xCD}, {"─", 0xC4}, {"│", 0xB3}, {"┼", 0xC5}, {"■", 0xFE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToCp866(c.utf8), std::string(1, static_cast<char>(c.code))) << c.utf8;
  }
}

TEST(Cp866Test, AsciiMapsToItselfAndForeignCharactersToNothing) {
  EXPECT_EQ(UnicodeToCp866(U'A'), 'A');
  EXPECT_EQ(UnicodeToCp866(U'~'), '~');
  // Control characters keep their own code although the code shows a glyph: both a carriage return
  // and ♪ convert to 13.
  EXPECT_EQ(UnicodeToCp866(U'\r'), 13);
  EXPECT_EQ(UnicodeToCp866(U'\x7F'), 0x7F);
  // Being Cyrillic or a frame character is not enough: the page has ї and Є but neither і nor Ґ.
  for (const char32_t foreign : {U'é', U'€', U'і', U'Ґ', U'\u254C', U'\U0001F600'}) {
    EXPECT_EQ(UnicodeToCp866(foreign), -1) << static_cast<unsigned long>(foreign);
  }
}

TEST(Cp866Test, AppendUtf8WritesEachLength) {
  struct Case {
    char32_t ch;
    const char* utf8;
  };
  // The cases sit at the length limits: 0x7F is the last one-byte character, 0x7FF the last of two
  // bytes and 0x800 the first of three.
  const Case cases[] = {
      {U'\x7F', "\x7F"},           {U'\u00A4', "\xC2\xA4"},     {U'\u07FF', "\xDF\xBF"},
      {U'\u0800', "\xE0\xA0\x80"}, {U'\u25BA', "\xE2\x96\xBA"}, {U'\U0001F600', "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    // The x already in the string shows that the function appends and does not overwrite.
    std::string out = "x";
    AppendUtf8(out, c.ch);
    EXPECT_EQ(out, std::string("x") + c.utf8);
  }
}

TEST(Cp866DeathTest, TextOutsideTheCodePageAborts) {
  // The empty pattern accepts whatever message the dying process prints. This first text is
  // well-formed UTF-8 with a character the page lacks; the others are malformed.
  EXPECT_DEATH_IF_SUPPORTED(ToCp866("1 €"), "");
  EXPECT_DEATH_IF_SUPPORTED(ToCp866("ab\xD0"), "");        // cut short
  EXPECT_DEATH_IF_SUPPORTED(ToCp866("\xC0\x80"), "");      // overlong
  EXPECT_DEATH_IF_SUPPORTED(ToCp866("\xED\xA0\x80"), "");  // surrogate
}

}  // namespace
}  // namespace zim
