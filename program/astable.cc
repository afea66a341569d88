// The two-resistor astable's calculation.
#include "program/astable.h"

#include "number/arithmetic.h"

namespace zim {

const Extended& AstableK() {
  static const Extended value = DecimalConstant(kAstableConstant);
  return value;
}

FormulaShape AstableShape() {
  return {-1, -1, -1};
}

AstableOutcome CalculateAstable(const Extended& k, bool diode, const Extended& typed_r1, const Extended& typed_r2,
                                const Extended& typed_c1) {
  AstableOutcome outcome;
  AstableValues& v = outcome.values;
  std::optional<CalculationStop>& stop = outcome.stop;
  if (!AssignStored(stop, v.R1, typed_r1, kAstableStepR1) || !AssignStored(stop, v.R2, typed_r2, kAstableStepR2) ||
      !AssignStored(stop, v.C1, typed_c1, kAstableStepC1) ||
      !AssignStored(stop, v.C, Multiply(v.C1.value(), FaradsPerMicrofarad()), kAstableStepFarads)) {
    return outcome;
  }
  const Extended charge = diode ? v.R1.value() : Add(v.R1.value(), v.R2.value());
  if (!AssignStored(stop, v.high, Multiply(Multiply(charge, v.C.value()), k), kAstableStepHigh) ||
      !AssignStored(stop, v.low, Multiply(Multiply(v.R2.value(), v.C.value()), k), kAstableStepLow) ||
      !AssignStored(stop, v.T, Add(v.high.value(), v.low.value()), kAstableStepPeriod) ||
      !AssignStoredQuotient(stop, v.F, ExtendedFromInt(1), v.T.value(), kAstableStepFrequency)) {
    return outcome;
  }
  AssignStored(stop, v.duty, Multiply(Divide(v.high.value(), v.T.value()), ExtendedFromInt(100)), kAstableStepDuty);
  return outcome;
}

}  // namespace zim
