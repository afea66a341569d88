// The key decoder fed arbitrary terminal bytes.
//
// Input: the first byte chooses the quit key (bit 0 clear: 0x1C, set: none)
// and whether 0xFF stands for "no further byte came in time" (bit 1); the rest
// are the bytes, fed one at a time.
//
// What must hold:
//  - every input is a key or the break key, never the end of input;
//  - a 0 always comes with its scan code in the same batch, and a scan code
//    is never 0 and never the break key (the console reads them as a pair);
//  - no quit key configured: the break key never comes out;
//  - after Timeout nothing is pending, and the decoder is back between keys:
//    a plain letter then gives exactly that letter;
//  - Reset likewise forgets everything.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ansi/key_decoder.h"
#include "fuzz_check.h"

namespace {

using zim::Input;

void CheckBatch(const std::vector<Input>& out, bool quit_configured) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    const Input input = out[i];
    ZIM_FUZZ_CHECK(input.kind != Input::Kind::kEndOfInput, "the end of input at %zu", i);
    ZIM_FUZZ_CHECK(quit_configured || input.kind != Input::Kind::kBreak, "the break key without a quit key");
    if (input == Input::Key(0)) {
      ZIM_FUZZ_CHECK(i + 1 < out.size(), "a 0 without its scan code");
      const Input scan = out[i + 1];
      ZIM_FUZZ_CHECK(scan.kind == Input::Kind::kKey && scan.code > 0, "scan code %d after 0", scan.code);
      ++i;
    }
  }
}

// The decoder is between keys: a plain letter is that letter and nothing else.
void CheckGround(zim::KeyDecoder& decoder) {
  ZIM_FUZZ_CHECK(!decoder.Pending(), "still pending");
  std::vector<Input> out;
  decoder.Feed('q', out);
  ZIM_FUZZ_CHECK(out.size() == 1 && out[0] == Input::Key('q'), "a plain letter gave %zu codes", out.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool quit_configured = (data[0] & 1) == 0;
  const bool timeouts = (data[0] & 2) != 0;
  zim::KeyDecoder decoder(quit_configured ? 0x1C : -1);
  std::vector<Input> out;
  for (std::size_t i = 1; i < size; ++i) {
    out.clear();
    if (timeouts && data[i] == 0xFF) {
      decoder.Timeout(out);
      CheckBatch(out, quit_configured);
      CheckGround(decoder);
      continue;
    }
    decoder.Feed(data[i], out);
    CheckBatch(out, quit_configured);
  }
  out.clear();
  decoder.Timeout(out);
  CheckBatch(out, quit_configured);
  CheckGround(decoder);

  // Reset in the middle of whatever the input left open.
  for (std::size_t i = 1; i < size; ++i) {
    out.clear();
    decoder.Feed(data[i], out);
  }
  decoder.Reset();
  CheckGround(decoder);
  return 0;
}
