// The astable's calculation for the commands, and the search over the
// candidates: estimated in doubles, the few that can be among the best
// computed exactly.
#include "command/astable_design.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "number/arithmetic.h"
#include "number/decimal_ratio.h"
#include "number/to_double.h"

namespace zim {

AstableRow CalculateAstableRow(const AstableDesign& design, const Value& r1, const Value& r2, const Value& c) {
  AstableRow row;
  row.r1 = r1;
  row.r2 = r2;
  row.c = c;
  row.outcome = CalculateAstable(design.k, design.diode, r1.screen, r2.screen, c.screen);
  const AstableValues& v = row.outcome.values;
  row.frequency = ToDouble(v.F.value());
  row.period = ToDouble(v.T.value());
  row.high = ToDouble(v.high.value());
  row.low = ToDouble(v.low.value());
  row.duty_percent = ToDouble(v.duty.value());
  row.diode = design.diode;
  return row;
}

bool DutyReachable(const AstableDesign& design, double percent) {
  return percent > (design.diode ? 0 : 50) && percent < 100;
}

namespace {

// The candidates of one part, each value once.
struct Ascending {
  std::vector<std::size_t> index;  // into the request's list
  std::vector<double> value;       // in ohms or farads
};

Ascending EachOnce(std::span<const Value> parts) {
  Ascending sorted;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!sorted.index.empty() && parts[sorted.index.back()].decimal == parts[i].decimal) continue;
    sorted.index.push_back(i);
    sorted.value.push_back(parts[i].si_double);
  }
  return sorted;
}

// The duty cycle in percent as the doubles estimate it.
double DutyEstimate(bool diode, double r1, double r2) {
  return (diode ? r1 / (r1 + r2) : (r1 + r2) / (r1 + 2 * r2)) * 100;
}

// One triple of candidates, by their places in the sorted lists, and its
// estimated frequency error and duty.
struct Estimate {
  std::size_t r1, r2, c;
  double error;  // the size, percent
  bool certain;  // its duty certainly lies within the wanted one's tolerance
};

}  // namespace

