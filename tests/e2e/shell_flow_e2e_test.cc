// End to end: the screens before the calculators and the moves between them
// (title, instructions, multiplier table, main menu, wrong-key reports).
#include <ostream>
#include <string>
#include <vector>

#include "e2e/e2e_fixture.h"

namespace zim_e2e {
namespace {

// --- Title screen ----------------------------------------------------------

struct KeyCase {
  std::string name;
  std::string key;     // tmux key name
  std::string screen;  // what follows the title
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

class TitleScreen : public E2eParamTest<KeyCase> {};

TEST_P(TitleScreen, AnyKeyLeavesIt) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ShowsScreen(zim(), "title"));
  EXPECT_TRUE(Run({Press(GetParam().key, GetParam().screen)}));
}

INSTANTIATE_TEST_SUITE_P(Keys, TitleScreen,
                         ::testing::Values(KeyCase{"Enter", "Enter", "instructions"},
                                           KeyCase{"Escape", "Escape", "instructions"},
                                           KeyCase{"Space", "Space", "instructions"},
                                           // Ctrl-C is an ordinary key, not the break key.
                                           KeyCase{"CtrlC", "C-c", "instructions"},
                                           // A key without a character code delivers two codes: the
                                           // title takes the 0, the instruction screen the scan code.
                                           // F1's is 0x3B (";"), a wrong key there; Shift-F1's is
                                           // 0x54, the code of "T".
                                           KeyCase{"F1", "F1", "instructions_wrong1"},
                                           KeyCase{"ShiftF1", "S-F1", "table_cyan"}),
                         NameOfCase());

// --- Instruction screen and multiplier table --------------------------------

TEST_F(E2eTest, EachCodeOfTOpensTheTableAndAnyKeyComesBack) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ReachInstructions());
  // The table reads one code and ignores it: "t" there does not reopen it.
  ASSERT_TRUE(Run({Text("t", "table_cyan"), Press("Escape", "instructions")}));
  ASSERT_TRUE(Run({Text("T", "table_cyan"), Text("t", "instructions")}));
  ASSERT_TRUE(Run({Text("Е", "table_cyan"), Press("Enter", "instructions")}));
  ASSERT_TRUE(Run({Text("е", "table_cyan"), Press("Space", "instructions")}));
  EXPECT_TRUE(Run({Press("Enter", "menu")}));
}

TEST_F(E2eTest, WrongKeysOnTheInstructionsPileUpAndColorTheTableHeadings) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ReachInstructions());
  ASSERT_TRUE(Run({
      Press("Escape", "instructions_wrong1"),
      Press("C-c", "instructions_wrong2"),
      // Cyrillic "Т" lies on the N key, not on T: a wrong key here. The third
      // report reaches the last row and scrolls the screen.
      Text("Т", "instructions_wrong3"),
      Text("T", "table_red"),
      // The instruction screen is drawn in full again, starting light cyan.
      Text("5", "instructions"),
      Text("T", "table_cyan"),
      Text("x", "instructions"),
  }));
  EXPECT_TRUE(Run({Press("Enter", "menu")}));
}

// --- Main menu -------------------------------------------------------------

TEST_F(E2eTest, WrongKeysOnTheMenuPileUpAndScrollFromTheFourth) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ReachMenu());
  EXPECT_TRUE(Run({
      Press("Escape", "menu_wrong1"),
      Press("Enter", "menu_wrong2"),
      Text("t", "menu_wrong3"),
      Text("5", "menu_wrong4"),
      // The up arrow delivers two codes, 0 and 0x48 ("H"): two reports.
      Press("Up", "menu_wrong6"),
  }));
}

struct MenuLetterCase {
  std::string name;
  std::string letter;  // as typed, UTF-8
  std::string screen;  // what the letter opens
};

void PrintTo(const MenuLetterCase& c, std::ostream* os) {
  *os << c.name;
}

class MenuLetter : public E2eParamTest<MenuLetterCase> {};

TEST_P(MenuLetter, OpensItsScreen) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ReachMenu());
  EXPECT_TRUE(Run({Text(GetParam().letter, GetParam().screen)}));
}

INSTANTIATE_TEST_SUITE_P(AllFourCodes, MenuLetter,
                         ::testing::Values(MenuLetterCase{"l", "l", "selection"}, MenuLetterCase{"L", "L", "selection"},
                                           MenuLetterCase{"CyrillicDe", "Д", "selection"},
                                           MenuLetterCase{"CyrillicDeLower", "д", "selection"},
                                           MenuLetterCase{"s", "s", "multivibrator_prompt"},
                                           MenuLetterCase{"S", "S", "multivibrator_prompt"},
                                           MenuLetterCase{"CyrillicYeru", "Ы", "multivibrator_prompt"},
                                           MenuLetterCase{"CyrillicYeruLower", "ы", "multivibrator_prompt"},
                                           MenuLetterCase{"n", "n", "ne555_prompt"},
                                           MenuLetterCase{"N", "N", "ne555_prompt"},
                                           MenuLetterCase{"CyrillicTe", "Т", "ne555_prompt"},
                                           MenuLetterCase{"CyrillicTeLower", "т", "ne555_prompt"}),
                         NameOfCase());

}  // namespace
}  // namespace zim_e2e
