// The five calculators on the core: the result lines for typical values, the
// values stored and the rounding between the steps, and every stop at the
// moment it occurs with its report.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "number/arithmetic.h"
#include "number/decimal_input.h"
#include "number/extended.h"
#include "number/stored_real.h"
#include "program/session.h"
#include "support/core_session.h"

namespace zim {
namespace {

using zim_test::RowText;
using zim_test::RunKeys;

// The keys from the main menu into each calculator.
constexpr const char* kNand = "La";
constexpr const char* kNor = "Lb";
constexpr const char* kInverter = "Lc";
constexpr const char* kNe555 = "N";
constexpr const char* kMultivibrator = "S";

// A calculation typed from the start: R1 and, unless null, C1.
Session Calculate(const char* calculator, const std::string& r1, const char* c1) {
  std::string keys = std::string(" \r") + calculator + r1 + "\r";
  if (c1 != nullptr) keys += std::string(c1) + "\r";
  return RunKeys(keys);
}

// The row that starts with `prefix`, searched from the bottom; 0 if none.
int FindRow(const Screen& screen, const std::string& prefix) {
  for (int row = kScreenRows; row >= 1; --row) {
    if (RowText(screen, row).rfind(prefix, 0) == 0) return row;
  }
  return 0;
}

std::string After(const Screen& screen, const std::string& prefix) {
  const int row = FindRow(screen, prefix);
  return row == 0 ? "<missing>" : RowText(screen, row).substr(prefix.size());
}

const std::string kFrequency = " Частота равна =";
const std::string kPeriod = " Период равен =";

struct ResultCase {
  const char* calculator;
  const char* r1;
  const char* c1;
  const char* frequency;
  const char* period;
};

TEST(CalculationTest, ResultLines) {
  const ResultCase cases[] = {
      {kNand, "1000", "1", "520.00Hz", "0.0019секунд"},
      {kNand, "10000", "0.01", "5200.00Hz", "0.0002секунд"},
      {kNand, "4700", "0.1", "1106.38Hz", "0.0009секунд"},
      {kNand, "100000", "1", "  5.20Hz", "0.1923секунд"},
      {kNand, "1000000", "10", "  0.05Hz", "19.2308секунд"},
      {kNand, "-1000", "1", "-520.00Hz", "-0.0019секунд"},
      {kNand, "-1000", "-1", "520.00Hz", "0.0019секунд"},
      {kNand, "1000 ohm and more", "1", "520.00Hz", "0.0019секунд"},
      {kNor, "1000", "1", "440.00Hz", "0.0023секунд"},
      {kNor, "10000", "0.01", "4400.00Hz", "0.0002секунд"},
      {kNor, "4700", "0.1", "936.17Hz", "0.0011секунд"},
      {kNor, "100000", "1", "  4.40Hz", "0.2273секунд"},
      {kNor, "1000000", "10", "  0.04Hz", "22.7273секунд"},
      {kInverter, "1000", "1", "480.00Hz", "0.0021секунд"},
      {kInverter, "10000", "0.01", "4800.00Hz", "0.0002секунд"},
      {kInverter, "4700", "0.1", "1021.28Hz", "0.0010секунд"},
      {kInverter, "100000", "1", "  4.80Hz", "0.2083секунд"},
      {kInverter, "1000000", "10", "  0.05Hz", "20.8333секунд"},
      {kNe555, "10000", "1", " 72.20Hz", "0.0139секунд"},
      {kNe555, "1000000", "1", "  0.72Hz", "1.3850секунд"},
      {kNe555, "1000", "0.001", "722000.00Hz", "0.0000секунд"},
      {kNe555, "-10000", "1", "-72.20Hz", "-0.0139секунд"},
      {kMultivibrator, "10000", "1", " 72.15Hz", "0.0139секунд"},
      {kMultivibrator, "1000000", "1", "  0.72Hz", "1.3860секунд"},
      {kMultivibrator, "100000", "0.01", "721.50Hz", "0.0014секунд"},
      {kMultivibrator, "-10000", "1", "-72.15Hz", "-0.0139секунд"},
  };
  for (const ResultCase& c : cases) {
    const Session session = Calculate(c.calculator, c.r1, c.c1);
    const std::string name = std::string(c.calculator) + " " + c.r1 + " " + c.c1;
    ASSERT_EQ(session.state(), FlowState::ReturnKeyWait) << name;
    EXPECT_EQ(After(session.screen(), kFrequency), c.frequency) << name;
    EXPECT_EQ(After(session.screen(), kPeriod), c.period) << name;
    EXPECT_EQ(FindRow(session.screen(), kPeriod), FindRow(session.screen(), kFrequency) + 1) << name;
    EXPECT_EQ(session.screen().TextColor(), 12) << name;
  }
}

TEST(CalculationTest, ValuesAreStoredRoundedAndTheSecondResultComesFromTheFirstAsStored) {
  auto stored = [](const Extended& x) { return StoredReal::Round(x)->value(); };
  const Session nand = Calculate(kNand, "4700", "0.1");
  const CircuitValues& v = nand.program().values;
  EXPECT_EQ(v.R1.value(), ExtendedFromInt(4700));
  EXPECT_EQ(v.C1.value(), stored(*ParseNumberWord("0.1")));
  EXPECT_EQ(v.C.value(), stored(Multiply(v.C1.value(), *ParseNumberWord("0.000001"))));
  EXPECT_EQ(v.F.value(), stored(Divide(*ParseNumberWord("0.52"), Multiply(v.R1.value(), v.C.value()))));
  EXPECT_EQ(v.T.value(), stored(Divide(ExtendedFromInt(1), v.F.value())));
  for (const Extended* x : {&v.C1.value(), &v.C.value(), &v.F.value(), &v.T.value()}) {
    EXPECT_EQ(x->significand & ((uint64_t{1} << 24) - 1), 0u);  // 40 significant bits at most
  }

  const Session multivibrator = Calculate(kMultivibrator, "4700", "0.1");
  const CircuitValues& m = multivibrator.program().values;
  const Extended product = Multiply(m.R1.value(), m.C.value());
  EXPECT_EQ(m.T.value(), stored(Multiply(Multiply(product, ExtendedFromInt(2)), *ParseNumberWord("0.693"))));
  EXPECT_EQ(m.F.value(), stored(Divide(ExtendedFromInt(1), m.T.value())));
}

TEST(CalculationTest, NothingCarriesOverFromAnEarlierRun) {
  const Session twice = RunKeys(" \rN10000\r1\rYN4700\r0.1\r");
  const Session once = Calculate(kNe555, "4700", "0.1");
  EXPECT_EQ(twice.program().values.F, once.program().values.F);
  EXPECT_EQ(twice.program().values.T, once.program().values.T);
  for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(RowText(twice.screen(), row), RowText(once.screen(), row));
}

// ---- Stops ---------------------------------------------------------------------

struct StopCase {
  const char* calculator;
  const char* name;
  const char* r1;
  const char* c1;  // nullptr: never typed
  int status;
  const char* address;
};

TEST(CalculationTest, StopsAtTheMomentTheyOccur) {
  const StopCase cases[] = {
      {kNand, "malformed R1", "12abc", nullptr, 106, "0001:0008"},
      {kNor, "decimal comma in C1", "1000", "1,5", 106, "0002:0009"},
      {kNe555, "R1 too large", "1E39", nullptr, 205, "0004:0008"},
      {kMultivibrator, "C1 too large", "1", "-1E39", 205, "0005:0009"},
      {kNand, "R1 zero", "0", "1", 200, "0001:000B"},
      {kInverter, "C1 zero", "1000", "0", 200, "0003:000B"},
      {kNand, "C1 stored as zero", "1000", "1E-40", 200, "0001:000B"},
      {kNe555, "C becomes zero", "1000", "2E-33", 200, "0004:000B"},
      {kNand, "quotient for F too large", "0.001", "1E-30", 205, "0001:000B"},
      {kNe555, "T too large", "1E30", "2E14", 205, "0004:000C"},
      {kNe555, "F becomes zero", "1E30", "1E15", 200, "0004:000C"},
      {kMultivibrator, "R1 zero", "0", "1", 200, "0005:000C"},
      {kMultivibrator, "T becomes zero", "1E-33", "1", 200, "0005:000C"},
      {kMultivibrator, "T tiny, F too large", "3E-33", "1", 205, "0005:000C"},
      {kMultivibrator, "T too large", "2E32", "1E12", 205, "0005:000B"},
  };
  for (const StopCase& c : cases) {
    Session session = Calculate(c.calculator, c.r1, c.c1);
    const Screen screen = session.screen();
    EXPECT_EQ(session.state(), FlowState::Stopped) << c.name;
    EXPECT_EQ(session.exit_status(), c.status) << c.name;
    const int report = FindRow(screen, "Ошибка выполнения");
    ASSERT_NE(report, 0) << c.name;
    char expected[64];
    std::snprintf(expected, sizeof expected, " %03d по адресу %s.", c.status, c.address);
    EXPECT_EQ(RowText(screen, report), "Ошибка выполнения" + std::string(expected)) << c.name;
    // The report stands right below the last typed line; no result was written.
    EXPECT_EQ(FindRow(screen, kFrequency), 0) << c.name;
    const std::string last_prompt = c.c1 ? " Пожайлуста введите значение C1" : " Пожайлуста введите значение R1";
    EXPECT_EQ(FindRow(screen, last_prompt), report - 1) << c.name;
    EXPECT_EQ(FindRow(screen, " Пожайлуста введите значение C1") != 0, c.c1 != nullptr) << c.name;
    EXPECT_EQ(screen.CursorColumn(), 1) << c.name;
    EXPECT_EQ(screen.CursorRow(), report + 1) << c.name;
    // Keys after the stop change nothing.
    session.Feed(Input::Key('1'));
    session.Feed(Input::Key('\r'));
    EXPECT_EQ(session.exit_status(), c.status) << c.name;
    EXPECT_EQ(RowText(session.screen(), report), RowText(screen, report)) << c.name;
  }
}

}  // namespace
}  // namespace zim
