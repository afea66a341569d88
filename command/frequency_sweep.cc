// Sweeping a resistor over a span: the fine series for the curve, merged
// with the values shown and the ends so that the curve passes through each
// point.
#include "command/frequency_sweep.h"

#include "command/series.h"

namespace zim {

namespace {

// The curve's resistors, besides the values shown: E24's steps, about 10 %
// apart, a few pixels at the picture's size; the frequency goes as 1 / R
// (or, against R2, nearly so), close to a straight line on logarithmic
// axes, so that the polyline through them is the curve itself.
constexpr std::string_view kCurveSeries = "E24";

}  // namespace

const Value& SweptOf(const ResultRow& row) {
  return row.astable ? row.astable->r2 : row.calculation.r;
}

Sweep SweepResistor(const RowOfResistor& row_of, const ValuesWithin& values, const SweepSpan& span) {
  Sweep sweep;
  sweep.r_low = span.low;
  sweep.r_high = span.high;
  for (const Value& r : span.take_in) {
    if (CompareDecimal(r.decimal, sweep.r_low.decimal) < 0) sweep.r_low = r;
    if (CompareDecimal(r.decimal, sweep.r_high.decimal) > 0) sweep.r_high = r;
  }
  const ExactDecimal& from = sweep.r_low.decimal;
  const ExactDecimal& to = sweep.r_high.decimal;
  const std::vector<ExactDecimal> shown = values(sweep.r_low, sweep.r_high);
  const std::vector<ExactDecimal> fine = SeriesValuesIn(*FindSeries(kCurveSeries), from, to);
  sweep.curve.reserve(fine.size() + shown.size() + 2);
  sweep.standard.reserve(shown.size());
  // Each resistor once, in ascending order, computed once: a value shown
  // that is also the curve's last one is taken from it.
  auto add = [&](const ExactDecimal& decimal, bool is_shown) {
    if (sweep.curve.empty() || CompareDecimal(SweptOf(sweep.curve.back()).decimal, decimal) != 0) {
      ResultRow row = row_of(ValueOfDecimal(decimal, Quantity::kResistance));
      if (const auto stop = row.Stop()) {
        sweep.stop = stop;
        return false;
      }
      sweep.curve.push_back(std::move(row));
    }
    if (is_shown) sweep.standard.push_back(sweep.curve.back());
    return true;
  };
  // Both lists lie within the ends and are ascending: merged between them.
  if (!add(from, false)) return sweep;
  auto next_fine = fine.begin();
  auto next_shown = shown.begin();
  while (next_fine != fine.end() || next_shown != shown.end()) {
    const bool take_shown =
        next_fine == fine.end() || (next_shown != shown.end() && CompareDecimal(*next_shown, *next_fine) <= 0);
    if (!add(take_shown ? *next_shown++ : *next_fine++, take_shown)) return sweep;
  }
  add(to, false);
  return sweep;
}

}  // namespace zim
