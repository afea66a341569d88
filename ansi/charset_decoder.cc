// The character-set decoder: single-byte sets by their tables, UTF-8 through
// the one decoder (screen/utf8.h), each byte of what CP866 cannot take passed
// on as its own code.
#include "ansi/charset_decoder.h"

#include "screen/cp866.h"

namespace zim {

void CharsetDecoder::Feed(uint8_t byte, std::vector<Input>& out) {
  if (!IsSingleByte(charset_)) {
    FeedUtf8(byte, out);
    return;
  }
  if (byte < 0x80) {
    out.push_back(Input::Key(byte));
    return;
  }
  const int code = TypedCharacterCode(CharacterOfByte(charset_, byte));
  out.push_back(Input::Key(code >= 0 ? code : byte));
}

void CharsetDecoder::FeedUtf8(uint8_t byte, std::vector<Input>& out) {
  switch (utf8_.Feed(byte)) {
    case Utf8Decoder::Result::kMore:
      return;
    case Utf8Decoder::Result::kCharacter: {
      // ASCII is its own code; a character CP866 lacks, its bytes.
      const int code = utf8_.character() < 0x80 ? static_cast<int>(byte) : TypedCharacterCode(utf8_.character());
      if (code >= 0) {
        out.push_back(Input::Key(code));
      } else {
        PassOn(utf8_.bytes(), out);
      }
      return;
    }
    case Utf8Decoder::Result::kInvalid:
      // The bytes that form no character keep their own meaning; a byte that
      // broke a character off starts afresh.
      PassOn(utf8_.bytes(), out);
      if (utf8_.retry()) FeedUtf8(byte, out);
      return;
  }
}

void CharsetDecoder::PassOn(std::string_view bytes, std::vector<Input>& out) {
  for (const char held : bytes) out.push_back(Input::Key(static_cast<uint8_t>(held)));
}

void CharsetDecoder::Finish(std::vector<Input>& out) {
  if (utf8_.Finish()) PassOn(utf8_.bytes(), out);
}

}  // namespace zim
