// Sweeping a resistor for the picture: the curve ascending and fine,
// through every value shown and both ends, the span widened to the values
// given, and the astable's rows against R2.
#include "command/frequency_sweep.h"

#include <gtest/gtest.h>

#include <string>

#include "command/astable_design.h"
#include "command/series.h"
#include "program/circuits.h"

namespace zim {
namespace {

Value Read(const std::string& text, Quantity quantity) {
  return *ReadValue(text, quantity).value;
}

Design DesignOf(const std::string& name) {
  const Circuit* circuit = FindCircuit(name);
  return Design{circuit, circuit->BookConstant()};
}

ExactDecimal Ohms(const std::string& text) {
  return Read(text, Quantity::kResistance).decimal;
}

// The curve from `low` to `high` with the values of `series` shown.
SweepValues SweepOfSeries(const std::string& series, const std::string& low, const std::string& high) {
  return SweepResistor(SeriesValuesIn(*FindSeries(series), Ohms(low), Ohms(high)), Ohms(low), Ohms(high));
}

TEST(SweepTest, TheCurveIsFineAndPassesThroughEveryValueShownAndBothEnds) {
  const SweepValues sweep = SweepOfSeries("E12", "1k5", "470k");
  ASSERT_FALSE(sweep.curve.empty());
  EXPECT_EQ(sweep.curve.front().Word(), "1500");
  EXPECT_EQ(sweep.curve.back().Word(), "470000");
  for (std::size_t i = 1; i < sweep.curve.size(); ++i) {
    const double step = DoubleOfDecimal(sweep.curve[i]) / DoubleOfDecimal(sweep.curve[i - 1]);
    EXPECT_GT(step, 1.0) << sweep.curve[i].Word();
    EXPECT_LT(step, 1.16) << sweep.curve[i].Word();
  }
  // E12 from 1.5 k to 470 k: 1.5 k to 8.2 k, 10 k to 82 k, 100 k to 470 k,
  // each a place of the curve.
  const std::vector<ExactDecimal> e12 = SeriesValuesIn(*FindSeries("E12"), Ohms("1k5"), Ohms("470k"));
  ASSERT_EQ(e12.size(), 10u + 12 + 9);
  ASSERT_EQ(sweep.shown.size(), e12.size());
  for (std::size_t i = 0; i < e12.size(); ++i) {
    ASSERT_LT(sweep.shown[i], sweep.curve.size());
    EXPECT_EQ(sweep.curve[sweep.shown[i]], e12[i]) << i;
  }
  // Values off the fine series (E96's 1.02 k) are on the curve too, once.
  const std::vector<ExactDecimal> e96 = SeriesValuesIn(*FindSeries("E96"), Ohms("1k"), Ohms("1k5"));
  const SweepValues fine = SweepResistor(e96, Ohms("1k"), Ohms("1k5"));
  ASSERT_EQ(fine.shown.size(), e96.size());
  for (std::size_t i = 0; i < e96.size(); ++i) EXPECT_EQ(fine.curve[fine.shown[i]], e96[i]);
  for (std::size_t i = 1; i < fine.curve.size(); ++i) {
    EXPECT_LT(CompareDecimal(fine.curve[i - 1], fine.curve[i]), 0) << fine.curve[i].Word();
  }
}

// Rows of the NE555 with 100 nF for the resistors `rs`.
std::vector<ResultRow> Rows(const std::vector<std::string>& rs) {
  std::vector<ResultRow> rows;
  for (const std::string& r : rs) {
    rows.push_back(CalculatedRow(DesignOf("ne555"), Read(r, Quantity::kResistance),
                                 Read("100n", Quantity::kCapacitance), std::nullopt));
  }
  return rows;
}

TEST(SweepTest, TheSpanTakesInTheValuesGiven) {
  // 10 Hz with 100 nF wants 722 kOhm: E24's 680 k and 750 k, beyond 1 k .. 100 k.
  const auto [low, high] =
      Widened(Read("1k", Quantity::kResistance), Read("100k", Quantity::kResistance), Rows({"750k", "680k"}));
  EXPECT_EQ(low.decimal.Word(), "1000");
  EXPECT_EQ(high.decimal.Word(), "750000");
  // Below the span too, and none inside it moves an end.
  const auto [from, to] =
      Widened(Read("10k", Quantity::kResistance), Read("100k", Quantity::kResistance), Rows({"4k7", "47k"}));
  EXPECT_EQ(from.decimal.Word(), "4700");
  EXPECT_EQ(to.decimal.Word(), "100000");
}

TEST(SweepTest, TheAstablesRowsAreSweptAgainstR2) {
  const Design design = DesignOf("astable");
  const Value r1 = Read("1k", Quantity::kResistance);
  const Value c = Read("100n", Quantity::kCapacitance);
  const SweepValues sweep = SweepOfSeries("E6", "1k", "100k");
  ASSERT_EQ(sweep.shown.size(), 13u);  // E6 from 1 k to 100 k
  std::vector<ResultRow> rows;
  for (const ExactDecimal& r2 : sweep.curve) {
    rows.push_back(AstableResultRow(
        design, CalculateAstableRow({design.k, false}, r1, ValueOfDecimal(r2, Quantity::kResistance), c), {}));
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(SweptOf(rows[i]).decimal, sweep.curve[i]) << "the swept resistor is R2";
    EXPECT_EQ(rows[i].calculation.r.decimal.Word(), "1000");
    // The frequency falls as R2 grows.
    if (i > 0) {
      EXPECT_LT(rows[i].calculation.frequency, rows[i - 1].calculation.frequency) << sweep.curve[i].Word();
    }
  }
  // One resistor's row: R1 is the swept one.
  EXPECT_EQ(SweptOf(Rows({"4k7"}).front()).decimal.Word(), "4700");
}

}  // namespace
}  // namespace zim
