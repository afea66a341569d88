// The key decoder fed byte sequences as terminals send them, with the codes
// each must give.
#include "ansi/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/input_list.h"

namespace zim {
namespace {

using zim_test::InputList;

struct Decoded {
  InputList codes;
  bool pending = false;  // an unfinished sequence was held before the timeout
};

// Feeds `bytes`, then lets the wait for more run out.
Decoded Decode(const std::string& bytes, int quit_char = 0x1C) {
  KeyDecoder decoder(quit_char);
  Decoded result;
  for (const char c : bytes) decoder.Feed(static_cast<uint8_t>(c), result.codes);
  result.pending = decoder.Pending();
  decoder.Timeout(result.codes);
  EXPECT_FALSE(decoder.Pending());
  return result;
}

struct Case {
  const char* what;
  std::string bytes;
  InputList codes;
};

void CheckCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.bytes).codes, c.codes) << c.what;
  }
}

TEST(KeyDecoderTest, Characters) {
  CheckCases({
      {"Latin letter", "a", {'a'}},
      {"capital", "Z", {'Z'}},
      {"digit and blank", "1 ", {'1', ' '}},
      {"Cyrillic ef", "ф", {0xE4}},
      {"Cyrillic yery", "Ы", {0x9B}},
      {"Cyrillic ie", "Е", {0x85}},
      {"Cyrillic a, ya, yo", "Ая Ёё", {0x80, 0xEF, ' ', 0xF0, 0xF1}},
      {"numero sign", "№", {0xFC}},
      {"box drawing", "╔═", {0xC9, 0xCD}},
      {"no-break space", "\xC2\xA0", {0xFF}},
      {"several keys at once", "ab\x1b[Aф\r", {'a', 'b', 0, 0x48, 0xE4, 13}},
  });
}

TEST(KeyDecoderTest, CharactersOutsideTheCodePageAndBadBytesAreDropped) {
  CheckCases({
      {"euro", "€x", {'x'}},
      {"e acute", "éx", {'x'}},
      {"emoji", "\xF0\x9F\x98\x80x", {'x'}},
      {"control picture is not Ctrl-P", "►▲▼x", {'x'}},
      {"house is not Backspace", "⌂x", {'x'}},
      {"C1 control", "\xC2\x85x", {'x'}},
      {"lone continuation bytes", "\x80\xBFx", {'x'}},
      {"lead byte cut short by ASCII", "\xD0x", {'x'}},
      {"lead byte cut short by a lead", "\xD1\xD1\x84", {0xE4}},
      {"overlong slash", "\xC0\xAFx", {'x'}},
      {"overlong three bytes", "\xE0\x80\xAFx", {'x'}},
      {"surrogate", "\xED\xA0\x80x", {'x'}},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80x", {'x'}},
      {"invalid lead", "\xF8\xFFx", {'x'}},
      {"unfinished at the end", "x\xE2\x96", {'x'}},
  });
}

TEST(KeyDecoderTest, ControlKeys) {
  CheckCases({
      {"Enter", "\r", {13}},
      {"Ctrl-J", "\n", {10}},
      {"Backspace as DEL", "\x7F", {8}},
      {"Backspace as BS", "\x08", {8}},
      {"Tab", "\t", {9}},
      {"Ctrl-C is an ordinary key", "\x03", {3}},
      {"Ctrl-Z", "\x1A", {26}},
      {"Ctrl-A Ctrl-S Ctrl-D Ctrl-F", "\x01\x13\x04\x06", {1, 19, 4, 6}},
      {"Ctrl-Space", std::string(1, '\0'), {0, 0x03}},
      {"quit key", "\x1C", {Input::Break()}},
      {"quit key after others", "a\x1C", {'a', Input::Break()}},
  });
}

TEST(KeyDecoderTest, QuitKeyFollowsTheTerminal) {
  EXPECT_EQ(Decode("\x1C", -1).codes, InputList{0x1C});
  EXPECT_EQ(Decode("\x1C\x03", 0x03).codes, (InputList{0x1C, Input::Break()}));
}

