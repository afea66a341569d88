// The whole program on the core, key by key: every session that the
// end-to-end tests run in a terminal, compared with the same golden screens;
// the command letters in their codes; the key bytes; how a session ends.
#include "program/session.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/core_session.h"

namespace zim {
namespace {

using namespace std::string_view_literals;
using zim_test::Keys;
using zim_test::MatchesGolden;
using zim_test::RowText;
using zim_test::RunKeys;

// ---- Golden sessions ------------------------------------------------------------

struct GoldenCase {
  // Becomes part of the test's name, so it must be unique in the list and hold only letters,
  // digits or underscores.
  const char* name;
  // The sv suffix keeps the length, so zero bytes count as keys and don't end the script. Where a
  // digit follows a hex escape the literal is split in two, since "\x01199" would be read as a
  // single escape.
  std::string_view keys;
  // Several cases may name the same golden screen: different ways to one point, such as with and
  // without wrong keys before it, must then end in identical cells.
  const char* screen;
};

// The key scripts of the end-to-end sessions: " " leaves the title, "\r" is
// Enter, "\0" and a character a key without a character code.
const GoldenCase kGoldenSessions[] = {
    {"Title", ""sv, "title"},
    {"Instructions", " "sv, "instructions"},
    {"TitleTakesTheZeroOfF1", "\0;"sv, "instructions_wrong1"},
    {"ShiftF1IsT", "\0T"sv, "table_cyan"},
    {"InstructionsWrongKey", " \x1b"sv, "instructions_wrong1"},
    {"InstructionsTwoWrongKeys", " \x1b\x03"sv, "instructions_wrong2"},
    {"InstructionsThreeWrongKeysScroll", " \x1b\x03Т"sv, "instructions_wrong3"},
    {"TableAfterWrongKeys", " \x1b\x03ТT"sv, "table_red"},
    {"InstructionsAgainAfterTheTable", " \x1b\x03ТT5"sv, "instructions"},
    {"TableInEachCode",
     " tx"
     "Tx"
     "Еx"
     "е"sv,
     "table_cyan"},
    {"Menu", " \r"sv, "menu"},
    {"MenuWrongKey", " \r\x1b"sv, "menu_wrong1"},
    {"MenuEnterIsWrong", " \r\x1b\r"sv, "menu_wrong2"},
    {"MenuThreeWrongKeys", " \r\x1b\rt"sv, "menu_wrong3"},
    {"MenuFourWrongKeysScroll", " \r\x1b\rt5"sv, "menu_wrong4"},
    {"MenuZeroOfUp", " \r\x1b\rt5\0"sv, "menu_wrong5"},
    {"MenuUpIsTwoWrongKeys", " \r\x1b\rt5\0H"sv, "menu_wrong6"},
    {"Selection", " \rL"sv, "selection"},
    {"SelectionWrongKeyScrolls", " \rLx"sv, "selection_wrong1"},
    {"SelectionTwoWrongKeys", " \rLx\x1b"sv, "selection_wrong2"},
    {"SelectionMenuLetterIsWrong", " \rLx\x1bn"sv, "selection_wrong3"},
    {"Ne555Prompt", " \rN"sv, "ne555_prompt"},
    {"MultivibratorPrompt", " \rS"sv, "multivibrator_prompt"},
    {"NandTyped", " \rLa12"sv, "nand_typed_12"},
    {"Nand", " \rLa1000\r1\r"sv, "nand_1000_1"},
    {"NandAfterWrongKeys", " \rLx\x1bn\0A1000\r1\r"sv, "nand_1000_1"},
    {"Nor", " \rLb4700\r0.1\r"sv, "nor_4700_0.1"},
    {"Inverter", " \rLc100000\r1\r"sv, "inverter_100000_1"},
    {"InverterEmptyLine", " \rLc\r100000\r1\r"sv, "inverter_empty_line"},
    {"Ne555", " \rN10000\r1\r"sv, "ne555_10000_1"},
    {"Multivibrator", " \rы10000\r1\r"sv, "multivibrator_10000_1"},
    {"MultivibratorByDelete", " \r\0S10000\r1\r"sv, "multivibrator_10000_1"},
    {"AnotherCalculationAfterY", " \rN10000\r1\rYS10000\r1\r"sv, "multivibrator_10000_1"},
    {"MenuAfterY", " \rN10000\r1\rY"sv, "menu"},
    {"NandC1ClearedByEsc",
     " \rLa77\x03\x01"
     "199\b\x13"
     "000 Ом\r55\x1b"sv,
     "nand_edited_c1_cleared"},
    {"NandEdited",
     " \rLa77\x03\x01"
     "199\b\x13"
     "000 Ом\r55\x1b\x1a\x04\r"sv,
     "nand_edited"},
    {"Error106", " \rN12abc\r"sv, "ne555_error106"},
    {"C1PromptAfterZero", " \rLa0\r"sv, "nand_c1_prompt_after_0"},
    {"Error200", " \rLa0\r1\r"sv, "nand_error200"},
    {"Error205", " \rS1E39\r"sv, "multivibrator_error205"},
};

class GoldenSession : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenSession, ShowsTheGoldenScreen) {
  // Each case plays its whole script in a session of its own, so the cases don't depend on their
  // order.
  const Session session = RunKeys(GetParam().keys);
  EXPECT_TRUE(MatchesGolden(session.screen(), GetParam().screen));
}

// Names each test after its case instead of its index, so a failure points straight to the script.
INSTANTIATE_TEST_SUITE_P(Sessions, GoldenSession, ::testing::ValuesIn(kGoldenSessions),
                         [](const auto& info) { return std::string(info.param.name); });

// Long lines: at most 126 characters, the echo wrapping after column 80.
TEST(SessionTest, LongLinesShowTheGoldenScreens) {
  // "10000 " and 125 letters make 131 characters, 5 more than a line holds. The "1" and the two
  // Enters after them must still work as the next entry.
  const std::string long_r1 = " \rN10000 " + std::string(125, 'a') + "\r1\r";
  EXPECT_TRUE(MatchesGolden(RunKeys(long_r1).screen(), "ne555_long_r1"));
  // Only 6 + 33 = 39 characters here, well under the length limit, so this case is about the echo
  // reaching the last column, not about cut-off input.
  const std::string to_column_80 = " \rN10000 " + std::string(33, 'a') + "\r1\r";
  EXPECT_TRUE(MatchesGolden(RunKeys(to_column_80).screen(), "ne555_r1_to_column_80"));
}

// ---- The break key and the end of input ---------------------------------------------

struct BreakCase {
  const char* name;
  std::string_view keys;  // before the break
  const char* screen;
};

class BreakKey : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreakKey, WritesCaretCAndEndsWith255) {
  // End of input must act exactly as the break key does. Each gets a new session, because an ended
  // one takes nothing more.
  for (const bool end_of_input : {false, true}) {
    Session session = RunKeys(GetParam().keys);
    if (end_of_input) {
      session.Feed(Input::EndOfInput());
    } else {
      session.Feed(Input::Break());
    }
    EXPECT_TRUE(session.done());
    // Stopped with status 255 sets this ending apart from Finished with status 0, which the return
    // prompt gives.
    EXPECT_EQ(session.state(), FlowState::Stopped);
    EXPECT_EQ(session.exit_status(), 255);
    EXPECT_TRUE(MatchesGolden(session.screen(), GetParam().screen));
    // Nothing changes after the end.
    const Screen before = session.screen();
    session.Feed(Input::Key('y'));
    session.Feed(Input::Break());
    // The comparison is with a separate Screen object taken at the end, not a reference into the
    // session, so later changes would show. It covers the row above the cursor, so the cursor must
    // be below row 1 by then.
    EXPECT_EQ(RowText(session.screen(), before.CursorRow() - 1), RowText(before, before.CursorRow() - 1));
    EXPECT_EQ(session.screen().CursorRow(), before.CursorRow());
    EXPECT_EQ(session.exit_status(), 255);
  }
}

