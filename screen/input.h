// What a front end hands the program: a key code, the break key, or the end
// of its input. Every key decoder produces it and Session takes it, so that
// the break and the end of input have one name each, everywhere.
#pragma once

#include <cstdint>

namespace zim {

struct Input {
  enum class Kind : uint8_t {
    kKey,         // code: 0-255, a character as its CP866 code; a key
                  // without one is 0 and then its scan code
    kBreak,       // the break key
    kEndOfInput,  // no key will come any more
  };
  Kind kind = Kind::kKey;
  uint8_t code = 0;

  static constexpr Input Key(uint8_t code) { return {Kind::kKey, code}; }
  static constexpr Input Break() { return {Kind::kBreak, 0}; }
  static constexpr Input EndOfInput() { return {Kind::kEndOfInput, 0}; }
  bool operator==(const Input&) const = default;
};

}  // namespace zim