TEST(KeyDecoderTest, CursorAndEditingKeys) {
  CheckCases({
      {"CSI Up", "\x1b[A", {0, 0x48}},      {"CSI Down", "\x1b[B", {0, 0x50}},   {"CSI Right", "\x1b[C", {0, 0x4D}},
      {"CSI Left", "\x1b[D", {0, 0x4B}},    {"CSI Home", "\x1b[H", {0, 0x47}},   {"CSI End", "\x1b[F", {0, 0x4F}},
      {"SS3 Up", "\x1bOA", {0, 0x48}},      {"SS3 Down", "\x1bOB", {0, 0x50}},   {"SS3 Right", "\x1bOC", {0, 0x4D}},
      {"SS3 Left", "\x1bOD", {0, 0x4B}},    {"SS3 Home", "\x1bOH", {0, 0x47}},   {"SS3 End", "\x1bOF", {0, 0x4F}},
      {"VT220 Home", "\x1b[1~", {0, 0x47}}, {"rxvt Home", "\x1b[7~", {0, 0x47}}, {"Insert", "\x1b[2~", {0, 0x52}},
      {"Delete", "\x1b[3~", {0, 0x53}},     {"VT220 End", "\x1b[4~", {0, 0x4F}}, {"rxvt End", "\x1b[8~", {0, 0x4F}},
      {"PgUp", "\x1b[5~", {0, 0x49}},       {"PgDn", "\x1b[6~", {0, 0x51}},
  });
}

TEST(KeyDecoderTest, CursorKeysWithModifiers) {
  CheckCases({
      {"Shift-Right is Right", "\x1b[1;2C", {0, 0x4D}},
      {"Shift-Home is Home", "\x1b[1;2H", {0, 0x47}},
      {"Ctrl-Left", "\x1b[1;5D", {0, 0x73}},
      {"Ctrl-Right", "\x1b[1;5C", {0, 0x74}},
      {"Ctrl-End", "\x1b[1;5F", {0, 0x75}},
      {"Ctrl-PgDn", "\x1b[6;5~", {0, 0x76}},
      {"Ctrl-Home", "\x1b[1;5H", {0, 0x77}},
      {"Ctrl-PgUp", "\x1b[5;5~", {0, 0x84}},
      {"Ctrl-Up", "\x1b[1;5A", {0, 0x8D}},
      {"Ctrl-Down", "\x1b[1;5B", {0, 0x91}},
      {"Ctrl-Ins", "\x1b[2;5~", {0, 0x92}},
      {"Ctrl-Del", "\x1b[3;5~", {0, 0x93}},
      {"Alt-Home", "\x1b[1;3H", {0, 0x97}},
      {"Alt-Up", "\x1b[1;3A", {0, 0x98}},
      {"Alt-PgUp", "\x1b[5;3~", {0, 0x99}},
      {"Alt-Left", "\x1b[1;3D", {0, 0x9B}},
      {"Alt-Right", "\x1b[1;3C", {0, 0x9D}},
      {"Alt-End", "\x1b[1;3F", {0, 0x9F}},
      {"Alt-Down", "\x1b[1;3B", {0, 0xA0}},
      {"Alt-PgDn", "\x1b[6;3~", {0, 0xA1}},
      {"Alt-Ins", "\x1b[2;3~", {0, 0xA2}},
      {"Alt-Del", "\x1b[3;3~", {0, 0xA3}},
      {"Ctrl-Alt-Del takes Alt", "\x1b[3;7~", {0, 0xA3}},
      {"Ctrl-Shift-Up takes Ctrl", "\x1b[1;6A", {0, 0x8D}},
      {"Meta-Up counts as Alt", "\x1b[1;9A", {0, 0x98}},
      {"older CSI m X form", "\x1b[5A", {0, 0x8D}},
      {"SS3 with modifier", "\x1bO5D", {0, 0x73}},
      {"escape before CSI is Alt", "\x1b\x1b[A", {0, 0x98}},
      {"escape before SS3 is Alt", "\x1b\x1bOB", {0, 0xA0}},
      {"escape before tilde form is Alt", "\x1b\x1b[3~", {0, 0xA3}},
      {"rxvt Shift-Up", "\x1b[a", {0, 0x48}},
      {"rxvt Ctrl-Up", "\x1bOa", {0, 0x8D}},
      {"rxvt Ctrl-Left", "\x1bOd", {0, 0x73}},
      {"rxvt Ctrl-Ins", "\x1b[2^", {0, 0x92}},
      {"rxvt Ctrl-Home", "\x1b[7^", {0, 0x77}},
      {"rxvt Shift-Del", "\x1b[3$", {0, 0x53}},
      {"Shift-Tab", "\x1b[Z", {0, 0x0F}},
  });
}

