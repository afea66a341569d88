// End to end: the console on a real terminal. The ways the program ends other
// than the return prompt (the break key and its signals, other terminating
// signals, run-time error stops, the end of input), line entry, a session
// scripted through a pipe, the terminal after the end, resizes and a window
// larger than the screen.
#include <signal.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_fixture.h"

namespace zim_e2e {
namespace {

constexpr int kBreakStatus = 255;

// --- The break key ---------------------------------------------------------

enum class Where { kTitle, kInstructions, kMenu, kNumberEntry };
enum class How { kQuitKey, kSigint, kSigquit };

struct BreakCase {
  std::string name;
  Where where;
  How how;
  std::string screen;  // with "^C" at the cursor
};

void PrintTo(const BreakCase& c, std::ostream* os) {
  *os << c.name;
}

class BreakKey : public E2eParamTest<BreakCase> {};

TEST_P(BreakKey, EndsWithStatus255AndTheTerminalRestored) {
  const BreakCase& c = GetParam();
  ASSERT_TRUE(Start());
  switch (c.where) {
    case Where::kTitle:
      ASSERT_TRUE(ShowsScreen(zim(), "title"));
      break;
    case Where::kInstructions:
      ASSERT_TRUE(ReachInstructions());
      break;
    case Where::kMenu:
      ASSERT_TRUE(ReachMenu());
      break;
    case Where::kNumberEntry:
      ASSERT_TRUE(ReachMenu());
      ASSERT_TRUE(Run({Text("L", "selection"), Text("a"), Text("12", "nand_typed_12")}));
      break;
  }
  switch (c.how) {
    case How::kQuitKey:
      zim().Key("C-\\");
      break;
    case How::kSigint:
    case How::kSigquit: {
      const auto pid = zim().ProgramPid(kExitTimeout);
      ASSERT_TRUE(pid.has_value()) << "the program's process id was not recorded";
      ASSERT_EQ(kill(*pid, c.how == How::kSigint ? SIGINT : SIGQUIT), 0);
      break;
    }
  }
  EXPECT_TRUE(EndedWith(kBreakStatus));
  EXPECT_TRUE(ShowsScreen(zim(), c.screen, CursorCheck::kIgnore));
}

INSTANTIATE_TEST_SUITE_P(
    Everywhere, BreakKey,
    ::testing::Values(BreakCase{"QuitKeyOnTitle", Where::kTitle, How::kQuitKey, "title_break"},
                      BreakCase{"SigintOnInstructions", Where::kInstructions, How::kSigint, "instructions_break"},
                      BreakCase{"SigquitOnMenu", Where::kMenu, How::kSigquit, "menu_break"},
                      BreakCase{"QuitKeyOnMenu", Where::kMenu, How::kQuitKey, "menu_break"},
                      // The typed characters stay; "^C" follows them.
                      BreakCase{"QuitKeyInNumberEntry", Where::kNumberEntry, How::kQuitKey, "nand_break"}),
    NameOfCase());

// Other terminating signals end the program too, with the terminal restored.
class TerminatingSignal : public E2eParamTest<int> {};

TEST_P(TerminatingSignal, EndsTheProgramWithTheTerminalRestored) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ReachMenu());
  const auto pid = zim().ProgramPid(kExitTimeout);
  ASSERT_TRUE(pid.has_value()) << "the program's process id was not recorded";
  ASSERT_EQ(kill(*pid, GetParam()), 0);
  EXPECT_TRUE(EndedWith(std::nullopt));
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminatingSignal, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGHUP");
                         });

// --- Line entry on the terminal ----------------------------------------------

struct LineEntryCase {
  std::string name;
  std::vector<Step> steps;  // from the main menu
  std::string screen;
};

void PrintTo(const LineEntryCase& c, std::ostream* os) {
  *os << c.name;
}

class LineEntry : public E2eParamTest<LineEntryCase> {};

TEST_P(LineEntry, EditsAndSkipsAsTyped) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ReachMenu());
  EXPECT_TRUE(Run(GetParam().steps));
}

const std::string kLongR1 = "10000 " + std::string(125, 'a');
const std::string kR1ToColumn80 = "10000 " + std::string(33, 'a');

