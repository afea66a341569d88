// The rows behind a picture of frequency against one resistor with the
// other parts fixed (R1 of the one-resistor circuits, R2 of the astable):
// the curve through the resistors of a fine series over a span, and the
// values of a series or one's own list in it, each row computed by the
// caller's calculation (the commands' own rows, so the screens' arithmetic).
// The span is widened to take in given values (those chosen for a wanted
// frequency). Pure; no text.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "command/result.h"
#include "command/value.h"

namespace zim {

// The row of one value of the swept resistor.
using RowOfResistor = std::function<ResultRow(const Value& r)>;

// What the sweep goes through.
struct SweepSpan {
  Value low;
  Value high;
  std::vector<Value> take_in;  // values the span is widened to
};

struct Sweep {
  std::optional<CalculationStop> stop;  // the first the arithmetic met (a row's or its band's), if it met one
  Value r_low;                          // the span swept: the one asked for,
  Value r_high;                         // widened to take in the values given
  std::vector<ResultRow> curve;         // ascending in R, the ends of the span included
  std::vector<ResultRow> standard;      // `values` within the span, ascending
};

// The sweep over `span` of `row_of`; `values(low, high)` gives the values
// shown as points within the final span, ascending.
using ValuesWithin = std::function<std::vector<ExactDecimal>(const Value& low, const Value& high)>;
Sweep SweepResistor(const RowOfResistor& row_of, const ValuesWithin& values, const SweepSpan& span);

// The swept resistor's value in a row: R2 for the astable, else R1.
const Value& SweptOf(const ResultRow& row);

}  // namespace zim
