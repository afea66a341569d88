// Keys from input that is not a terminal (a script, a pipe, a file), read in
// the locale's character set through CharsetDecoder (ansi/charset_decoder.h):
// a character that CP866 has gives its code, and every other byte is a key
// code as it stands (in CP866, the default, every byte is). LF gives Enter
// (13), and CR followed by LF gives a single 13, so that scripts with either
// line end work; the pair may be split across reads, and so may a character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ansi/charset.h"
#include "ansi/charset_decoder.h"
#include "screen/input.h"

namespace zim {

class PipeInput {
 public:
  explicit PipeInput(Charset charset = Charset::kCp866) : decoder_(charset) {}

  // Appends the keys of `count` bytes to `out`.
  void Feed(const uint8_t* bytes, std::size_t count, std::vector<Input>& out);
  // The end of input: the bytes of a character cut short, as keys of their own.
  void Finish(std::vector<Input>& out);

 private:
  void TakeCodes(const std::vector<Input>& decoded, std::vector<Input>& out);

  CharsetDecoder decoder_;
  bool last_byte_was_cr_ = false;
};

}  // namespace zim
