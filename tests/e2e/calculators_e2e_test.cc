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

struct CalculationCase {
  std::string name;
  std::vector<Step> reach;  // from the main menu into the calculator
  std::string r1;
  std::string c1;
  std::string screen;  // the finished calculation
  Step leave;          // the answer at the return prompt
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
  ASSERT_TRUE(Run({Text(c.r1), Press("Enter"), Text(c.c1), Press("Enter", c.screen)}));
  ASSERT_FALSE(zim().ExitStatus().has_value()) << "the program ended before the return prompt was answered";
  ASSERT_TRUE(Run({c.leave}));
  if (c.then == Then::kMenu) {
    EXPECT_TRUE(ShowsScreen(zim(), "menu"));
    EXPECT_FALSE(zim().ExitStatus().has_value()) << "Y must lead back to the menu, not end the program";
  } else {
    EXPECT_TRUE(EndedWith(0));
    // The last screen stays on view, unchanged.
    EXPECT_TRUE(ShowsScreen(zim(), c.screen, CursorCheck::kIgnore));
  }
}

const Step kToSelection = Text("L", "selection");

INSTANTIATE_TEST_SUITE_P(
    FiveCircuits, Calculation,
    ::testing::Values(
        CalculationCase{
            "NandLatinA", {kToSelection, Text("a")}, "1000", "1", "nand_1000_1", Press("Enter"), Then::kEnd},
        CalculationCase{
            "NandCyrillicEf", {kToSelection, Text("Ф")}, "1000", "1", "nand_1000_1", Text("y"), Then::kMenu},
        // F7 delivers 0, a wrong key, then 0x41 ("A").
        CalculationCase{
            "NandF7", {Text("l", "selection"), Press("F7")}, "1000", "1", "nand_1000_1", Text("n"), Then::kEnd},
        CalculationCase{"NorLatinB", {kToSelection, Text("b")}, "4700", "0.1", "nor_4700_0.1", Text("Y"), Then::kMenu},
        CalculationCase{"NorCyrillicI",
                        {Text("Д", "selection"), Text("и")},
                        "4700",
                        "0.1",
                        "nor_4700_0.1",
                        Press("Escape"),
                        Then::kEnd},
        CalculationCase{"NorF8", {kToSelection, Press("F8")}, "4700", "0.1", "nor_4700_0.1", Text("Н"), Then::kMenu},
        CalculationCase{"InverterLatinC",
                        {kToSelection, Text("c")},
                        "100000",
                        "1",
                        "inverter_100000_1",
                        Press("Space"),
                        Then::kEnd},
        CalculationCase{
            "NorCyrillicCapitalI", {kToSelection, Text("И")}, "4700", "0.1", "nor_4700_0.1", Text("0"), Then::kEnd},
        CalculationCase{"InverterCyrillicEsLower",
                        {kToSelection, Text("с")},
                        "100000",
                        "1",
                        "inverter_100000_1",
                        Press("Enter"),
                        Then::kEnd},
        CalculationCase{"InverterCyrillicEs",
                        {Text("д", "selection"), Text("С")},
                        "100000",
                        "1",
                        "inverter_100000_1",
                        Text("н"),
                        Then::kMenu},
        // The up arrow delivers 0, then 0x48: the 0 already ends the program.
        CalculationCase{
            "InverterF9", {kToSelection, Press("F9")}, "100000", "1", "inverter_100000_1", Press("Up"), Then::kEnd},
        CalculationCase{"Ne555", {Text("N")}, "10000", "1", "ne555_10000_1", Text("Y"), Then::kMenu},
        // Shift-F6 delivers 0, then 0x59 ("Y"): the 0 already ends the program.
        CalculationCase{
            "NandShiftF6", {kToSelection, Text("ф")}, "1000", "1", "nand_1000_1", Press("S-F6"), Then::kEnd},
        CalculationCase{"Multivibrator", {Text("ы")}, "10000", "1", "multivibrator_10000_1", Text("y"), Then::kMenu},
        // Delete delivers 0, a wrong key, then 0x53 ("S").
        CalculationCase{
            "MultivibratorByDelete", {Press("DC")}, "10000", "1", "multivibrator_10000_1", Text("н"), Then::kMenu}),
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
