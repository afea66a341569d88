// The console operations on the screen model: number entry key by key, the
// run-time error report, the break key's text and number output.
#include "screen/console.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "number/decimal_input.h"
#include "screen/number_line_reader.h"
#include "screen/program_stop.h"
#include "support/core_session.h"

namespace zim {
namespace {

using namespace std::string_view_literals;
using zim_test::Keys;
using zim_test::RowText;

// Feeds `script` to a number reader on `console`; the value, if a line gave
// one, or the exit status of the stop it ended in.
struct Entry {
  std::optional<Extended> value;
  std::optional<int> stop;
  // Counted before the key is fed, so the key that yields the value or throws the stop is
  // included.
  std::size_t keys_taken = 0;
};

// Feeding ends at the first value or stop, and keys after it stay untaken. Both optionals stay
// empty when the script runs out with the line unfinished.
Entry Type(Console& console, NumberLineReader& reader, std::string_view script) {
  Entry entry;
  // Begin comes before each script, yet the reader keeps its previous line across it: the recall
  // test types several scripts at one reader.
  reader.Begin();
  try {
    for (const uint8_t code : Keys(script)) {
      ++entry.keys_taken;
      entry.value = reader.Feed(console, code);
      if (entry.value) break;
    }
  } catch (const ProgramStop& stop) {
    entry.stop = stop.status;
  }
  return entry;
}

struct NumberCase {
  const char* name;
  // A view carries its own length, which matters because a script may hold zero bytes: an extended
  // key is a zero followed by its scan code.
  std::string_view keys;
  const char* value;  // as a decimal for ParseNumberWord
};

TEST(ConsoleTest, NumberEntryTakesTheFirstWord) {
  // Control codes are split from a following digit because a hex escape swallows every hex digit
  // after it. In the Left case 1 and 2 are typed, zero-K removes the 2, zero-H does nothing and 3
  // follows, which gives 13.
  const NumberCase cases[] = {
      {"words after the number", "  12   abc\r"sv, "12"},
      {"point alone", ".\r"sv, "0"},
      {"signed exponent", "-0.5e1\r"sv, "-5"},
      {"plus sign", "+7\r"sv, "7"},
      {"edited", "9\b42\r"sv, "42"},
      {"Ctrl-S takes back one",
       "95\x13"
       "1\r"sv,
       "91"},
      {"Esc clears the line",
       "95\x1b"
       "3\r"sv,
       "3"},
      {"Ctrl-A clears the line",
       "95\x01"
       "3\r"sv,
       "3"},
      {"tab and Ctrl-C are ignored, not blanks",
       "1\t\x03"
       "2\r"sv,
       "12"},
      {"Left takes back one, other scan codes are ignored", "12\0K\0H3\r"sv, "13"},
      {"empty lines are passed over", "\r  \r5\r"sv, "5"},
      {"64 digits and letters cut after the 64th",
       "1000000000000000000000000000000000000000000000000000000000000000abc\r"sv, "1E63"},
  };
  for (const NumberCase& c : cases) {
    Console console;
    NumberLineReader reader;
    const Entry entry = Type(console, reader, c.keys);
    // The value has to come with the last key and no earlier: in the empty-line case the first two
    // Enters must yield nothing.
    EXPECT_EQ(entry.keys_taken, Keys(c.keys).size()) << c.name;
    // ASSERT leaves the test here, before the next line could dereference an empty optional.
    ASSERT_TRUE(entry.value) << c.name;
    EXPECT_EQ(*entry.value, *ParseNumberWord(c.value)) << c.name;
  }
}

TEST(ConsoleTest, RecallBringsBackThePreviousLine) {
  Console console;
  NumberLineReader reader;
  // Each step below recalls the line typed just before it, so console and reader are shared and
  // the order of the steps matters.
  ASSERT_TRUE(Type(console, reader, "1234 x\r"sv).value);
  // Ctrl-D one character of the previous line, Ctrl-F the rest; Right and
  // End likewise.
  EXPECT_EQ(*Type(console, reader, "\x04\x04\r"sv).value, ExtendedFromInt(12));
  // From the current position on: "9", then the "2" of "12".
  EXPECT_EQ(*Type(console, reader, "9\x06\r"sv).value, ExtendedFromInt(92));
  // The previous line is now 92: Right brings back the 9 and End the remaining 2.
  EXPECT_EQ(*Type(console, reader, "\0M\0O\r"sv).value, ExtendedFromInt(92));
}

TEST(ConsoleTest, EmptyLinesArePassedOverOneRowLower) {
  Console console;
  NumberLineReader reader;
  console.WriteText("R1= ");
  // Three Enters, three rows down: the prompt stays on row 1, the blanks are typed on row 2, the 5
  // lands on row 3 and the cursor ends on row 4.
  EXPECT_EQ(*Type(console, reader, "\r  \r5\r"sv).value, ExtendedFromInt(5));
  EXPECT_EQ(RowText(console.screen(), 1), "R1=");
  EXPECT_EQ(RowText(console.screen(), 2), "");
  EXPECT_EQ(RowText(console.screen(), 3), "5");
  EXPECT_EQ(console.screen().CursorRow(), 4);
  EXPECT_EQ(console.screen().CursorColumn(), 1);
}

TEST(ConsoleTest, EchoIsErasedAcrossARowBoundary) {
  Console console;
  NumberLineReader reader;
  // On an 80-column row 1, 2 and 3 fill columns 78 to 80 while 4 and 5 wrap to row 3, so the four
  // backspaces must cross back over the boundary.
  console.MoveCursor(78, 2);
  EXPECT_EQ(*Type(console, reader, "12345\b\b\b\b\r"sv).value, ExtendedFromInt(1));
  EXPECT_EQ(RowText(console.screen(), 2), std::string(77, ' ') + "1");
  EXPECT_EQ(RowText(console.screen(), 3), "");
}

TEST(ConsoleTest, MalformedWordStopsWith106BelowTheTypedLine) {
  for (const char* word : {"1,5", "12abc", "1E", "E5", "1E4999", "--1", "$10"}) {
    Console console;
    NumberLineReader reader;
    console.SetTextColor(PcColor::kLightCyan);
    console.MoveCursor(1, 16);
    console.WriteText("R1= ");
    console.SetErrorAddress({1, 8});
    // The 7 after Enter must stay untaken, which is why one less than the script's length is
    // expected below.
    const std::string keys = std::string(word) + "\r7";
    const Entry entry = Type(console, reader, keys);
    // An empty optional never equals a number, so a word that was wrongly accepted fails here as
    // well.
    EXPECT_EQ(entry.stop, 106) << word;
    EXPECT_EQ(entry.keys_taken, keys.size() - 1) << word;  // the stop comes with Enter
    EXPECT_EQ(RowText(console.screen(), 16), std::string("R1= ") + word) << word;
    EXPECT_EQ(RowText(console.screen(), 17), "Ошибка выполнения 106 по адресу 0001:0008.") << word;
    EXPECT_EQ(console.screen().At(1, 17).text_color, 11) << word;
  }
}

TEST(ConsoleTest, RunTimeErrorReportAtTheCursorInTheColorsInForce) {
  Console console;
  console.SetBackgroundColor(PcColor::kBlue);
  console.SetTextColor(PcColor::kLightCyan);
  console.MoveCursor(1, 7);
  console.SetErrorAddress({0x0004, 0x000B});
  std::optional<int> status;
  try {
    console.RunTimeErrorStop(205);
  } catch (const ProgramStop& stop) {
    status = stop.status;
  }
  EXPECT_EQ(status, 205);
  EXPECT_EQ(RowText(console.screen(), 7), "Ошибка выполнения 205 по адресу 0004:000B.");
  // 11 and 1 are the palette numbers of light cyan and blue, set before the report was written.
  EXPECT_EQ(console.screen().At(1, 7).text_color, 11);
  EXPECT_EQ(console.screen().At(1, 7).background, 1);
  EXPECT_EQ(console.screen().CursorRow(), 8);
  EXPECT_EQ(console.screen().CursorColumn(), 1);
}

TEST(ConsoleTest, BreakWritesCaretCAndALineEndAtTheCursor) {
  Console console;
  console.MoveCursor(5, 25);
  console.WriteText("12");
  std::optional<int> status;
  try {
    console.BreakStop();
  } catch (const ProgramStop& stop) {
    status = stop.status;
  }
  EXPECT_EQ(status, 255);
  // On the last row the line end scrolls the screen.
  EXPECT_EQ(RowText(console.screen(), 24), "    12^C");
  EXPECT_EQ(console.screen().CursorRow(), 25);
  EXPECT_EQ(console.screen().CursorColumn(), 1);
}

TEST(ConsoleTest, WriteNumberWritesTheFormattedText) {
  Console console;
  console.WriteNumber(*ParseNumberWord("5.2"), 6, 2);
  console.WriteNumber(*ParseNumberWord("-0.00001"), 2, 4);
  console.WriteNumber(*ParseNumberWord("0.125"), 6, 2);
  // A width of 6 pads on the left; seven characters overrun the width of 2 uncut, and the minus
  // stays although the digits round to zero. 0.125 is exact in binary, so 0.13 shows a tie going
  // away from zero.
  EXPECT_EQ(RowText(console.screen(), 1), "  5.20-0.0000  0.13");
}

}  // namespace
}  // namespace zim
