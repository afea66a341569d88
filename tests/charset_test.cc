// The character sets: their tables checked against the system's iconv, the
// glyphs sent for the screen in each, the choice of set from a codeset name,
// and the reading of keys in each set (the terminal's key decoder and the
// decoder of input that is not a terminal).
#include "ansi/charset.h"

#include <gtest/gtest.h>
#if __has_include(<iconv.h>)
#include <iconv.h>
#define ZIM_HAVE_ICONV 1
#endif

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "ansi/charset_decoder.h"
#include "ansi/key_decoder.h"
#include "screen/cp866.h"
#include "screen/utf8.h"
#include "support/input_list.h"

namespace zim {
namespace {

using zim_test::InputList;

constexpr Charset kSingleByteSets[] = {Charset::kKoi8R, Charset::kKoi8U, Charset::kCp1251, Charset::kCp866,
                                       Charset::kIso8859_5};

// Converts `in` from one set to another with iconv(3); nothing when iconv
// refuses a byte or lacks a set, or where there is no iconv.
std::optional<std::string> Iconv(const char* from, const char* to, const std::string& in) {
#ifdef ZIM_HAVE_ICONV
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(in.size() * 4 + 8, '\0');
  char* in_ptr = const_cast<char*>(in.data());
  std::size_t in_left = in.size();
  char* out_ptr = out.data();
  std::size_t out_left = out.size();
  const std::size_t done = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1) || in_left != 0) return std::nullopt;
  out.resize(out.size() - out_left);
  return out;
#else
  (void)from;
  (void)to;
  (void)in;
  return std::nullopt;
#endif
}

// The character of one byte of `set` by iconv, U+0000 when it has none.
char32_t IconvCharacter(Charset set, uint8_t byte) {
  const auto utf32 = Iconv(CharsetName(set), "UTF-32BE", std::string(1, static_cast<char>(byte)));
  if (!utf32 || utf32->size() != 4) return 0;
  char32_t ch = 0;
  for (const char c : *utf32) ch = (ch << 8) | static_cast<unsigned char>(c);
  return ch;
}

std::string Utf8(char32_t ch) {
  std::string out;
  AppendUtf8(out, ch);
  return out;
}

// The system's iconv can serve as the reference for `set`: it has the set,
// and it refuses a character the set lacks rather than putting another in
// its place (as some small C libraries do).
bool IconvKnows(Charset set) {
  if (!Iconv("UTF-8", CharsetName(set), "A")) return false;
  return !Iconv("UTF-8", CharsetName(set), "\u4e00");
}

class SingleByteSet : public ::testing::TestWithParam<Charset> {
 protected:
  void SetUp() override {
    if (!IconvKnows(GetParam())) GTEST_SKIP() << "no strict iconv for " << CharsetName(GetParam()) << " here";
  }
};

TEST_P(SingleByteSet, EveryByteIsTheCharacterIconvGivesIt) {
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<uint8_t>(byte);
    EXPECT_EQ(static_cast<uint32_t>(CharacterOfByte(GetParam(), b)),
              static_cast<uint32_t>(IconvCharacter(GetParam(), b)))
        << CharsetName(GetParam()) << " byte " << byte;
  }
}

TEST_P(SingleByteSet, EveryScreenGlyphHasTheByteIconvGivesItOrNone) {
  for (int code = 0x20; code < 256; ++code) {
    const char32_t glyph = Cp866ToUnicode(static_cast<uint8_t>(code));
    const auto encoded = Iconv("UTF-8", CharsetName(GetParam()), Utf8(glyph));
    const int expected = encoded && encoded->size() == 1 ? static_cast<unsigned char>((*encoded)[0]) : -1;
    EXPECT_EQ(ByteOfCharacter(GetParam(), glyph), expected) << CharsetName(GetParam()) << " glyph of " << code;
  }
}

