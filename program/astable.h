// The two-resistor astable on the 555 timer, a circuit of the command line
// with no screen of its own: R1 from the supply to the discharge pin, R2 from
// there to the threshold and trigger pins, C1 from those to ground. C1
// charges through R1 and R2 and discharges through R2 alone, so the output
// is high for k * (R1 + R2) * C and low for k * R2 * C; a diode across R2
// makes the charge go through R1 alone (high for k * R1 * C), which lets the
// duty cycle go down to and below one half. Computed as the screens compute:
// every value assigned through the stored format, with the same stops.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "number/extended.h"
#include "number/stored_real.h"
#include "program/calculation.h"

namespace zim {

// The book constant ln 2 as written, and held as the sheets hold theirs.
inline constexpr std::string_view kAstableConstant = "0.693";
const Extended& AstableK();

// How the frequency goes with the parts and the constant: as 1 / (R * C)
// when R1 and R2 change alike, and as 1 / k.
FormulaShape AstableShape();

// The values of one calculation, each in the stored format.
struct AstableValues {
  StoredReal R1;    // ohms
  StoredReal R2;    // ohms
  StoredReal C1;    // microfarads, as typed
  StoredReal C;     // farads
  StoredReal high;  // seconds
  StoredReal low;   // seconds
  StoredReal T;     // seconds: high + low
  StoredReal F;     // hertz: 1 / T
  StoredReal duty;  // percent: high / T * 100
};

// The steps, in the order of the assignments, as a stop names them.
enum AstableStep : uint16_t {
  kAstableStepR1 = 1,
  kAstableStepR2,
  kAstableStepC1,
  kAstableStepFarads,
  kAstableStepHigh,
  kAstableStepLow,
  kAstableStepPeriod,
  kAstableStepFrequency,
  kAstableStepDuty,
};

struct AstableOutcome {
  AstableValues values;  // assigned up to the stop; the later fields zero
  std::optional<CalculationStop> stop;
};

// The typed R1, R2 (ohms) and C1 (microfarads) assigned; C = C1 * 0.000001;
// high = (R1 + R2) * C * k, or R1 * C * k with the diode; low = R2 * C * k;
// T = high + low; F = 1 / T; duty = high / T * 100. Each expression is worked
// with the 64-bit significand from the assigned fields and then assigned:
// 205 for a value too large, 200 for a division by zero. Pure.
AstableOutcome CalculateAstable(const Extended& k, bool diode, const Extended& typed_r1, const Extended& typed_r2,
                                const Extended& typed_c1);

}  // namespace zim
