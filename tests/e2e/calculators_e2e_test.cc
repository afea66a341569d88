// End to end: whole calculations on each of the five circuits, the
// logic-gate circuit selection, and the return prompt after a calculation.
#include <ostream>
#include <string>
#include <vector>

#include "e2e/e2e_fixture.h"

namespace zim_e2e {
namespace {

// How the return prompt is answered, and what must follow.
enum class Then { kMenu, kEnd };

// The values typed and the screen they give.
struct TypedValues {
  std::string r1;
  std::string c1;
  std::string screen;  // the finished calculation
};

const TypedValues kNand{"1000", "1", "nand_1000_1"};
const TypedValues kNor{"4700", "0.1", "nor_4700_0.1"};
const TypedValues kInverter{"100000", "1", "inverter_100000_1"};
const TypedValues kNe555{"10000", "1", "ne555_10000_1"};
const TypedValues kMultivibrator{"10000", "1", "multivibrator_10000_1"};

struct CalculationCase {
  std::string name;
  std::vector<Step> reach;  // from the main menu into the calculator
  TypedValues values;
  Step leave;  // the answer at the return prompt
  Then then;
};

void PrintTo(const CalculationCase& c, std::ostream* os) {
  *os << c.name;
}

class Calculation : public E2eParamTest<CalculationCase> {};

TEST_P(Calculation, RunsToItsResultsAndTheReturnPrompt) {
  const CalculationCase& c = GetParam();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ReachMenu());
  ASSERT_TRUE(Run(c.reach));
  ASSERT_TRUE(Run({Text(c.values.r1), Press("Enter"), Text(c.values.c1), Press("Enter", c.values.screen)}));
  ASSERT_FALSE(zim().ExitStatus().has_value()) << "the program ended before the return prompt was answered";
  ASSERT_TRUE(Run({c.leave}));
  if (c.then == Then::kMenu) {
    EXPECT_TRUE(ShowsScreen(zim(), "menu"));
    EXPECT_FALSE(zim().ExitStatus().has_value()) << "Y must lead back to the menu, not end the program";
  } else {
    EXPECT_TRUE(EndedWith(0));
    // The last screen stays on view, unchanged.
    EXPECT_TRUE(ShowsScreen(zim(), c.values.screen, CursorCheck::kIgnore));
  }
}

const Step kToSelection = Text("L", "selection");

// Every code of a, b and c, and of Y at the return prompt, with a few of the
// keys that end the program there.
INSTANTIATE_TEST_SUITE_P(
    FiveCircuits, Calculation,
    ::testing::Values(
        // clang-format off
        CalculationCase{"NandLatinA", {kToSelection, Text("a")}, kNand, Press("Enter"), Then::kEnd},
        CalculationCase{"NandCyrillicEf", {kToSelection, Text("Ф")}, kNand, Text("y"), Then::kMenu},
        // F7 delivers 0, a wrong key, then 0x41 ("A").
        CalculationCase{"NandF7", {Text("l", "selection"), Press("F7")}, kNand, Text("n"), Then::kEnd},
        // Shift-F6 delivers 0, then 0x59 ("Y"): the 0 already ends the program.
        CalculationCase{"NandShiftF6", {kToSelection, Text("ф")}, kNand, Press("S-F6"), Then::kEnd},
        CalculationCase{"NorLatinB", {kToSelection, Text("b")}, kNor, Text("Y"), Then::kMenu},
        CalculationCase{"NorCyrillicI", {Text("Д", "selection"), Text("и")}, kNor, Press("Escape"), Then::kEnd},
        CalculationCase{"NorCyrillicCapitalI", {kToSelection, Text("И")}, kNor, Text("0"), Then::kEnd},
        CalculationCase{"NorF8", {kToSelection, Press("F8")}, kNor, Text("Н"), Then::kMenu},
        CalculationCase{"InverterLatinC", {kToSelection, Text("c")}, kInverter, Press("Space"), Then::kEnd},
        CalculationCase{"InverterCyrillicEs", {Text("д", "selection"), Text("С")}, kInverter, Text("н"), Then::kMenu},
        CalculationCase{"InverterCyrillicEsLower", {kToSelection, Text("с")}, kInverter, Press("Enter"), Then::kEnd},
        // The up arrow delivers 0, then 0x48: the 0 already ends the program.
        CalculationCase{"InverterF9", {kToSelection, Press("F9")}, kInverter, Press("Up"), Then::kEnd},
        CalculationCase{"Ne555", {Text("N")}, kNe555, Text("Y"), Then::kMenu},
        CalculationCase{"Multivibrator", {Text("ы")}, kMultivibrator, Text("y"), Then::kMenu},
        // Delete delivers 0, a wrong key, then 0x53 ("S").
        CalculationCase{"MultivibratorByDelete", {Press("DC")}, kMultivibrator, Text("н"), Then::kMenu}),
    // clang-format on
    NameOfCase());

TEST_F(E2eTest, CircuitSelectionReportsWrongKeysAndScrolls) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ReachMenu());
  ASSERT_TRUE(Run({
      kToSelection,
      // The picture fills the screen down to row 23: the first report already
      // scrolls by one row, every further one by two.
      Text("x", "selection_wrong1"),
      Press("Escape", "selection_wrong2"),
      // A main-menu letter is a wrong key here.
      Text("n", "selection_wrong3"),
  }));
  // The calculator starts on a cleared screen: nothing of the reports stays.
  EXPECT_TRUE(Run({Press("F7"), Text("1000"), Press("Enter"), Text("1"), Press("Enter", "nand_1000_1")}));
}

TEST_F(E2eTest, AfterYTheMenuStartsAnotherCalculation) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ReachMenu());
  ASSERT_TRUE(
      Run({Text("N"), Text("10000"), Press("Enter"), Text("1"), Press("Enter", "ne555_10000_1"), Text("Y", "menu")}));
  // Nothing carries over from the first run.
  ASSERT_TRUE(Run({Text("S", "multivibrator_prompt"), Text("10000"), Press("Enter"), Text("1"),
                   Press("Enter", "multivibrator_10000_1"), Text("Y", "menu")}));
  ASSERT_TRUE(Run({kToSelection, Text("a"), Text("1000"), Press("Enter"), Text("1"), Press("Enter", "nand_1000_1"),
                   Press("Enter")}));
  EXPECT_TRUE(EndedWith(0));
  EXPECT_TRUE(ShowsScreen(zim(), "nand_1000_1", CursorCheck::kIgnore));
}

}  // namespace
}  // namespace zim_e2e
