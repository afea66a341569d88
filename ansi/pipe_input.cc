// Pipe input: the character-set decoder, and line ends made Enter.
#include "ansi/pipe_input.h"

namespace zim {

void PipeInput::Feed(const uint8_t* bytes, std::size_t count, std::vector<Input>& out) {
  std::vector<Input> decoded;
  for (std::size_t i = 0; i < count; ++i) decoder_.Feed(bytes[i], decoded);
  TakeCodes(decoded, out);
}

void PipeInput::Finish(std::vector<Input>& out) {
  std::vector<Input> decoded;
  decoder_.Finish(decoded);
  TakeCodes(decoded, out);
}

// Line ends: CR and LF are ASCII, so they stand as codes as they stood as bytes.
void PipeInput::TakeCodes(const std::vector<Input>& decoded, std::vector<Input>& out) {
  for (const Input key : decoded) {
    if (key == Input::Key('\n')) {
      if (!last_byte_was_cr_) out.push_back(Input::Key(13));
    } else {
      out.push_back(key);
    }
    last_byte_was_cr_ = key == Input::Key('\r');
  }
}

}  // namespace zim
