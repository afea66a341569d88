// zim solve CIRCUIT --freq F: the part needed for a frequency and the parts
// that come nearest, from a series or one's own values, one part or two
// joined; with neither part given, the best pairs within ranges (by default
// the circuit's working limits); the astable's R1, R2 and C1 for a
// frequency and a duty cycle; `solve all`, the best of every circuit that
// takes one R1 and one C1.
#include <algorithm>
#include <tuple>

#include "command/columns.h"
#include "command/command_status.h"
#include "command/commands.h"
#include "command/formulas.h"
#include "command/ordering.h"
#include "command/output_format.h"
#include "command/readers.h"
#include "number/printed_text.h"

namespace zim {

namespace {

constexpr std::size_t kCount = 5;

// The ranges of a pair search: given, or the circuit's working limits.
struct Ranges {
  PartRange r;
  PartRange c;
  bool r_given = false;
  bool c_given = false;
};
Read<Ranges> ReadRanges(const Request& request, const LimitValues& limits) {
  Ranges ranges{{limits.r_low, limits.r_high}, {limits.c_low, limits.c_high}, false, false};
  for (auto [option, quantity, range, given] :
       {std::tuple{&kRRangeOption, Quantity::kResistance, &ranges.r, &ranges.r_given},
        std::tuple{&kCRangeOption, Quantity::kCapacitance, &ranges.c, &ranges.c_given}}) {
    if (!request.Has(*option)) continue;
    const Read<PartRange> read = ReadRange(request, *option, quantity, "");
    if (!read) return {std::nullopt, read.instead};
    *range = *read;
    *given = true;
  }
  return {ranges, {}};
}

// The ranges a search takes unless told: the circuit's working limits, or
// the widest usual ones for a circuit without them.
const LimitValues& SearchLimits(const Design& design) {
  if (const LimitValues* limits = LimitValuesOf(design.circuit->name)) return *limits;
  static const LimitValues wide{*ReadValue("1", Quantity::kResistance).value,
                                *ReadValue("1G", Quantity::kResistance).value,
                                *ReadValue("1p", Quantity::kCapacitance).value,
                                *ReadValue("1F", Quantity::kCapacitance).value,
                                std::nullopt,
                                std::nullopt};
  return wide;
}

// "from E24 1 kOhm .. 1 MOhm".
std::string RangeText(const Request& request, const std::string& source, const PartRange& range, Quantity quantity) {
  const bool r = quantity == Quantity::kResistance;
  const Language language = request.language;
  return request.Say({"from {} {} .. {}", "из {} {} .. {}"},
                     {source, r ? ResistanceText(range.first, language) : CapacitanceText(range.first, language),
                      r ? ResistanceText(range.second, language) : CapacitanceText(range.second, language)});
}

// What stops a pair search, in a sentence: the limit and the option that
// widens it.
std::string ShortfallText(const Request& request, const Design& design, Shortfall shortfall, const Ranges& ranges,
                          const PartSources& sources, const Value& frequency) {
  const Language language = request.language;
  const std::string limit = request.Say({", the circuit's working limit", ", рабочий предел схемы"});
  std::string text;
  switch (shortfall) {
    case Shortfall::kNoCapacitor:
      text = request.Say({"no capacitor of {} lies from {} to {}{}; widen --c-range",
                          "ни один конденсатор ({}) не лежит от {} до {}{}; расширьте --c-range"},
                         {sources.c_name, CapacitanceText(ranges.c.first, language),
                          CapacitanceText(ranges.c.second, language), ranges.c_given ? "" : limit});
      break;
    case Shortfall::kResistorBelow:
    case Shortfall::kResistorAbove: {
      // The capacitor range's end nearest the resistor range, and the
      // resistor range's end it misses.
      const bool below = shortfall == Shortfall::kResistorBelow;
      const Phrase phrase =
          below ? Phrase{"even the smallest capacitor, {}, needs R1 below {}, the resistor range's low end{}; "
                         "widen --r-range, or --c-range to smaller capacitors",
                         "даже наименьшему конденсатору, {}, нужен R1 меньше {}, нижней границы диапазона "
                         "резисторов{}; расширьте --r-range или --c-range к меньшим ёмкостям"}
                : Phrase{"even the largest capacitor, {}, needs R1 above {}, the resistor range's high end{}; "
                         "widen --r-range, or --c-range to larger capacitors",
                         "даже наибольшему конденсатору, {}, нужен R1 больше {}, верхней границы диапазона "
                         "резисторов{}; расширьте --r-range или --c-range к большим ёмкостям"};
      text = request.Say(
          phrase, {CapacitanceText(below ? ranges.c.first : ranges.c.second, language),
                   ResistanceText(below ? ranges.r.first : ranges.r.second, language), ranges.r_given ? "" : limit});
      break;
    }
    case Shortfall::kTooManyCapacitors:
      break;
    case Shortfall::kResistorBetween:
      text = request.Say(
          {"no capacitor's best resistor ({}) lies from {} to {}; widen --r-range",
           "лучший резистор ({}) ни одного конденсатора не лежит от {} до {}; расширьте --r-range"},
          {sources.r_name, ResistanceText(ranges.r.first, language), ResistanceText(ranges.r.second, language)});
      break;
  }
  // A frequency beyond what the circuit does is the first thing to say.
  if (const LimitValues* limits = LimitValuesOf(design.circuit->name)) {
    const std::string wanted = PartText(frequency.decimal, Unit::kHertz, language);
    if (limits->frequency_high && CompareDecimal(frequency.decimal, limits->frequency_high->decimal) > 0) {
      text += request.Say(
          {" ({} is above {}, the highest the circuit works at)", " ({} - выше {}, наибольшей рабочей частоты схемы)"},
          {wanted, PartText(limits->frequency_high->decimal, Unit::kHertz, language)});
    } else if (limits->frequency_low && CompareDecimal(frequency.decimal, limits->frequency_low->decimal) < 0) {
      text += request.Say(
          {" ({} is below {}, the lowest the circuit works at)", " ({} - ниже {}, наименьшей рабочей частоты схемы)"},
          {wanted, PartText(limits->frequency_low->decimal, Unit::kHertz, language)});
    }
  }
  return text;
}

// The fixed names of a shortfall in JSON: the limit and the option.
std::pair<std::string_view, std::string_view> ShortfallNames(Shortfall shortfall) {
  switch (shortfall) {
    case Shortfall::kNoCapacitor:
      return {"c-none", "--c-range"};
    case Shortfall::kResistorBelow:
      return {"r-low", "--r-range"};
    case Shortfall::kResistorAbove:
      return {"r-high", "--r-range"};
    case Shortfall::kResistorBetween:
      return {"r-between", "--r-range"};
    case Shortfall::kTooManyCapacitors:
      break;
  }
  return {"", ""};
}

// The text view's columns of the parts, the result's and, when any row has
// them, the warnings' and the alternatives'.
void AddColumns(Result& result, std::vector<TextColumn> parts, bool band) {
  result.table = std::move(parts);
  for (const char* name : {"screen.frequency", "screen.period", "frequency", "period", "error_percent"}) {
    result.table.push_back({name, ""});
  }
  if (band) result.table.push_back({"band", ""});
  AddWarningColumn(result);
  if (std::any_of(result.rows.begin(), result.rows.end(),
                  [](const ResultRow& row) { return row.alternatives && !row.alternatives->empty(); })) {
    result.table.push_back({"alternatives", ""});
  }
}

// What a solve was given besides the frequency: a part, or nothing.
struct Given {
  std::optional<Value> part;
  Quantity kind = Quantity::kCapacitance;  // of the part given
};
Read<Given> ReadGiven(const Request& request) {
  for (const auto& [option, kind] :
       {std::pair{&kCOption, Quantity::kCapacitance}, {&kROption, Quantity::kResistance}}) {
    if (!request.Has(*option)) continue;
    const Read<Value> part = Require(request, *option, kind);
    if (!part) return {std::nullopt, part.instead};
    return {Given{*part, kind}, {}};
  }
  return {Given{}, {}};
}

// No choice within the ranges: the result as it is, the reason on standard
// error, status 4.
Outcome NoChoiceOutcome(Result result, const std::string& message,
                        std::pair<std::string_view, std::string_view> names) {
  result.fields.push_back({"shortfall.limit", JsonString(names.first)});
  result.fields.push_back({"shortfall.option", JsonString(names.second)});
  Outcome outcome = ResultOutcome(std::move(result));
  outcome.status = kStatusNoChoice;
  outcome.err = "zim: " + message + "\n";
  return outcome;
}

// One circuit, its best `count` pairs when no part is given.
Outcome SolveCircuit(const Request& request, const Design& design, const Value& frequency, const Given& given,
                     const PartSources& sources, const std::optional<Tolerance>& tolerance, std::size_t count) {
  const Language language = request.language;
  Result result;
  result.fields = {{"circuit", JsonString(design.circuit->name)},
                   {"k", KText(design.k)},
                   {"formula", JsonString(FormulaText(design, false))},
                   {"frequency", JsonNumber(frequency.si_double)}};
  result.rows_name = "choices";
  std::string heading = std::string(design.circuit->name) + ", k = " + KText(design.k) + ": " +
                        request.Say({"wanted {}", "нужно {}"}, {PartText(frequency.decimal, Unit::kHertz, language)});
  const std::string formula = FormulaText(design, false) + "\n";
  const TextColumn r_column{"r", "R1 (" + sources.r_name + ")"};
  const TextColumn c_column{"c", "C1 (" + sources.c_name + ")"};
  if (given.part) {
    const bool for_r = given.kind == Quantity::kCapacitance;
    const Quantity solved = for_r ? Quantity::kResistance : Quantity::kCapacitance;
    const PartSearch search = SolvePart(design, frequency, *given.part, solved, for_r ? sources.r : sources.c);
    if (search.stop) return StopOutcome(request, design, *search.stop);
    result.fields.push_back({for_r ? "needed.r" : "needed.c", JsonNumber(*search.needed)});
    for (const PartChoice& choice : search.choices) {
      const ResultRow& row = result.rows.emplace_back(ChoiceRow(design, choice, tolerance, false));
      if (const auto stop = row.Stop()) return StopOutcome(request, design, *stop);
    }
    result.text =
        heading + ", " +
        (for_r ? "C1 = " + CapacitanceText(*given.part, language) : "R1 = " + ResistanceText(*given.part, language)) +
        "\n" + formula +
        request.Say({"needed {} = {}\n", "нужно {} = {}\n"},
                    {for_r ? "R1" : "C1", ScaledText(*search.needed, for_r ? Unit::kOhm : Unit::kFarad, language)});
    AddColumns(result, {for_r ? r_column : c_column}, tolerance.has_value());
    result.notes = WarningNotes(result.rows, request.language);
    return ResultOutcome(std::move(result));
  }
  const Read<Ranges> ranges = ReadRanges(request, SearchLimits(design));
  if (!ranges) return ranges.instead;
  const PairSources pair{&sources.r, &sources.c, ranges->r.first, ranges->r.second, ranges->c.first, ranges->c.second};
  const PartSearch search = SolvePair(design, frequency, pair, count);
  if (search.stop) return StopOutcome(request, design, *search.stop);
  if (search.shortfall == Shortfall::kTooManyCapacitors) {
    return UsageError(language,
                      request.Say({"solve: the capacitor range holds more than {} capacitors to try; narrow --c-range",
                                   "solve: в диапазоне конденсаторов больше {} вариантов; сузьте --c-range"},
                                  {std::to_string(kMostCapacitors)}),
                      "solve");
  }
  for (const PartChoice& choice : search.choices) {
    const ResultRow& row = result.rows.emplace_back(ChoiceRow(design, choice, tolerance, true));
    if (const auto stop = row.Stop()) return StopOutcome(request, design, *stop);
  }
  result.text = heading + ", C1 " + RangeText(request, sources.c_name, ranges->c, Quantity::kCapacitance) + ", R1 " +
                RangeText(request, sources.r_name, ranges->r, Quantity::kResistance) + "\n" + formula;
  result.none_text = request.Say({"no pair within the ranges", "в диапазонах нет пары"});
  AddColumns(result, {c_column, r_column}, tolerance.has_value());
  result.notes = WarningNotes(result.rows, request.language);
  if (search.shortfall) {
    return NoChoiceOutcome(
        std::move(result),
        std::string(design.circuit->name) + ": " +
            request.Say({"no pair within the ranges: {}", "в диапазонах нет пары: {}"},
                        {ShortfallText(request, design, *search.shortfall, *ranges, sources, frequency)}),
        ShortfallNames(*search.shortfall));
  }
  return ResultOutcome(std::move(result));
}

// ---- The astable ----------------------------------------------------------------------

// The most candidates the astable's search takes for its resistors (R1 and
// R2 both come from them) and for C1: E96 with pairs over the timer's whole
// range is about a third of a second's search; more would take seconds.
constexpr std::size_t kMostAstableResistors = 150000;
constexpr std::size_t kMostAstableCapacitors = 2000;

// A source's candidates within a range, as values, with how each is made;
// nothing when there are more than `most`.
struct Candidates {
  std::vector<Value> values;
  std::vector<Candidate> made;
  bool too_many = false;
};
Candidates CandidatesWithin(const PartSource& source, const PartRange& range, std::size_t most) {
  Candidates candidates;
  std::vector<PartSource::Pick> picks;
  source.WithinPicks(range.first.decimal, range.second.decimal, picks);
  if (picks.size() > most) {
    candidates.too_many = true;
    return candidates;
  }
  for (Candidate& candidate : source.Within(range.first.decimal, range.second.decimal)) {
    candidates.values.push_back(ValueOfCandidate(candidate, source.quantity()));
    candidates.made.push_back(std::move(candidate));
  }
  return candidates;
}

// "60", "2.5": a percentage as the headings write it.
std::string PercentText(double percent) {
  return GeneralText(percent, 6);
}

// The astable: R1 and R2 from the resistor source in its range, C1 given or
// from its source in its range, ranked as SolveAstable ranks them.
Outcome SolveAstableCircuit(const Request& request, const Design& design, const Value& frequency, const Given& given,
                            const PartSources& sources, const std::optional<Tolerance>& tolerance, std::size_t count) {
  const Language language = request.language;
  if (given.part && given.kind == Quantity::kResistance) {
    return UsageError(language,
                      request.Say({"solve: the astable takes --c or neither: R1 and R2 both come from the resistors",
                                   "solve: astable берёт --c или ничего: R1 и R2 оба берутся из резисторов"}),
                      "solve");
  }
  const AstableDesign astable{design.k, request.Has(kDiodeOption)};
  const Read<std::optional<WantedDuty>> duty = ReadDuty(request, astable);
  if (!duty) return duty.instead;
  const Read<Ranges> ranges = ReadRanges(request, SearchLimits(design));
  if (!ranges) return ranges.instead;
  auto too_many = [&](std::size_t most, const OptionSpec& range, const OptionSpec& combine) {
    return UsageError(
        language,
        request.Say({"solve: the astable's ranges hold more than {} parts to try; narrow {} or leave out {}",
                     "solve: в диапазонах astable больше {} деталей; сузьте {} или уберите {}"},
                    {std::to_string(most), range.name, combine.name}),
        "solve");
  };
  const Candidates resistors = CandidatesWithin(sources.r, ranges->r, kMostAstableResistors);
  if (resistors.too_many) return too_many(kMostAstableResistors, kRRangeOption, kRCombineFlag);
  Candidates capacitors;
  std::string c_given;
  if (given.part) {
    capacitors.values.push_back(*given.part);
    c_given = "C1 = " + CapacitanceText(*given.part, language);
  } else {
    capacitors = CandidatesWithin(sources.c, ranges->c, kMostAstableCapacitors);
    if (capacitors.too_many) return too_many(kMostAstableCapacitors, kCRangeOption, kCCombineFlag);
    c_given = "C1 " + RangeText(request, sources.c_name, ranges->c, Quantity::kCapacitance);
  }
  const AstableSolution solution =
      SolveAstable(astable, frequency, {resistors.values, resistors.values, capacitors.values, *duty, count});
  if (solution.stop) return StopOutcome(request, design, *solution.stop);

  Result result;
  result.fields = {{"circuit", JsonString(design.circuit->name)},
                   {"k", KText(design.k)},
                   {"formula", JsonString(FormulaText(design, astable.diode))},
                   {"frequency", JsonNumber(frequency.si_double)},
                   {"diode", astable.diode ? "true" : "false"}};
  if (*duty) {
    result.fields.push_back({"duty_percent", JsonNumber((*duty)->percent)});
    result.fields.push_back({"duty_tolerance", JsonNumber((*duty)->tolerance)});
  }
  result.rows_name = "choices";
  for (const AstableRow& choice : solution.choices) {
    ResultRow& row = result.rows.emplace_back(AstableResultRow(design, choice, tolerance));
    row.error_percent = choice.error_percent;
    row.r_made = resistors.made[choice.r1_index];
    row.astable->r2_made = resistors.made[choice.r2_index];
    if (!given.part) row.c_made = capacitors.made[choice.c_index];
    if (const auto stop = row.Stop()) return StopOutcome(request, design, *stop);
  }
  std::string also;
  if (*duty) {
    also = request.Say({", duty {} % +/- {}", ", заполнение {} % +/- {}"},
                       {PercentText((*duty)->percent), PercentText((*duty)->tolerance)});
  }
  if (astable.diode) also += request.Say({", a diode across R2", ", диод параллельно R2"});
  result.text = request.Say(
      {"{}, k = {}: wanted {}{}, {}, R1 and R2 {}\n{}\n", "{}, k = {}: нужно {}{}, {}, R1 и R2 {}\n{}\n"},
      {design.circuit->name, KText(design.k), PartText(frequency.decimal, Unit::kHertz, language), also, c_given,
       RangeText(request, sources.r_name, ranges->r, Quantity::kResistance), FormulaText(design, astable.diode)});
  result.none_text = request.Say({"no R1, R2 and C1 within the ranges and the duty cycle's tolerance",
                                  "в диапазонах и допуске заполнения нет R1, R2 и C1"});
  const Phrase from_source{"{} ({})", "{} ({})"};
  if (!given.part) result.table.push_back({"c", request.Say(from_source, {"C1", sources.c_name})});
  result.table.push_back({"r1", request.Say(from_source, {"R1", sources.r_name})});
  result.table.push_back({"r2", request.Say(from_source, {"R2", sources.r_name})});
  for (const char* name : {"screen.frequency", "frequency", "duty_percent", "error_percent"}) {
    result.table.push_back({name, ""});
  }
  if (tolerance) result.table.push_back({"band", ""});
  AddWarningColumn(result);
  result.notes = WarningNotes(result.rows, language);
  if (!result.rows.empty()) return ResultOutcome(std::move(result));
  // Why there is nothing: no part in a range, or no duty within the
  // tolerance.
  const std::string limit = request.Say({", the circuit's working limit", ", рабочий предел схемы"});
  std::string why;
  std::pair<std::string_view, std::string_view> names;
  if (resistors.values.empty()) {
    why = request.Say({"no resistor of {} lies from {} to {}{}; widen --r-range",
                       "ни один резистор ({}) не лежит от {} до {}{}; расширьте --r-range"},
                      {sources.r_name, ResistanceText(ranges->r.first, language),
                       ResistanceText(ranges->r.second, language), ranges->r_given ? "" : limit});
    names = {"r-none", "--r-range"};
  } else if (capacitors.values.empty()) {
    why = request.Say({"no capacitor of {} lies from {} to {}{}; widen --c-range",
                       "ни один конденсатор ({}) не лежит от {} до {}{}; расширьте --c-range"},
                      {sources.c_name, CapacitanceText(ranges->c.first, language),
                       CapacitanceText(ranges->c.second, language), ranges->c_given ? "" : limit});
    names = {"c-none", "--c-range"};
  } else {
    why = request.Say({"no pair gives a duty cycle within the tolerance; widen --duty-tol or the ranges",
                       "ни одна пара не даёт заполнения в допуске; расширьте --duty-tol или диапазоны"});
    names = {"duty", "--duty-tol"};
  }
  return NoChoiceOutcome(std::move(result),
                         std::string(design.circuit->name) + ": " +
                             request.Say({"no choice within the ranges: {}", "в диапазонах нет выбора: {}"}, {why}),
                         names);
}

// ---- Every circuit ----------------------------------------------------------------------

// Every circuit that takes one R1 and one C1, each its best choice.
Outcome SolveAll(const Request& request, const Value& frequency, const Given& given, const PartSources& sources,
                 const std::optional<Tolerance>& tolerance) {
  const Language language = request.language;
  for (const OptionSpec* option : {&kDutyOption, &kDutyTolOption, &kDiodeOption}) {
    if (request.Has(*option)) return OnlyForTheAstable(request, *option);
  }
  for (const OptionSpec* option : {&kKOption, &kCountOption}) {
    if (request.Has(*option)) {
      return UsageError(
          language,
          request.Say({"solve all: {} is for one circuit", "solve all: {} - для одной схемы"}, {option->name}),
          "solve");
    }
  }
  // Each circuit's own solve, with its own constant and, with neither part
  // given, in its own working limits unless the ranges are given; its best
  // choice, when it has one.
  Result result;
  result.fields = {{"frequency", JsonNumber(frequency.si_double)}};
  result.rows_name = "choices";
  std::optional<Outcome> first_stop;
  for (const Circuit& circuit : Circuits()) {
    const Design design{&circuit, circuit.sheet().k};
    Outcome one = SolveCircuit(request, design, frequency, given, sources, tolerance, 1);
    if (one.status == kStatusUsage) return one;
    if (one.status == kStatusUnusableValue) {
      if (!first_stop) first_stop = std::move(one);
      continue;
    }
    if (one.status != kStatusResult || !one.result || one.result->rows.empty()) continue;
    result.rows.push_back(std::move(one.result->rows.front()));
  }
  if (result.rows.empty() && first_stop) return *first_stop;
  SortStably(result.rows, [](const ResultRow& a, const ResultRow& b) {
    return RankingKey(*a.error_percent) < RankingKey(*b.error_percent);
  });
  std::string given_text;
  if (given.part) {
    given_text = given.kind == Quantity::kCapacitance ? "C1 = " + CapacitanceText(*given.part, language)
                                                      : "R1 = " + ResistanceText(*given.part, language);
  } else {
    given_text = "C1 " + request.Say({"from {}", "из {}"}, {sources.c_name}) + ", R1 " +
                 request.Say({"from {}", "из {}"}, {sources.r_name}) +
                 request.Say({", each within its working limits", ", каждая в своих рабочих пределах"});
    if (request.Has(kRRangeOption) || request.Has(kCRangeOption)) {
      given_text = "C1 " + request.Say({"from {}", "из {}"}, {sources.c_name}) + ", R1 " +
                   request.Say({"from {}", "из {}"}, {sources.r_name});
    }
  }
  result.text = request.Say({"every circuit: wanted {}, {}\n", "все схемы: нужно {}, {}\n"},
                            {PartText(frequency.decimal, Unit::kHertz, language), given_text});
  result.none_text = request.Say({"no circuit has a pair within its ranges", "ни у одной схемы нет пары в диапазонах"});
  std::vector<TextColumn> parts = {{"circuit", ""}, {"formula", ""}};
  if (!given.part || given.kind == Quantity::kResistance) parts.push_back({"c", "C1 (" + sources.c_name + ")"});
  if (!given.part || given.kind == Quantity::kCapacitance) parts.push_back({"r", "R1 (" + sources.r_name + ")"});
  AddColumns(result, std::move(parts), tolerance.has_value());
  result.notes = WarningNotes(result.rows, request.language);
  if (result.rows.empty()) {
    return NoChoiceOutcome(std::move(result),
                           request.Say({"solve all: no circuit has a pair within its ranges; widen --r-range or "
                                        "--c-range",
                                        "solve all: ни у одной схемы нет пары в диапазонах; расширьте --r-range или "
                                        "--c-range"}),
                           {"none", "--r-range"});
  }
  return ResultOutcome(std::move(result));
}

Outcome RunSolve(const Request& request) {
  const bool all = request.words[0] == kEveryCircuit;
  std::optional<Design> design;
  if (!all) {
    const Read<Design> read = ReadDesign(request, request.words[0]);
    if (!read) return read.instead;
    design = *read;
  }
  const Read<Value> frequency = Require(request, kFreqOption, Quantity::kFrequency);
  if (!frequency) return frequency.instead;
  const Read<Given> given = ReadGiven(request);
  if (!given) return given.instead;
  const Read<std::optional<Tolerance>> tolerance = ReadTolerance(request);
  if (!tolerance) return tolerance.instead;
  const Read<SeriesChoice> series = ReadSeries(request);
  if (!series) return series.instead;
  const Read<PartSources> sources = ReadPartSources(request, *series);
  if (!sources) return sources.instead;
  if (all) return SolveAll(request, *frequency, *given, *sources, *tolerance);
  const Read<std::size_t> count = ReadCount(request, kCount);
  if (!count) return count.instead;
  if (design->TwoResistors()) {
    return SolveAstableCircuit(request, *design, *frequency, *given, *sources, *tolerance, *count);
  }
  return SolveCircuit(request, *design, *frequency, *given, *sources, *tolerance, *count);
}

constexpr CommandOption kSolveOptions[] = {
    {&kFreqOption, Shown::kRequired},
    {&kCOption, Shown::kChoice},
    {&kROption, Shown::kChoice},
    {&kCRangeOption, Shown::kChoiceOptional},
    {&kRRangeOption, Shown::kChoiceOptional, false, nullptr, {}, true},
    {&kCountOption, Shown::kChoiceOptional, true, nullptr, {}, true},
    {&kRSeriesOption,
     Shown::kOptional,
     false,
     &kROption,
     {"the resistor is given, not chosen", "резистор задан, а не подбирается"}},
    {&kCSeriesOption,
     Shown::kOptional,
     false,
     &kCOption,
     {"the capacitor is given, not chosen", "конденсатор задан, а не подбирается"}},
    {&kSeriesOption, Shown::kOptional, true},
    {&kRValuesOption, Shown::kOptional, false, &kRSeriesOption, kInPlaceOfASeries},
    {&kCValuesOption, Shown::kOptional, false, &kCSeriesOption, kInPlaceOfASeries},
    {&kRCombineFlag, Shown::kOptional},
    {&kCCombineFlag, Shown::kOptional, true},
    {&kTolOption, Shown::kOptional},
    {&kKOption, Shown::kOptional, true},
    {.option = &kDutyOption, .shown = Shown::kOptional, .astable_only = true},
    {.option = &kDutyTolOption, .shown = Shown::kOptional, .astable_only = true},
    {.option = &kDiodeOption, .shown = Shown::kOptional, .astable_only = true},
};

std::string SolveHelp(Language language) {
  return Say(language,
             {"The part needed for the frequency F: with --c the resistance, with --r the\n"
              "capacitance, and the parts just below and above it, the smaller error first.\n"
              "With neither, each capacitor of its range with the best resistor of all, if\n"
              "in the resistor range; the ranges are the circuit's working limits unless\n"
              "given (zim help limits). Pairs of one R1 * C1 are one row, the one nearest\n"
              "the middle of the limits first; the best --count ({}). CIRCUIT all: the\n"
              "best of every circuit that takes one R1 and one C1.\n"
              "Series {}; by default {} for resistors and\n"
              "{} for capacitors. Or one's own values: --r-values and --c-values take\n"
              "\"1k 2k2;4k7\" or @FILE (values on lines, # a comment). --r-combine and\n"
              "--c-combine: a part may be two in series or in parallel (6.8 kOhm + 390 Ohm,\n"
              "15 kOhm || 15 kOhm), the smaller at least a hundredth of the larger; among\n"
              "equal errors fewer parts first. Outside the limits: marked (r-low, r-high,\n"
              "c-low, c-high, frequency-low, frequency-high). No pair within the ranges:\n"
              "status 4.\n"
              "The astable takes --c or neither, and R1 and R2 both from the resistors:\n"
              "for each C1 and R2 the R1 just below and just above the one needed. --duty D\n"
              "asks for a duty cycle of D percent, within --duty-tol points ({} unless\n"
              "given); D must be above 50 unless --diode puts a diode across R2. The\n"
              "choices are ranked by the frequency error, the smaller first, among those\n"
              "whose duty cycle lies within the tolerance of D (all of them without\n"
              "--duty); then by the duty nearer D, then the smaller C1, R1 and R2.\n"
              "Example: zim solve ne555 --freq 1k --c 100n\n"
              "         zim solve nand --freq 1k --r-series E96 --r-combine\n"
              "         zim solve astable --freq 38k --duty 60\n"
              "         zim solve all --freq 38k --series E12",
              "Деталь для частоты F: с --c сопротивление, с --r ёмкость, и детали сразу\n"
              "ниже и выше, меньшая ошибка первой. Без них: каждый конденсатор диапазона с\n"
              "лучшим из резисторов, если он в диапазоне резисторов; диапазоны - рабочие\n"
              "пределы схемы, если не указаны (zim help limits). Пары с одним R1 * C1 -\n"
              "одна строка, первой ближайшая к середине пределов; лучшие --count ({}).\n"
              "СХЕМА all: лучшее для каждой схемы с одним R1 и одним C1.\n"
              "Ряды {}; по умолчанию {} для резисторов и\n"
              "{} для конденсаторов. Или свои значения: --r-values и --c-values\n"
              "принимают \"1к 2к2;4к7\" или @ФАЙЛ (значения по строкам, # комментарий).\n"
              "--r-combine и --c-combine: деталь из двух, последовательно или параллельно\n"
              "(6,8 кОм + 390 Ом, 15 кОм || 15 кОм), меньшая не меньше сотой доли большей;\n"
              "при равной ошибке меньше деталей первыми. Вне пределов: пометка (r-low,\n"
              "r-high, c-low, c-high, frequency-low, frequency-high). Нет пары в\n"
              "диапазонах: код 4.\n"
              "Для astable - --c или ничего, R1 и R2 оба из резисторов: для каждых C1 и R2\n"
              "ближайшие R1 ниже и выше нужного. --duty D задаёт заполнение D процентов с\n"
              "допуском --duty-tol пунктов ({}, если не задан); D больше 50, если --diode\n"
              "не ставит диод параллельно R2. Порядок: меньшая ошибка частоты первой среди\n"
              "тех, чьё заполнение в допуске от D (все, если нет --duty); затем заполнение\n"
              "ближе к D, затем меньшие C1, R1 и R2.\n"
              "Пример: zim solve ne555 --freq 1к --c 100н\n"
              "        zim solve nand --freq 1к --r-series E96 --r-combine\n"
              "        zim solve astable --freq 38к --duty 60\n"
              "        zim solve all --freq 38к --series E12"},
             {std::to_string(kCount), SeriesNames(), DefaultResistorSeries().name, DefaultCapacitorSeries().name,
              PercentText(kDefaultDutyTolerance)});
}

}  // namespace

const CommandSpec kSolveCommand{
    "solve",
    {"CIRCUIT", "СХЕМА"},
    1,
    kSolveOptions,
    Formats::kCsvAndJson,
    RunSolve,
    {"the parts for a frequency, from a series or a list", "детали для частоты, из ряда или списка"},
    SolveHelp,
};

}  // namespace zim
