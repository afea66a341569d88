// Keys from input that is not a terminal (a script, a pipe, a file): each
// byte is a key code as it stands. LF gives Enter (13), and CR followed by
// LF gives a single 13, so that scripts with either line end work; the pair
// may be split across reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zim {

class PipeInput {
 public:
  // Appends the key codes (0-255) of `count` bytes to `out`.
  void Feed(const uint8_t* bytes, std::size_t count, std::vector<int>& out);

 private:
  bool last_byte_was_cr_ = false;
};

}  // namespace zim
