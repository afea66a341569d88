#include "ansi/pipe_input.h"

namespace zim {

void PipeInput::Feed(const uint8_t* bytes, std::size_t count, std::vector<int>& out) {
  std::vector<int> decoded;
  for (std::size_t i = 0; i < count; ++i) decoder_.Feed(bytes[i], decoded);
  TakeCodes(decoded, out);
}

void PipeInput::Finish(std::vector<int>& out) {
  std::vector<int> decoded;
  decoder_.Finish(decoded);
  TakeCodes(decoded, out);
}

// Line ends: CR and LF are ASCII, so they stand as codes as they stood as bytes.
void PipeInput::TakeCodes(const std::vector<int>& decoded, std::vector<int>& out) {
  for (const int code : decoded) {
    if (code == '\n') {
      if (!last_byte_was_cr_) out.push_back(13);
    } else {
      out.push_back(code);
    }
    last_byte_was_cr_ = code == '\r';
  }
}

}  // namespace zim
