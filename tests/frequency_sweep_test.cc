// Sweeping a resistor for the picture: the curve ascending and fine, through
// every standard value and both ends, the span widened to the values given,
// the astable against R2, and the arithmetic's stops passed on.
#include "command/frequency_sweep.h"

#include <gtest/gtest.h>

#include <string>

#include "command/astable_design.h"
#include "program/circuits.h"
#include "screen/exit_status.h"

namespace zim {
namespace {

Value Read(const std::string& text, Quantity quantity) {
  return *ReadValue(text, quantity).value;
}

Design DesignOf(const std::string& name) {
  const Circuit* circuit = FindCircuit(name);
  return Design{circuit, circuit->BookConstant()};
}

std::string Word(const ResultRow& row) {
  return SweptOf(row).decimal.Word();
}

// R1 swept through the circuit's own calculation with `c`, the points from
// `series`; widened to `take_in`.
Sweep SweepOfSeries(const std::string& circuit, const std::string& c, const std::string& series, const std::string& low,
                    const std::string& high, std::vector<Value> take_in = {}) {
  const Design design = DesignOf(circuit);
  const Value capacitor = Read(c, Quantity::kCapacitance);
  const Series& points = *FindSeries(series);
  return SweepResistor(
      [&](const Value& r) { return CalculatedRow(design, r, capacitor, std::nullopt); },
      [&](const Value& from, const Value& to) { return SeriesValuesIn(points, from.decimal, to.decimal); },
      {Read(low, Quantity::kResistance), Read(high, Quantity::kResistance), std::move(take_in)});
}

TEST(SweepTest, TheCurveIsFineAndPassesThroughEveryStandardValueAndBothEnds) {
  const Sweep sweep = SweepOfSeries("ne555", "100n", "E12", "1k5", "470k");
  ASSERT_FALSE(sweep.stop);
  ASSERT_FALSE(sweep.curve.empty());
  EXPECT_EQ(Word(sweep.curve.front()), "1500");
  EXPECT_EQ(Word(sweep.curve.back()), "470000");
  for (std::size_t i = 1; i < sweep.curve.size(); ++i) {
    const double step = SweptOf(sweep.curve[i]).si_double / SweptOf(sweep.curve[i - 1]).si_double;
    EXPECT_GT(step, 1.0) << Word(sweep.curve[i]);
    EXPECT_LT(step, 1.16) << Word(sweep.curve[i]);
  }
  // E12 from 1.5 k to 470 k: 1.5 k to 8.2 k, 10 k to 82 k, 100 k to 470 k.
  ASSERT_EQ(sweep.standard.size(), 10u + 12 + 9);
  EXPECT_EQ(Word(sweep.standard.front()), "1500");
  EXPECT_EQ(Word(sweep.standard[1]), "1800");
  EXPECT_EQ(Word(sweep.standard.back()), "470000");
  std::size_t on_curve = 0;
  for (const ResultRow& point : sweep.standard) {
    for (const ResultRow& row : sweep.curve) {
      if (SweptOf(row).decimal == SweptOf(point).decimal) {
        EXPECT_EQ(row.calculation.frequency, point.calculation.frequency);
        ++on_curve;
      }
    }
  }
  EXPECT_EQ(on_curve, sweep.standard.size());
}

TEST(SweepTest, TheSpanTakesInTheValuesGiven) {
  // 10 Hz with 100 nF wants 722 kOhm: E24's 680 k and 750 k, beyond 1 k .. 100 k.
  const Sweep sweep = SweepOfSeries("ne555", "100n", "E24", "1k", "100k",
                                    {Read("750k", Quantity::kResistance), Read("680k", Quantity::kResistance)});
  ASSERT_FALSE(sweep.stop);
  EXPECT_EQ(sweep.r_low.decimal.Word(), "1000");
  EXPECT_EQ(sweep.r_high.decimal.Word(), "750000");
  EXPECT_EQ(Word(sweep.curve.back()), "750000");
  EXPECT_EQ(Word(sweep.standard.back()), "750000");
  EXPECT_EQ(Word(sweep.standard[sweep.standard.size() - 2]), "680000");
  // Below the span too.
  const Sweep lower = SweepOfSeries("ne555", "100n", "E24", "10k", "100k", {Read("4k7", Quantity::kResistance)});
  EXPECT_EQ(Word(lower.curve.front()), "4700");
  EXPECT_EQ(Word(lower.standard.front()), "4700");
}

TEST(SweepTest, TheAstableIsSweptAgainstR2) {
  const Design design = DesignOf("astable");
  const Value r1 = Read("1k", Quantity::kResistance);
  const Value c = Read("100n", Quantity::kCapacitance);
  const Sweep sweep = SweepResistor(
      [&](const Value& r2) {
        return AstableResultRow(design, CalculateAstableRow({design.k, false}, r1, r2, c), {});
      },
      [](const Value& from, const Value& to) { return SeriesValuesIn(*FindSeries("E6"), from.decimal, to.decimal); },
      {Read("1k", Quantity::kResistance), Read("100k", Quantity::kResistance), {}});
  ASSERT_FALSE(sweep.stop);
  ASSERT_EQ(sweep.standard.size(), 13u);  // E6 from 1 k to 100 k
  for (const ResultRow& row : sweep.standard) {
    ASSERT_TRUE(row.astable);
    EXPECT_EQ(row.calculation.r.decimal.Word(), "1000");
    const AstableRow direct = CalculateAstableRow({design.k, false}, r1, row.astable->r2, c);
    EXPECT_EQ(row.calculation.frequency, direct.frequency) << Word(row);
    EXPECT_EQ(row.astable->duty_percent, direct.duty_percent) << Word(row);
  }
  // The frequency falls as R2 grows.
  for (std::size_t i = 1; i < sweep.curve.size(); ++i) {
    EXPECT_LT(sweep.curve[i].calculation.frequency, sweep.curve[i - 1].calculation.frequency) << Word(sweep.curve[i]);
  }
}

TEST(SweepTest, StopsWhereTheArithmeticStops) {
  struct Case {
    std::string c, low, high, tol;
    int status;
  };
  const Case kCases[] = {
      {"1E-40", "1k", "1M", "", kStatusDivisionByZero},  // C stored as zero
      // The calculation holds; the band's low end of R1, 1e-39 ohms, is
      // stored as zero.
      {"1u", "1e-30", "1e-30", "99.9999999", kStatusDivisionByZero},
  };
  for (const Case& c : kCases) {
    const Design design = DesignOf("nand");
    const Value capacitor = Read(c.c, Quantity::kCapacitance);
    std::optional<Tolerance> tolerance;
    if (!c.tol.empty()) tolerance = Tolerance{c.tol, c.tol, *DecimalOfWord(c.tol), *DecimalOfWord(c.tol)};
    const Sweep sweep = SweepResistor(
        [&](const Value& r) { return CalculatedRow(design, r, capacitor, tolerance); },
        [](const Value& from, const Value& to) { return SeriesValuesIn(*FindSeries("E24"), from.decimal, to.decimal); },
        {Read(c.low, Quantity::kResistance), Read(c.high, Quantity::kResistance), {}});
    ASSERT_TRUE(sweep.stop) << c.c;
    EXPECT_EQ(sweep.stop->code, c.status) << c.c;
  }
}

}  // namespace
}  // namespace zim
