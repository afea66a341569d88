// The column table.
#include "command/columns.h"

#include <algorithm>
#include <utility>

#include "command/formulas.h"
#include "command/output_format.h"
#include "number/printed_text.h"
#include "number/to_double.h"

namespace zim {

namespace {

const DesignRow& Of(const ResultRow& row) {
  return row.calculation;
}

std::string CircuitName(const ResultRow& row) {
  return std::string(row.design.circuit->name);
}

std::string ScreenFrequency(const ResultRow& row) {
  return ScreenDigits(Of(row).outcome.values.F.value(), kFrequencyField);
}

std::string ScreenPeriod(const ResultRow& row) {
  return ScreenDigits(Of(row).outcome.values.T.value(), kPeriodField);
}

template <std::string (*value)(const ResultRow&)>
std::string Quoted(const ResultRow& row) {
  return JsonString(value(row));
}

template <std::string (*value)(const ResultRow&)>
std::string Same(const ResultRow& row, Language /*language*/) {
  return value(row);
}

std::string K(const ResultRow& row) {
  return KText(row.design.k);
}
std::string FormulaOfRow(const ResultRow& row) {
  return FormulaText(row.design, row.astable && row.astable->diode);
}
std::string R(const ResultRow& row) {
  return JsonNumber(Of(row).r.si_double);
}
std::string C(const ResultRow& row) {
  return JsonNumber(Of(row).c.si_double);
}
std::string Frequency(const ResultRow& row) {
  return JsonNumber(Of(row).frequency);
}
std::string Period(const ResultRow& row) {
  return JsonNumber(Of(row).period);
}
const AstableColumns& Astable(const ResultRow& row) {
  return *row.astable;
}
std::string R2(const ResultRow& row) {
  return JsonNumber(Astable(row).r2.si_double);
}
std::string High(const ResultRow& row) {
  return JsonNumber(Astable(row).high);
}
std::string Low(const ResultRow& row) {
  return JsonNumber(Astable(row).low);
}
std::string Duty(const ResultRow& row) {
  return JsonNumber(Astable(row).duty_percent);
}
std::string Diode(const ResultRow& row) {
  return Astable(row).diode ? "true" : "false";
}
std::string Error(const ResultRow& row) {
  return JsonNumber(*row.error_percent);
}
std::string BandLow(const ResultRow& row) {
  return JsonNumber(row.band->low);
}
std::string BandHigh(const ResultRow& row) {
  return JsonNumber(row.band->high);
}

// A part's value in its SI unit, as a double.
double SiOf(const ExactDecimal& screen_value, Quantity quantity) {
  return ValueOfDecimal(screen_value, quantity).si_double;
}

std::string JoinName(const Candidate& made) {
  return made.join == Join::kSeries ? "series" : "parallel";
}

// The parts of a joined R1 or C1: as a JSON list, as a CSV cell.
template <Quantity quantity>
std::string PartsJson(const Candidate& made) {
  std::string list = "[";
  for (const ExactDecimal& part : made.parts) {
    if (list.size() > 1) list += ",";
    list += JsonNumber(SiOf(part, quantity));
  }
  return list + "]";
}
template <Quantity quantity>
std::string PartsRaw(const Candidate& made) {
  std::string cell;
  for (const ExactDecimal& part : made.parts) {
    if (!cell.empty()) cell += " ";
    cell += JsonNumber(SiOf(part, quantity));
  }
  return cell;
}

bool RJoined(const ResultRow& row) {
  return !row.astable && row.r_made && row.r_made->join != Join::kSingle;
}
bool R1Joined(const ResultRow& row) {
  return row.astable && row.r_made && row.r_made->join != Join::kSingle;
}
bool CJoined(const ResultRow& row) {
  return row.c_made && row.c_made->join != Join::kSingle;
}
std::string RParts(const ResultRow& row) {
  return PartsJson<Quantity::kResistance>(*row.r_made);
}
std::string RPartsRaw(const ResultRow& row) {
  return PartsRaw<Quantity::kResistance>(*row.r_made);
}
std::string CParts(const ResultRow& row) {
  return PartsJson<Quantity::kCapacitance>(*row.c_made);
}
std::string CPartsRaw(const ResultRow& row) {
  return PartsRaw<Quantity::kCapacitance>(*row.c_made);
}
bool R2Joined(const ResultRow& row) {
  return row.astable && row.astable->r2_made && row.astable->r2_made->join != Join::kSingle;
}
std::string R2Parts(const ResultRow& row) {
  return PartsJson<Quantity::kResistance>(*row.astable->r2_made);
}
std::string R2PartsRaw(const ResultRow& row) {
  return PartsRaw<Quantity::kResistance>(*row.astable->r2_made);
}
std::string R2Join(const ResultRow& row) {
  return JoinName(*row.astable->r2_made);
}
std::string RJoin(const ResultRow& row) {
  return JoinName(*row.r_made);
}
std::string CJoin(const ResultRow& row) {
  return JoinName(*row.c_made);
}

std::string WarningsJson(const ResultRow& row) {
  std::string list = "[";
  for (const LimitWarning warning : *row.warnings) {
    if (list.size() > 1) list += ",";
    list += JsonString(WarningCode(warning));
  }
  return list + "]";
}
std::string WarningsRaw(const ResultRow& row) {
  std::string cell;
  for (const LimitWarning warning : *row.warnings) {
    if (!cell.empty()) cell += " ";
    cell += WarningCode(warning);
  }
  return cell;
}
std::string WarningsText(const ResultRow& row, Language /*language*/) {
  std::string cell;
  for (const LimitWarning warning : *row.warnings) {
    if (!cell.empty()) cell += ", ";
    cell += WarningCode(warning);
  }
  return cell;
}

std::string AlternativesJson(const ResultRow& row) {
  std::string list = "[";
  for (const auto& [r, c] : *row.alternatives) {
    if (list.size() > 1) list += ",";
    list += R"({"r":)" + JsonNumber(SiOf(r.value, Quantity::kResistance)) + R"(,"c":)" +
            JsonNumber(SiOf(c.value, Quantity::kCapacitance)) + "}";
  }
  return list + "]";
}
std::string AlternativesRaw(const ResultRow& row) {
  std::string cell;
  for (const auto& [r, c] : *row.alternatives) {
    if (!cell.empty()) cell += " ";
    cell += JsonNumber(SiOf(r.value, Quantity::kResistance)) + "/" + JsonNumber(SiOf(c.value, Quantity::kCapacitance));
  }
  return cell;
}
// A part short: "27k", or its two parts "2.8M||140k".
std::string ShortMade(const Candidate& made, Quantity quantity) {
  if (made.parts.size() < 2) return ShortText(made.value, quantity);
  return ShortText(made.parts[0], quantity) + (made.join == Join::kSeries ? "+" : "||") +
         ShortText(made.parts[1], quantity);
}

std::string AlternativesText(const ResultRow& row, Language /*language*/) {
  std::string cell;
  for (const auto& [r, c] : *row.alternatives) {
    if (!cell.empty()) cell += ", ";
    cell += ShortMade(r, Quantity::kResistance) + "/" + ShortMade(c, Quantity::kCapacitance);
  }
  return cell;
}

std::string RText(const ResultRow& row, Language language) {
  return row.r_made ? MadeText(*row.r_made, Quantity::kResistance, language) : ResistanceText(Of(row).r, language);
}
std::string CText(const ResultRow& row, Language language) {
  return row.c_made ? MadeText(*row.c_made, Quantity::kCapacitance, language) : CapacitanceText(Of(row).c, language);
}
std::string FrequencyText(const ResultRow& row, Language language) {
  return ScaledText(Of(row).frequency, Unit::kHertz, language);
}
std::string PeriodText(const ResultRow& row, Language language) {
  return ScaledText(Of(row).period, Unit::kSecond, language);
}
std::string R2Text(const ResultRow& row, Language language) {
  const AstableColumns& astable = Astable(row);
  return astable.r2_made ? MadeText(*astable.r2_made, Quantity::kResistance, language)
                         : ResistanceText(astable.r2, language);
}
std::string HighText(const ResultRow& row, Language language) {
  return ScaledText(Astable(row).high, Unit::kSecond, language);
}
std::string LowText(const ResultRow& row, Language language) {
  return ScaledText(Astable(row).low, Unit::kSecond, language);
}
std::string DutyText(const ResultRow& row, Language /*language*/) {
  return FixedText(Astable(row).duty_percent, 2) + " %";
}
std::string DiodeText(const ResultRow& row, Language language) {
  return Say(language, Astable(row).diode ? Phrase{"yes", "да"} : Phrase{"no", "нет"});
}
std::string ErrorText(const ResultRow& row, Language /*language*/) {
  return ErrorPercentText(*row.error_percent);
}
std::string BandText(const ResultRow& row, Language language) {
  return ScaledText(row.band->low, Unit::kHertz, language) + " .. " +
         ScaledText(row.band->high, Unit::kHertz, language);
}

bool OneResistor(const ResultRow& row) {
  return !row.astable.has_value();
}
bool IsAstable(const ResultRow& row) {
  return row.astable.has_value();
}
bool HasError(const ResultRow& row) {
  return row.error_percent.has_value();
}
bool HasBand(const ResultRow& row) {
  return row.band.has_value();
}
bool HasWarnings(const ResultRow& row) {
  return row.warnings.has_value();
}
bool HasAlternatives(const ResultRow& row) {
  return row.alternatives.has_value();
}

constexpr Column kColumns[] = {
    {"circuit", {"circuit", "схема"}, nullptr, Quoted<CircuitName>, CircuitName, Same<CircuitName>},
    {"k", {"k", "k"}, nullptr, K, K, Same<K>},
    {"formula", {"formula", "формула"}, nullptr, Quoted<FormulaOfRow>, FormulaOfRow, Same<FormulaOfRow>},
    {"r", {"R1", "R1"}, OneResistor, R, R, RText},
    {"r_parts", {"R1", "R1"}, RJoined, RParts, RPartsRaw, nullptr},
    {"r_join", {"R1", "R1"}, RJoined, Quoted<RJoin>, RJoin, nullptr},
    {"r1", {"R1", "R1"}, IsAstable, R, R, RText},
    {"r1_parts", {"R1", "R1"}, R1Joined, RParts, RPartsRaw, nullptr},
    {"r1_join", {"R1", "R1"}, R1Joined, Quoted<RJoin>, RJoin, nullptr},
    {"r2", {"R2", "R2"}, IsAstable, R2, R2, R2Text},
    {"r2_parts", {"R2", "R2"}, R2Joined, R2Parts, R2PartsRaw, nullptr},
    {"r2_join", {"R2", "R2"}, R2Joined, Quoted<R2Join>, R2Join, nullptr},
    {"c", {"C1", "C1"}, nullptr, C, C, CText},
    {"c_parts", {"C1", "C1"}, CJoined, CParts, CPartsRaw, nullptr},
    {"c_join", {"C1", "C1"}, CJoined, Quoted<CJoin>, CJoin, nullptr},
    {"frequency", {"frequency", "частота"}, nullptr, Frequency, Frequency, FrequencyText},
    {"period", {"period", "период"}, nullptr, Period, Period, PeriodText},
    {"high", {"t_high", "t_high"}, IsAstable, High, High, HighText},
    {"low", {"t_low", "t_low"}, IsAstable, Low, Low, LowText},
    {"duty_percent", {"duty", "заполнение"}, IsAstable, Duty, Duty, DutyText},
    {"diode", {"diode", "диод"}, IsAstable, Diode, Diode, DiodeText},
    {"screen.frequency",
     {"frequency, Hz", "частота, Гц"},
     nullptr,
     Quoted<ScreenFrequency>,
     ScreenFrequency,
     Same<ScreenFrequency>},
    {"screen.period", {"period, s", "период, с"}, nullptr, Quoted<ScreenPeriod>, ScreenPeriod, Same<ScreenPeriod>},
    {"error_percent", {"error", "ошибка"}, HasError, Error, Error, ErrorText},
    {"band", {"band", "разброс"}, HasBand, nullptr, nullptr, BandText},
    {"band.low", {"band", "разброс"}, HasBand, BandLow, BandLow, nullptr},
    {"band.high", {"band", "разброс"}, HasBand, BandHigh, BandHigh, nullptr},
    {"warnings", {"limits", "пределы"}, HasWarnings, WarningsJson, WarningsRaw, WarningsText},
    {"alternatives", {"also", "также"}, HasAlternatives, AlternativesJson, AlternativesRaw, AlternativesText},
};

}  // namespace

std::span<const Column> Columns() {
  return kColumns;
}

const Column& ColumnNamed(std::string_view name) {
  for (const Column& column : kColumns) {
    if (column.name == name) return column;
  }
  return kColumns[0];
}

bool Has(const Column& column, const ResultRow& row) {
  return column.present == nullptr || column.present(row);
}

std::string ResistanceText(const Value& r, Language language) {
  return PartText(r.decimal, Unit::kOhm, language);
}

std::string CapacitanceText(const Value& c, Language language) {
  return PartText(c.decimal.Scaled(ScreenUnitExponent(Quantity::kCapacitance)), Unit::kFarad, language);
}

std::string ToleranceText(const Tolerance& tolerance) {
  return "R +/-" + tolerance.r_text + " %, C +/-" + tolerance.c_text + " %";
}

std::string KText(const Extended& k) {
  return JsonNumber(ToDouble(k));
}

namespace {

std::string PartOf(const ExactDecimal& screen_value, Quantity quantity, Language language) {
  const bool r = quantity == Quantity::kResistance;
  return PartText(screen_value.Scaled(ScreenUnitExponent(quantity)), r ? Unit::kOhm : Unit::kFarad, language);
}

}  // namespace

std::string MadeText(const Candidate& made, Quantity quantity, Language language) {
  if (made.parts.size() < 2) return PartOf(made.value, quantity, language);
  return PartOf(made.parts[0], quantity, language) + (made.join == Join::kSeries ? " + " : " || ") +
         PartOf(made.parts[1], quantity, language);
}

std::string ShortText(const ExactDecimal& screen_value, Quantity quantity) {
  // "4.7 kOhm" without its blank and unit.
  std::string text = PartOf(screen_value, quantity, Language::kEnglish);
  const std::size_t blank = text.find(' ');
  if (blank == std::string::npos) return text;
  const std::string_view unit = quantity == Quantity::kResistance ? "Ohm" : "F";
  // The number, then the prefix: what lies between the blank and the unit.
  const std::size_t prefix_end = text.size() >= blank + 1 + unit.size() ? text.size() - unit.size() : text.size();
  std::string shown = text.substr(0, blank);
  shown.append(text, blank + 1, prefix_end - blank - 1);
  return shown;
}

ResultRow CalculatedRow(const Design& design, const Value& r, const Value& c,
                        const std::optional<Tolerance>& tolerance) {
  ResultRow row;
  row.design = design;
  row.calculation = CalculateRow(design, r, c);
  if (row.calculation.outcome.stop) return row;
  if (tolerance) row.band = BandOf(design, r, c, *tolerance);
  if (const LimitValues* limits = LimitValuesOf(design.circuit->name)) {
    row.warnings = WarningsFor(*limits, std::span<const Value>(&r, 1), c, row.calculation.outcome.values.F.value());
  }
  return row;
}

ResultRow ChoiceRow(const Design& design, const PartChoice& choice, const std::optional<Tolerance>& tolerance,
                    bool pairs) {
  ResultRow row;
  row.design = design;
  row.calculation = choice.row;
  row.error_percent = choice.row.error_percent;
  row.r_made = choice.r;
  row.c_made = choice.c;
  if (tolerance) row.band = BandOf(design, choice.row.r, choice.row.c, *tolerance);
  if (LimitValuesOf(design.circuit->name) != nullptr) row.warnings = choice.warnings;
  if (pairs) row.alternatives = choice.alternatives;
  return row;
}

void AddWarningColumn(Result& result) {
  if (std::any_of(result.rows.begin(), result.rows.end(),
                  [](const ResultRow& row) { return row.warnings && !row.warnings->empty(); })) {
    result.table.push_back({"warnings", ""});
  }
}

namespace {

// A warning's limit for a circuit, as the notes write it, and its sentence.
std::pair<std::string, Phrase> LimitOf(LimitWarning warning, const LimitValues& limits, bool two, Language language) {
  switch (warning) {
    case LimitWarning::kRLow:
      return {ResistanceText(limits.r_low, language),
              two ? Phrase{"R1 or R2 below the least the circuit works with: {}",
                           "R1 или R2 меньше наименьшего для схемы: {}"}
                  : Phrase{"R1 below the least the circuit works with: {}", "R1 меньше наименьшего для схемы: {}"}};
    case LimitWarning::kRHigh:
      return {ResistanceText(limits.r_high, language),
              two ? Phrase{"R1 or R2 above the most the circuit works with: {}",
                           "R1 или R2 больше наибольшего для схемы: {}"}
                  : Phrase{"R1 above the most the circuit works with: {}", "R1 больше наибольшего для схемы: {}"}};
    case LimitWarning::kCLow:
      return {CapacitanceText(limits.c_low, language),
              {"C1 below the least the circuit works with: {}", "C1 меньше наименьшей для схемы: {}"}};
    case LimitWarning::kCHigh:
      return {CapacitanceText(limits.c_high, language),
              {"C1 above the most the circuit works with: {}", "C1 больше наибольшей для схемы: {}"}};
    case LimitWarning::kFrequencyLow:
      return {PartText(limits.frequency_low->decimal, Unit::kHertz, language),
              {"the frequency below the lowest the circuit works at: {}", "частота ниже наименьшей для схемы: {}"}};
    case LimitWarning::kFrequencyHigh:
      break;
  }
  return {PartText(limits.frequency_high->decimal, Unit::kHertz, language),
          {"the frequency above the highest the circuit works at: {}", "частота выше наибольшей для схемы: {}"}};
}

}  // namespace

std::string WarningNotes(const std::vector<ResultRow>& rows, Language language) {
  std::string notes;
  for (const LimitWarning warning : {LimitWarning::kRLow, LimitWarning::kRHigh, LimitWarning::kCLow,
                                     LimitWarning::kCHigh, LimitWarning::kFrequencyLow, LimitWarning::kFrequencyHigh}) {
    // Each limit once, with the circuits it is the limit of: "10 kOhm for
    // nand, nor".
    std::vector<std::pair<std::string, std::string>> figures;
    Phrase phrase;
    for (const ResultRow& row : rows) {
      if (!row.warnings || std::find(row.warnings->begin(), row.warnings->end(), warning) == row.warnings->end()) {
        continue;
      }
      const std::pair<std::string, Phrase> limit =
          LimitOf(warning, *LimitValuesOf(row.design.circuit->name), row.design.TwoResistors(), language);
      const std::string& figure = limit.first;
      phrase = limit.second;
      const std::string_view circuit = row.design.circuit->name;
      const auto known = std::find_if(figures.begin(), figures.end(), [&](const auto& f) { return f.first == figure; });
      if (known == figures.end()) {
        figures.emplace_back(figure, std::string(circuit));
      } else if (known->second.find(circuit) == std::string::npos) {
        known->second.append(", ").append(circuit);
      }
    }
    if (figures.empty()) continue;
    std::string listed;
    for (const auto& [figure, circuits] : figures) {
      if (!listed.empty()) listed += "; ";
      listed += Say(language, {"{} for {}", "{} для {}"}, {figure, circuits});
    }
    notes.append(WarningCode(warning)).append(": ").append(Say(language, phrase, {listed})).append("\n");
  }
  if (!notes.empty()) {
    notes += Say(language, {"(the working limits and their sources: zim help limits)\n",
                            "(рабочие пределы и их источники: zim help limits)\n"});
  }
  return notes;
}

ResultRow AstableResultRow(const Design& design, const AstableRow& astable, const std::optional<Tolerance>& tolerance) {
  DesignRow calculation;
  calculation.r = astable.r1;
  calculation.c = astable.c;
  calculation.frequency = astable.frequency;
  calculation.period = astable.period;
  calculation.error_percent = astable.error_percent;
  const AstableValues& v = astable.outcome.values;
  calculation.outcome.values = {v.R1, v.C1, v.C, v.F, v.T};
  calculation.outcome.stop = astable.outcome.stop;
  ResultRow row;
  row.design = design;
  row.calculation = calculation;
  row.astable = AstableColumns{astable.r2, astable.high, astable.low, astable.duty_percent, astable.diode, {}};
  if (astable.outcome.stop) return row;
  if (tolerance) {
    // Both resistors at the ends of their tolerance alike, through the astable's calculation.
    row.band = BandOf(design.shape(), *tolerance, [&](const DecimalValue& r_factor, const DecimalValue& c_factor) {
      const AstableRow end =
          CalculateAstableRow({design.k, astable.diode}, ScaledPart(astable.r1, r_factor, Quantity::kResistance),
                              ScaledPart(astable.r2, r_factor, Quantity::kResistance),
                              ScaledPart(astable.c, c_factor, Quantity::kCapacitance));
      return std::make_pair(end.outcome.stop, end.frequency);
    });
  }
  if (const LimitValues* limits = LimitValuesOf(design.circuit->name)) {
    const Value resistors[] = {astable.r1, astable.r2};
    row.warnings = WarningsFor(*limits, resistors, astable.c, astable.outcome.values.F.value());
  }
  return row;
}

std::vector<Field> RowFields(const ResultRow& row) {
  std::vector<Field> fields;
  for (const Column& column : kColumns) {
    if (column.json != nullptr && Has(column, row)) fields.push_back({std::string(column.name), column.json(row)});
  }
  return fields;
}

}  // namespace zim
