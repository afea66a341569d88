// The calculations of the commands, the part needed, the band and
// calibrating, over the screens' computation.
#include "command/design.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

#include "number/arithmetic.h"
#include "number/decimal_ratio.h"
#include "number/stored_real.h"
#include "number/to_double.h"
#include "program/astable.h"
#include "screen/exit_status.h"

namespace zim {

namespace {

// The signed error in percent of `frequency` against `wanted`.
double ErrorOf(double frequency, double wanted) {
  return (frequency - wanted) / wanted * 100.0;
}

}  // namespace

DecimalValue Design::KDecimal() const {
  if (given_k) return *given_k;
  return *ReadDecimalWord(circuit->sheet != nullptr ? circuit->sheet().k_decimal : circuit->own_constant_text);
}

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
  return ErrorOf(row.frequency, wanted);
}

// A wanted or measured frequency that the arithmetic cannot use: one too
// large to store (205), or one stored as zero, which the part needed would be
// divided by (200).
std::optional<CalculationStop> FrequencyStop(const Value& frequency) {
  const auto stored = StoredReal::Round(frequency.si);
  if (!stored) return CalculationStop{kStatusFloatingPointOverflow, kStepFirstResult};
  if (stored->value().IsZero()) return CalculationStop{kStatusDivisionByZero, kStepFirstResult};
  return std::nullopt;
}

double ErrorPercentOf(double frequency, double wanted) {
  return ErrorOf(frequency, wanted);
}

double RankingKey(double percent) {
  return std::round(std::fabs(percent) * 1e9);
}

NeededPart NeededFor(const Design& design, const Value& frequency, const Value& other, Quantity solved) {
  NeededPart result;
  if ((result.stop = FrequencyStop(frequency))) return result;
  // The other part as the calculation stores it: R1 by itself, or C from C1
  // (with R1 = 1 only to run the steps up to it).
  const bool for_r = solved == Quantity::kResistance;
  const CalculationOutcome stored =
      for_r ? Calculate(design.formula(), design.k, ExtendedFromInt(1), other.screen) : AssignR1(other.screen);
  if (stored.stop && stored.stop->step <= kStepFarads) {
    result.stop = stored.stop;
    return result;
  }
  const Extended& part = for_r ? stored.values.C.value() : stored.values.R1.value();
  if (part.IsZero()) {
    result.stop = CalculationStop{kStatusDivisionByZero, kStepFirstResult};
    return result;
  }
  // The part the wanted frequency needs with the other as given: ohms, or
  // farads (the series is looked up in microfarads, the screen's unit).
  const Quantity given = for_r ? Quantity::kCapacitance : Quantity::kResistance;
  result.si = PartNeeded(design.formula(), design.KDecimal(), frequency.decimal,
                         other.decimal.Scaled(ScreenUnitExponent(given)));
  result.screen = result.si.Scaled(-ScreenUnitExponent(solved));
  return result;
}

FormulaShape Design::shape() const {
  return TwoResistors() ? AstableShape() : ShapeOf(formula());
}

Value ScaledPart(const Value& part, const DecimalValue& factor, Quantity quantity) {
  return ValueOfDecimal(ExactDecimal{DecimalProduct(part.decimal, factor)}, quantity);
}

FrequencyBand BandOf(const FormulaShape& shape, const Tolerance& tolerance, const ScaledCalculation& calculate) {
  // 1 + percent / 100 or 1 - percent / 100, exactly.
  auto factor = [](const ExactDecimal& percent, bool larger) {
    DecimalValue change = percent.Scaled(-2);
    change.negative = !larger && !change.digits.empty();
    return DecimalSum(DecimalValue{false, "1", 0}, change);
  };
  // The lowest frequency comes from each part at the end that lowers it:
  // the larger one where the frequency falls as the part grows.
  FrequencyBand band;
  for (const bool lowest : {true, false}) {
    const auto [stop, frequency] = calculate(factor(tolerance.r, (shape.r_power < 0) == lowest),
                                             factor(tolerance.c, (shape.c_power < 0) == lowest));
    if (stop) {
      band.stop = stop;
      return band;
    }
    (lowest ? band.low : band.high) = frequency;
  }
  return band;
}

FrequencyBand BandOf(const Design& design, const Value& r, const Value& c, const Tolerance& tolerance) {
  return BandOf(design.shape(), tolerance, [&](const DecimalValue& r_factor, const DecimalValue& c_factor) {
    const DesignRow row = CalculateRow(design, ScaledPart(r, r_factor, Quantity::kResistance),
                                       ScaledPart(c, c_factor, Quantity::kCapacitance));
    return std::make_pair(row.outcome.stop, row.frequency);
  });
}

Calibration Calibrate(const Design& design, const Value& r, const Value& c, const Value& measured) {
  Calibration calibration;
  if ((calibration.stop = FrequencyStop(measured))) return calibration;
  const CalculationOutcome outcome = Calculate(design.formula(), design.k, r.screen, c.screen);
  if (outcome.stop) {
    calibration.stop = outcome.stop;
    return calibration;
  }
  calibration.k =
      ConstantFor(design.formula(), measured.si, Multiply(outcome.values.R1.value(), outcome.values.C.value()));
  calibration.ratio = ToDouble(Divide(calibration.k, design.circuit->BookConstant()));
  return calibration;
}

}  // namespace zim
