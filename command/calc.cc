// zim calc CIRCUIT R C (the astable: R1 R2 C): one calculation, with the
// screen's digits.
#include "command/columns.h"
#include "command/commands.h"
#include "command/output_format.h"
#include "command/readers.h"
#include "command/render.h"

namespace zim {

namespace {

// The result lines: the screen's digits with the unit and the value scaled,
// for the frequency and the period; the astable's times and duty cycle too.
std::string ResultLines(const Request& request, const ResultRow& row) {
  const Language language = request.language;
  auto line = [&](std::string_view screen, std::string_view scaled, Unit unit) {
    const Column& digits = ColumnNamed(screen);
    const Column& value = ColumnNamed(scaled);
    return std::vector<std::string>{std::string(value.header.In(language)),
                                    digits.text(row, language) + " " + std::string(UnitName(unit, language)),
                                    value.text(row, language)};
  };
  std::vector<std::vector<std::string>> lines = {line("screen.frequency", "frequency", Unit::kHertz),
                                                 line("screen.period", "period", Unit::kSecond)};
  if (row.astable) {
    for (const char* name : {"high", "low", "duty_percent"}) {
      const Column& column = ColumnNamed(name);
      lines.push_back({std::string(column.header.In(language)), column.text(row, language)});
    }
  }
  return AlignedTable(lines);
}

// The astable's R1, R2 and C, or R1 and C of the others; the circuit's word
// count decides whether the third word is R2.
struct CalcParts {
  ResultRow row;
  std::string given;  // "R1 = 4.7 kOhm, C1 = 100 nF"
  std::optional<Tolerance> tolerance;
};

Read<CalcParts> ReadCalcParts(const Request& request, const Design& design) {
  const Language language = request.language;
  const bool diode = request.Get(kDiodeOption) != nullptr;
  if (!design.TwoResistors()) {
    if (request.words.size() > 3) return {std::nullopt, UnexpectedWord(request, 3)};
    const Read<GivenParts> parts = ReadGivenParts(request, 1);
    if (!parts) return {std::nullopt, parts.instead};
    return {CalcParts{CalculatedRow(design, parts->r, parts->c, parts->tolerance),
                      "R1 = " + ResistanceText(parts->r, language) + ", C1 = " + CapacitanceText(parts->c, language),
                      parts->tolerance},
            {}};
  }
  if (request.words.size() < 4) {
    return {std::nullopt, UsageError(language,
                                     request.Say({"calc: the astable takes R1, R2 and C: zim calc astable R1 R2 C",
                                                  "calc: для astable нужны R1, R2 и C: zim calc astable R1 R2 C"}),
                                     "calc")};
  }
  const Read<Value> r1 = ReadPart(request, request.words[1], Quantity::kResistance, "R1");
  if (!r1) return {std::nullopt, r1.instead};
  const Read<GivenParts> parts = ReadGivenParts(request, 2, "R2");
  if (!parts) return {std::nullopt, parts.instead};
  const AstableRow astable = CalculateAstableRow({design.k, diode}, *r1, parts->r, parts->c);
  return {CalcParts{AstableResultRow(design, astable, parts->tolerance),
                    "R1 = " + ResistanceText(*r1, language) + ", R2 = " + ResistanceText(parts->r, language) +
                        ", C1 = " + CapacitanceText(parts->c, language),
                    parts->tolerance},
          {}};
}

Outcome RunCalc(const Request& request) {
  const Read<Design> design = ReadDesign(request, request.words[0]);
  if (!design) return design.instead;
  const Read<CalcParts> parts = ReadCalcParts(request, *design);
  if (!parts) return parts.instead;
  const ResultRow& row = parts->row;
  if (const auto stop = row.Stop()) return StopOutcome(request, *design, *stop);

  Result result;
  result.fields = RowFields(row);
  const Circuit& circuit = *design->circuit;
  // The heading; the page shows it above one row of the values.
  result.cells_text =
      request.Say({"{} ({}), k = {}\n{}\n", "{} ({}), k = {}\n{}\n"},
                  {circuit.name, request.language == Language::kRussian ? circuit.russian : circuit.english,
                   KText(design->k), ColumnNamed("formula").text(row, request.language)});
  result.text = result.cells_text + parts->given + "\n" + ResultLines(request, row);
  if (row.band) {
    result.text += request.Say({"band {} ({})\n", "разброс {} ({})\n"},
                               {ColumnNamed("band").text(row, request.language), ToleranceText(*parts->tolerance)});
  }
  result.rows.push_back(row);
  result.notes = WarningNotes(result.rows, request.language);
  // The page's row: the columns a row of this circuit has, in the order of
  // the text's lines.
  for (const std::string_view name : {"r", "r1", "r2", "c", "screen.frequency", "screen.period", "frequency", "period",
                                      "high", "low", "duty_percent", "band"}) {
    if (Has(ColumnNamed(name), row)) result.table.push_back({name, ""});
  }
  AddWarningColumn(result);
  result.lines_text = true;
  return ResultOutcome(std::move(result));
}

constexpr CommandOption kCalcOptions[] = {
    {&kTolOption, Shown::kOptional},
    {&kKOption, Shown::kOptional},
    {.option = &kDiodeOption, .shown = Shown::kOptional, .astable_only = true},
};

std::string CalcHelp(Language language) {
  return Say(language, {"The frequency and period of CIRCUIT for R1 = R and C1 = C, with exactly\n"
                        "the digits of the screen's result lines, and each scaled with an SI prefix.\n"
                        "The astable takes R1, R2 and C and gives the high and low times and the\n"
                        "duty cycle as well; --diode puts a diode across R2 (zim help circuits).\n"
                        "--tol adds the band that parts within those tolerances (percent) give:\n"
                        "--tol 5 for both, --tol 5,10 for R and C apart (a fraction with a point: 0.5).\n"
                        "Example: zim calc nand 4k7 100n\n"
                        "Example: zim calc astable 1k 10k 100n",
                        "Частота и период схемы для R1 = R и C1 = C, с теми же цифрами, что в\n"
                        "строках результата на экране, и с приставками СИ. Для astable нужны R1,\n"
                        "R2 и C, и он даёт ещё время высокого и низкого уровня и заполнение;\n"
                        "--diode - диод параллельно R2 (zim help circuits). --tol добавляет\n"
                        "разброс частоты для деталей с таким допуском (в процентах): --tol 5 для\n"
                        "обеих, --tol 5,10 для R и C порознь (дробь через точку: 0.5).\n"
                        "Пример: zim calc nand 4к7 100н\n"
                        "Пример: zim calc astable 1к 10к 100н"});
}

}  // namespace

const CommandSpec kCalcCommand{
    "calc",
    {"CIRCUIT R C | astable R1 R2 C", "СХЕМА R C | astable R1 R2 C"},
    3,
    kCalcOptions,
    Formats::kJson,
    RunCalc,
    {"frequency and period, with the screen's digits", "частота и период, с цифрами экрана"},
    CalcHelp,
    1,
};

}  // namespace zim
