// Input that is not a terminal (a pipe, a file) in the locale's character
// set, turned into CP866 key codes (screen/input.h). A character that CP866 has gives its
// code; everything else keeps the meaning such input has always had, each
// byte a CP866 code of its own: a byte that does not form a valid character
// in the set (in UTF-8: a stray continuation byte, a sequence cut short, an
// overlong form), a byte the set leaves unassigned, and a character that
// CP866 lacks or shows only as a picture of its control range. So scripts
// written in CP866 bytes work as they did, and scripts in the locale's own
// text (Cyrillic letters as a shell script holds them) work as typed.
// ASCII bytes are their own codes. No I/O: bytes in, codes out.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ansi/charset.h"
#include "screen/input.h"
#include "screen/utf8.h"

namespace zim {

class CharsetDecoder {
 public:
  explicit CharsetDecoder(Charset charset = Charset::kUtf8) : charset_(charset) {}

  // Feeds one byte; appends the keys now finished to `out`.
  void Feed(uint8_t byte, std::vector<Input>& out);
  // The end of input: the bytes of an unfinished character, as their own codes.
  void Finish(std::vector<Input>& out);

 private:
  void FeedUtf8(uint8_t byte, std::vector<Input>& out);
  // Each of `bytes` as a code of its own.
  static void PassOn(std::string_view bytes, std::vector<Input>& out);

  Charset charset_;
  Utf8Decoder utf8_;  // the UTF-8 character in hand
};

}  // namespace zim