TEST(KeyDecoderTest, FunctionKeys) {
  CheckCases({
      {"SS3 F1", "\x1bOP", {0, 0x3B}},
      {"SS3 F2", "\x1bOQ", {0, 0x3C}},
      {"SS3 F3", "\x1bOR", {0, 0x3D}},
      {"SS3 F4", "\x1bOS", {0, 0x3E}},
      {"VT220 F1", "\x1b[11~", {0, 0x3B}},
      {"VT220 F2", "\x1b[12~", {0, 0x3C}},
      {"VT220 F3", "\x1b[13~", {0, 0x3D}},
      {"VT220 F4", "\x1b[14~", {0, 0x3E}},
      {"F5", "\x1b[15~", {0, 0x3F}},
      {"F6", "\x1b[17~", {0, 0x40}},
      {"F7", "\x1b[18~", {0, 0x41}},
      {"F8", "\x1b[19~", {0, 0x42}},
      {"F9", "\x1b[20~", {0, 0x43}},
      {"F10", "\x1b[21~", {0, 0x44}},
      {"F11", "\x1b[23~", {0, 0x85}},
      {"F12", "\x1b[24~", {0, 0x86}},
      {"Linux F1", "\x1b[[A", {0, 0x3B}},
      {"Linux F3", "\x1b[[C", {0, 0x3D}},
      {"Linux F5", "\x1b[[E", {0, 0x3F}},
      {"Shift-F1", "\x1b[1;2P", {0, 0x54}},
      {"Shift-F5", "\x1b[15;2~", {0, 0x58}},
      {"Shift-F10", "\x1b[21;2~", {0, 0x5D}},
      {"Ctrl-F1", "\x1b[1;5P", {0, 0x5E}},
      {"Ctrl-F2", "\x1b[1;5Q", {0, 0x5F}},
      {"Ctrl-F6", "\x1b[17;5~", {0, 0x63}},
      {"Ctrl-F10", "\x1b[21;5~", {0, 0x67}},
      {"Alt-F1", "\x1b[1;3P", {0, 0x68}},
      {"Alt-F4", "\x1b[1;3S", {0, 0x6B}},
      {"Alt-F10", "\x1b[21;3~", {0, 0x71}},
      {"Shift-F11", "\x1b[23;2~", {0, 0x87}},
      {"Shift-F12", "\x1b[24;2~", {0, 0x88}},
      {"Ctrl-F11", "\x1b[23;5~", {0, 0x89}},
      {"Ctrl-F12", "\x1b[24;5~", {0, 0x8A}},
      {"Alt-F11", "\x1b[23;3~", {0, 0x8B}},
      {"Alt-F12", "\x1b[24;3~", {0, 0x8C}},
      {"SS3 Shift-F1", "\x1bO2P", {0, 0x54}},
      {"VT220 F13 is Shift-F3", "\x1b[25~", {0, 0x56}},
      {"VT220 F16 is Shift-F6", "\x1b[29~", {0, 0x59}},
      {"VT220 F20 is Shift-F10", "\x1b[34~", {0, 0x5D}},
      {"Alt before Linux F2", "\x1b\x1b[[B", {0, 0x69}},
  });
}

TEST(KeyDecoderTest, AltWithAKey) {
  CheckCases({
      {"Alt-Q", "\x1bq", {0, 0x10}},
      {"Alt-Shift-Q", "\x1bQ", {0, 0x10}},
      {"Alt-P", "\x1bp", {0, 0x19}},
      {"Alt-A",
       "\x1b"
       "a",
       {0, 0x1E}},
      {"Alt-L", "\x1bl", {0, 0x26}},
      {"Alt-Z", "\x1bz", {0, 0x2C}},
      {"Alt-M", "\x1bm", {0, 0x32}},
      {"Alt-1",
       "\x1b"
       "1",
       {0, 0x78}},
      {"Alt-9",
       "\x1b"
       "9",
       {0, 0x80}},
      {"Alt-0",
       "\x1b"
       "0",
       {0, 0x81}},
      {"Alt-minus", "\x1b-", {0, 0x82}},
      {"Alt-equals", "\x1b=", {0, 0x83}},
      {"Alt-Backspace", "\x1b\x7F", {0, 0x0E}},
      {"Alt-Enter", "\x1b\r", {0, 0x1C}},
      {"Alt-Й is Alt-Q", "\x1bй", {0, 0x10}},
      {"Alt-Ф is Alt-A", "\x1bФ", {0, 0x1E}},
      {"Alt-я is Alt-Z", "\x1bя", {0, 0x2C}},
      {"Alt-Ь is Alt-M", "\x1bЬ", {0, 0x32}},
      {"Alt-ё is Alt-backquote", "\x1bё", {0, 0x29}},
      {"Alt-Space is Esc then a blank", "\x1b ", {27, ' '}},
      {"Alt-numero is Esc then the sign", "\x1b№", {27, 0xFC}},
      {"Esc then Ctrl-A", "\x1b\x01", {27, 1}},
      {"Esc then the quit key", "\x1b\x1C", {27, Input::Break()}},
      {"Esc then a stray byte", "\x1b\x80x", {27, 'x'}},
      {"Esc then bad UTF-8", "\x1b\xD0x", {27, 'x'}},
      {"two escapes then a letter", "\x1b\x1bx", {27, 0, 0x2D}},
  });
}

