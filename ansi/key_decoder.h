// Key decoding: the bytes a terminal sends (UTF-8 text, ECMA-48 escape
// sequences in their xterm, VT220 and Linux-console forms) turned into the
// program's input (screen/input.h). A character gives its CP866 code; a key
// without a character code gives 0 and then its PC scan code; the terminal's
// quit key gives the break key. No I/O: bytes are fed in, inputs come out.
//
// What comes out:
//  - a character that CP866 has gives its code (Latin and Cyrillic letters,
//    digits, punctuation, box drawing, ...); a character outside the code
//    page, the pictures that the code page shows for its control range
//    (☺ ... ▼, ⌂), and bytes that are not UTF-8 are dropped;
//  - Enter (CR) 13, Backspace (DEL or BS) 8, Tab 9, every other control byte
//    its own code (Ctrl-C 3, Ctrl-Z 26), except the quit key, which is the
//    break key (Input::Break()); Ctrl-Space (NUL) is 0 then 3, as on the PC;
//  - Esc alone 27, once no further byte has come in time (Timeout);
//  - cursor, editing and function keys 0 then their scan code, with the
//    Shift, Ctrl and Alt variants of the PC keyboard (Alt taking precedence
//    over Ctrl, Ctrl over Shift); Shift with a cursor key is the plain key;
//    Shift-Tab is 0 then 0x0F;
//  - Alt with a key of the main block (the terminal sends an escape before
//    the character) 0 then the Alt scan code of that key; a Cyrillic letter
//    counts as the key it sits on in the Russian layout (Alt-Ф is Alt-A).
//    Alt with a character whose key has no Alt code gives 27 and then the
//    character, as if Esc had been pressed just before it;
//  - an unknown sequence is consumed and dropped, an unfinished one dropped on
//    Timeout: neither ever shows up as letters.
//
// The terminal's character set is UTF-8 unless told otherwise; in a
// single-byte set (KOI8-R, CP1251, ...) each byte from 0x80 up is that set's
// character, taken as above (its CP866 code, Alt with it as the key it sits
// on), and a byte the set leaves unassigned is dropped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ansi/charset.h"
#include "screen/input.h"
#include "screen/utf8.h"

namespace zim {

class KeyDecoder {
 public:
  // `quit_char` is the terminal's quit key (termios VQUIT), or -1 for none.
  // `charset` is the terminal's character set.
  explicit KeyDecoder(int quit_char = 0x1C, Charset charset = Charset::kUtf8)
      : quit_char_(quit_char), charset_(charset) {}

  // Feeds one byte; appends the keys now finished, and the break key, to `out`.
  void Feed(uint8_t byte, std::vector<Input>& out);

  // No further byte came in time: an escape alone is the Esc key (27); any
  // other unfinished sequence is dropped without leaking its bytes. ("ESC [" and
  // "ESC O" alone are Alt-[ and Alt-O.)
  void Timeout(std::vector<Input>& out);

  // True while an unfinished sequence is held, so that the reader knows to
  // wait only a short time for the rest.
  bool Pending() const { return state_ != State::kGround; }

  // Forgets an unfinished sequence.
  void Reset();

 private:
  enum class State {
    kGround,     // between keys
    kEscape,     // after ESC (or ESC ESC, with alt_ set)
    kCsi,        // after ESC [, collecting parameters in pending_
    kLinuxFKey,  // after ESC [ [ (the Linux console's F1-F5)
    kSs3,        // after ESC O, collecting parameters in pending_
    kUtf8,       // inside a multi-byte UTF-8 character
  };

  void FeedGround(uint8_t byte, std::vector<Input>& out);
  void FeedEscape(uint8_t byte, std::vector<Input>& out);
  void FeedUtf8(uint8_t byte, std::vector<Input>& out);
  void FinishCsi(uint8_t final_byte, std::vector<Input>& out);
  void FinishSs3(uint8_t final_byte, std::vector<Input>& out);
  void EmitCharacter(char32_t ch, std::vector<Input>& out);
  // A character typed after an escape: Alt with its key, or Esc and then it.
  void EmitAltCharacter(char32_t ch, std::vector<Input>& out);
  void EmitAltKey(uint8_t ascii, std::vector<Input>& out);
  void EmitKey(int key, int modifiers, std::vector<Input>& out);
  // Drops the sequence in hand and goes back between keys.
  void Abandon();

  int quit_char_;
  Charset charset_;
  State state_ = State::kGround;
  // An escape stands before the sequence or character in hand: Alt was held
  // (ESC ESC [ A is Alt-Up; ESC x is Alt-X).
  bool alt_ = false;
  // Parameter bytes of a CSI or SS3 sequence (at most kMaxParameters; a
  // longer sequence is consumed to its end and dropped).
  std::string pending_;
  bool overlong_ = false;
  Utf8Decoder utf8_;  // the UTF-8 character in hand
};

}  // namespace zim
