// The working-limits table and the warnings it gives.
#include "command/working_limits.h"

#include <array>
#include <cmath>
#include <utility>

#include "number/to_double.h"

namespace zim {

namespace {

// The sources are short here; the manual page (WORKING LIMITS) gives them
// whole.

// The figures, each once, by name; the circuits' rows below share them.
enum Figure : std::size_t {
  kGateRLow,
  kGateRHigh,
  kGateCLow,
  kGateCHigh,
  kGateFrequencyHigh,
  kTimerRLow,
  kTimerRHigh,
  kTimerCLow,
  kElectrolyticHigh,
  kTimerFrequencyHigh,
  kAstableRLow,
  kAstableRHigh,
  kMultivibratorRLow,
  kMultivibratorRHigh,
  kMultivibratorCLow,
  kMultivibratorFrequencyHigh,
  kNone,
  kFigureCount,
};

// Each figure: the value, then where it comes from, in English and in Russian.
constexpr std::array<LimitFigure, kFigureCount> kFigures = {{
    // ---- The gate oscillators (4000-series CMOS gates at 5 V) ----------------------
    /* kGateRLow */
    {"10k", "rule of thumb: 10 x the output resistance, 0.8 kOhm at 5 V (4000-series data sheet: 0.51 mA at 0.4 V)",
     "эмпирическое правило: 10 x выходное сопротивление, 0,8 кОм при 5 В (справочный лист серии 4000: 0,51 мА "
     "при 0,4 В)"},
    /* kGateRHigh */
    {"1M", "rule of thumb: the input current, 0.1 uA at most (data sheet), drops 0.1 V at most",
     "эмпирическое правило: входной ток, до 0,1 мкА (справочный лист), даёт не более 0,1 В"},
    /* kGateCLow */
    {"100p", "rule of thumb: 10 x the input capacitance, 7.5 pF at most (data sheet), and wiring",
     "эмпирическое правило: 10 x входная ёмкость, до 7,5 пФ (справочный лист), и монтаж"},
    /* kGateCHigh */
    {"10u", "rule of thumb: C1 is charged both ways: film, not electrolytic",
     "эмпирическое правило: C1 перезаряжается в обе стороны: плёночный, не электролит"},
    /* kGateFrequencyHigh */
    {"200kHz", "rule of thumb: a period of 10 x two propagation delays, 250 ns each at 5 V (data sheet)",
     "эмпирическое правило: период 10 x две задержки, по 250 нс при 5 В (справочный лист)"},
    // ---- The NE555 ------------------------------------------------------------------
    /* kTimerRLow */
    {"1k", "rule of thumb: at most 15 mA from the output at 15 V, its high level near the supply (data sheet)",
     "эмпирическое правило: не более 15 мА с выхода при 15 В, высокий уровень близок к питанию (справочный лист)"},
    /* kTimerRHigh */
    {"3.4M", "the timer's data sheet, the note on the threshold current: 3.4 MOhm at 5 V",
     "справочный лист таймера, примечание о токе порога: 3,4 МОм при 5 В"},
    /* kTimerCLow */
    {"100p", "rule of thumb: well above the stray capacitance of pins 2 and 6",
     "эмпирическое правило: намного больше паразитной ёмкости выводов 2 и 6"},
    /* kElectrolyticHigh */
    {"1000u", "rule of thumb: beyond it an electrolytic's leakage is no longer small",
     "эмпирическое правило: выше утечка электролита уже не мала"},
    /* kTimerFrequencyHigh */
    {"500kHz", "rule of thumb: a period of 10 x the output's rise and fall, 100 ns each (data sheet)",
     "эмпирическое правило: период 10 x нарастание и спад выхода, по 100 нс (справочный лист)"},
    // ---- The two-resistor astable (the same timer) ---------------------------------
    /* kAstableRLow */
    {"1k", "rule of thumb: R1 carries the discharge current at pin 7, 1 kOhm keeps it within 15 mA at 15 V",
     "эмпирическое правило: через R1 идёт ток разряда на выводе 7, 1 кОм держит его в 15 мА при 15 В"},
    /* kAstableRHigh */
    {"3.4M", "the timer's data sheet, the note on the threshold current: R1 + R2 up to 3.4 MOhm at 5 V",
     "справочный лист таймера, примечание о токе порога: R1 + R2 до 3,4 МОм при 5 В"},
    // ---- The multivibrator (small-signal transistors, collector resistors near 1 kOhm) ----
    /* kMultivibratorRLow */
    {"10k", "rule of thumb: 10 x the collector resistors, about 1 kOhm, for C1 to recharge in time",
     "эмпирическое правило: 10 x коллекторные резисторы, около 1 кОм, чтобы C1 успевал перезарядиться"},
    /* kMultivibratorRHigh */
    {"100k", "rule of thumb: the current gain, 100 (data sheet), x the collector resistors, to saturate",
     "эмпирическое правило: усиление по току, 100 (справочный лист), x коллекторный резистор, для насыщения"},
    /* kMultivibratorCLow */
    {"100p", "rule of thumb: well above the transistors' own capacitances, a few pF (data sheet)",
     "эмпирическое правило: намного больше собственных ёмкостей транзисторов, нескольких пФ (справочный лист)"},
    /* kMultivibratorFrequencyHigh */
    {"200kHz", "rule of thumb: a half-period of 10 x the turn-off time, 250 ns (data sheet)",
     "эмпирическое правило: полупериод 10 x время выключения, 250 нс (справочный лист)"},
    /* kNone */ {"", "", ""},
}};

// A circuit's row, its figures by name: R low and high, C low and high,
// the frequency low and high.
constexpr WorkingLimits Row(std::string_view circuit, std::array<Figure, 6> f) {
  return {circuit, kFigures[f[0]], kFigures[f[1]], kFigures[f[2]], kFigures[f[3]], kFigures[f[4]], kFigures[f[5]]};
}

constexpr std::array<WorkingLimits, 6> kLimits = {{
    Row("nand", {kGateRLow, kGateRHigh, kGateCLow, kGateCHigh, kNone, kGateFrequencyHigh}),
    Row("nor", {kGateRLow, kGateRHigh, kGateCLow, kGateCHigh, kNone, kGateFrequencyHigh}),
    Row("inverter", {kGateRLow, kGateRHigh, kGateCLow, kGateCHigh, kNone, kGateFrequencyHigh}),
    Row("ne555", {kTimerRLow, kTimerRHigh, kTimerCLow, kElectrolyticHigh, kNone, kTimerFrequencyHigh}),
    Row("multivibrator", {kMultivibratorRLow, kMultivibratorRHigh, kMultivibratorCLow, kElectrolyticHigh, kNone,
                          kMultivibratorFrequencyHigh}),
    Row("astable", {kAstableRLow, kAstableRHigh, kTimerCLow, kElectrolyticHigh, kNone, kTimerFrequencyHigh}),
}};

Value Read(const LimitFigure& figure, Quantity quantity) {
  return *ReadValue(figure.value, quantity).value;
}

std::optional<Value> ReadOptional(const LimitFigure& figure, Quantity quantity) {
  if (figure.value.empty()) return std::nullopt;
  return Read(figure, quantity);
}

// log(x / middle) over log(high / low), the middle the geometric one.
double FromMiddle(double x, double low, double high) {
  const double width = std::log(high / low);
  if (!(width > 0)) return 0;
  return std::fabs(std::log(x / std::sqrt(low * high))) / width;
}

}  // namespace

std::string_view WarningCode(LimitWarning warning) {
  switch (warning) {
    case LimitWarning::kRLow:
      return "r-low";
    case LimitWarning::kRHigh:
      return "r-high";
    case LimitWarning::kCLow:
      return "c-low";
    case LimitWarning::kCHigh:
      return "c-high";
    case LimitWarning::kFrequencyLow:
      return "frequency-low";
    case LimitWarning::kFrequencyHigh:
      return "frequency-high";
  }
  return "";
}

std::span<const WorkingLimits> AllWorkingLimits() {
  return kLimits;
}

const WorkingLimits* WorkingLimitsOf(std::string_view circuit) {
  for (const WorkingLimits& limits : kLimits) {
    if (limits.circuit == circuit) return &limits;
  }
  return nullptr;
}

LimitValues ValuesOf(const WorkingLimits& limits) {
  return {Read(limits.r_low, Quantity::kResistance),
          Read(limits.r_high, Quantity::kResistance),
          Read(limits.c_low, Quantity::kCapacitance),
          Read(limits.c_high, Quantity::kCapacitance),
          ReadOptional(limits.frequency_low, Quantity::kFrequency),
          ReadOptional(limits.frequency_high, Quantity::kFrequency)};
}

namespace {

// Each row's figures read once, when first asked for.
template <std::size_t kRow>
const LimitValues* ValuesOfRow() {
  static const LimitValues values = ValuesOf(kLimits[kRow]);
  return &values;
}

template <std::size_t... kRows>
constexpr std::array<const LimitValues* (*)(), sizeof...(kRows)> RowReaders(std::index_sequence<kRows...>) {
  return {ValuesOfRow<kRows>...};
}

}  // namespace

const LimitValues* LimitValuesOf(std::string_view circuit) {
  static constexpr auto kReaders = RowReaders(std::make_index_sequence<kLimits.size()>());
  for (std::size_t i = 0; i < kLimits.size(); ++i) {
    if (kLimits[i].circuit == circuit) return kReaders[i]();
  }
  return nullptr;
}

std::vector<LimitWarning> WarningsFor(const LimitValues& limits, std::span<const Value> resistors, const Value& c,
                                      const Extended& frequency) {
  std::vector<LimitWarning> warnings;
  bool low = false, high = false;
  for (const Value& r : resistors) {
    low = low || CompareDecimal(r.decimal, limits.r_low.decimal) < 0;
    high = high || CompareDecimal(r.decimal, limits.r_high.decimal) > 0;
  }
  if (low) warnings.push_back(LimitWarning::kRLow);
  if (high) warnings.push_back(LimitWarning::kRHigh);
  if (CompareDecimal(c.decimal, limits.c_low.decimal) < 0) warnings.push_back(LimitWarning::kCLow);
  if (CompareDecimal(c.decimal, limits.c_high.decimal) > 0) warnings.push_back(LimitWarning::kCHigh);
  if (limits.frequency_low && CompareExtended(frequency, limits.frequency_low->si) < 0) {
    warnings.push_back(LimitWarning::kFrequencyLow);
  }
  if (limits.frequency_high && CompareExtended(frequency, limits.frequency_high->si) > 0) {
    warnings.push_back(LimitWarning::kFrequencyHigh);
  }
  return warnings;
}

double DistanceFromMiddle(const LimitValues& limits, double r, double c) {
  return FromMiddle(r, limits.r_low.si_double, limits.r_high.si_double) +
         FromMiddle(c, limits.c_low.si_double, limits.c_high.si_double);
}

}  // namespace zim