AstableSolution SolveAstable(const AstableDesign& design, const Value& frequency, const AstableRequest& request) {
  AstableSolution solution;
  if ((solution.stop = FrequencyStop(frequency))) return solution;
  const Ascending r1 = EachOnce(request.r1);
  const Ascending r2 = EachOnce(request.r2);
  const Ascending c = EachOnce(request.c);
  const double wanted = frequency.si_double;
  const double k = ToDouble(design.k);
  // The doubles are within about 1e-10 of the stored arithmetic, in
  // percent; these margins are far above that.
  constexpr double kErrorMargin = 1e-6;
  constexpr double kDutyMargin = 1e-6;
  // The duty cycles to take: within the tolerance, with a margin for the
  // estimates; and those certainly in.
  constexpr double kNone = std::numeric_limits<double>::infinity();
  double duty_low = -kNone;
  double duty_high = kNone;
  if (request.duty) {
    duty_low = request.duty->percent - request.duty->tolerance;
    duty_high = request.duty->percent + request.duty->tolerance;
  }
  auto duty_possible = [&](double duty) { return duty >= duty_low - kDutyMargin && duty <= duty_high + kDutyMargin; };
  auto duty_certain = [&](double duty) { return duty >= duty_low + kDutyMargin && duty <= duty_high - kDutyMargin; };
  // The period is k * (R1 + m * R2) * C, m = 2 without the diode and 1 with it.
  const double m = design.diode ? 1 : 2;

  // Where the R1 of one R2 lie against the one needed: on both sides, all
  // above it (the frequency below the wanted one) or all below it.
  enum class Side { kNone, kBoth, kAbove, kBelow };
  struct Tried {
    Side side = Side::kNone;
    bool any = false;
    bool certain = false;  // its nearest R1 is certainly within the duty's tolerance
  };
  // The count-th smallest error of the triples certainly kept bounds the
  // errors of the best count; the estimates above the bound so far are not
  // kept.
  std::priority_queue<double> best_certain;
  auto bound = [&] {
    return request.count > 0 && best_certain.size() >= request.count ? best_certain.top() + 2 * kErrorMargin : kNone;
  };
  // The duty grows with R1, and does not depend on C: for each R2 the R1
  // whose duty can lie within the tolerance are those from `first` to before
  // `last`.
  struct DutyRange {
    std::size_t first = 0;
    std::size_t last = 0;
  };
  std::vector<DutyRange> duty_ranges(r2.value.size(), DutyRange{0, r1.value.size()});
  if (request.duty) {
    for (std::size_t ri = 0; ri < r2.value.size(); ++ri) {
      auto duty_of = [&](std::size_t i) { return DutyEstimate(design.diode, r1.value[i], r2.value[ri]); };
      const auto at = [&](double duty, bool upper) {
        std::size_t low = 0, high = r1.value.size();
        while (low < high) {
          const std::size_t mid = low + (high - low) / 2;
          const double d = duty_of(mid);
          if (upper ? d <= duty : d < duty) {
            low = mid + 1;
          } else {
            high = mid;
          }
        }
        return low;
      };
      duty_ranges[ri] = {at(duty_low - kDutyMargin, false), at(duty_high + kDutyMargin, true)};
    }
  }
  std::vector<Estimate> estimates;
  for (std::size_t ci = 0; ci < c.value.size(); ++ci) {
    // R1 + m * R2 as the wanted frequency needs it.
    const double sum = 1 / (wanted * k * c.value[ci]);
    if (!std::isfinite(sum) || !(sum > 0)) continue;
    auto try_r2 = [&](std::size_t ri) {
      Tried tried;
      const double r2_value = r2.value[ri];
      auto duty_of = [&](std::size_t i) { return DutyEstimate(design.diode, r1.value[i], r2_value); };
      const auto [first, last] = duty_ranges[ri];
      if (first >= last) return tried;
      // The R1 just below and just above the one needed give the smallest
      // errors on each side; clipped to the duty's R1, the end nearest it.
      const double needed = sum - m * r2_value;
      const auto above =
          static_cast<std::size_t>(std::lower_bound(r1.value.begin(), r1.value.end(), needed) - r1.value.begin());
      tried.side = above <= first ? Side::kAbove : above >= last ? Side::kBelow : Side::kBoth;
      auto add = [&](std::size_t i) {
        const double duty = duty_of(i);
        if (!duty_possible(duty)) return false;
        const double error = std::fabs(ErrorPercentOf(1 / (k * (r1.value[i] + m * r2_value) * c.value[ci]), wanted));
        const bool certain = duty_certain(duty) && std::isfinite(error);
        const double kept = std::isfinite(error) ? error : 0;
        if (kept <= bound()) estimates.push_back({i, ri, ci, kept, certain});
        if (certain && request.count > 0 && (best_certain.size() < request.count || error < best_certain.top())) {
          best_certain.push(error);
          if (best_certain.size() > request.count) best_certain.pop();
        }
        if (!tried.any) tried.certain = certain;
        tried.any = true;
        return certain;
      };
      // Going outwards from the needed R1 on each side, until one is
      // certainly within the duty's tolerance: those near an end of it may
      // turn out just outside.
      for (std::size_t i = std::min(above, last); i-- > first;) {
        if (add(i)) break;
      }
      for (std::size_t i = std::max(above, first); i < last; ++i) {
        if (add(i)) break;
      }
      return tried;
    };
    // From the R2 that leaves nothing for R1 upwards, and from there down.
    // Once every R1 of an R2 lies above the one needed, every larger R2 does
    // too, and even its nearest R1 gives a frequency further below the
    // wanted one: past `count` R2 whose nearest R1 is certainly in, none can
    // be among the best. Downwards the same holds once every R1 lies below
    // the one needed.
    const auto split =
        static_cast<std::size_t>(std::lower_bound(r2.value.begin(), r2.value.end(), sum / m) - r2.value.begin());
    std::size_t beyond = 0;
    for (std::size_t ri = split; ri < r2.value.size() && beyond < request.count; ++ri) {
      const Tried tried = try_r2(ri);
      if (tried.side == Side::kAbove && tried.certain) ++beyond;
    }
    beyond = 0;
    for (std::size_t ri = split; ri-- > 0 && beyond < request.count;) {
      const Tried tried = try_r2(ri);
      if (tried.side == Side::kBelow && tried.certain) ++beyond;
    }
  }
  // The ranking: the smaller error, the duty nearer the wanted one, the
  // smaller parts; each choice put in its place among the best so far.
  const double wanted_duty = request.duty ? request.duty->percent : 0;
  auto before = [&](const AstableRow& a, const AstableRow& b) {
    if (RankingKey(a.error_percent) != RankingKey(b.error_percent)) {
      return RankingKey(a.error_percent) < RankingKey(b.error_percent);
    }
    if (request.duty && RankingKey(a.duty_percent - wanted_duty) != RankingKey(b.duty_percent - wanted_duty)) {
      return RankingKey(a.duty_percent - wanted_duty) < RankingKey(b.duty_percent - wanted_duty);
    }
    if (const int order = CompareDecimal(a.c.decimal, b.c.decimal); order != 0) return order < 0;
    if (const int order = CompareDecimal(a.r1.decimal, b.r1.decimal); order != 0) return order < 0;
    return CompareDecimal(a.r2.decimal, b.r2.decimal) < 0;
  };
  const double final_bound = bound();
  std::optional<CalculationStop> first_stop;
  std::vector<AstableRow>& choices = solution.choices;
  for (const Estimate& estimate : estimates) {
    if (!(estimate.error <= final_bound)) continue;
    const std::size_t r1_index = r1.index[estimate.r1];
    const std::size_t r2_index = r2.index[estimate.r2];
    const std::size_t c_index = c.index[estimate.c];
    AstableRow row = CalculateAstableRow(design, request.r1[r1_index], request.r2[r2_index], request.c[c_index]);
    if (row.outcome.stop) {
      if (!first_stop) first_stop = row.outcome.stop;
      continue;
    }
    if (request.duty && RankingKey(row.duty_percent - request.duty->percent) > RankingKey(request.duty->tolerance)) {
      continue;
    }
    row.error_percent = ErrorPercentOf(row.frequency, wanted);
    row.r1_index = r1_index;
    row.r2_index = r2_index;
    row.c_index = c_index;
    const auto at = std::upper_bound(choices.begin(), choices.end(), row, before);
    if (static_cast<std::size_t>(at - choices.begin()) >= request.count) continue;
    choices.insert(at, std::move(row));
    if (choices.size() > request.count) choices.pop_back();
  }
  // Nothing found because the arithmetic stopped on every triple: that stop.
  if (solution.choices.empty()) solution.stop = first_stop;
  return solution;
}

