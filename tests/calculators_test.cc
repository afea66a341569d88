// The five calculators on the screen model: the result lines for typical
// values, the whole screens, and every stop at the moment it occurs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculators/shared_texts.h"
#include "calculators/sheets.h"
#include "console/program_stop.h"
#include "support/scripted_device.h"

namespace zim {
namespace {

using testing::Codes;
using testing::RowColor;
using testing::RowText;
using testing::ScriptedDevice;

constexpr int kEnter = 13;
using Calculator = void (*)(Console&, CircuitValues&);

struct Calculation {
  Calculation(Calculator calculator, const std::string& r1, const std::string& c1, bool c1_typed = true)
      : console(device) {
    AssignSharedTexts();
    console.SetBackgroundColor(1);
    for (int code : Codes(r1)) device.Press(code);
    device.Press(kEnter);
    if (c1_typed) {
      for (int code : Codes(c1)) device.Press(code);
      device.Press(kEnter);
    }
    typed = device.remaining();
    try {
      calculator(console, values);
      returned = true;
    } catch (const ProgramStop& stop) {
      status = stop.status;
    }
  }
  const Screen& screen() const { return console.screen(); }
  // The row that holds `prefix`, searched from the bottom; 0 if none.
  int FindRow(const std::string& prefix) const {
    for (int row = kScreenRows; row >= 1; --row) {
      if (RowText(screen(), row).rfind(prefix, 0) == 0) return row;
    }
    return 0;
  }
  std::string After(const std::string& prefix) const {
    const int row = FindRow(prefix);
    return row == 0 ? "<missing>" : RowText(screen(), row).substr(prefix.size());
  }