TEST_P(SingleByteSet, EachGlyphIsOneByteOfItsOwnCharacterOrAPrintableStandIn) {
  const GlyphTable& glyphs = GlyphsFor(GetParam());
  for (int code = 0; code < 256; ++code) {
    const std::string_view sent = glyphs[static_cast<std::size_t>(code)];
    ASSERT_EQ(sent.size(), 1U) << "code " << code;
    const auto byte = static_cast<uint8_t>(sent[0]);
    const char32_t glyph = Cp866ToUnicode(static_cast<uint8_t>(code));
    const char32_t shown = IconvCharacter(GetParam(), byte);
    if (shown == glyph) continue;  // the glyph itself
    // Otherwise a stand-in: printable ASCII, never a control byte.
    EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << "code " << code << " sent as byte " << int{byte};
    EXPECT_EQ(sent[0], StandIn(glyph)) << "code " << code;
    EXPECT_EQ(ByteOfCharacter(GetParam(), glyph) < 0 || code < 0x20 || code == 0x7F, true) << "code " << code;
  }
}

TEST_P(SingleByteSet, CyrillicLettersAreNeverStandIns) {
  const GlyphTable& glyphs = GlyphsFor(GetParam());
  for (char32_t letter = U'А'; letter <= U'я'; ++letter) {
    const int code = UnicodeToCp866(letter);
    ASSERT_GE(code, 0x80);
    EXPECT_EQ(IconvCharacter(GetParam(), static_cast<uint8_t>(glyphs[static_cast<std::size_t>(code)][0])), letter)
        << "letter U+" << std::hex << static_cast<uint32_t>(letter);
  }
}

