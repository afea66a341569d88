// The resistors behind a picture of frequency against one resistor with
// the other parts fixed (R1 of the one-resistor circuits, R2 of the
// astable): the curve's, through the resistors of a fine series over a
// span, and among them the values of a series or one's own list, so that
// the curve passes through every point. The caller computes each row (the
// commands' own rows, so the screens' arithmetic). Pure; no text.
#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "command/result.h"
#include "command/value.h"

namespace zim {

// The swept resistor's value in a row: R2 for the astable, else R1.
const Value& SweptOf(const ResultRow& row);

// The span from `low` to `high`, widened to take in the swept resistor of
// `rows` (those chosen for a wanted frequency).
std::pair<Value, Value> Widened(const Value& low, const Value& high, std::span<const ResultRow> rows);

struct SweepValues {
  std::vector<ExactDecimal> curve;  // ascending, each once, the ends of the span included
  std::vector<std::size_t> shown;   // the values shown, ascending: their places in `curve`
};

// The curve's resistors from `low` to `high` with `shown` (ascending,
// within the span) among them.
SweepValues SweepResistor(std::span<const ExactDecimal> shown, const ExactDecimal& low, const ExactDecimal& high);

}  // namespace zim
