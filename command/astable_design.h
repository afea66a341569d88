// Designing the two-resistor astable: one calculation of R1, R2 and C (the
// screens' arithmetic, through CalculateAstable) and the search for the R1,
// R2 and C that give a wanted frequency, with a wanted duty cycle, from the
// candidate values a request provides. Pure; no text.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "command/design.h"
#include "command/part_source.h"
#include "command/value.h"
#include "program/astable.h"

namespace zim {

// The constant to compute with (the book's, or one given) and whether a
// diode across R2 makes the charge go through R1 alone.
struct AstableDesign {
  Extended k;
  bool diode = false;
};

// One calculation and what the commands say of it.
struct AstableRow {
  Value r1;
  Value r2;
  Value c;
  AstableOutcome outcome;
  double frequency = 0;      // F as a double, hertz
  double period = 0;         // T, seconds
  double high = 0;           // seconds
  double low = 0;            // seconds
  double duty_percent = 0;   // the high time in percent of the period
  double error_percent = 0;  // against a wanted frequency, when there is one
  bool diode = false;        // computed with the diode across R2
  // The candidates it was made of, by their place in the request's lists.
  std::size_t r1_index = 0;
  std::size_t r2_index = 0;
  std::size_t c_index = 0;
};

AstableRow CalculateAstableRow(const AstableDesign& design, const Value& r1, const Value& r2, const Value& c);

// How many points either side of a wanted duty cycle a choice may lie
// unless told otherwise.
constexpr double kDefaultDutyTolerance = 1;

// A wanted duty cycle: the percentage, and how many points either side of it
// a choice may lie.
struct WantedDuty {
  double percent = 50;
  double tolerance = kDefaultDutyTolerance;
};

// The duty cycles the circuit can give: above 50 % without the diode (the
// high time is the low time plus R1's share), anything between 0 and 100 %
// with it.
bool DutyReachable(const AstableDesign& design, double percent);

// What to search: the candidates for each part, ascending (a value given
// again next to itself counts once), the wanted duty, and how many choices
// to keep.
struct AstableRequest {
  std::span<const Value> r1;
  std::span<const Value> r2;
  std::span<const Value> c;
  std::optional<WantedDuty> duty;
  std::size_t count = 5;
};

// The choices, best first, or the stop when the arithmetic cannot use the
// frequency or any pair.
struct AstableSolution {
  std::optional<CalculationStop> stop;
  std::vector<AstableRow> choices;
};

// Every R1, R2 and C of the candidates, ranked: the pairs whose duty cycle
// lies within the tolerance of the wanted one (all of them without a wanted
// duty), the smaller frequency error first; among equal errors the duty
// nearer the wanted one, then the smaller C, R1 and R2. Errors and duties
// count as equal within 1e-9 percent (the doubles they are held in), so a
// duty at an end of the tolerance is in. The first `count`.
AstableSolution SolveAstable(const AstableDesign& design, const Value& frequency, const AstableRequest& request);

// The R2 of `source` (single parts) next to the one that `frequency` needs with R1 and C,
// for the picture against R2: the exact quotient (1 - f k C R1) / (m f k C)
// of the decimals given (k as the design gives it, m = 2, or 1 with the
// diode), then the candidates just below and just above it, the smaller
// error first; when one is the R2 needed exactly, that one first with an
// error of 0, and the better of its neighbours. None when R1 alone gives the
// frequency or less (no R2 is needed then, `needed` empty); the stop when
// the arithmetic cannot use the frequency, or any candidate.
struct AstableNearest {
  std::optional<CalculationStop> stop;
  std::optional<double> needed;  // ohms
  std::vector<AstableRow> choices;
};
AstableNearest NearestR2(const Design& design, bool diode, const Value& frequency, const Value& r1, const Value& c,
                         const PartSource& source);

// The constant that makes the astable give `measured` hertz with R1, R2 and
// C (as the calculation stores them): the period is k * (R1 + 2 R2) * C, or
// k * (R1 + R2) * C with the diode; or the stop.
Calibration CalibrateAstable(const AstableDesign& design, const Value& r1, const Value& r2, const Value& c,
                             const Value& measured);

}  // namespace zim
