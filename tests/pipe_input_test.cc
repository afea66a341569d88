// Piped input: bytes as key codes, line ends as Enter, and characters of the
// locale's set, also when a read cuts them in two.
#include "ansi/pipe_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/input_list.h"

namespace zim {
namespace {

using zim_test::InputList;

InputList Codes(PipeInput& input, const std::string& bytes) {
  InputList out;
  input.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
  return out;
}

TEST(PipeInput, BytesAreCodesAsTheyStandAndLineEndsAreEnter) {
  struct Case {
    const char* what;
    std::string bytes;
    InputList codes;
  };
  const Case cases[] = {
      {"LF", "a\nb", {'a', 13, 'b'}},
      {"CR LF is one Enter", "a\r\nb", {'a', 13, 'b'}},
      {"CR alone", "c\rd", {'c', 13, 'd'}},
      {"CR CR LF", "\r\r\n", {13, 13}},
      {"LF LF", "\n\n", {13, 13}},
      {"controls and escapes stay bytes", "\x1c\x03\x1b[A", {0x1C, 3, 27, '[', 'A'}},
      {"CP866 and the blanks", std::string("\xE4\0\xFF", 3), {0xE4, 0, 0xFF}},
      {"LF CR LF", "\n\r\n", {13, 13}},
  };
  for (const Case& c : cases) {
    PipeInput input;
    EXPECT_EQ(Codes(input, c.bytes), c.codes) << c.what;
  }
}

TEST(PipeInput, CrAndLfInSeparateReadsStillMakeOneEnter) {
  PipeInput input;
  EXPECT_EQ(Codes(input, "x\r"), (InputList{'x', 13}));
  EXPECT_EQ(Codes(input, "\ny"), (InputList{'y'}));
  EXPECT_EQ(Codes(input, "\n"), (InputList{13}));  // after "y" the LF is an Enter again
}

TEST(PipeInput, InTheLocalesSetCharactersAreTheirKeys) {
  struct Case {
    const char* what;
    Charset charset;
    std::string bytes;
    InputList codes;
  };
  const Case cases[] = {
      {"UTF-8 te and Enter", Charset::kUtf8, "\xD1\x82\n", {0xE2, 13}},
      {"UTF-8 with CR LF", Charset::kUtf8, "\xD0\xBE\r\n", {0xAE, 13}},
      {"CP866 bytes in a UTF-8 locale", Charset::kUtf8, "\x92\x8E\n", {0x92, 0x8E, 13}},
      {"a UTF-8 character cut by a line end", Charset::kUtf8, "\xD1\n", {0xD1, 13}},
      {"KOI8-R te", Charset::kKoi8R, "\xD4\r\n", {0xE2, 13}},
      {"CP1251 en", Charset::kCp1251, "\xED", {0xAD}},
  };
  for (const Case& c : cases) {
    PipeInput input(c.charset);
    EXPECT_EQ(Codes(input, c.bytes), c.codes) << c.what;
  }
}

TEST(PipeInput, ACharacterSplitAcrossReadsIsOneKeyAndOneCutByTheEndIsItsBytes) {
  PipeInput input(Charset::kUtf8);
  EXPECT_EQ(Codes(input, "\xD1"), InputList{});
  EXPECT_EQ(Codes(input, "\x82\xE2\x95"), InputList{0xE2});
  InputList rest;
  input.Finish(rest);
  EXPECT_EQ(rest, (InputList{0xE2, 0x95}));
}

}  // namespace
}  // namespace zim