INSTANTIATE_TEST_SUITE_P(
    Keys, LineEntry,
    ::testing::Values(
        // Ctrl-A and Escape clear the line, Backspace and Ctrl-S take back one
        // character, Ctrl-C and Ctrl-Z are ignored, Ctrl-D brings back one character of
        // the previous line. The word after the number is ignored.
        LineEntryCase{"EditingKeys",
                      {Text("L", "selection"), Text("a"), Text("77"), Press("C-c"), Press("C-a"), Text("199"),
                       Press("BSpace"), Press("C-s"), Text("000 Ом"), Press("Enter"), Text("55"),
                       Press("Escape", "nand_edited_c1_cleared"), Press("C-z"), Press("C-d"), Press("Enter")},
                      "nand_edited"},
        // An empty line is passed over: the value is awaited on the next row.
        LineEntryCase{"EmptyLine",
                      {Text("L", "selection"), Text("c"), Press("Enter"), Text("100000"), Press("Enter"), Text("1"),
                       Press("Enter")},
                      "inverter_empty_line"},
        // At most 126 characters; the echo wraps after column 80.
        LineEntryCase{"LongLine",
                      {Text("N", "ne555_prompt"), Text(kLongR1), Press("Enter"), Text("1"), Press("Enter")},
                      "ne555_long_r1"},
        LineEntryCase{"LineToColumn80",
                      {Text("N", "ne555_prompt"), Text(kR1ToColumn80), Press("Enter"), Text("1"), Press("Enter")},
                      "ne555_r1_to_column_80"}),
    [](const ::testing::TestParamInfo<LineEntryCase>& info) { return info.param.name; });

// --- The last row ------------------------------------------------------------

// When the program ends with the cursor on the last row, the screen stays as
// it is: nothing more is scrolled.
TEST_F(E2eTest, EndingWithTheCursorOnTheLastRowScrollsNothing) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ReachMenu());
  ASSERT_TRUE(Run({Text("N"), Text("10000"), Press("Enter"), Text("1"), Press("Enter", "ne555_10000_1"), Text("q")}));
  EXPECT_TRUE(EndedWith(0));
  EXPECT_TRUE(ShowsScreen(zim(), "ne555_10000_1", CursorCheck::kIgnore));
}

// After the break the screen has scrolled only for the line end of "^C".
TEST_F(E2eTest, BreakWithTheCursorOnTheLastRowScrollsOnlyForItsLineEnd) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ReachMenu());
  ASSERT_TRUE(Run({Text("L", "selection"), Text("x", "selection_wrong1"), Press("C-\\")}));
  EXPECT_TRUE(EndedWith(kBreakStatus));
  EXPECT_TRUE(ShowsScreen(zim(), "selection_wrong1_break", CursorCheck::kIgnore));
}

// --- Run-time error stops --------------------------------------------------

struct StopCase {
  std::string name;
  std::vector<Step> steps;  // from the main menu
  std::string screen;       // with the error report
  int status;
};

void PrintTo(const StopCase& c, std::ostream* os) {
  *os << c.name;
}

class RunTimeErrorStop : public E2eParamTest<StopCase> {};

TEST_P(RunTimeErrorStop, ReportsOnTheRowBelowAndEndsWithItsCode) {
  const StopCase& c = GetParam();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ReachMenu());
  ASSERT_TRUE(Run(c.steps));
  EXPECT_TRUE(EndedWith(c.status));
  EXPECT_TRUE(ShowsScreen(zim(), c.screen, CursorCheck::kIgnore));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, RunTimeErrorStop,
    ::testing::Values(
        // Not a number: stops once Enter is pressed, before the C1 prompt.
        StopCase{"InvalidNumber106", {Text("N", "ne555_prompt"), Text("12abc"), Press("Enter")}, "ne555_error106", 106},
        // R1 = 0 is accepted; the division by zero comes after C1.
        StopCase{"DivisionByZero200",
                 {Text("L", "selection"), Text("a"), Text("0"), Press("Enter", "nand_c1_prompt_after_0"), Text("1"),
                  Press("Enter")},
                 "nand_error200",
                 200},
        // Too large to store: stops as soon as R1 is entered.
        StopCase{"Overflow205",
                 {Text("S", "multivibrator_prompt"), Text("1E39"), Press("Enter")},
                 "multivibrator_error205",
                 205}),
    NameOfCase());

// --- Standard input from a pipe --------------------------------------------

// The keys as CP866 bytes, LF for Enter: any key on the title, "е" (0xA5)
// for the table, any key back, Enter for the menu, "д" (0xA4) for the
// circuit selection, "Ф" (0x94) for NAND, R1 = 1000, C1 = 1, and Enter at
// the return prompt to end.
constexpr const char* kScriptedRun = R"(printf 'q\245x\n\244\2241000\n1\n\n' | "$ZIM")";

