// The picture of a circuit's frequency against a resistor as SVG text:
// logarithmic axes with SI-prefixed tick labels, the curve, the standard
// values as points, the wanted frequency as a line, the chosen values ringed
// and the tolerance band shaded. Plain data in, text out; the numbers are
// computed elsewhere and only drawn here.
//
// The picture needs no script and no style sheet (so that a page with a
// strict content policy can show it inline): every colour is a presentation
// attribute, a mid tone that stands out from a white and a black background
// alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "command/language.h"
#include "command/output_format.h"
#include "command/value.h"

namespace zim {

// The ends of an axis that shows values from `low` to `high` (positive,
// finite, low not above high), with a little room on both sides, and at
// least a third of a decade wide.
std::pair<double, double> FitAxis(double low, double high);

// A tick of a logarithmic axis: a digit times a power of ten, and whether
// it is labelled.
struct PlotTick {
  int digit = 1;
  int64_t power = 0;
  double at = 0;  // digit * 10^power as a double, for placing it
  bool labelled = false;
};

// The ticks of an axis from `low` to `high`, ascending: every decade, with
// the 2 to 9 multiples between while the axis spans a few decades. Decades
// are labelled, every few of them on a long axis; on an axis with fewer than
// two decades the 2 and 5 multiples are labelled too, and with fewer than
// two of those every tick is.
std::vector<PlotTick> LogTicks(double low, double high);

// A resistor and its frequency: a point of the curve (with the band's ends
// there when the picture has a band), a standard value, or a chosen one.
struct PlotPoint {
  double r = 0;                // ohms
  double frequency = 0;        // hertz
  double low = 0;              // the lowest and the highest frequency within the
  double high = 0;             // tolerances, on the curve of a picture with a band
  std::string label;           // the text beside a chosen ring
  std::optional<double> duty;  // the astable's duty cycle, percent
};

// Everything the picture shows, its texts already in `language`. The axes
// take in every point, the band and the wanted frequency; a value that a
// logarithmic axis cannot show (zero, negative, not finite) is left out.
struct Plot {
  Language language = Language::kEnglish;
  std::string title;        // <title>, and the heading drawn at the top
  std::string description;  // <desc>
  std::string x_label;      // "R1"
  std::string y_label;      // "frequency"
  std::vector<PlotPoint> curve;
  std::string curve_label;
  bool band = false;  // the curve's low .. high shaded
  std::string band_label;
  std::vector<PlotPoint> points;  // each a <circle> with data-r and data-frequency (and data-duty)
  std::string points_label;
  std::vector<PlotPoint> chosen;
  std::string chosen_label;
  std::optional<double> wanted;  // hertz, a line across
  std::string wanted_label;
};

// The picture as a standalone SVG document (it may also be put inline into
// an HTML page): UTF-8, numbers with a decimal point whatever the locale.
std::string PlotSvg(const Plot& plot);

}  // namespace zim
