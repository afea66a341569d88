// Solving for parts and calibrating, over the screens' computation.
#include "command/design.h"

#include <algorithm>
#include <cmath>

#include "number/arithmetic.h"
#include "number/to_double.h"
#include "screen/exit_status.h"

namespace zim {

namespace {

const Extended& Micro() {
  static const Extended value = DecimalConstant("0.000001");
  return value;
}

// The divisor of the formula turned round: F * x for FrequencyFirst (then
// the part is k / that), F * x * 2 * k for PeriodFirst (the part is 1 / that).
Extended PartFor(const Design& design, const Extended& frequency, const Extended& other) {
  const Extended product = Multiply(frequency, other);
  if (design.formula() == Formula::FrequencyFirst) return Divide(design.k, product);
  return Divide(ExtendedFromInt(1), Multiply(Multiply(product, ExtendedFromInt(2)), design.k));
}

void SortByError(std::vector<DesignRow>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const DesignRow& a, const DesignRow& b) {
    return std::fabs(a.error_percent) < std::fabs(b.error_percent);
  });
}

// The two standard values next to `needed` (in the screen's unit), each
// calculated, as the solution's choices; the rows the arithmetic cannot use
// are left out, and when both are, the first one's stop is the solution's.
void Neighbours(Solution& solution, const Design& design, const Value& frequency, const Series& series,
                const Extended& needed, Quantity quantity, const Value& other) {
  std::vector<DesignRow>& rows = solution.choices;
  const auto [below, above] = SeriesNeighbours(series, needed);
  for (const ExactDecimal& decimal : {below, above}) {
    const auto part = ValueOfDecimal(decimal, quantity);
    if (!part) continue;
    DesignRow row =
        quantity == Quantity::kResistance ? CalculateRow(design, *part, other) : CalculateRow(design, other, *part);
    if (row.outcome.stop) {
      if (!solution.stop) solution.stop = row.outcome.stop;
      continue;
    }
    row.error_percent = ErrorPercent(row, frequency.si_double);
    rows.push_back(row);
  }
  SortByError(rows);
  if (!rows.empty()) solution.stop.reset();
}

}  // namespace

DesignRow CalculateRow(const Design& design, const Value& r, const Value& c) {
  DesignRow row;
  row.r = r;
  row.c = c;
  row.outcome = Calculate(design.formula(), design.k, r.screen, c.screen);
  row.frequency = ToDouble(row.outcome.values.F.value());
  row.period = ToDouble(row.outcome.values.T.value());
  return row;
}

double ErrorPercent(const DesignRow& row, double wanted) {
  return (row.frequency - wanted) / wanted * 100.0;
}

Solution SolveForR(const Design& design, const Value& frequency, const Value& c, const Series& series) {
  Solution solution;
  // C as the calculation stores it; R1 = 1 only to run the steps up to it.
  const CalculationOutcome farads = Calculate(design.formula(), design.k, ExtendedFromInt(1), c.screen);
  if (farads.stop && farads.stop->step <= kStepFarads) {
    solution.stop = farads.stop;
    return solution;
  }
  if (farads.values.C.value().IsZero()) {
    solution.stop = CalculationStop{kStatusDivisionByZero, kStepFirstResult};
    return solution;
  }
  const Extended needed = PartFor(design, frequency.si, farads.values.C.value());
  solution.needed = needed;
  Neighbours(solution, design, frequency, series, needed, Quantity::kResistance, c);
  return solution;
}

Solution SolveForC(const Design& design, const Value& frequency, const Value& r, const Series& series) {
  Solution solution;
  const CalculationOutcome ohms = AssignR1(r.screen);
  if (ohms.stop) {
    solution.stop = ohms.stop;
    return solution;
  }
  if (ohms.values.R1.value().IsZero()) {
    solution.stop = CalculationStop{kStatusDivisionByZero, kStepFirstResult};
    return solution;
  }
  const Extended needed = PartFor(design, frequency.si, ohms.values.R1.value());
  solution.needed = needed;
  Neighbours(solution, design, frequency, series, Divide(needed, Micro()), Quantity::kCapacitance, r);
  return solution;
}

Solution SolveForBoth(const Design& design, const Value& frequency, const PartRanges& ranges, std::size_t count) {
  Solution solution;
  for (const ExactDecimal& decimal :
       SeriesValuesIn(*ranges.c_series, ranges.c_low, ranges.c_high, Quantity::kCapacitance)) {
    const auto c = ValueOfDecimal(decimal, Quantity::kCapacitance);
    if (!c) continue;
    const Solution one = SolveForR(design, frequency, *c, *ranges.r_series);
    if (one.stop || one.choices.empty()) continue;
    const DesignRow& best = one.choices.front();
    if (CompareExtended(best.r.screen, ranges.r_low.screen) < 0 ||
        CompareExtended(best.r.screen, ranges.r_high.screen) > 0) {
      continue;
    }
    solution.choices.push_back(best);
  }
  SortByError(solution.choices);
  if (solution.choices.size() > count) solution.choices.resize(count);
  return solution;
}

Calibration Calibrate(const Design& design, const Value& r, const Value& c, const Value& measured) {
  Calibration calibration;
  const CalculationOutcome outcome = Calculate(design.formula(), design.k, r.screen, c.screen);
  if (outcome.stop) {
    calibration.stop = outcome.stop;
    return calibration;
  }
  const Extended product = Multiply(outcome.values.R1.value(), outcome.values.C.value());
  // F = k / (R1 * C) gives k = F * R1 * C; T = R1 * C * 2 * k with F = 1 / T
  // gives k = 1 / (F * R1 * C * 2).
  if (design.formula() == Formula::FrequencyFirst) {
    calibration.k = Multiply(measured.si, product);
  } else {
    calibration.k = Divide(ExtendedFromInt(1), Multiply(Multiply(measured.si, product), ExtendedFromInt(2)));
  }
  calibration.ratio = ToDouble(Divide(calibration.k, design.circuit->sheet().k));
  return calibration;
}

}  // namespace zim