// One case for each wait up to number entry: title, instructions, menu, circuit selection and a
// half-typed number.
INSTANTIATE_TEST_SUITE_P(Waits, BreakKey,
                         ::testing::Values(BreakCase{"Title", ""sv, "title_break"},
                                           BreakCase{"Instructions", " "sv, "instructions_break"},
                                           BreakCase{"Menu", " \r"sv, "menu_break"},
                                           BreakCase{"Selection", " \rLx"sv, "selection_wrong1_break"},
                                           BreakCase{"NumberEntry", " \rLa12"sv, "nand_break"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Command letters -------------------------------------------------------------

struct LetterCase {
  // The whole script from the title on, not just the letter under test.
  std::string_view keys;
  FlowState state;  // where the session waits afterwards
  // Compared with the complete row text, so the leading spaces count.
  std::string_view header;
  // Cases that leave it out check row 2; the wrong-key cases give 24, where the last message
  // stands.
  int row = 2;  // where the header stands
};

// The four codes are both cases of the Latin letter and of the Cyrillic letter on the same key of
// a Russian keyboard, such as L and Д. Cyrillic С looks like Latin C but is a different code, so
// both are listed.
TEST(SessionTest, EveryLetterInItsFourCodesAndNoOther) {
  // These texts must equal the program's output character for character, spelling and spacing
  // included; a change on one side needs the same change on the other.
  const std::string_view circuit = "             Генераторы на CMOS (КМОП) логических элементах:";
  const std::string_view multivibrator = "                   Рассчет симметричного мультивибратора.";
  const std::string_view ne555 = "                   Генетатор на 555 таймере:";
  const std::string_view nand = "            Вы выбрали генератор на лог. элементе 2И-НЕ";
  const std::string_view nor = "            Вы выбрали генератор на лог. элементе 2ИЛИ-НЕ";
  const std::string_view inverter = "            Вы выбрали генератор на лог. элементе НЕ";
  // In "\0B" the zero is taken as a wrong key and the B after it as an ordinary command letter, so
  // a key without a character code can still choose a circuit.
  const LetterCase cases[] = {
      {" \rl"sv, FlowState::CircuitKeyWait, circuit},
      {" \rL"sv, FlowState::CircuitKeyWait, circuit},
      {" \rД"sv, FlowState::CircuitKeyWait, circuit},
      {" \rд"sv, FlowState::CircuitKeyWait, circuit},
      {" \rs"sv, FlowState::R1Entry, multivibrator},
      {" \rS"sv, FlowState::R1Entry, multivibrator},
      {" \rЫ"sv, FlowState::R1Entry, multivibrator},
      {" \rы"sv, FlowState::R1Entry, multivibrator},
      {" \rn"sv, FlowState::R1Entry, ne555},
      {" \rN"sv, FlowState::R1Entry, ne555},
      {" \rТ"sv, FlowState::R1Entry, ne555},
      {" \rт"sv, FlowState::R1Entry, ne555},
      {" \rLa"sv, FlowState::R1Entry, nand},
      {" \rLA"sv, FlowState::R1Entry, nand},
      {" \rLФ"sv, FlowState::R1Entry, nand},
      {" \rLф"sv, FlowState::R1Entry, nand},
      {" \rLb"sv, FlowState::R1Entry, nor},
      {" \rLB"sv, FlowState::R1Entry, nor},
      {" \rLИ"sv, FlowState::R1Entry, nor},
      {" \rLи"sv, FlowState::R1Entry, nor},
      {" \rLc"sv, FlowState::R1Entry, inverter},
      {" \rLC"sv, FlowState::R1Entry, inverter},
      {" \rLС"sv, FlowState::R1Entry, inverter},
      {" \rLс"sv, FlowState::R1Entry, inverter},
      {" \rL\0B"sv, FlowState::R1Entry, nor},
      {" \rL\0C"sv, FlowState::R1Entry, inverter},
      // Letters of other prompts are wrong keys: the screen stays.
      {" \rLnsl"sv, FlowState::CircuitKeyWait, "                        Не так нажаль!!! Яж тебя просил!!!", 24},
      {" \rLy\r"sv, FlowState::CircuitKeyWait, "                        Не так нажаль!!! Яж тебя просил!!!", 24},
  };
  for (const LetterCase& c : cases) {
    const Session session = RunKeys(c.keys);
    // The last code of the script is printed to tell which case failed, as the cases differ mainly
    // in that key.
    EXPECT_EQ(session.state(), c.state) << Keys(c.keys).back();
    EXPECT_EQ(RowText(session.screen(), c.row), c.header) << Keys(c.keys).back();
  }
  // The menu takes none of the other letters, nor Enter or Esc.
  for (const std::string_view key : {"a"sv, "b"sv, "c"sv, "t"sv, "y"sv, "\r"sv, "\x1b"sv, "Е"sv, "Н"sv}) {
    // Both parts are made into std::string because a string and a string_view can't be joined with
    // +. Waiting on in the menu is the proof that the key was refused.
    const Session session = RunKeys(std::string(" \r") + std::string(key));
    EXPECT_EQ(session.state(), FlowState::MenuKeyWait) << key;
  }
}

TEST(SessionTest, KeyBytesHoldTheLastCodeOfTheirOwnPrompt) {
  // After the title, Esc is wrong, T shows the table and Enter opens the menu. There Enter, x and
  // the zero are wrong and L opens the selection, where q and the next zero are wrong and A is
  // taken. "1" and "2" are the two numbers, and "н" goes back to the menu.
  const Session session = RunKeys(" \x1bT\r\rx\0Lq\0A1\r2\rн"sv);
  // Each prompt stores into its own byte, so later prompts leave it alone. MenuKey is still 'L'
  // although the session is back in the menu, because no new menu key has come.
  EXPECT_EQ(session.program().StartKey, '\r');
  EXPECT_EQ(session.program().MenuKey, 'L');
  EXPECT_EQ(session.program().CircuitKey, 'A');
  EXPECT_EQ(session.program().ReturnKey, 0xAD);  // CP866 "н"
  EXPECT_EQ(session.state(), FlowState::MenuKeyWait);
}

// ---- The return prompt -------------------------------------------------------------

TEST(SessionTest, ReturnPromptYLeadsBackAnyOtherCodeEnds) {
  for (const std::string_view y : {"y"sv, "Y"sv, "Н"sv, "н"sv}) {
    // The numbers only serve to reach the return prompt; the check is that the menu comes back
    // with no trace of the results.
    const Session session = RunKeys(std::string(" \rn1000\r1\r") + std::string(y));
    EXPECT_FALSE(session.done()) << y;
    EXPECT_TRUE(MatchesGolden(session.screen(), "menu")) << y;
  }
  // "\0"sv is one zero byte. Without the suffix it would become an empty view, no key would be fed
  // and the session would go on waiting.
  for (const std::string_view key : {"\r"sv, "\x1b"sv, " "sv, "n"sv, "\0"sv}) {
    Session session = RunKeys(" \rn10000\r1\r"sv);
    // An ASSERT, since the checks below mean nothing unless the session is at the return prompt.
    ASSERT_EQ(session.state(), FlowState::ReturnKeyWait);
    for (const uint8_t code : Keys(key)) session.Feed(Input::Key(code));
    EXPECT_TRUE(session.done());
    EXPECT_EQ(session.state(), FlowState::Finished);
    EXPECT_EQ(session.exit_status(), 0);
    // The last screen stays as it is, and nothing more is taken.
    session.Feed(Input::Key('y'));
    // A break after a normal end must not turn status 0 into 255.
    session.Feed(Input::Break());
    EXPECT_EQ(session.exit_status(), 0);
    EXPECT_TRUE(MatchesGolden(session.screen(), "ne555_10000_1"));
  }
}

TEST(SessionTest, KeysBeforeStartStartTheSession) {
  // Nothing starts the session before its first key, so Feed itself has to bring it to the title
  // and then let the space leave it. The result must match the "Instructions" session above.
  Session session;
  session.Feed(Input::Key(' '));
  EXPECT_EQ(session.state(), FlowState::StartKeyWait);
  EXPECT_TRUE(MatchesGolden(session.screen(), "instructions"));
}

}  // namespace
}  // namespace zim
