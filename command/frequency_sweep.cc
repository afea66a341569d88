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

std::pair<Value, Value> Widened(const Value& low, const Value& high, std::span<const ResultRow> rows) {
  std::pair<Value, Value> span{low, high};
  for (const ResultRow& row : rows) {
    const Value& r = SweptOf(row);
    if (CompareDecimal(r.decimal, span.first.decimal) < 0) span.first = r;
    if (CompareDecimal(r.decimal, span.second.decimal) > 0) span.second = r;
  }
  return span;
}

SweepValues SweepResistor(std::span<const ExactDecimal> shown, const ExactDecimal& low, const ExactDecimal& high) {
  SweepValues sweep;
  const std::vector<ExactDecimal> fine = SeriesValuesIn(*FindSeries(kCurveSeries), low, high);
  sweep.curve.reserve(fine.size() + shown.size() + 2);
  sweep.shown.reserve(shown.size());
  // Each resistor once, in ascending order: a value shown that is also the
  // curve's last one is taken from it.
  auto add = [&](const ExactDecimal& decimal, bool is_shown) {
    if (sweep.curve.empty() || CompareDecimal(sweep.curve.back(), decimal) != 0) sweep.curve.push_back(decimal);
    if (is_shown) sweep.shown.push_back(sweep.curve.size() - 1);
  };
  // Both lists lie within the ends and are ascending: merged between them.
  add(low, false);
  auto next_fine = fine.begin();
  auto next_shown = shown.begin();
  while (next_fine != fine.end() || next_shown != shown.end()) {
    const bool take_shown =
        next_fine == fine.end() || (next_shown != shown.end() && CompareDecimal(*next_shown, *next_fine) <= 0);
    add(take_shown ? *next_shown++ : *next_fine++, take_shown);
  }
  add(high, false);
  return sweep;
}

}  // namespace zim