AstableNearest NearestR2(const Design& design, bool diode, const Value& frequency, const Value& r1, const Value& c,
                         const PartSource& source) {
  AstableNearest nearest;
  if ((nearest.stop = FrequencyStop(frequency))) return nearest;
  // f k C, C in farads; what is left of 1 after R1's share of the period.
  const DecimalValue k = design.KDecimal();
  const DecimalValue farads = c.decimal.Scaled(ScreenUnitExponent(Quantity::kCapacitance));
  const DecimalValue fkc = DecimalProduct(DecimalProduct(frequency.decimal, k), farads);
  DecimalValue r1_share = DecimalProduct(fkc, r1.decimal);
  r1_share.negative = !r1_share.digits.empty();
  const DecimalValue rest = DecimalSum(DecimalValue{false, "1", 0}, r1_share);
  if (rest.digits.empty() || rest.negative) return nearest;
  const DecimalRatio needed({rest}, {DecimalValue{false, diode ? "1" : "2", 0}, fkc});
  nearest.needed = needed.ToDouble();
  const AstableDesign astable{design.k, diode};
  std::optional<CalculationStop> first_stop;
  std::optional<AstableRow> exact;
  // The single parts below and above it, the smaller error first, then the
  // smaller R2.
  std::optional<AstableRow> sides[2];
  for (const Candidate& candidate : source.Around(needed)) {
    AstableRow row = CalculateAstableRow(astable, r1, ValueOfCandidate(candidate, Quantity::kResistance), c);
    if (row.outcome.stop) {
      if (!first_stop) first_stop = row.outcome.stop;
      continue;
    }
    row.error_percent = ErrorPercentOf(row.frequency, frequency.si_double);
    if (needed.Compare(candidate.value) == 0) {
      row.error_percent = 0;
      exact = std::move(row);
    } else {
      sides[sides[0] ? 1 : 0] = std::move(row);
    }
  }
  if (sides[1] && (RankingKey(sides[1]->error_percent) < RankingKey(sides[0]->error_percent) ||
                   (RankingKey(sides[1]->error_percent) == RankingKey(sides[0]->error_percent) &&
                    CompareDecimal(sides[1]->r2.decimal, sides[0]->r2.decimal) < 0))) {
    std::swap(sides[0], sides[1]);
  }
  // The one needed exactly, when there is one: nothing comes nearer; it, and
  // the better of its neighbours.
  for (std::optional<AstableRow>* row : {&exact, &sides[0], &sides[1]}) {
    if (*row && nearest.choices.size() < (exact ? 2u : 3u)) nearest.choices.push_back(std::move(**row));
  }
  if (nearest.choices.empty()) nearest.stop = first_stop;
  return nearest;
}

Calibration CalibrateAstable(const AstableDesign& design, const Value& r1, const Value& r2, const Value& c,
                             const Value& measured) {
  Calibration calibration;
  if ((calibration.stop = FrequencyStop(measured))) return calibration;
  const AstableOutcome outcome = CalculateAstable(design.k, design.diode, r1.screen, r2.screen, c.screen);
  if (outcome.stop) {
    calibration.stop = outcome.stop;
    return calibration;
  }
  const AstableValues& v = outcome.values;
  const Extended charge = design.diode ? v.R1.value() : Add(v.R1.value(), v.R2.value());
  const Extended resistance = Add(charge, v.R2.value());
  calibration.k = Divide(ExtendedFromInt(1), Multiply(Multiply(measured.si, resistance), v.C.value()));
  calibration.ratio = ToDouble(Divide(calibration.k, AstableK()));
  return calibration;
}

}  // namespace zim
