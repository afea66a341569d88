// zim calibrate CIRCUIT --r R --c C --measured F (the astable with --r2 R2):
// the constant of a built circuit, and what it means in the formula.

#include "command/columns.h"
#include "command/commands.h"
#include "command/formulas.h"
#include "command/output_format.h"
#include "command/readers.h"
#include "number/printed_text.h"
#include "number/to_double.h"

namespace zim {

namespace {

// "k in f = k / (R1 * C1): a larger k gives a higher frequency".
std::string MeaningOfK(const Request& request, const Design& design, bool diode) {
  return request.Say(
      design.shape().k_power > 0
          ? Phrase{"k in {}: a larger k gives a higher frequency\n", "k в формуле {}: чем больше k, тем выше частота\n"}
          : Phrase{"k in {}: a larger k gives a lower frequency\n", "k в формуле {}: чем больше k, тем ниже частота\n"},
      {FormulaText(*design.circuit, "k", diode)});
}

Outcome RunCalibrate(const Request& request) {
  const Read<Design> design = ReadDesign(request, request.words[0]);
  if (!design) return design.instead;
  const bool diode = request.Get(kDiodeOption) != nullptr;
  const Read<Value> r = Require(request, kROption, Quantity::kResistance);
  if (!r) return r.instead;
  std::optional<Value> r2;
  if (design->TwoResistors()) {
    const Read<Value> given = Require(request, kR2Option, Quantity::kResistance);
    if (!given) return given.instead;
    r2 = *given;
  }
  const Read<Value> c = Require(request, kCOption, Quantity::kCapacitance);
  if (!c) return c.instead;
  const Read<Value> measured = Require(request, kMeasuredOption, Quantity::kFrequency);
  if (!measured) return measured.instead;

  const Calibration calibration =
      r2 ? CalibrateAstable({design->k, diode}, *r, *r2, *c, *measured) : Calibrate(*design, *r, *c, *measured);
  if (calibration.stop) return StopOutcome(request, *design, *calibration.stop);
  const double k = ToDouble(calibration.k);
  const Language language = request.language;
  Result result;
  result.fields = {{"circuit", JsonString(design->circuit->name)},
                   {"k", JsonNumber(k)},
                   {"formula", JsonString(FormulaText(*design->circuit, JsonNumber(k), diode))},
                   {"ratio", JsonNumber(calibration.ratio)}};
  std::string parts = "R1 = " + ResistanceText(*r, language);
  if (r2) {
    result.fields.push_back({"r1", JsonNumber(r->si_double)});
    result.fields.push_back({"r2", JsonNumber(r2->si_double)});
    parts += ", R2 = " + ResistanceText(*r2, language);
  } else {
    result.fields.push_back({"r", JsonNumber(r->si_double)});
  }
  result.fields.push_back({"c", JsonNumber(c->si_double)});
  result.fields.push_back({"measured", JsonNumber(measured->si_double)});
  if (r2) result.fields.push_back({"diode", diode ? "true" : "false"});
  const std::string found = GeneralText(k, 6);
  const std::string ratio = FixedText(calibration.ratio, 4);
  result.text = request.Say({"{}: {}, C1 = {}, measured {}\nk = {} ({} of the book constant {})\n",
                             "{}: {}, C1 = {}, измерено {}\nk = {} ({} от постоянной по справочнику {})\n"},
                            {design->circuit->name, parts, CapacitanceText(*c, language),
                             PartText(measured->decimal, Unit::kHertz, language), found, ratio,
                             KText(design->circuit->BookConstant())}) +
                MeaningOfK(request, *design, diode);
  return ResultOutcome(std::move(result));
}

constexpr CommandOption kCalibrateOptions[] = {
    {&kROption, Shown::kRequired},
    {&kCOption, Shown::kRequired},
    {&kMeasuredOption, Shown::kRequired},
    {.option = &kR2Option, .shown = Shown::kOptional, .astable_only = true},
    {.option = &kDiodeOption, .shown = Shown::kOptional, .astable_only = true},
};

std::string CalibrateHelp(Language language) {
  return Say(language, {"The constant k that makes the formula give the frequency F measured on a\n"
                        "built circuit with R1 = R and C1 = C, its ratio to the book constant, and\n"
                        "what k means in the formula: f = k / (R1 * C1) for the gates and the NE555\n"
                        "(a larger k, a higher frequency), T = 2 * k * R1 * C1 for the multivibrator\n"
                        "and the astable's times (a larger k, a lower one). The astable takes R2 as\n"
                        "--r2, and --diode. Give k to the other commands with --k.\n"
                        "Example: zim calibrate ne555 --r 10k --c 1u --measured 70",
                        "Постоянная k, при которой формула даёт частоту F, измеренную на собранной\n"
                        "схеме с R1 = R и C1 = C, её отношение к постоянной по справочнику и смысл k\n"
                        "в формуле: f = k / (R1 * C1) для логических элементов и NE555 (чем больше\n"
                        "k, тем выше частота), T = 2 * k * R1 * C1 для мультивибратора и времена\n"
                        "astable (чем больше k, тем ниже). Для astable R2 задают через --r2, и\n"
                        "--diode. Другим командам k передают через --k.\n"
                        "Пример: zim calibrate ne555 --r 10к --c 1мк --measured 70"});
}

}  // namespace

const CommandSpec kCalibrateCommand{
    "calibrate",
    {"CIRCUIT", "СХЕМА"},
    1,
    kCalibrateOptions,
    Formats::kJson,
    RunCalibrate,
    {"the constant k of a built circuit", "постоянная k собранной схемы"},
    CalibrateHelp,
};

}  // namespace zim
