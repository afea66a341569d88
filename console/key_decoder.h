// Key decoding: the bytes a terminal sends (UTF-8 text, ECMA-48 escape
// sequences in their xterm, VT220 and Linux-console forms) turned into the
// console's key codes. A character gives its CP866 code; a key without a
// character code gives 0 and then its PC scan code. No I/O: bytes are fed in,
// codes come out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zim {

// Marks the terminal's quit key in the decoded stream (it acts as the break key).
constexpr int kBreakCode = -2;

class KeyDecoder {
 public:
  // `quit_char` is the terminal's quit key (termios VQUIT), or -1 for none.
  explicit KeyDecoder(int quit_char = 0x1C) : quit_char_(quit_char) {}

  // Feeds one byte; appends any finished key codes (0-255, or kBreakCode) to `out`.
  void Feed(uint8_t byte, std::vector<int>& out);

  // No further byte came in time: an escape alone is the Esc key (27); any
  // other unfinished sequence is dropped without leaking its bytes.
  void Timeout(std::vector<int>& out);

  // True while an unfinished sequence is held, so that the reader knows to
  // wait only a short time for the rest.
  bool Pending() const { return !pending_.empty(); }

 private:
  int quit_char_;
  std::string pending_;
};

}  // namespace zim
