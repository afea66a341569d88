#include "ansi/pipe_input.h"

namespace zim {

void PipeInput::Feed(const uint8_t* bytes, std::size_t count, std::vector<int>& out) {
  for (std::size_t i = 0; i < count; ++i) {
    const uint8_t byte = bytes[i];
    if (byte == '\n') {
      if (!last_byte_was_cr_) out.push_back(13);
    } else {
      out.push_back(byte);
    }
    last_byte_was_cr_ = byte == '\r';
  }
}

}  // namespace zim
