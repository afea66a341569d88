// The console operations over a scripted device: key reads, number entry,
// the break key, the end of input and the run-time error report.
#include "console/console.h"

#include <gtest/gtest.h>

#include <string>

#include "console/program_stop.h"
#include "support/scripted_device.h"

namespace zim {
namespace {

using testing::Codes;
using testing::kScriptBreak;
using testing::RowColor;
using testing::RowText;
using testing::ScriptedDevice;

constexpr int kEnter = 13;

// Runs `body` and returns the exit status of the stop it ends in, or -1.
template <typename Body>
int StopStatus(Body body) {
  try {
    body();
  } catch (const ProgramStop& stop) {
    return stop.status;
  }
  return -1;
}

TEST(ConsoleTest, GetKeyDeliversCodesInOrderAndShowsTheScreenFirst) {
  ScriptedDevice device({'a', 0, 0x53, 0xE4});
  Console console(device);
  console.WriteText("x");
  EXPECT_EQ(console.GetKey(), 'a');
  EXPECT_EQ(device.presented().At(1, 1).glyph, 'x');
  EXPECT_EQ(console.GetKey(), 0);
  EXPECT_EQ(console.GetKey(), 0x53);
  EXPECT_EQ(console.GetKey(), 0xE4);
  EXPECT_EQ(console.screen().CursorColumn(), 2);  // nothing echoed
}

TEST(ConsoleTest, BreakKeyWritesCaretCAtTheCursorAndStopsWith255) {
  ScriptedDevice device({kScriptBreak, 'a', 'b'});
  Console console(device);
  console.SetTextColor(14);
  console.MoveCursor(5, 3);
  EXPECT_EQ(StopStatus([&] { console.GetKey(); }), 255);
  EXPECT_EQ(RowText(device.presented(), 3), "    ^C");
  EXPECT_EQ(device.presented().CursorRow(), 4);
  EXPECT_EQ(device.presented().CursorColumn(), 1);
  EXPECT_EQ(device.remaining(), 0u);  // keys typed ahead are dropped
}

TEST(ConsoleTest, BreakKeyTakesEffectAtTheNextOutput) {
  ScriptedDevice device({'a'});
  Console console(device);
  device.Break();
  EXPECT_EQ(StopStatus([&] { console.WriteLine("never shown"); }), 255);
  EXPECT_EQ(RowText(device.presented(), 1), "^C");
}

TEST(ConsoleTest, EndOfInputEndsLikeTheBreakKey) {
  ScriptedDevice device({'1'});
  Console console(device);
  EXPECT_EQ(console.GetKey(), '1');
  EXPECT_EQ(StopStatus([&] { console.GetKey(); }), 255);
  EXPECT_EQ(RowText(device.presented(), 1), "^C");
}

TEST(ConsoleTest, RunTimeErrorReportAtTheCursorInTheColoursInForce) {
  ScriptedDevice device;
  Console console(device);
  console.SetTextColor(11);
  console.MoveCursor(1, 7);
  console.SetErrorAddress({0x0004, 0x000B});
  EXPECT_EQ(StopStatus([&] { console.RunTimeErrorStop(205); }), 205);
  EXPECT_EQ(RowText(device.presented(), 7), "Ошибка выполнения 205 по адресу 0004:000B.");
  EXPECT_EQ(RowColor(device.presented(), 7), 11);
  EXPECT_EQ(device.presented().CursorRow(), 8);
  EXPECT_EQ(device.presented().CursorColumn(), 1);
}

// ---- Number entry ---------------------------------------------------------------

struct NumberCase {
  const char* name;
  std::vector<int> keys;
  const char* value;  // as a decimal for ParseNumberWord
};

TEST(ConsoleTest, ReadNumberLineTakesTheFirstWord) {
  auto keys = [](const std::string& text) {
    std::vector<int> codes = Codes(text);
    codes.push_back(kEnter);
    return codes;
  };
  const NumberCase cases[] = {
      {"words after the number", keys("  12   abc"), "12"},
      {"point alone", keys("."), "0"},
      {"signed exponent", keys("-0.5e1"), "-5"},
      {"plus sign", keys("+7"), "7"},
      {"edited", {'9', 8, '4', '2', kEnter}, "42"},
      {"tab is ignored, not a blank", {'1', 9, '2', kEnter}, "12"},
  };
  for (const NumberCase& c : cases) {
    ScriptedDevice device(c.keys);
    Console console(device);
    EXPECT_EQ(console.ReadNumberLine(), *ParseNumberWord(c.value)) << c.name;
  }
}

TEST(ConsoleTest, EmptyLinesArePassedOverOneRowLower) {
  ScriptedDevice device({kEnter, ' ', ' ', kEnter, '5', kEnter});
  Console console(device);
  console.WriteText("R1= ");
  EXPECT_EQ(console.ReadNumberLine(), ExtendedFromInt(5));
  EXPECT_EQ(RowText(console.screen(), 1), "R1=");
  EXPECT_EQ(RowText(console.screen(), 2), "");
  EXPECT_EQ(RowText(console.screen(), 3), "5");
  EXPECT_EQ(console.screen().CursorRow(), 4);
  EXPECT_EQ(console.screen().CursorColumn(), 1);
}

TEST(ConsoleTest, EchoIsErasedAcrossARowBoundary) {
  ScriptedDevice device;
  Console console(device);
  console.MoveCursor(78, 2);
  for (int code : Codes("12345")) device.Press(code);
  for (int i = 0; i < 4; ++i) device.Press(8);
  device.Press(kEnter);
  EXPECT_EQ(console.ReadNumberLine(), ExtendedFromInt(1));
  EXPECT_EQ(RowText(console.screen(), 2), std::string(77, ' ') + "1");
  EXPECT_EQ(RowText(console.screen(), 3), "");
}

TEST(ConsoleTest, WordIsCutAfter64Characters) {
  // 64 digits of a valid number followed by letters: the letters are cut off.
  std::string word = "1" + std::string(63, '0') + "abc";
  std::vector<int> keys = Codes(word);
  keys.push_back(kEnter);
  ScriptedDevice device(keys);
  Console console(device);
  EXPECT_EQ(console.ReadNumberLine(), *ParseNumberWord("1E63"));
}

TEST(ConsoleTest, MalformedWordStopsWith106BelowTheTypedLine) {
  for (const char* word : {"1,5", "12abc", "1E", "E5", "1E4999", "--1"}) {
    std::vector<int> keys = Codes(word);
    keys.push_back(kEnter);
    keys.push_back('7');  // never read
    ScriptedDevice device(keys);
    Console console(device);
    console.SetTextColor(11);
    console.MoveCursor(1, 16);
    console.WriteText("R1= ");
    console.SetErrorAddress({1, 8});
    EXPECT_EQ(StopStatus([&] { console.ReadNumberLine(); }), 106) << word;
    EXPECT_EQ(RowText(device.presented(), 16), std::string("R1= ") + word) << word;
    EXPECT_EQ(RowText(device.presented(), 17), "Ошибка выполнения 106 по адресу 0001:0008.") << word;
    EXPECT_EQ(device.remaining(), 1u) << word;
  }
}

TEST(ConsoleTest, BreakDuringNumberEntry) {
  ScriptedDevice device({'1', '2', kScriptBreak, kEnter});
  Console console(device);
  EXPECT_EQ(StopStatus([&] { console.ReadNumberLine(); }), 255);
  EXPECT_EQ(RowText(device.presented(), 1), "12^C");
}

TEST(ConsoleTest, WriteNumberWritesTheFormattedText) {
  ScriptedDevice device;
  Console console(device);
  console.WriteNumber(*ParseNumberWord("5.2"), 6, 2);
  console.WriteNumber(*ParseNumberWord("-0.00001"), 2, 4);
  EXPECT_EQ(RowText(console.screen(), 1), "  5.20-0.0000");
}

}  // namespace
}  // namespace zim
