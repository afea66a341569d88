// The UTF-8 decoder's states and the encoder.
#include "screen/utf8.h"

namespace zim {

Utf8Decoder::Result Utf8Decoder::Feed(uint8_t byte) {
  retry_ = false;
  if (needed_ == 0) return Start(byte);
  if (byte < low_ || byte > high_) {
    // Not a continuation: what is held is no character; the byte starts anew.
    needed_ = 0;
    retry_ = true;
    return Result::kInvalid;
  }
  held_[held_count_++] = static_cast<char>(byte);
  character_ = (character_ << 6) | (byte & 0x3F);
  low_ = 0x80;
  high_ = 0xBF;
  if (--needed_ > 0) return Result::kMore;
  return Result::kCharacter;
}

Utf8Decoder::Result Utf8Decoder::Start(uint8_t byte) {
  low_ = 0x80;
  high_ = 0xBF;
  held_[0] = static_cast<char>(byte);
  held_count_ = 1;
  if (byte < 0x80) {
    character_ = byte;
    return Result::kCharacter;
  }
  if (byte >= 0xC2 && byte <= 0xDF) {
    needed_ = 1;
    character_ = byte & 0x1F;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    needed_ = 2;
    character_ = byte & 0x0F;
    if (byte == 0xE0) low_ = 0xA0;   // no overlong forms
    if (byte == 0xED) high_ = 0x9F;  // no surrogates
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    needed_ = 3;
    character_ = byte & 0x07;
    if (byte == 0xF0) low_ = 0x90;   // no overlong forms
    if (byte == 0xF4) high_ = 0x8F;  // nothing past U+10FFFF
  } else {
    // A continuation byte out of place, or a lead byte of no character.
    return Result::kInvalid;
  }
  return Result::kMore;
}

bool Utf8Decoder::Finish() {
  retry_ = false;
  if (needed_ == 0) return false;
  needed_ = 0;
  return true;
}

long DecodeUtf8(std::string_view text, std::size_t& pos) {
  Utf8Decoder decoder;
  while (pos < text.size()) {
    switch (decoder.Feed(static_cast<uint8_t>(text[pos]))) {
      case Utf8Decoder::Result::kCharacter:
        ++pos;
        return static_cast<long>(decoder.character());
      case Utf8Decoder::Result::kMore:
        ++pos;
        break;
      case Utf8Decoder::Result::kInvalid:
        if (!decoder.retry()) ++pos;
        return -1;
    }
  }
  return -1;  // the text ends inside a character
}

void AppendUtf8(std::string& out, char32_t ch) {
  char bytes[4];
  out.append(bytes, EncodeUtf8(ch, bytes));
}

}  // namespace zim
