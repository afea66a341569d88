// The calculation sequence that every calculator runs: clear the screen,
// draw the sheet, take R1 and C1 as they are typed, compute C, F and T, write
// the result lines and the two closing lines. A sheet holds what differs
// between circuits. The two values are typed between the steps: the flow
// reads them and hands each in when its line is entered.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "number/decimal_input.h"
#include "number/decimal_ratio.h"
#include "number/extended.h"
#include "number/stored_real.h"
#include "screen/console.h"

namespace zim {

// Which value comes from R1 * C, and which is its reciprocal.
enum class Formula {
  FrequencyFirst,  // F = k / (R1 * C), then T = 1 / F
  PeriodFirst,     // T = R1 * C * 2 * k, then F = 1 / T
};

// One calculator. Texts are UTF-8 as they appear on the screen; they are
// written as CP866 bytes.
struct CircuitSheet {
  uint16_t number;  // names the sheet in a run-time error report
  std::string_view header;
  std::span<const std::string_view> schematic;  // from the spacer line to the last drawing line
  std::string_view r1Label;
  std::string_view c1Label;
  Formula formula;
  std::string_view k_decimal;  // the constant as written: "0.52"
  Extended k;                  // and as the arithmetic holds it
  int returnIndent;
  int exitIndent;
};

// The five numbers of a calculation, each in the stored format.
struct CircuitValues {
  StoredReal R1;  // ohms, as typed
  StoredReal C1;  // microfarads, as typed
  StoredReal C;   // farads
  StoredReal F;   // hertz
  StoredReal T;   // seconds
};

// The steps of the calculation, as named in a run-time error report's offset.
enum CalculationStep : uint16_t {
  kStepReadR1 = 8,
  kStepReadC1 = 9,
  kStepFarads = 10,
  kStepFirstResult = 11,   // F for FrequencyFirst, T for PeriodFirst
  kStepSecondResult = 12,  // the reciprocal
};

// The number fields of the result lines, as WriteNumber takes them: the
// frequency in 6 characters with 2 decimals, the period in 2 with 4.
struct NumberField {
  int width;
  int decimals;
};
constexpr NumberField kFrequencyField{6, 2};
constexpr NumberField kPeriodField{2, 4};

// Where a calculation stopped: the run-time error code (200 or 205) and the
// step whose assignment or division raised it.
struct CalculationStop {
  int code = 0;
  uint16_t step = 0;
};

// The outcome of the arithmetic: every field assigned up to the stop, and the
// stop, if one was met (then the later fields stay zero).
struct CalculationOutcome {
  CircuitValues values;
  std::optional<CalculationStop> stop;
};

// One assignment of a calculation: `x` rounded into the stored format and
// written to `field`; a value of 2^127 or more is instead the stop 205 at
// `step`, kept in `stop`. Returns whether the field was written.
bool AssignStored(std::optional<CalculationStop>& stop, StoredReal& field, const Extended& x, uint16_t step);

// The quotient `dividend / divisor` assigned as AssignStored assigns it; a
// zero divisor is the stop 200 at `step`.
bool AssignStoredQuotient(std::optional<CalculationStop>& stop, StoredReal& field, const Extended& dividend,
                          const Extended& divisor, uint16_t step);

// Step 8's assignment of a typed R1 (stop 205 when it is too large).
CalculationOutcome AssignR1(const Extended& typed);

// Steps 9 to 11 on `values` with R1 already assigned: the typed C1
// assigned, C = C1 * 0.000001, and the formula step by `formula` and `k`
// (the product kept with its 64-bit significand, the first result assigned,
// then its reciprocal from the assigned value), each assignment through the
// stored format: 205 for a value too large, 200 for a division by zero. The
// one computation that the screens and the command line share; pure.
CalculationOutcome CalculateFromC1(Formula formula, const Extended& k, const CircuitValues& values,
                                   const Extended& typed_c1);

// Steps 8 to 11 at once, for typed R1 and C1.
CalculationOutcome Calculate(Formula formula, const Extended& k, const Extended& typed_r1, const Extended& typed_c1);

// The formula step turned round, for designing: the product R1 * C (ohms
// times farads) that gives `frequency` hertz with constant `k`, and the
// constant that makes `product` give `frequency`; each with the 64-bit
// significand, not stored. `frequency` and `product` are not zero.
Extended ProductFor(Formula formula, const Extended& k, const Extended& frequency);
Extended ConstantFor(Formula formula, const Extended& frequency, const Extended& product);

// The formula turned round for one part, exactly: the resistance (ohms) or
// the capacitance (farads) that gives `frequency` hertz with the other part
// `other` (farads or ohms) and the constant `k`, as the unrounded quotient
// of the decimals given; all three are positive.
DecimalRatio PartNeeded(Formula formula, const DecimalValue& k, const DecimalValue& frequency,
                        const DecimalValue& other);

// The formula's shape: the first result's frequency goes as R1^r_power *
// C^c_power (both -1 for the two kinds: F as 1 / (R1 * C)), and as k^k_power
// (1 for F = k / (R1 * C), -1 for T = R1 * C * 2 * k).
struct FormulaShape {
  int r_power;
  int c_power;
  int k_power;
};
FormulaShape ShapeOf(Formula formula);

// In doubles, for a search's estimates: what the formula gives near one
// wanted frequency (`wanted` hertz, also as the double `wanted_double`),
// with R1 in ohms and C1 in microfarads as the screen takes them.
class FrequencyEstimate {
 public:
  FrequencyEstimate(Formula formula, const Extended& k, const Extended& wanted, double wanted_double);
  // The frequency of R1 and C1.
  double FrequencyOf(double r1_ohms, double c1_microfarads) const;
  // The R1 that gives the wanted frequency with C1.
  double ResistanceFor(double c1_microfarads) const;

 private:
  Formula formula_;
  double wanted_;
  double product_;  // R1 * C for the wanted frequency, ohms times farads
  double farads_per_microfarad_;
};

// The nearest 64-bit-significand value to one of the program's decimal
// constants (0.000001 and each sheet's k).
Extended DecimalConstant(std::string_view decimal);

// The conversion factor of step 10, 0.000001 as DecimalConstant gives it.
const Extended& FaradsPerMicrofarad();

// Steps 1 to 7: the sheet drawn and the prompt for R1 written.
void BeginCalculation(Console& console, const CircuitSheet& sheet);

// The rest of step 8, the typed R1 assigned, and the prompt of step 9.
void TakeR1(Console& console, const CircuitSheet& sheet, CircuitValues& values, const Extended& typed);

// The rest of step 9, the typed C1 assigned, and steps 10 to 16: C, F and T
// computed, the result lines and the closing lines written. Returns with
// colour 12 in force and no key read; or ends the program through a run-time
// error stop (200, 205).
void TakeC1(Console& console, const CircuitSheet& sheet, CircuitValues& values, const Extended& typed);

}  // namespace zim
