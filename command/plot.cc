// zim plot CIRCUIT --c C: a picture, as SVG, of the frequency against R1
// with C1 = C (the astable: against R2, with R1 = --r1): the curve, the
// values of a series or one's own list as points; for a wanted frequency
// the line at it with the two values next to the part it needs ringed;
// with tolerances, the band they give.
#include "command/columns.h"
#include "command/commands.h"
#include "command/frequency_sweep.h"
#include "command/output_format.h"
#include "command/plot_svg.h"
#include "command/readers.h"
#include "number/to_double.h"

namespace zim {

namespace {

struct PlotAsked {
  Design design;
  Value c;
  std::optional<Value> r1;  // the astable's, which R2 is swept against
  bool diode = false;
  std::optional<Value> wanted;
  std::optional<Tolerance> tolerance;
};

// The values ringed for the wanted frequency, each with its error, and the
// part it needs (none when no value of the swept resistor gives it).
struct Nearest {
  std::optional<CalculationStop> stop;
  std::optional<double> needed;  // ohms
  std::vector<ResultRow> rows;
};

Nearest NearestOf(const PlotAsked& asked, const PartSource& source) {
  Nearest nearest;
  if (asked.r1) {
    const AstableNearest found = NearestR2(asked.design, asked.diode, *asked.wanted, *asked.r1, asked.c, source);
    nearest.stop = found.stop;
    nearest.needed = found.needed;
    for (const AstableRow& row : found.choices) {
      nearest.rows.emplace_back(AstableResultRow(asked.design, row, std::nullopt)).error_percent = row.error_percent;
    }
    return nearest;
  }
  const PartSearch found = SolvePart(asked.design, *asked.wanted, asked.c, Quantity::kResistance, source);
  nearest.stop = found.stop;
  nearest.needed = found.needed;
  for (const PartChoice& choice : found.choices) {
    nearest.rows.push_back(ChoiceRow(asked.design, choice, std::nullopt, false));
  }
  return nearest;
}

// The picture's rows: the curve's, ascending in the swept resistor, and the
// places among them of the values shown as points.
struct Sweep {
  std::vector<ResultRow> curve;
  std::vector<std::size_t> standard;
};

// A resistor and its frequency as the texts say them: "6.8 kOhm: 1.062 kHz",
// and the astable's duty cycle: "6.8 kOhm: 1.062 kHz, duty 52.38 %".
std::string Said(const ResultRow& row, Language language) {
  std::string text = ResistanceText(SweptOf(row), language);
  text += ": ";
  text += ScaledText(row.calculation.frequency, Unit::kHertz, language);
  if (row.astable) {
    text += Say(language, {", duty {}", ", заполнение {}"}, {ColumnNamed("duty_percent").text(row, language)});
  }
  return text;
}

PlotPoint PointOf(const ResultRow& row, std::string label = {}) {
  PlotPoint point{SweptOf(row).si_double, row.calculation.frequency, 0, 0, std::move(label), std::nullopt};
  if (row.band) {
    point.low = row.band->low;
    point.high = row.band->high;
  }
  if (row.astable) point.duty = row.astable->duty_percent;
  return point;
}

// The picture's data and texts from the sweep; its curve has the ends of
// the range at least.
Plot PlotOf(const Request& request, const PlotAsked& asked, const SweptResistors& resistors, const Sweep& sweep,
            const Nearest& nearest) {
  const Language language = request.language;
  const Circuit& circuit = *asked.design.circuit;
  const std::string c_text = CapacitanceText(asked.c, language);
  const std::string swept = asked.r1 ? "R2" : "R1";
  // "C1 = 100 nF", or the astable's "R1 = 1 kOhm, C1 = 100 nF".
  std::string fixed = "C1 = " + c_text;
  if (asked.r1) fixed = "R1 = " + ResistanceText(*asked.r1, language) + ", " + fixed;
  Plot plot;
  plot.language = language;
  plot.title = request.Say({"{}: frequency against {}, {}", "{}: частота в зависимости от {}, {}"},
                           {circuit.name, swept, fixed});
  plot.x_label = swept;
  plot.y_label = plot.curve_label = request.Say({"frequency", "частота"});
  plot.band = asked.tolerance.has_value();
  plot.curve.reserve(sweep.curve.size());
  for (const ResultRow& row : sweep.curve) plot.curve.push_back(PointOf(row));
  plot.points.reserve(sweep.standard.size());
  for (const std::size_t i : sweep.standard) plot.points.push_back(PointOf(sweep.curve[i]));
  plot.points_label = resistors.name;
  const std::string count = std::to_string(sweep.standard.size());
  const std::string points = resistors.series != nullptr
                                 ? request.Say({"the standard values of {} ({})", "стандартные значения ряда {} ({})"},
                                               {resistors.series->name, count})
                                 : request.Say({"the values on hand ({})", "свои значения ({})"}, {count});
  plot.description = request.Say(
      {"{} ({}), k = {}, {}{}: the frequency against {} on logarithmic axes, {} to {}; points: {}{}.",
       "{} ({}), k = {}, {}{}: частота в зависимости от {}, оси логарифмические, {} - {}; точки - {}{}."},
      {circuit.name, language == Language::kRussian ? circuit.russian : circuit.english, KText(asked.design.k), fixed,
       asked.diode ? request.Say({", a diode across R2", ", диод параллельно R2"}) : "", swept,
       Said(sweep.curve.front(), language), Said(sweep.curve.back(), language), points,
       asked.r1 ? request.Say({", each with its duty cycle", ", у каждого его заполнение"}) : ""});
  if (asked.wanted) {
    const std::string wanted = PartText(asked.wanted->decimal, Unit::kHertz, language);
    plot.wanted = asked.wanted->si_double;
    plot.wanted_label = request.Say({"wanted {}", "нужно {}"}, {wanted});
    plot.chosen_label = request.Say({"nearest to {}", "ближайшие к {}"}, {wanted});
    std::string choices;
    for (const ResultRow& row : nearest.rows) {
      std::string said = Said(row, language);
      said += ", ";
      said += ErrorPercentText(*row.error_percent);
      if (!choices.empty()) choices += "; ";
      choices += said;
      plot.chosen.push_back(PointOf(row, std::move(said)));
    }
    if (nearest.needed) {
      const std::string values = resistors.series != nullptr ? request.Say({"standard values", "стандартные значения"})
                                                             : request.Say({"values on hand", "свои значения"});
      plot.description +=
          request.Say({" Wanted {}, needed {} = {}; the nearest {}: {}.", " Нужно {}, {} = {}; ближайшие {}: {}."},
                      {wanted, swept, ScaledText(*nearest.needed, Unit::kOhm, language), values, choices});
    } else {
      // With R2 next to nothing the period is R1's share alone: the
      // frequency highest.
      const double most = 1 / (ToDouble(asked.design.k) * asked.r1->si_double * asked.c.si_double);
      plot.description += request.Say({" Wanted {}: no R2 gives it, R1 alone gives at most {}.",
                                       " Нужно {}: ни один R2 её не даёт, с одним R1 не больше {}."},
                                      {wanted, ScaledText(most, Unit::kHertz, language)});
    }
  }
  if (plot.band) {
    const std::string parts = ToleranceText(*asked.tolerance);
    plot.band_label = request.Say({"band, {}", "разброс, {}"}, {parts});
    plot.description += request.Say({" Shaded: the band for {}.", " Закрашен разброс при {}."}, {parts});
  }
  return plot;
}

Outcome RunPlot(const Request& request) {
  const Read<Design> design = ReadDesign(request, request.words[0]);
  if (!design) return design.instead;
  const Read<Value> c = Require(request, kCOption, Quantity::kCapacitance);
  if (!c) return c.instead;
  PlotAsked asked{*design, *c, std::nullopt, request.Has(kDiodeOption), std::nullopt, std::nullopt};
  if (design->TwoResistors()) {
    const Read<Value> r1 = Require(request, kR1Option, Quantity::kResistance);
    if (!r1) return r1.instead;
    asked.r1 = *r1;
  }
  if (request.Has(kFreqOption)) {
    const Read<Value> frequency = Require(request, kFreqOption, Quantity::kFrequency);
    if (!frequency) return frequency.instead;
    asked.wanted = *frequency;
  }
  const Read<std::optional<Tolerance>> tolerance = ReadTolerance(request);
  if (!tolerance) return tolerance.instead;
  asked.tolerance = *tolerance;
  const Read<SweptResistors> resistors = ReadSweptResistors(request);
  if (!resistors) return resistors.instead;

  Nearest nearest;
  if (asked.wanted) {
    nearest = NearestOf(asked, resistors->source);
    if (nearest.stop) return StopOutcome(request, asked.design, *nearest.stop);
  }
  const auto [low, high] = Widened(resistors->range.first, resistors->range.second, nearest.rows);
  const SweepValues values = SweepResistor(resistors->Within(low, high), low.decimal, high.decimal);
  // Every row with its band, through the stored arithmetic; an end it
  // cannot hold is its stop.
  Sweep sweep{{}, values.shown};
  sweep.curve.reserve(values.curve.size());
  const AstableDesign astable{asked.design.k, asked.diode};
  for (const ExactDecimal& decimal : values.curve) {
    const Value r = ValueOfDecimal(decimal, Quantity::kResistance);
    ResultRow row =
        asked.r1 ? AstableResultRow(asked.design, CalculateAstableRow(astable, *asked.r1, r, asked.c), asked.tolerance)
                 : CalculatedRow(asked.design, r, asked.c, asked.tolerance);
    if (const auto stop = row.Stop()) return StopOutcome(request, asked.design, *stop);
    sweep.curve.push_back(std::move(row));
  }
  return {kStatusResult, std::nullopt, PlotSvg(PlotOf(request, asked, *resistors, sweep, nearest)), ""};
}

constexpr CommandOption kPlotOptions[] = {
    {.option = &kCOption, .shown = Shown::kRequired},
    {.option = &kR1Option, .shown = Shown::kOptional, .astable_only = true},
    {.option = &kFreqOption, .shown = Shown::kOptional},
    {.option = &kTolOption, .shown = Shown::kOptional, .line_after = true},
    {.option = &kRSeriesOption, .shown = Shown::kOptional},
    {.option = &kRValuesOption, .shown = Shown::kOptional, .unused_with = &kRSeriesOption, .why = kInPlaceOfASeries},
    {.option = &kRRangeOption, .shown = Shown::kOptional},
    {.option = &kKOption, .shown = Shown::kOptional},
    {.option = &kDiodeOption, .shown = Shown::kOptional, .astable_only = true},
    {.option = &kSeriesOption, .shown = Shown::kHidden},
};

std::string PlotHelp(Language language) {
  return Say(language,
             {"A picture, as SVG on standard output, of the frequency of CIRCUIT against\n"
              "R1 with C1 = C, on logarithmic axes: the curve, every resistor of the series\n"
              "({}) in the range ({}), or of --r-values, as a point; with --freq the wanted\n"
              "frequency as a line and the two values next to the one it needs ringed (the\n"
              "range widened to take them in); with --tol the band of the tolerances. The\n"
              "astable: against R2 with R1 = --r1, each point with its duty cycle.\n"
              "Example: zim plot ne555 --c 100n --freq 1k --tol 5 > ne555.svg",
              "Рисунок в формате SVG (на стандартный вывод): частота схемы в зависимости\n"
              "от R1 при C1 = C, оси логарифмические; кривая и точки - резисторы ряда ({})\n"
              "в диапазоне ({}) или из --r-values; с --freq нужная частота - линия, два\n"
              "значения рядом с нужным обведены (диапазон расширяется, чтобы их показать);\n"
              "с --tol разброс при этих допусках. astable: от R2 при R1 = --r1, у точек\n"
              "заполнение.\n"
              "Пример: zim plot ne555 --c 100н --freq 1к --tol 5 > ne555.svg"},
             {DefaultResistorSeries().name, kDefaultResistorRange});
}

}  // namespace

const CommandSpec kPlotCommand{
    "plot",
    {"CIRCUIT", "СХЕМА"},
    1,
    kPlotOptions,
    Formats::kText,
    RunPlot,
    {"a picture of frequency against R1 (the astable's R2), as SVG",
     "рисунок: частота в зависимости от R1 (у astable от R2), SVG"},
    PlotHelp,
};

}  // namespace zim
