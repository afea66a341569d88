// UTF-8, the one decoder and the one encoder of the program. The decoder
// takes one byte at a time, so that a terminal's keys, a pipe and a text in
// memory are all read the same way: each byte gives a finished character,
// "more needed", or an invalid sequence. Overlong forms, surrogates and code
// points past U+10FFFF are invalid.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zim {

class Utf8Decoder {
 public:
  enum class Result {
    kCharacter,  // character() is finished
    kMore,       // the byte is held as part of a character
    kInvalid,    // bytes() holds bytes that form no character
  };

  // Feeds one byte. On kInvalid, bytes() is either the bytes held before
  // this one, which this byte does not continue (then retry() is true and
  // the byte is to be fed again, as the start of something new), or this
  // byte alone, which starts no character (retry() is false).
  Result Feed(uint8_t byte);

  // The end of the input: true, with bytes() set, when a character was
  // left unfinished.
  bool Finish();

  char32_t character() const { return character_; }
  // The bytes of the character just finished (kCharacter), or those that
  // form no character (kInvalid, Finish).
  std::string_view bytes() const { return {held_, held_count_}; }
  bool retry() const { return retry_; }

 private:
  Result Start(uint8_t byte);

  char32_t character_ = 0;
  char held_[4] = {};
  std::size_t held_count_ = 0;
  int needed_ = 0;
  uint8_t low_ = 0x80;  // the range the next continuation byte must lie in
  uint8_t high_ = 0xBF;
  bool retry_ = false;
};

// Decodes the character at `pos` of `text` and moves `pos` past it; returns
// -1, having moved past the bytes that form no character, when there is none.
long DecodeUtf8(std::string_view text, std::size_t& pos);

// Writes `ch` in UTF-8 from `out` on, which has room for four bytes; the
// number of bytes. Usable at compile time, for tables of glyphs.
constexpr std::size_t EncodeUtf8(char32_t ch, char* out) {
  if (ch < 0x80) {
    out[0] = static_cast<char>(ch);
    return 1;
  }
  if (ch < 0x800) {
    out[0] = static_cast<char>(0xC0 | (ch >> 6));
    out[1] = static_cast<char>(0x80 | (ch & 0x3F));
    return 2;
  }
  if (ch < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (ch >> 12));
    out[1] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (ch & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (ch >> 18));
  out[1] = static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (ch & 0x3F));
  return 4;
}

// Appends `ch` in UTF-8.
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace zim
