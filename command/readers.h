// Reading the values of a request: the parts and frequencies (through
// ReadValue), the circuit and its constant, the tolerances, the series, the
// ranges and the count. Each gives the value or the usage error that
// refuses it, its message whole in each language.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command/astable_design.h"
#include "command/design.h"
#include "command/part_source.h"
#include "command/request.h"
#include "command/series.h"
#include "command/value.h"

namespace zim {

// `text` as a value of `quantity`; a refusal names `field` ("R", "--freq")
// and quotes the text, in one short line with that quantity's forms.
Read<Value> ReadPart(const Request& request, std::string_view text, Quantity quantity, std::string_view field = {});

// The value of a required option.
Read<Value> Require(const Request& request, const OptionSpec& option, Quantity quantity);

// Two of the request's words, from `first` on, as R1 (its field named `r_field` in a
// message) and C1, and --tol.
struct GivenParts {
  Value r;
  Value c;
  std::optional<Tolerance> tolerance;
};
Read<GivenParts> ReadGivenParts(const Request& request, std::size_t first, std::string_view r_field = "R");

// The circuit of `name` and the constant: its own, or --k.
Read<Design> ReadDesign(const Request& request, std::string_view name);

// --tol as fractions; none without it.
Read<std::optional<Tolerance>> ReadTolerance(const Request& request);

// The series of the resistors and the capacitors: --series for both,
// --r-series and --c-series for each, else the default ones.
struct SeriesChoice {
  const Series* r = nullptr;
  const Series* c = nullptr;
};
Read<SeriesChoice> ReadSeries(const Request& request);

// The parts a search takes for the resistors and the capacitors: each the
// series of ReadSeries, or one's own values (--r-values, --c-values: a list,
// or @FILE), one part or, with --r-combine and --c-combine, two joined; and
// how the text view names each ("E24", "own values + pairs").
struct PartSources {
  PartSource r;
  PartSource c;
  std::string r_name;
  std::string c_name;
};
Read<PartSources> ReadPartSources(const Request& request, const SeriesChoice& series);

// The resistors' range when --r-range does not give one.
inline constexpr std::string_view kDefaultResistorRange = "1k..1M";

// A range LOW..HIGH of `quantity` from `option`, or the default one.
using PartRange = std::pair<Value, Value>;
Read<PartRange> ReadRange(const Request& request, const OptionSpec& option, Quantity quantity,
                          std::string_view default_range);

// The resistors a command goes through one by one (table, plot): the series
// of ReadSeries, or one's own values (--r-values), within --r-range; without
// a range given, kDefaultResistorRange for a series and from the least to
// the greatest of one's own values.
struct SweptResistors {
  PartSource source;
  std::string name;                // "E24", "own values"
  const Series* series = nullptr;  // the series, or nullptr for one's own values
  PartRange range;
  // The values of the source from `low` to `high` (the range, or a span
  // around it), ascending, compared exactly.
  std::vector<ExactDecimal> Within(const Value& low, const Value& high) const;
};
Read<SweptResistors> ReadSweptResistors(const Request& request);

// --count: a whole number from 1, or `default_count`.
Read<std::size_t> ReadCount(const Request& request, std::size_t default_count);

// The stop of a calculation that the arithmetic cannot use: status 3, the
// stop named on standard error, and with --json the circuit, its constant and
// the stop's code.
Outcome StopOutcome(const Request& request, const Design& design, const CalculationStop& stop);

// --duty and --duty-tol: the wanted duty cycle of the astable and its
// tolerance in points (kDefaultDutyTolerance unless given); none without
// --duty. A duty cycle the circuit cannot give is refused, with the hint
// of --diode when it is the diode that would give it.
Read<std::optional<WantedDuty>> ReadDuty(const Request& request, const AstableDesign& design);

// An option that only the astable takes, given for another circuit.
Outcome OnlyForTheAstable(const Request& request, const OptionSpec& option);

// The circuits' names, as the help and the messages list them:
// "nand, nor, inverter, ne555, multivibrator".
std::string CircuitNames();

// The word of solve that stands for every circuit at once, where a circuit
// would stand.
inline constexpr std::string_view kEveryCircuit = "all";

// The choices of a form over `commands`, by the options' names without
// their dashes, as JSON: {"circuit":[{"value":"nand","label":"...",
// "default":false,"resistors":1},...],"r-series":[...],"c-series":[...],
// "options":{"solve":["freq",...],...}}; each label in `language`, the
// series' defaults marked, each circuit with how many resistors it takes
// (the astable's R1 and R2 come from the series), every circuit at once
// (kEveryCircuit) after them where solve is among the commands, with the
// commands that take it ("commands":["solve"]), and the options each
// command takes.
std::string ChoiceLists(Language language, std::span<const CommandSpec* const> commands);

}  // namespace zim
