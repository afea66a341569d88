// zim table CIRCUIT --c C: the frequency for every standard resistor of a
// range, a row each.
#include "command/columns.h"
#include "command/commands.h"
#include "command/formulas.h"
#include "command/output_format.h"
#include "command/readers.h"

namespace zim {

namespace {

// Reads everything the command needs first, then fills a single Result: the rows, the JSON fields,
// the heading text, the table columns and the notes. Each Read holds either a value or the outcome
// to return in its place, so the first failed read ends the command before a row is computed.
Outcome RunTable(const Request& request) {
  const Read<Design> design = ReadDesign(request, request.words[0]);
  if (!design) return design.instead;
  // Checked before the options are read, so a two-resistor circuit gets this message even when --c
  // is missing.
  if (design->TwoResistors()) {
    return UsageError(request.language,
                      request.Say({"table: the astable has two resistors: solve astable finds them, calc astable "
                                   "computes one set",
                                   "table: у astable два резистора: их подбирает solve astable, один набор считает "
                                   "calc astable"}),
                      "table");
  }
  const Read<Value> c = Require(request, kCOption, Quantity::kCapacitance);
  if (!c) return c.instead;
  // Two layers: the Read says whether reading succeeded, and the optional inside it is empty when
  // there is no tolerance.
  const Read<std::optional<Tolerance>> tolerance = ReadTolerance(request);
  if (!tolerance) return tolerance.instead;
  const Read<SweptResistors> resistors = ReadSweptResistors(request);
  if (!resistors) return resistors.instead;
  // A reference into resistors, which must outlive its uses in the loop and in the heading.
  const PartRange& range = resistors->range;

  Result result;
  for (const ExactDecimal& decimal : resistors->Within(range.first, range.second)) {
    // The reference lasts only until the next emplace_back, so it must not be kept past this
    // iteration.
    const ResultRow& row = result.rows.emplace_back(
        CalculatedRow(*design, ValueOfDecimal(decimal, Quantity::kResistance), *c, *tolerance));
    // One stopping row ends the whole command, and the rows gathered so far are dropped with
    // result.
    if (const auto stop = row.Stop()) return StopOutcome(request, *design, *stop);
  }
  // The capacitance goes out in farads: 10 µF gives 0.00001 here, while the heading below words it
  // through CapacitanceText.
  result.fields = {{"circuit", JsonString(design->circuit->name)},
                   {"k", KText(design->k)},
                   {"formula", JsonString(FormulaText(*design, false))},
                   {"c", JsonNumber(c->si_double)},
                   {"series", JsonString(resistors->name)}};
  result.rows_name = "rows";
  const Language language = request.language;
  result.text =
      std::string(design->circuit->name) + ", k = " + KText(design->k) + ": C1 = " + CapacitanceText(*c, language) +
      ", R1 " +
      request.Say({"from {} {} .. {}", "из {} {} .. {}"},
                  {resistors->name, ResistanceText(range.first, language), ResistanceText(range.second, language)}) +
      "\n" + FormulaText(*design, false) + "\n";
  result.table = {{"r", ""}, {"screen.frequency", ""}, {"screen.period", ""}, {"frequency", ""}, {"period", ""}};
  // Tests the inner optional, so the band column appears only with a tolerance.
  if (*tolerance) result.table.push_back({"band", ""});
  AddWarningColumn(result);
  // Must come before result is moved from below.
  result.notes = WarningNotes(result.rows, request.language);
  return ResultOutcome(std::move(result));
}

constexpr CommandOption kTableOptions[] = {
    {&kCOption, Shown::kRequired},   {&kRSeriesOption, Shown::kOptional}, {&kRRangeOption, Shown::kOptional},
    {&kTolOption, Shown::kOptional}, {&kKOption, Shown::kOptional},       {&kSeriesOption, Shown::kHidden},
};

// Both translations take the series and then the range, so their placeholders must keep that
// order.
std::string TableHelp(Language language) {
  return Say(language,
             {"The frequency for every standard resistor of the series ({}) in the range\n"
              "({}) with C1 = C, one row each; --csv for a spreadsheet.\n"
              "Example: zim table multivibrator --c 10u --r-range 10k..100k",
              "Частота для каждого стандартного резистора ряда ({}) в диапазоне ({})\n"
              "при C1 = C, по строке; --csv для электронной таблицы.\n"
              "Пример: zim table multivibrator --c 10мк --r-range 10к..100к"},
             {DefaultResistorSeries().name, kDefaultResistorRange});
}

}  // namespace

// Filled by position, so the order must match the fields of CommandSpec. RunTable and TableHelp
// are local to this source and are reached from elsewhere through this object.
const CommandSpec kTableCommand{
    "table",
    {"CIRCUIT", "СХЕМА"},
    1,
    kTableOptions,
    Formats::kCsvAndJson,
    RunTable,
    {"the frequency for every standard resistor", "частота для каждого стандартного резистора"},
    TableHelp,
    0,
    false,
    true,
};

}  // namespace zim