TEST(KeyDecoderTest, UnknownSequencesAreDropped) {
  CheckCases({
      {"unknown tilde number", "\x1b[99~x", {'x'}},
      {"keypad 5", "\x1b[Ex", {'x'}},
      {"unknown final", "\x1b[1;5Xx", {'x'}},
      {"private parameters", "\x1b[?1;2cx", {'x'}},
      {"intermediate byte", "\x1b[1 qx", {'x'}},
      {"unknown SS3", "\x1bOzx", {'x'}},
      {"too many parameters",
       "\x1b[1;5;5A"
       "x",
       {'x'}},
      {"bracketed paste marks", "\x1b[200~hi\x1b[201~", {'h', 'i'}},
      {"very long parameters", "\x1b[" + std::string(100, '1') + "Ax", {'x'}},
      {"Linux form with a bad letter", "\x1b[[Zx", {'x'}},
      {"Linux form with a digit", "\x1b[[1x", {'x'}},
  });
}

TEST(KeyDecoderTest, UnfinishedSequences) {
  struct Unfinished {
    const char* what;
    std::string bytes;
    InputList codes;  // after the timeout
  };
  const Unfinished cases[] = {
      {"Esc alone", "\x1b", {27}},
      {"Esc twice", "\x1b\x1b", {27, 27}},
      {"ESC [ alone is Alt-[", "\x1b[", {0, 0x1A}},
      {"ESC O alone is Alt-O", "\x1bO", {0, 0x18}},
      {"parameters without a final", "\x1b[1;5", {}},
      {"SS3 with a modifier only", "\x1bO5", {}},
      {"Linux form cut short", "\x1b[[", {}},
      {"UTF-8 cut short", "\xD1", {}},
      {"Alt with UTF-8 cut short", "\x1b\xD1", {27}},
  };
  for (const Unfinished& c : cases) {
    const Decoded d = Decode(c.bytes);
    EXPECT_TRUE(d.pending) << c.what;
    EXPECT_EQ(d.codes, c.codes) << c.what;
  }
}

TEST(KeyDecoderTest, AByteOutsideASequenceEndsIt) {
  CheckCases({
      {"new escape", "\x1b[1\x1b[A", {0, 0x48}},
      {"control key", "\x1b[1\x03", {3}},
      {"quit key", "\x1b[1;\x1C", {Input::Break()}},
      {"UTF-8 letter", "\x1b[1ф", {0xE4}},
      {"SS3 then a control key is Alt-O", "\x1bO\r", {0, 0x18, 13}},
      {"Linux form then Enter", "\x1b[[\r", {13}},
  });
}

TEST(KeyDecoderTest, PendingOnlyWhileASequenceIsUnfinished) {
  KeyDecoder decoder;
  InputList out;
  EXPECT_FALSE(decoder.Pending());
  decoder.Feed('a', out);
  EXPECT_FALSE(decoder.Pending());
  for (const char c : std::string("\x1b[1;5")) {
    decoder.Feed(static_cast<uint8_t>(c), out);
    EXPECT_TRUE(decoder.Pending());
  }
  decoder.Feed('A', out);
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(out, (InputList{'a', 0, 0x8D}));
}

TEST(KeyDecoderTest, ResetForgetsTheSequenceInHand) {
  KeyDecoder decoder;
  InputList out;
  decoder.Feed(0x1B, out);
  decoder.Feed('[', out);
  decoder.Reset();
  EXPECT_FALSE(decoder.Pending());
  decoder.Feed('A', out);
  EXPECT_EQ(out, InputList{'A'});
}

}  // namespace
}  // namespace zim