TEST_F(E2eTest, PipedSessionRunsACalculationAndEndsWithStatusZero) {
  ASSERT_TRUE(Start(kScriptedRun));
  EXPECT_TRUE(EndedWith(0));
  EXPECT_TRUE(ShowsScreen(zim(), "nand_1000_1", CursorCheck::kIgnore));
}

TEST_F(E2eTest, AfterTheEndTheShellGoesOnBelowInTheDefaultColors) {
  ASSERT_TRUE(Start(std::string(kScriptedRun) + "; s=$?; printf X; exit $s"));
  EXPECT_TRUE(EndedWith(0));
  // The last screen stays; what the shell writes next comes below it.
  EXPECT_TRUE(ShowsScreen(zim(), "nand_1000_1_then_shell", CursorCheck::kIgnore));
  const Capture screen = zim().CaptureScreen();
  int found = 0;
  for (int row = 0; row < kRows; ++row) {
    const Cell& cell = screen.cells[row][0];
    if (cell.ch == U'X') {
      found = row + 1;
      EXPECT_EQ(cell.fg, kDefaultColor) << "the text colour was not reset";
      EXPECT_EQ(cell.bg, kDefaultColor) << "the background colour was not reset";
    }
  }
  EXPECT_GE(found, 24) << "the shell's output is not at column 1 below the last screen";
}

TEST_F(E2eTest, EndOfPipedInputEndsWithStatus255) {
  ASSERT_TRUE(Start(R"(printf 'q' | "$ZIM")"));
  EXPECT_TRUE(EndedWith(kBreakStatus));
  EXPECT_TRUE(ShowsScreen(zim(), "instructions_eof", CursorCheck::kIgnore));
}

// --- A window larger than the screen ----------------------------------------

// True once some row of the screen contains `text`.
bool ScreenContains(TmuxSession& session, const std::u32string& text) {
  const auto deadline = std::chrono::steady_clock::now() + kScreenTimeout;
  do {
    const Capture screen = session.CaptureScreen();
    for (const auto& row : screen.cells) {
      std::u32string line;
      for (const Cell& cell : row) line.push_back(cell.ch);
      if (line.find(text) != std::u32string::npos) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

// A short window follows the cursor up and down.
TEST_F(E2eTest, AfterAResizeTheScreenIsDrawnAgain) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ReachMenu());
  zim().Resize(kColumns, 15);
  // A wrong key on the short window: its report shows near the cursor.
  zim().Key("Escape");
  ASSERT_TRUE(ScreenContains(zim(), U"Не так нажаль!!!"));
  zim().Resize(kColumns, kRows);
  EXPECT_TRUE(ShowsScreen(zim(), "menu_wrong1"));
}

// A window narrower than the screen shows the notice instead; keys typed
// meanwhile are taken, and the screen comes back once the window is wide
// enough.
TEST_F(E2eTest, ANarrowWindowShowsTheNoticeUntilItIsWideEnough) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ReachMenu());
  zim().Resize(60, 20);
  ASSERT_TRUE(ShowsScreen(zim(), "narrow_60x20"));
  zim().Key("Escape");  // a wrong key, reported on the screen not seen
  zim().Resize(30, 8);
  ASSERT_TRUE(ShowsScreen(zim(), "narrow_30x8"));
  zim().Resize(kColumns, kRows);
  ASSERT_TRUE(ShowsScreen(zim(), "menu_wrong1"));
  zim().Resize(79, kRows);
  zim().Type("N");  // the NE555, chosen while narrow
  zim().Resize(kColumns, kRows);
  EXPECT_TRUE(ShowsScreen(zim(), "ne555_prompt"));
}

// Started on a narrow window, the program shows the notice at once, and its
// break key leaves it from there.
TEST_F(E2eTest, StartedNarrowTheNoticeShowsAndTheBreakKeyLeaves) {
  ASSERT_TRUE(Start(kRunZim, 30, 8));
  ASSERT_TRUE(ShowsScreen(zim(), "narrow_30x8"));
  zim().Key("C-\\");
  EXPECT_TRUE(EndedWith(kBreakStatus));
}

TEST_F(E2eTest, OnALargerWindowTheScreenStandsTopLeftAndScrollsAtRow25) {
  ASSERT_TRUE(Start(kRunZim, 100, 30));
  ASSERT_TRUE(ReachMenu());
  EXPECT_TRUE(Run({Press("Escape", "menu_wrong1"), Press("Escape", "menu_wrong2"), Press("Escape", "menu_wrong3"),
                   Press("Escape", "menu_wrong4")}));
}

}  // namespace
}  // namespace zim_e2e