// A command line's word typed in the set: iconv's UTF-8 for every byte
// that is a character there, and the byte itself, which no UTF-8 reader takes
// for a character, for one that is none or is a control of the C1 range.
TEST_P(SingleByteSet, TypedWordsReadAsIconvReadsThem) {
  for (int byte = 0x80; byte < 256; ++byte) {
    const std::string typed = {'4', static_cast<char>(byte), '7'};
    const char32_t ch = IconvCharacter(GetParam(), static_cast<uint8_t>(byte));
    const std::string expected = ch == 0 || ch < 0xA0 ? typed : "4" + Utf8(ch) + "7";
    EXPECT_EQ(DecodeText(GetParam(), typed), expected) << CharsetName(GetParam()) << " byte " << byte;
    // A character of the set is shown, and comes back as typed.
    if (ch != 0) {
      EXPECT_TRUE(ShowsCharacter(GetParam(), ch)) << CharsetName(GetParam()) << " byte " << byte;
      if (expected != typed) {
        EXPECT_EQ(EncodeText(GetParam(), expected), typed);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, SingleByteSet, ::testing::ValuesIn(kSingleByteSets),
                         [](const ::testing::TestParamInfo<Charset>& info) {
                           std::string name;
                           for (const char c : std::string(CharsetName(info.param))) {
                             if (c != '-') name += c;
                           }
                           return name;
                         });

TEST(CharsetTest, TypedWordsAndShownCharacters) {
  // "4к7" and "2,2мкФ" as a KOI8-R terminal types them.
  EXPECT_EQ(DecodeText(Charset::kKoi8R,
                       "4\xcb"
                       "7"),
            "4к7");
  EXPECT_EQ(DecodeText(Charset::kKoi8R, "2,2\xcd\xcb\xe6"), "2,2мкФ");
  EXPECT_EQ(DecodeText(Charset::kCp1251,
                       "4\xea"
                       "7"),
            "4к7");
  // In UTF-8 the word stands as typed, invalid bytes and all.
  EXPECT_EQ(DecodeText(Charset::kUtf8,
                       "4\xd0\xba"
                       "7\x9b"),
            "4\xd0\xba"
            "7\x9b");
  // Micro shows in CP1251 and ISO-8859-5 has no micro sign; every character in UTF-8.
  EXPECT_FALSE(ShowsCharacter(Charset::kKoi8R, U'µ'));
  EXPECT_TRUE(ShowsCharacter(Charset::kCp1251, U'µ'));
  EXPECT_FALSE(ShowsCharacter(Charset::kIso8859_5, U'µ'));
  EXPECT_TRUE(ShowsCharacter(Charset::kKoi8R, U'ж'));
  EXPECT_TRUE(ShowsCharacter(Charset::kUtf8, U'µ'));
}

TEST(CharsetTest, Utf8SendsEveryGlyphAsItself) {
  EXPECT_EQ(GlyphsFor(Charset::kUtf8), Utf8Glyphs());
}

TEST(CharsetTest, StandInsOfTheDrawings) {
  struct Case {
    Charset set;
    char32_t glyph;
    std::string sent;
  };
  const Case cases[] = {
      // KOI8-R has the box drawing; CP1251 and ISO-8859-5 do not.
      {Charset::kKoi8R, U'─', "\x80"},     {Charset::kKoi8R, U'┌', "\x82"},  {Charset::kKoi8R, U'╔', "\xA5"},
      {Charset::kCp1251, U'─', "-"},       {Charset::kCp1251, U'│', "|"},    {Charset::kCp1251, U'┌', "+"},
      {Charset::kCp1251, U'╧', "+"},       {Charset::kCp1251, U'═', "="},    {Charset::kIso8859_5, U'┼', "+"},
      {Charset::kIso8859_5, U'║', "|"},    {Charset::kCp1251, U'►', ">"},    {Charset::kKoi8R, U'▲', "^"},
      {Charset::kCp866, U'▼', "v"},        {Charset::kKoi8R, U'¤', "o"},     {Charset::kCp1251, U'¤', "\xA4"},
      {Charset::kCp866, U'─', "\xC4"},     {Charset::kCp1251, U'т', "\xF2"}, {Charset::kKoi8R, U'т', "\xD4"},
      {Charset::kIso8859_5, U'т', "\xE2"},
  };
  for (const Case& c : cases) {
    const int code = UnicodeToCp866(c.glyph);
    ASSERT_GE(code, 0);
    EXPECT_EQ(GlyphsFor(c.set)[static_cast<std::size_t>(code)], c.sent)
        << CharsetName(c.set) << " U+" << std::hex << static_cast<uint32_t>(c.glyph);
  }
}

TEST(CharsetTest, SetOfACodesetName) {
  struct Case {
    const char* codeset;
    Charset set;
  };
  const Case cases[] = {
      {"UTF-8", Charset::kUtf8},
      {"utf8", Charset::kUtf8},
      {"ANSI_X3.4-1968", Charset::kUtf8},  // the C/POSIX locale keeps UTF-8
      {"", Charset::kUtf8},
      {"ISO-8859-1", Charset::kUtf8},
      {"KOI8-R", Charset::kKoi8R},
      {"koi8r", Charset::kKoi8R},
      {"KOI8-U", Charset::kKoi8U},
      {"CP1251", Charset::kCp1251},
      {"WINDOWS-1251", Charset::kCp1251},
      {"IBM866", Charset::kCp866},
      {"CP866", Charset::kCp866},
      {"ISO-8859-5", Charset::kIso8859_5},
      {"iso_8859_5", Charset::kIso8859_5},
  };
  for (const Case& c : cases) EXPECT_EQ(CharsetOfCodeset(c.codeset), c.set) << c.codeset;
}

// --- Reading keys -------------------------------------------------------

struct KeyCase {
  const char* what;
  Charset set;
  std::string bytes;
  InputList codes;
};

TEST(CharsetTest, TerminalKeysInASingleByteSet) {
  const KeyCase cases[] = {
      {"KOI8-R te", Charset::kKoi8R, "\xD4", {0xE2}},
      {"KOI8-R capital TE", Charset::kKoi8R, "\xF4", {0x92}},
      {"KOI8-R yo", Charset::kKoi8R, "\xA3\xB3", {0xF1, 0xF0}},
      {"CP1251 te and en", Charset::kCp1251, "\xF2\xED", {0xE2, 0xAD}},
      {"ISO-8859-5 te", Charset::kIso8859_5, "\xE2", {0xE2}},
      {"CP866 te", Charset::kCp866, "\xE2", {0xE2}},
      {"KOI8-U Ukrainian ie", Charset::kKoi8U, "\xA4", {0xF3}},
      {"ASCII and Enter", Charset::kKoi8R, "n1\r", {'n', '1', 13}},
      {"CP1251 unassigned byte is dropped", Charset::kCp1251, "\x98x", {'x'}},
      {"KOI8-R character outside CP866 is dropped", Charset::kKoi8R, "\x93x", {'x'}},  // the integral top
      {"KOI8-R Alt-ef is Alt-A", Charset::kKoi8R, "\x1b\xC6", {0, 0x1E}},
      {"CP1251 Alt-ef is Alt-A", Charset::kCp1251, "\x1b\xF4", {0, 0x1E}},
      {"escape sequences still work", Charset::kCp1251, "\x1b[A\xF2", {0, 0x48, 0xE2}},
      {"UTF-8 bytes are characters of the set here", Charset::kCp1251, "\xD1\x82", {0x91}},  // С and a quote mark
  };
  for (const KeyCase& c : cases) {
    KeyDecoder decoder(0x1C, c.set);
    InputList codes;
    for (const char b : c.bytes) decoder.Feed(static_cast<uint8_t>(b), codes);
    decoder.Timeout(codes);
    EXPECT_EQ(codes, c.codes) << c.what;
  }
}

TEST(CharsetTest, TerminalKeysTypedInEachSetGiveTheirCodes) {
  // Every Cyrillic letter typed in the set's own byte (the tables are
  // checked against iconv above) is its CP866 code.
  for (const Charset set : kSingleByteSets) {
    for (char32_t letter = U'А'; letter <= U'я'; ++letter) {
      const int byte = ByteOfCharacter(set, letter);
      ASSERT_GE(byte, 0) << CharsetName(set);
      KeyDecoder decoder(0x1C, set);
      InputList codes;
      decoder.Feed(static_cast<uint8_t>(byte), codes);
      EXPECT_EQ(codes, InputList{UnicodeToCp866(letter)}) << CharsetName(set);
    }
  }
}

TEST(CharsetTest, PipedInput) {
  const KeyCase cases[] = {
      {"UTF-8 te", Charset::kUtf8, "\xD1\x82", {0xE2}},
      {"UTF-8 script choosing the NE555",
       Charset::kUtf8,
       " \r\xD1\x82"
       "10000\r1\r\xD0\xBE",
       {' ', 13, 0xE2, '1', '0', '0', '0', '0', 13, '1', 13, 0xAE}},
      {"raw CP866 bytes keep their meaning", Charset::kUtf8, "\x92\x8E", {0x92, 0x8E}},
      {"a lead byte without its continuation",
       Charset::kUtf8,
       "\xD1"
       "a",
       {0xD1, 'a'}},
      {"a lead byte then another lead byte", Charset::kUtf8, "\xD1\xD1\x82", {0xD1, 0xE2}},
      {"a stray continuation byte", Charset::kUtf8, "\x82x", {0x82, 'x'}},
      {"an overlong form", Charset::kUtf8, "\xC0\xAF", {0xC0, 0xAF}},
      {"an overlong three-byte form", Charset::kUtf8, "\xE0\x80\xAF", {0xE0, 0x80, 0xAF}},
      {"a surrogate", Charset::kUtf8, "\xED\xA0\x80", {0xED, 0xA0, 0x80}},
      {"a character outside CP866 keeps its bytes", Charset::kUtf8, "\xE2\x82\xAC", {0xE2, 0x82, 0xAC}},
      {"a control-range picture is no key", Charset::kUtf8, "\xE2\x98\xBA", {0xE2, 0x98, 0xBA}},
      {"box drawing", Charset::kUtf8, "\xE2\x95\x94", {0xC9}},
      {"four-byte character outside CP866", Charset::kUtf8, "\xF0\x9F\x98\x80", {0xF0, 0x9F, 0x98, 0x80}},
      {"KOI8-R te", Charset::kKoi8R, "\xD4", {0xE2}},
      {"KOI8-R byte outside CP866 keeps its value", Charset::kKoi8R, "\x93", {0x93}},
      {"CP1251 te", Charset::kCp1251, "\xF2", {0xE2}},
      {"CP1251 unassigned byte keeps its value", Charset::kCp1251, "\x98", {0x98}},
      {"CP866 bytes as they stand", Charset::kCp866, "\x92\xFF", {0x92, 0xFF}},
      {"control bytes pass", Charset::kKoi8R, "\r\n\x1b", {13, 10, 27}},
  };
  for (const KeyCase& c : cases) {
    CharsetDecoder decoder(c.set);
    InputList codes;
    for (const char b : c.bytes) decoder.Feed(static_cast<uint8_t>(b), codes);
    decoder.Finish(codes);
    EXPECT_EQ(codes, c.codes) << c.what;
  }
}

TEST(CharsetTest, PipedInputEndingInsideACharacterKeepsItsBytes) {
  CharsetDecoder decoder(Charset::kUtf8);
  InputList codes;
  for (const uint8_t b : {0xE2, 0x95}) decoder.Feed(b, codes);
  EXPECT_TRUE(codes.empty());
  decoder.Finish(codes);
  EXPECT_EQ(codes, (InputList{0xE2, 0x95}));
}

}  // namespace
}  // namespace zim
