// The one UTF-8 decoder: characters, held bytes, invalid sequences and what
// becomes of the byte that breaks one off; and the encoder's round trip.
#include "screen/utf8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zim {
namespace {

// Feeds `bytes` and lists what came out: "U+XXXX" for a character, "!hh.."
// for an invalid sequence (its bytes in hex), "~" at the end of the input
// when a character was left unfinished.
std::vector<std::string> Decode(const std::string& bytes) {
  std::vector<std::string> out;
  Utf8Decoder decoder;
  auto invalid = [&](std::string_view held) {
    std::string item = "!";
    char hex[3];
    for (const char c : held) {
      std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(c));
      item += hex;
    }
    out.push_back(item);
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    switch (decoder.Feed(static_cast<uint8_t>(bytes[i]))) {
      case Utf8Decoder::Result::kCharacter: {
        char text[16];
        std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(decoder.character()));
        out.push_back(text);
        break;
      }
      case Utf8Decoder::Result::kMore:
        break;
      case Utf8Decoder::Result::kInvalid:
        invalid(decoder.bytes());
        if (decoder.retry()) --i;
        break;
    }
  }
  if (decoder.Finish()) {
    invalid(decoder.bytes());
    out.push_back("~");
  }
  return out;
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> want;
};

class Utf8DecodeTable : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTable, GivesCharactersAndInvalidSequences) {
  EXPECT_EQ(Decode(GetParam().bytes), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8DecodeTable,
    testing::Values(DecodeCase{"Ascii", "a\r", {"U+0061", "U+000D"}}, DecodeCase{"TwoBytes", "\xd1\x82", {"U+0442"}},
                    DecodeCase{"ThreeBytes", "\xe2\x96\xba", {"U+25BA"}},
                    DecodeCase{"FourBytes", "\xf0\x9f\x98\x80", {"U+1F600"}},
                    DecodeCase{"LoneContinuation", "\x80z", {"!80", "U+007A"}},
                    DecodeCase{"OverlongTwoByteLead", "\xc0\xaf", {"!c0", "!af"}},
                    DecodeCase{"OverlongThreeBytes", "\xe0\x80\x80", {"!e0", "!80", "!80"}},
                    DecodeCase{"Surrogate", "\xed\xa0\x80", {"!ed", "!a0", "!80"}},
                    DecodeCase{"PastTheLastCodePoint", "\xf4\x90\x80\x80", {"!f4", "!90", "!80", "!80"}},
                    DecodeCase{"LeadOfNoCharacter", "\xf5\xff", {"!f5", "!ff"}},
                    // A byte that breaks a character off is taken afresh: here it is
                    // itself a lead byte, and then a character of its own.
                    DecodeCase{"BrokenOffByALead", "\xd1\xd0\xbe", {"!d1", "U+043E"}},
                    DecodeCase{"BrokenOffByAscii", "\xe2\x96q", {"!e296", "U+0071"}},
                    DecodeCase{"UnfinishedAtTheEnd", "a\xe2\x96", {"U+0061", "!e296", "~"}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(Utf8, TextDecodingMovesPastEachCharacterAndEachInvalidSequence) {
  const std::string text = "\xd1\x82\x80x\xe2\x96";
  std::size_t pos = 0;
  EXPECT_EQ(DecodeUtf8(text, pos), 0x442);
  EXPECT_EQ(pos, 2u);
  EXPECT_EQ(DecodeUtf8(text, pos), -1);
  EXPECT_EQ(pos, 3u);
  EXPECT_EQ(DecodeUtf8(text, pos), 'x');
  EXPECT_EQ(DecodeUtf8(text, pos), -1);
  EXPECT_EQ(pos, text.size());
}

// A finished character keeps its bytes until the next byte is fed, so that a
// reader can pass on a character it has no use for as the bytes it came as.
TEST(Utf8, AFinishedCharacterKeepsItsBytes) {
  const std::string cases[] = {"q", "\xd1\x82", "\xe2\x96\xba", "\xf0\x9f\x98\x80"};
  for (const std::string& bytes : cases) {
    Utf8Decoder decoder;
    decoder.Feed(0xd1);  // cut short by the character's first byte, which is fed again
    ASSERT_EQ(decoder.Feed(static_cast<uint8_t>(bytes[0])), Utf8Decoder::Result::kInvalid);
    ASSERT_TRUE(decoder.retry());
    Utf8Decoder::Result result = Utf8Decoder::Result::kMore;
    for (const char c : bytes) result = decoder.Feed(static_cast<uint8_t>(c));
    EXPECT_EQ(result, Utf8Decoder::Result::kCharacter) << bytes;
    EXPECT_EQ(decoder.bytes(), bytes);
  }
}

TEST(Utf8, EveryCodePointSurvivesTheRoundTrip) {
  for (char32_t ch = 0; ch <= 0x10FFFF; ++ch) {
    if (ch >= 0xD800 && ch <= 0xDFFF) continue;
    std::string bytes;
    AppendUtf8(bytes, ch);
    std::size_t pos = 0;
    ASSERT_EQ(DecodeUtf8(bytes, pos), static_cast<long>(ch)) << std::hex << static_cast<unsigned>(ch);
    ASSERT_EQ(pos, bytes.size());
  }
}

}  // namespace
}  // namespace zim