  ScriptedDevice device;
  Console console;
  CircuitValues values;
  std::size_t typed = 0;
  bool returned = false;
  int status = -1;
};

const std::string kFrequency = " Частота равна =";
const std::string kPeriod = " Период равен =";

struct ResultCase {
  Calculator calculator;
  const char* name;
  const char* r1;
  const char* c1;
  const char* frequency;
  const char* period;
};

TEST(CalculatorsTest, ResultLines) {
  const ResultCase cases[] = {
      {RunNandCalculator, "NAND", "1000", "1", "520.00Hz", "0.0019секунд"},
      {RunNandCalculator, "NAND", "10000", "0.01", "5200.00Hz", "0.0002секунд"},
      {RunNandCalculator, "NAND", "4700", "0.1", "1106.38Hz", "0.0009секунд"},
      {RunNandCalculator, "NAND", "100000", "1", "  5.20Hz", "0.1923секунд"},
      {RunNandCalculator, "NAND", "1000000", "10", "  0.05Hz", "19.2308секунд"},
      {RunNandCalculator, "NAND", "-1000", "1", "-520.00Hz", "-0.0019секунд"},
      {RunNandCalculator, "NAND", "-1000", "-1", "520.00Hz", "0.0019секунд"},
      {RunNandCalculator, "NAND", "1000 ohm and more", "1", "520.00Hz", "0.0019секунд"},
      {RunNorCalculator, "NOR", "1000", "1", "440.00Hz", "0.0023секунд"},
      {RunNorCalculator, "NOR", "10000", "0.01", "4400.00Hz", "0.0002секунд"},
      {RunNorCalculator, "NOR", "4700", "0.1", "936.17Hz", "0.0011секунд"},
      {RunNorCalculator, "NOR", "100000", "1", "  4.40Hz", "0.2273секунд"},
      {RunNorCalculator, "NOR", "1000000", "10", "  0.04Hz", "22.7273секунд"},
      {RunInverterCalculator, "inverter", "1000", "1", "480.00Hz", "0.0021секунд"},
      {RunInverterCalculator, "inverter", "10000", "0.01", "4800.00Hz", "0.0002секунд"},
      {RunInverterCalculator, "inverter", "4700", "0.1", "1021.28Hz", "0.0010секунд"},
      {RunInverterCalculator, "inverter", "100000", "1", "  4.80Hz", "0.2083секунд"},
      {RunInverterCalculator, "inverter", "1000000", "10", "  0.05Hz", "20.8333секунд"},
      {RunNe555Calculator, "NE555", "10000", "1", " 72.20Hz", "0.0139секунд"},
      {RunNe555Calculator, "NE555", "1000000", "1", "  0.72Hz", "1.3850секунд"},
      {RunNe555Calculator, "NE555", "1000", "0.001", "722000.00Hz", "0.0000секунд"},
      {RunNe555Calculator, "NE555", "-10000", "1", "-72.20Hz", "-0.0139секунд"},
      {RunMultivibratorCalculator, "multivibrator", "10000", "1", " 72.15Hz", "0.0139секунд"},
      {RunMultivibratorCalculator, "multivibrator", "1000000", "1", "  0.72Hz", "1.3860секунд"},
      {RunMultivibratorCalculator, "multivibrator", "100000", "0.01", "721.50Hz", "0.0014секунд"},
      {RunMultivibratorCalculator, "multivibrator", "-10000", "1", "-72.15Hz", "-0.0139секунд"},
  };
  for (const ResultCase& c : cases) {
    Calculation run(c.calculator, c.r1, c.c1);
    ASSERT_TRUE(run.returned) << c.name << " " << c.r1;
    EXPECT_EQ(run.After(kFrequency), c.frequency) << c.name << " " << c.r1 << " " << c.c1;
    EXPECT_EQ(run.After(kPeriod), c.period) << c.name << " " << c.r1 << " " << c.c1;
    EXPECT_EQ(run.FindRow(kPeriod), run.FindRow(kFrequency) + 1);
    EXPECT_EQ(run.screen().TextColor(), 12);
    EXPECT_EQ(run.device.reads(), run.typed) << c.name;  // no key read after the closing lines
  }
}

TEST(CalculatorsTest, ValuesAreStoredRoundedAndThePeriodComesFromTheRoundedFrequency) {
  Calculation run(RunNandCalculator, "4700", "0.1");
  ASSERT_TRUE(run.returned);
  const CircuitValues& v = run.values;
  auto stored = [](const Extended& x) { return StoredReal::Round(x)->value(); };
  EXPECT_EQ(v.R1.value(), ExtendedFromInt(4700));
  EXPECT_EQ(v.C1.value(), stored(*ParseNumberWord("0.1")));
  EXPECT_EQ(v.C.value(), stored(Multiply(v.C1.value(), *ParseNumberWord("0.000001"))));
  EXPECT_EQ(v.F.value(), stored(Divide(*ParseNumberWord("0.52"), Multiply(v.R1.value(), v.C.value()))));
  EXPECT_EQ(v.T.value(), stored(Divide(ExtendedFromInt(1), v.F.value())));
  for (const Extended* x : {&v.C1.value(), &v.C.value(), &v.F.value(), &v.T.value()}) {
    EXPECT_EQ(x->significand & ((uint64_t{1} << 24) - 1), 0u);  // 40 significant bits at most
  }

  Calculation mv(RunMultivibratorCalculator, "4700", "0.1");
  ASSERT_TRUE(mv.returned);
  const CircuitValues& m = mv.values;
  const Extended product = Multiply(m.R1.value(), m.C.value());
  EXPECT_EQ(m.T.value(), stored(Multiply(Multiply(product, ExtendedFromInt(2)), *ParseNumberWord("0.693"))));
  EXPECT_EQ(m.F.value(), stored(Divide(ExtendedFromInt(1), m.T.value())));
}

// ---- Screens -------------------------------------------------------------------

TEST(CalculatorsTest, NandScreenRowByRow) {
  Calculation run(RunNandCalculator, "1000", "1");
  ASSERT_TRUE(run.returned);
  const std::vector<std::string> rows = {
      "",
      "            Вы выбрали генератор на лог. элементе 2И-НЕ",
      "",
      "                           C1",
      "                   ┌───────┤├───────┐       Помощь,  если что...",
      "                   │                │        1mkF=0.000001 F;",
      "                   │ ┌────┐   ┌────┐│        1nF=0.000000001 F;",
      "                   ├─┤&   │ ┌─┤&   ││        1pF=0.000000000001 F.",
      "                   │ │    ¤─┤ │    ¤┴──►     1MOm=1000000 Om;",
      "                   ├─┤    │ ├─┤    │         1kOm=1000 Om.",
      "                   │ └────┘ │ └────┘",
      "                   │ ┌────┐ │",
      "                   └─┤ R1 ├─┘",
      "                     └────┘",
      "",
      " Пожайлуста введите значение R1(в Омах)= 1000",
      " Пожайлуста введите значение C1(в микроФарадах)= 1",
      " Частота равна =520.00Hz",
      " Период равен =0.0019секунд",
      "",
      "      Если хотите вернутья в меню, нажмите Y.",
      "",
      "      Если хотите покинуть программу, нажмите любую другую клавишу...",
      "",
      "",
  };
  const int colors[] = {-1, 11, -1, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11,
                        11, -1, 11, 11, 11, 11, -1, 10, -1, 12, -1, -1};
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(RowText(run.screen(), row), rows[row - 1]) << row;
    EXPECT_EQ(RowColor(run.screen(), row), colors[row - 1]) << row;
  }
  EXPECT_EQ(run.screen().At(40, 9).glyph, 0x10);
  EXPECT_EQ(run.screen().CursorRow(), 24);
  EXPECT_EQ(run.screen().CursorColumn(), 1);
  EXPECT_TRUE(testing::AllBackground(run.screen(), 1));
}

TEST(CalculatorsTest, ScreenLayoutsOfTheOtherSheets) {
  struct Case {
    Calculator calculator;
    const char* name;
    int frequency_row, return_row, exit_row, cursor_row;
    std::string return_line, exit_line, first_row;
  };
  const std::string back = "Если хотите вернутья в меню, нажмите Y.";
  const std::string leave = "Если хотите покинуть программу, нажмите любую другую клавишу...";
  const Case cases[] = {
      {RunNorCalculator, "NOR", 18, 21, 23, 24, std::string(6, ' ') + back, std::string(6, ' ') + leave, ""},
      {RunInverterCalculator, "inverter", 17, 20, 22, 23, " " + back, std::string(8, ' ') + leave, ""},
      // 27 and 28 lines: the first three and four have scrolled off.
      {RunNe555Calculator, "NE555", 22 - 3, 25 - 3, 27 - 3, 25, std::string(6, ' ') + back, std::string(6, ' ') + leave,
       "                    ▲"},
      {RunMultivibratorCalculator, "multivibrator", 23 - 4, 26 - 4, 28 - 4, 25, std::string(15, ' ') + back,
       std::string(15, ' ') + leave, "                            ┌───┬─────┬───┬───►"},
  };
  for (const Case& c : cases) {
    Calculation run(c.calculator, "1000", "1");
    ASSERT_TRUE(run.returned) << c.name;
    EXPECT_EQ(RowText(run.screen(), 1), c.first_row) << c.name;
    EXPECT_EQ(run.FindRow(kFrequency), c.frequency_row) << c.name;
    EXPECT_EQ(RowText(run.screen(), c.return_row), c.return_line) << c.name;
    EXPECT_EQ(RowColor(run.screen(), c.return_row), 10) << c.name;
    EXPECT_EQ(RowText(run.screen(), c.exit_row), c.exit_line) << c.name;
    EXPECT_EQ(RowColor(run.screen(), c.exit_row), 12) << c.name;
    EXPECT_EQ(run.screen().CursorRow(), c.cursor_row) << c.name;
  }
}

TEST(CalculatorsTest, InverterAndNorDrawings) {
  Calculation nor(RunNorCalculator, "1", "1");
  EXPECT_EQ(RowText(nor.screen(), 8), "                   ├─┤1   │ ┌─┤1   ││        1pF=0.000000000001 F.");
  Calculation inverter(RunInverterCalculator, "1", "1");
  EXPECT_EQ(RowText(inverter.screen(), 8), "                   ├─┤   1│ ┌─┤   1││        1pF=0.000000000001 F.");
  EXPECT_EQ(RowText(inverter.screen(), 10), "                   │ └────┘ │ └────┘         1kOm=1000 Om");
  EXPECT_EQ(RowText(inverter.screen(), 15), " Пожайлуста введите значение R1(в Омах-Om)= 1");
  EXPECT_EQ(RowText(inverter.screen(), 16), " Пожайлуста введите значение C1(в микроФарадах-mkF)= 1");
}

TEST(CalculatorsTest, EmptyLineAtAPromptMovesEverythingDownOneRow) {
  Calculation run(RunNandCalculator, "", "1000");
  // The "R1" entry was an empty line, so "1000" became R1 and C1 is still awaited.
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(RowText(run.screen(), 16), " Пожайлуста введите значение R1(в Омах)=");
  EXPECT_EQ(RowText(run.screen(), 17), "1000");
  EXPECT_EQ(RowText(run.screen(), 18), " Пожайлуста введите значение C1(в микроФарадах)= ^C");
}

// ---- Stops ---------------------------------------------------------------------

struct StopCase {
  Calculator calculator;
  const char* name;
  const char* r1;
  const char* c1;  // nullptr: never typed
  int status;
  const char* address;
};

TEST(CalculatorsTest, StopsAtTheMomentTheyOccur) {
  const StopCase cases[] = {
      {RunNandCalculator, "malformed R1", "12abc", nullptr, 106, "0001:0008"},
      {RunNorCalculator, "decimal comma in C1", "1000", "1,5", 106, "0002:0009"},
      {RunNe555Calculator, "R1 too large", "1E39", nullptr, 205, "0004:0008"},
      {RunMultivibratorCalculator, "C1 too large", "1", "-1E39", 205, "0005:0009"},
      {RunNandCalculator, "R1 zero", "0", "1", 200, "0001:000B"},
      {RunInverterCalculator, "C1 zero", "1000", "0", 200, "0003:000B"},
      {RunNandCalculator, "C1 stored as zero", "1000", "1E-40", 200, "0001:000B"},
      {RunNe555Calculator, "C becomes zero", "1000", "2E-33", 200, "0004:000B"},
      {RunNandCalculator, "quotient for F too large", "0.001", "1E-30", 205, "0001:000B"},
      {RunNe555Calculator, "T too large", "1E30", "2E14", 205, "0004:000C"},
      {RunNe555Calculator, "F becomes zero", "1E30", "1E15", 200, "0004:000C"},
      {RunMultivibratorCalculator, "R1 zero", "0", "1", 200, "0005:000C"},
      {RunMultivibratorCalculator, "T becomes zero", "1E-33", "1", 200, "0005:000C"},
      {RunMultivibratorCalculator, "T tiny, F too large", "3E-33", "1", 205, "0005:000C"},
      {RunMultivibratorCalculator, "T too large", "2E32", "1E12", 205, "0005:000B"},
  };
  for (const StopCase& c : cases) {
    Calculation run(c.calculator, c.r1, c.c1 ? c.c1 : "", c.c1 != nullptr);
    EXPECT_FALSE(run.returned) << c.name;
    EXPECT_EQ(run.status, c.status) << c.name;
    const int report = run.FindRow("Ошибка выполнения");
    ASSERT_NE(report, 0) << c.name;
    char expected[64];
    std::snprintf(expected, sizeof expected, " %03d по адресу %s.", c.status, c.address);
    EXPECT_EQ(RowText(run.screen(), report), "Ошибка выполнения" + std::string(expected)) << c.name;
    // The report stands right below the last typed line; no result was written.
    EXPECT_EQ(run.FindRow(kFrequency), 0) << c.name;
    const std::string last_prompt = c.c1 ? " Пожайлуста введите значение C1" : " Пожайлуста введите значение R1";
    EXPECT_EQ(run.FindRow(last_prompt), report - 1) << c.name;
    EXPECT_EQ(run.FindRow(" Пожайлуста введите значение C1") != 0, c.c1 != nullptr) << c.name;
  }
}

}  // namespace
}  // namespace zim
