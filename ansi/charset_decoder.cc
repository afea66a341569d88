#include "ansi/charset_decoder.h"

#include "screen/cp866.h"

namespace zim {

void CharsetDecoder::Feed(uint8_t byte, std::vector<int>& out) {
  if (!IsSingleByte(charset_)) {
    FeedUtf8(byte, out);
    return;
  }
  if (byte < 0x80) {
    out.push_back(byte);
    return;
  }
  const int code = TypedCharacterCode(CharacterOfByte(charset_, byte));
  out.push_back(code >= 0 ? code : byte);
}

void CharsetDecoder::FeedUtf8(uint8_t byte, std::vector<int>& out) {
  if (needed_ > 0) {
    if (byte < low_ || byte > high_) {
      // Not a continuation: the bytes held keep their own meaning, and this
      // one starts afresh.
      FlushHeld(out);
      FeedUtf8(byte, out);
      return;
    }
    held_.push_back(byte);
    character_ = (character_ << 6) | (byte & 0x3F);
    low_ = 0x80;
    high_ = 0xBF;
    if (--needed_ > 0) return;
    const int code = TypedCharacterCode(character_);
    if (code >= 0) {
      out.push_back(code);
      held_.clear();
    } else {
      FlushHeld(out);
    }
    return;
  }
  low_ = 0x80;
  high_ = 0xBF;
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
    if (byte == 0xF0) low_ = 0x90;
    if (byte == 0xF4) high_ = 0x8F;  // nothing past U+10FFFF
  } else {
    out.push_back(byte);  // ASCII, or a byte that starts no character
    return;
  }
  held_.assign(1, byte);
}

void CharsetDecoder::FlushHeld(std::vector<int>& out) {
  for (const uint8_t held : held_) out.push_back(held);
  held_.clear();
  needed_ = 0;
}

void CharsetDecoder::Finish(std::vector<int>& out) {
  FlushHeld(out);
}

}  // namespace zim
