// The whole flow on the screen model, driven by scripted keys: the screens
// before the main menu, the menus, the wrong-key reports and the return prompt.
#include "shell/flow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/program_stop.h"
#include "support/scripted_device.h"

namespace zim {
namespace {

using testing::AllBackground;
using testing::Codes;
using testing::RowColor;
using testing::RowText;
using testing::ScriptedDevice;

constexpr int kEnter = 13, kEscape = 27;
// The leading blanks belong to the expected text, so comparing a row also checks the column where
// the message starts.
const std::string kWrongKey = "              Не так нажаль!!!";
const std::string kWrongCircuitKey = "                        Не так нажаль!!! Яж тебя просил!!!";
const std::string kPressAnyKey = "                    Нажмите любую клавишу...";

// Runs the program on `keys`; the end of the script stops it like the break
// key, which is how each test looks at the screen where it waits.
struct Session {
  // The whole run takes place in the constructor; afterwards a test only looks at what is left.
  // `finished` tells the two endings apart: it is set when RunProgram returns by itself and stays
  // false when a ProgramStop cuts it short.
  explicit Session(std::vector<int> keys) : device(std::move(keys)), console(device) {
    try {
      status = RunProgram(console, state);
      finished = true;
    } catch (const ProgramStop& stop) {
      status = stop.status;
    }
  }
  // The screen as it stood when the program came to read past the script.
  const Screen& screen() const { return device.waiting(); }

