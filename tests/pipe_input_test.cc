#include "ansi/pipe_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zim {
namespace {

std::vector<int> Codes(PipeInput& input, const std::string& bytes) {
  std::vector<int> out;
  input.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
  return out;
}

TEST(PipeInput, BytesAreCodesAsTheyStandAndLineEndsAreEnter) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> codes;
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
  EXPECT_EQ(Codes(input, "x\r"), (std::vector<int>{'x', 13}));
  EXPECT_EQ(Codes(input, "\ny"), (std::vector<int>{'y'}));
  EXPECT_EQ(Codes(input, "\n"), (std::vector<int>{13}));  // after "y" the LF is an Enter again
}

}  // namespace
}  // namespace zim
