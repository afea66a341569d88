// Inputs as the tests' tables write them: a number is that key code, and
// Input::Break() and Input::EndOfInput() stand as themselves, so that a list
// reads {'a', 0, 0x48, Input::Break()}. And how a failed check prints them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <vector>

#include "screen/input.h"

namespace zim {

// gtest prints an input as its key code, "break" or "end".
inline void PrintTo(const Input& input, std::ostream* out) {
  switch (input.kind) {
    case Input::Kind::kKey:
      *out << static_cast<int>(input.code);
      return;
    case Input::Kind::kBreak:
      *out << "break";
      return;
    case Input::Kind::kEndOfInput:
      *out << "end";
      return;
  }
}

}  // namespace zim

namespace zim_test {

// One entry of a list: a key code, or an input as it stands.
struct InputItem {
  InputItem(int code) : input(zim::Input::Key(static_cast<uint8_t>(code))) {  // NOLINT: the tables' notation
    if (code < 0 || code > 255) ADD_FAILURE() << "a key code out of range in a table: " << code;
  }
  InputItem(zim::Input given) : input(given) {}  // NOLINT
  zim::Input input;
};

class InputList : public std::vector<zim::Input> {
 public:
  InputList() = default;
  InputList(std::initializer_list<InputItem> items) {
    for (const InputItem& item : items) push_back(item.input);
  }
};

}  // namespace zim_test