  // The device has to stand before the console, which is constructed from it; members are
  // initialised in the order of their declaration.
  ScriptedDevice device;
  Console console;
  ProgramState state;
  int status = -1;
  bool finished = false;
};

// Joins pieces of a script, so that plain key codes and the results of Codes can be mixed in one
// list.
std::vector<int> Keys(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> keys;
  for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}

std::string Row(const Session& run, int row) {
  return RowText(run.screen(), row);
}

void ExpectCursor(const Screen& screen, int column, int row) {
  EXPECT_EQ(screen.CursorColumn(), column);
  EXPECT_EQ(screen.CursorRow(), row);
}

// With an empty script the program is stopped at its first read. The title is therefore the screen
// it waits on, and the status is the 255 carried by the stop.
TEST(FlowTest, TitleScreen) {
  Session run({});
  EXPECT_EQ(run.status, 255);
  const Screen& screen = run.screen();
  EXPECT_TRUE(AllBackground(screen, 1));
  EXPECT_EQ(RowText(screen, 5), kPressAnyKey);
  EXPECT_EQ(RowColor(screen, 5), 12);
  // The frame's sides are in columns 6 and 76 with 69 characters between them. The top edge has
  // underscores only, which is why the side bars are checked from row 9 on.
  EXPECT_EQ(RowText(screen, 8), "      " + std::string(69, '_'));
  EXPECT_EQ(RowText(screen, 16), "     |" + std::string(69, '_') + "|");
  for (int row = 8; row <= 16; ++row) {
    EXPECT_EQ(RowColor(screen, row), 10) << row;
    if (row > 8) {
      EXPECT_EQ(screen.At(6, row).glyph, '|') << row;
      EXPECT_EQ(screen.At(76, row).glyph, '|') << row;
      for (int column = 77; column <= 80; ++column) EXPECT_EQ(screen.At(column, row).glyph, ' ');
    }
  }
  // Only the first 20 characters are compared; the rest of this row is left open.
  EXPECT_EQ(RowText(screen, 10).substr(0, 20), "     | ZIM.EXE V1.0.");
  EXPECT_EQ(RowText(screen, 20), kPressAnyKey);
  for (int row : {1, 2, 3, 4, 6, 7, 17, 18, 19, 22, 23, 24, 25}) EXPECT_EQ(RowText(screen, row), "") << row;
  ExpectCursor(screen, 1, 21);
  EXPECT_EQ(screen.TextColor(), 12);
}

// The script ends right after the one key, so the run stops on the instruction screen. The 0
// stands for the first code of a key without a character, and 0xE4 for a code above the ASCII
// range.
TEST(FlowTest, AnyKeyLeavesTheTitleScreen) {
  for (int key : std::vector<int>{kEnter, kEscape, 0, 'q', 0xE4}) {
    Session run({key});
    EXPECT_EQ(Row(run, 9), "                                Инструкция") << key;
  }
}

TEST(FlowTest, InstructionScreen) {
  Session run({' '});
  const Screen& screen = run.screen();
  // A colour of -1 goes with the blank rows, where there is no text to take a colour from.
  struct Line {
    int row, color;
    std::string text;
  };
  const Line lines[] = {
      {5, -1, ""},
      {6, 11, "      Программа по рассчету распространённых генераторов."},
      {7, 11, "      Пожайлуста, внимательно прочитайте инстукцию"},
      {8, -1, ""},
      {9, 14, "                                Инструкция"},
      {10, 14, "      1. Будут перечисленны команды - на клавиатуре нажмите букву,"},
      {11, 14, "         указывающую на команду!"},
      {12, 14, "      2. Нажимать следует с отключённым CapsLock (т.е. мелким шрифтом)"},
      {13, 14, "      3. Вводить номиналы элементов необходимо так: Омы и микроФарады!"},
      {14, 14, "      4. В полях ввода не вводить никаких букв!!! Это Табу :)"},
      {15, 14, "      5. Прогрммама понимает только английский. Думаю, вы поняли!"},
      {16, 14, "      6. Не нажимайте ничего, кроме указанных клавиш - будет CLOSE!!!"},
      {17, -1, ""},
      {18, -1, ""},
      {19, 10, "    Для вызова таблицы множителей нажмите T. Для продолжения нажмите Enter."},
  };
  for (const Line& line : lines) {
    EXPECT_EQ(RowText(screen, line.row), line.text) << line.row;
    EXPECT_EQ(RowColor(screen, line.row), line.color) << line.row;
  }
  ExpectCursor(screen, 1, 20);
  // The last line is drawn in 10, yet the text colour in force is 11 again. The multiplier table's
  // headings are drawn in whatever colour is left here.
  EXPECT_EQ(screen.TextColor(), 11);
  EXPECT_TRUE(AllBackground(screen, 1));
}

TEST(FlowTest, InstructionScreenKeys) {
  struct Case {
    std::vector<int> keys;
    const char* row9;  // what stands on row 9 when the program waits again
  };
  const std::string table = "            3-Международная приставка; 4-Русское обозначение";
  // StartKey is compared with the code as it was delivered, so upper case and Cyrillic letters
  // must not be folded into one form before they are stored.
  for (std::vector<int> t : {Codes("t"), Codes("T"), Codes("Е"), Codes("е")}) {
    Session run(Keys({{' '}, t}));
    EXPECT_EQ(Row(run, 8), table);
    EXPECT_EQ(run.state.StartKey, t[0]);
  }
  Session menu({' ', kEnter});
  EXPECT_EQ(Row(menu, 10), "                        Выберите одно из действий ниже:");
  // The letter 'n' is wrong here although it opens a calculator from the main menu, and a 0 is
  // reported by itself without waiting for a second code.
  for (int key : std::vector<int>{kEscape, ' ', 'y', '1', 'n', 0}) {
    Session run({' ', key});
    // The report comes after an empty row, and the prompt above it stays where it was.
    EXPECT_EQ(Row(run, 20), "") << key;
    EXPECT_EQ(Row(run, 21), kWrongKey) << key;
    EXPECT_EQ(RowColor(run.screen(), 21), 12) << key;
    EXPECT_EQ(Row(run, 19), "    Для вызова таблицы множителей нажмите T. Для продолжения нажмите Enter.");
    EXPECT_EQ(run.state.StartKey, key);
  }
}

// The headings are 11 straight from the instructions and 12 once a wrong key has been reported. In
// the last case the first table leaves 13 behind, but 'q' brings the instructions back and they
// set 11 again before the second 't'.
TEST(FlowTest, MultiplierTableTakesItsHeadingColourFromTheScreenBefore) {
  struct Case {
    std::vector<int> keys;
    int heading_color;
  };
  const Case cases[] = {
      {{' ', 't'}, 11}, {{' ', 'x', 't'}, 12}, {{' ', 'x', 'x', 'T'}, 12}, {{' ', 't', 'q', 't'}, 11}};
  for (const Case& c : cases) {
    Session run(c.keys);
    const Screen& screen = run.screen();
    EXPECT_EQ(RowText(screen, 5), "       Таблица множителей и приставок для образования десятичных едениц:");
    for (int row : {5, 7, 8, 9}) EXPECT_EQ(RowColor(screen, row), c.heading_color) << row;
    EXPECT_EQ(RowText(screen, 11), "                 ╔════════╦════════╦════════╦═════╦═════╗");
    EXPECT_EQ(RowText(screen, 15), "                 ║ 10^6   ║  мега  ║  Mega  ║  М  ║  M  ║");
    EXPECT_EQ(RowText(screen, 18), "                 ║ 10^-6  ║  микро ║  micro ║  мк ║  m  ║");
    EXPECT_EQ(RowText(screen, 19), "                 ╚════════╩════════╩════════╩═════╩═════╝");
    for (int row = 11; row <= 21; ++row) {
      // Row 20 is the gap between the table's lower edge and the prompt, so it is not held to the
      // colour.
      if (row != 20) {
        EXPECT_EQ(RowColor(screen, row), 13) << row;
      }
    }
    EXPECT_EQ(RowText(screen, 21), kPressAnyKey);
    ExpectCursor(screen, 1, 22);
    EXPECT_EQ(screen.TextColor(), 13);
  }
}

// The wrong key before the table matters: it leaves colour 12 and a report on row 21, and both
// must be gone when the instructions are drawn again.
TEST(FlowTest, AnyKeyOnTheTableBringsBackTheInstructionsInLightCyan) {
  Session run({' ', 'x', 't', kEnter});
  EXPECT_EQ(Row(run, 6), "      Программа по рассчету распространённых генераторов.");
  EXPECT_EQ(RowColor(run.screen(), 6), 11);
  EXPECT_EQ(Row(run, 21), "");  // no report left over
}

TEST(FlowTest, MainMenu) {
  Session run({' ', kEnter});
  const Screen& screen = run.screen();
  EXPECT_EQ(RowText(screen, 10), "                        Выберите одно из действий ниже:");
  EXPECT_EQ(RowText(screen, 12), "      L-Рассчёт генератора на логических элементах;");
  EXPECT_EQ(RowText(screen, 13), "      S-Рассчёт симметричного мультивибратора;");
  EXPECT_EQ(RowText(screen, 14), "      N-Рассчет генератора на NE555;");
  for (int row : {10, 12, 13, 14}) EXPECT_EQ(RowColor(screen, row), 11) << row;
  // This line promises an exit on any other key, but such keys are only reported, as the next test
  // shows.
  EXPECT_EQ(RowText(screen, 18), "         Если хотите покинуть программу, нажмите любую другую клавишу...");
  EXPECT_EQ(RowColor(screen, 18), 12);
  ExpectCursor(screen, 1, 19);
  EXPECT_EQ(screen.TextColor(), 12);
  for (int row : {1, 9, 11, 15, 16, 17}) EXPECT_EQ(RowText(screen, row), "") << row;
}

// A report takes two rows, one of them empty. From the cursor's row 19 three reports fit on 20, 22
// and 24; the fourth moves everything up by two, which takes the menu line from row 10 to row 8.
// Enter counts as a wrong key on this screen.
TEST(FlowTest, WrongKeysOnTheMainMenuPileUpAndScrollFromTheFourth) {
  const std::string menu_line = "                        Выберите одно из действий ниже:";
  Session three({' ', kEnter, kEscape, kEnter, 'q'});
  EXPECT_EQ(Row(three, 10), menu_line);
  for (int row : {20, 22, 24}) EXPECT_EQ(Row(three, row), kWrongKey) << row;
  Session four({' ', kEnter, kEscape, kEnter, 'q', 'x'});
  EXPECT_EQ(Row(four, 8), menu_line);  // scrolled up by two rows
  for (int row : {18, 20, 22, 24}) EXPECT_EQ(Row(four, row), kWrongKey) << row;
  EXPECT_EQ(four.state.MenuKey, 'x');
}

// Each letter is accepted in both cases and as the Cyrillic letter on the same key of a Russian
// keyboard: Д on L, Ы on S, Т on N. The first heading of the next screen shows which one was
// opened.
TEST(FlowTest, MenuLettersInTheirFourCodes) {
  struct Case {
    std::string letter;
    int row2_of_next_screen;
    std::string text;
  };
  const std::string circuit = "             Генераторы на CMOS (КМОП) логических элементах:";
  const std::string multivibrator = "                   Рассчет симметричного мультивибратора.";
  const std::string ne555 = "                   Генетатор на 555 таймере:";
  const Case cases[] = {
      {"l", 2, circuit},       {"L", 2, circuit},       {"Д", 2, circuit},       {"д", 2, circuit},
      {"s", 2, multivibrator}, {"S", 2, multivibrator}, {"Ы", 2, multivibrator}, {"ы", 2, multivibrator},
      {"n", 2, ne555},         {"N", 2, ne555},         {"Т", 2, ne555},         {"т", 2, ne555},
  };
  for (const Case& c : cases) {
    Session run(Keys({{' ', kEnter}, Codes(c.letter)}));
    EXPECT_EQ(Row(run, c.row2_of_next_screen), c.text) << c.letter;
  }
}

// Delete delivers 0 and then 0x53, which is also the code of "S". The 0 is reported as a wrong
// key, the second code opens the multivibrator, and MenuKey keeps that second code.
TEST(FlowTest, DeleteKeyOnTheMainMenuIsAWrongKeyThenS) {
  Session run({' ', kEnter, 0, 0x53});
  EXPECT_EQ(Row(run, 2), "                   Рассчет симметричного мультивибратора.");
  EXPECT_EQ(run.state.MenuKey, 0x53);
}

TEST(FlowTest, ReturnPrompt) {
  // The shortest way to the return prompt: the NE555 calculator with 1000 for its first value and
  // 1 for its second, each ended by Enter. The next code in the script answers the prompt.
  const std::vector<int> calculation = Keys({{' ', kEnter}, Codes("n1000"), {kEnter}, Codes("1"), {kEnter}});
  // Cyrillic Н lies on the Y key. After any of these answers the program is back on the main menu
  // and runs out of keys there, so the run does not finish.
  for (std::string y : {"y", "Y", "Н", "н"}) {
    Session run(Keys({calculation, Codes(y)}));
    EXPECT_FALSE(run.finished);
    EXPECT_EQ(Row(run, 10), "                        Выберите одно из действий ниже:") << y;
  }
  // The spare 'y' behind the answer is there to be left over. If the program read another key
  // before ending, remaining() would be 0; with a key of 0 this also shows that no second code is
  // fetched.
  for (int key : std::vector<int>{kEnter, kEscape, ' ', 'n', 0}) {
    Session run(Keys({calculation, {key, 'y'}}));
    EXPECT_TRUE(run.finished) << key;
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.state.ReturnKey, key);
    EXPECT_EQ(run.device.remaining(), 1u);  // nothing read after the return key
    // The last screen stays: the closing lines, the cursor below them.
    EXPECT_EQ(RowText(run.device.presented(), 24),
              "      Если хотите покинуть программу, нажмите любую другую клавишу...");
    // The screen is taken from presented() because this run ends by itself and does not come to
    // wait past the script, which is the moment waiting() stands for.
    EXPECT_EQ(run.device.presented().CursorRow(), 25);
  }
}

// ---- Circuit selection -----------------------------------------------------------

TEST(FlowTest, CircuitSelectionScreen) {
  Session run({' ', kEnter, 'l'});
  const Screen& screen = run.screen();
  EXPECT_EQ(RowText(screen, 4), "        Пожайлуста, выберите одну из схем и нажмите её букву:");
  EXPECT_EQ(RowText(screen, 11), "    │ │    ¤─┤ │    ¤┴──►                      │ │    ¤─┤ │    ¤┴──►");
  // These are the arrow and the ¤ of the row just compared. Their glyph codes are checked as well,
  // since the row's text shows them only after conversion to Unicode.
  EXPECT_EQ(screen.At(25, 11).glyph, 0x10);
  EXPECT_EQ(screen.At(12, 11).glyph, 0xFD);
  EXPECT_EQ(RowText(screen, 22), "                             └────┘");
  for (int row = 1; row <= 23; ++row) {
    // Blank rows have no text colour to compare and are passed over.
    if (!RowText(screen, row).empty()) {
      EXPECT_EQ(RowColor(screen, row), 11) << row;
    }
  }
  ExpectCursor(screen, 1, 24);
}

// This screen leaves the cursor on row 24, so the first report already scrolls by one: the header
// goes from row 2 to row 1 and the report ends up on 24. A second report scrolls by two and pushes
// the first one to row 22.
TEST(FlowTest, WrongCircuitKeysScrollFromTheFirst) {
  const std::string header = "             Генераторы на CMOS (КМОП) логических элементах:";
  Session one({' ', kEnter, 'l', 'x'});
  EXPECT_EQ(Row(one, 1), header);  // scrolled up by one
  EXPECT_EQ(Row(one, 23), "");
  EXPECT_EQ(Row(one, 24), kWrongCircuitKey);
  EXPECT_EQ(RowColor(one.screen(), 24), 12);
  Session two({' ', kEnter, 'l', kEscape, kEnter});
  EXPECT_EQ(Row(two, 22), kWrongCircuitKey);
  EXPECT_EQ(Row(two, 24), kWrongCircuitKey);
  EXPECT_EQ(two.state.CircuitKey, kEnter);
}

// The Cyrillic forms are again those on the same keys: Ф on A, И on B, С on C. The function keys
// deliver a 0, which is a wrong key, and then a code equal to the letter. In the last case the
// main menu's letters are refused before 'a' is taken.
TEST(FlowTest, CircuitLettersInTheirFourCodes) {
  const std::string nand = "            Вы выбрали генератор на лог. элементе 2И-НЕ";
  const std::string nor = "            Вы выбрали генератор на лог. элементе 2ИЛИ-НЕ";
  const std::string inverter = "            Вы выбрали генератор на лог. элементе НЕ";
  struct Case {
    std::vector<int> keys;
    std::string header;
  };
  const Case cases[] = {
      {Codes("a"), nand},
      {Codes("A"), nand},
      {Codes("Ф"), nand},
      {Codes("ф"), nand},
      {Codes("b"), nor},
      {Codes("B"), nor},
      {Codes("И"), nor},
      {Codes("и"), nor},
      {Codes("c"), inverter},
      {Codes("C"), inverter},
      {Codes("С"), inverter},
      {Codes("с"), inverter},
      {{0, 0x41}, nand},
      {{0, 0x42}, nor},
      {{0, 0x43}, inverter},  // F7, F8, F9
      {{'n', 's', 'l', 'a'}, nand},
  };
  for (const Case& c : cases) {
    Session run(Keys({{' ', kEnter, 'l'}, c.keys}));
    // The header is on row 2 even where wrong keys have scrolled the selection screen, so the
    // calculator's screen has to start afresh.
    EXPECT_EQ(Row(run, 2), c.header) << c.keys[0];
    // The accepted key is the last one in each script; the wrong ones before it must not remain in
    // CircuitKey.
    EXPECT_EQ(run.state.CircuitKey, c.keys.back());
  }
}

}  // namespace
}  // namespace zim
