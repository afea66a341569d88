// The frequency-against-R picture drawn as SVG: the axes and their ticks,
// the data mapped onto them, the legend.
#include "command/plot_svg.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace zim {

namespace {

// Literals as string views made at compile time, not measured at run time.
using namespace std::string_view_literals;

// The picture's size in pixels, and the plot area's distance from its edges.
// Small enough that the page's panel shows it at nearly its own size, its
// text still at 11 px or more.
constexpr double kWidth = 480;
constexpr double kHeight = 380;
constexpr double kLeft = 74;
constexpr double kRight = 14;
constexpr double kBottom = 50;
constexpr double kTitleBaseline = 22;
constexpr double kLegendTop = 34;
constexpr double kLegendLine = 19;
constexpr double kFontSize = 13;  // the root element's font-size
// The width of a character of the 13 px sans-serif text, on average, for
// laying out the legend and the labels of the chosen values.
constexpr double kCharacterWidth = 7.2;

// Mid tones: each has a contrast of at least 3.5 to 1 against white and
// against black, the text's colour 4.5 to 1.
constexpr std::string_view kInk = "#767676";     // text, axes, grid
constexpr std::string_view kCurve = "#2f7fd0";   // the curve and the band
constexpr std::string_view kPoint = "#e8590c";   // the standard values
constexpr std::string_view kChosen = "#8f5bd6";  // the rings of the chosen values
constexpr std::string_view kWanted = "#2b863c";  // the wanted frequency
constexpr std::string_view kCurveStroke = " stroke-width=\"2\"";
constexpr std::string_view kWantedStroke = R"( stroke-width="2" stroke-dasharray="6 4")";
constexpr std::string_view kRing = R"( fill="none" stroke="#8f5bd6" stroke-width="2")";
constexpr std::string_view kBandFill = R"( fill="#2f7fd0" fill-opacity="0.25")";

// The axis spans at most this many decades with its 2 to 9 multiples shown,
// and labels at most this many decades.
constexpr double kMostMinorDecades = 6;
constexpr int64_t kMostLabels = 9;

bool Drawable(double x) {
  return std::isfinite(x) && x > 0;
}

// The SVG text, written element by element into one string: each piece
// appended where it goes, escaped where it is text.
class Svg {
 public:
  explicit Svg(std::string& out) : out_(out) {}

  // "<name".
  void Open(std::string_view name) {
    out_ += '<';
    out_ += name;
  }
  // ` name="value"`, the value escaped.
  void Attribute(std::string_view name, std::string_view value) {
    AttributeName(name);
    Escape(value);
    out_ += '"';
  }
  // ` name="x"`, x as JSON writes it.
  void JsonValue(std::string_view name, double x) {
    AttributeName(name);
    out_ += JsonNumber(x);
    out_ += '"';
  }
  // ` name="x"`, x to two decimals.
  void Number(std::string_view name, double x) {
    AttributeName(name);
    Fixed(x);
    out_ += '"';
  }
  // Attributes written as they stand: ` fill="none" stroke-width="2"`.
  void Raw(std::string_view attributes) { out_ += attributes; }
  // "/>" and a line feed.
  void End() { out_ += "/>\n"; }
  // ">", the text escaped, "</name>" and a line feed.
  void Content(std::string_view name, std::string_view text) {
    out_ += '>';
    Escape(text);
    Close(name);
  }
  // ">" and a line feed, for an element with elements inside.
  void Inside() { out_ += ">\n"; }
  void Close(std::string_view name) {
    out_ += "</";
    out_ += name;
    out_ += ">\n";
  }
  // x to two decimals, the trailing zeros dropped: "12.5", "100", "-3.25".
  // Integers only, so that no locale gives a comma.
  void Fixed(double x) {
    if (!std::isfinite(x)) x = 0;
    const auto hundredths = static_cast<int64_t>(std::llround(x * 100));
    const uint64_t magnitude =
        hundredths < 0 ? static_cast<uint64_t>(-(hundredths + 1)) + 1 : static_cast<uint64_t>(hundredths);
    if (hundredths < 0) out_ += '-';
    char digits[24];
    out_.append(digits, std::to_chars(digits, digits + sizeof digits, magnitude / 100).ptr);
    const auto fraction = static_cast<unsigned>(magnitude % 100);
    if (fraction != 0) {
      out_ += '.';
      out_ += static_cast<char>('0' + fraction / 10);
      if (fraction % 10 != 0) out_ += static_cast<char>('0' + fraction % 10);
    }
  }
  void Append(std::string_view text) { out_ += text; }
  // "x<between>y", each to two decimals: a point of a path or a polyline.
  void Pair(double x, char between, double y) {
    Fixed(x);
    out_ += between;
    Fixed(y);
  }

 private:
  void AttributeName(std::string_view name) {
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
  }
  // Text for XML character data or a quoted attribute value. Control
  // characters other than tab and line feed are not allowed in XML at all.
  void Escape(std::string_view text) {
    std::size_t plain = 0;  // where the run of characters that stand as they are began
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      std::string_view instead;
      switch (c) {
        case '&':
          instead = "&amp;";
          break;
        case '<':
          instead = "&lt;";
          break;
        case '>':
          instead = "&gt;";
          break;
        case '"':
          instead = "&quot;";
          break;
        case '\'':
          instead = "&apos;";
          break;
        default:
          if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') continue;
      }
      out_.append(text, plain, i - plain);
      out_ += instead;
      plain = i + 1;
    }
    out_.append(text, plain);
  }

  std::string& out_;
};

// The smallest and the largest value that a logarithmic axis can show.
struct Span {
  double low = 0;
  double high = 0;

  void Take(double x) {
    if (!Drawable(x)) return;
    if (low == 0 || x < low) low = x;
    if (x > high) high = x;
  }
  // The axis's ends: the span fitted, or 1 .. 10 when it is empty.
  std::pair<double, double> Ends() const { return low == 0 ? std::pair<double, double>{1, 10} : FitAxis(low, high); }
};

// Where the data go in the picture: the axes fitted to them.
class Frame {
 public:
  Frame(const Plot& plot, double top) : plot_(plot), top_(top) {
    Span rs;
    Span frequencies;
    for (const auto* list : {&plot.curve, &plot.points, &plot.chosen}) {
      for (const PlotPoint& p : *list) {
        rs.Take(p.r);
        frequencies.Take(p.frequency);
        if (plot.band && list == &plot.curve) {
          frequencies.Take(p.low);
          frequencies.Take(p.high);
        }
      }
    }
    if (plot.wanted) frequencies.Take(*plot.wanted);
    x_ = rs.Ends();
    y_ = frequencies.Ends();
    log_x_low_ = std::log10(x_.first);
    log_y_low_ = std::log10(y_.first);
    x_scale_ = (kWidth - kRight - kLeft) / (std::log10(x_.second) - log_x_low_);
    y_scale_ = (kHeight - kBottom - top) / (std::log10(y_.second) - log_y_low_);
  }

  double X(double r) const { return kLeft + (std::log10(r) - log_x_low_) * x_scale_; }
  double Y(double frequency) const { return kHeight - kBottom - (std::log10(frequency) - log_y_low_) * y_scale_; }
  double left() const { return kLeft; }
  double right() const { return kWidth - kRight; }
  double top() const { return top_; }
  double bottom() const { return kHeight - kBottom; }
  // The ends of the axes.
  std::pair<double, double> x() const { return x_; }
  std::pair<double, double> y() const { return y_; }
  const Plot& plot() const { return plot_; }

 private:
  const Plot& plot_;
  double top_;
  std::pair<double, double> x_;
  std::pair<double, double> y_;
  double log_x_low_ = 0;
  double log_y_low_ = 0;
  double x_scale_ = 1;
  double y_scale_ = 1;
};

void TextElement(Svg& svg, double x, double y, std::string_view text, std::string_view anchor = {},
                 std::string_view fill = kInk) {
  svg.Open("text"sv);
  svg.Number("x"sv, x);
  svg.Number("y"sv, y);
  if (!anchor.empty()) svg.Attribute("text-anchor"sv, anchor);
  svg.Attribute("fill"sv, fill);
  svg.Content("text"sv, text);
}

void Line(Svg& svg, double x1, double y1, double x2, double y2) {
  svg.Open("line"sv);
  svg.Number("x1"sv, x1);
  svg.Number("y1"sv, y1);
  svg.Number("x2"sv, x2);
  svg.Number("y2"sv, y2);
}

void Circle(Svg& svg, double cx, double cy, std::string_view r) {
  svg.Open("circle"sv);
  svg.Number("cx"sv, cx);
  svg.Number("cy"sv, cy);
  svg.Attribute("r"sv, r);
}

double TextSpan(std::string_view text) {
  return static_cast<double>(TextWidth(text)) * kCharacterWidth;
}

enum class Sample { kCurve, kPoints, kChosen, kWanted, kBand };

// The sample of one item of the legend, drawn at x on the line whose middle
// is `middle`; the same strokes and fills as the picture's own.
void LegendSample(Svg& svg, Sample sample, double x, double middle) {
  switch (sample) {
    case Sample::kCurve:
    case Sample::kWanted:
      Line(svg, x, middle, x + 20, middle);
      svg.Attribute("stroke"sv, sample == Sample::kCurve ? kCurve : kWanted);
      svg.Raw(sample == Sample::kCurve ? kCurveStroke : kWantedStroke);
      break;
    case Sample::kPoints:
      Circle(svg, x + 10, middle, "3.5"sv);
      svg.Attribute("fill"sv, kPoint);
      break;
    case Sample::kChosen:
      Circle(svg, x + 10, middle, "6"sv);
      svg.Raw(kRing);
      break;
    case Sample::kBand:
      svg.Open("rect"sv);
      svg.Number("x"sv, x);
      svg.Number("y"sv, middle - 6);
      svg.Raw(R"( width="20" height="12")"sv);
      svg.Raw(kBandFill);
      break;
  }
  svg.End();
}

// The legend under the heading, its items in rows as they fit; where the
// plot area may start below it.
double Legend(Svg& svg, const Plot& plot) {
  struct Item {
    Sample sample;
    bool shown;
    const std::string& text;
  };
  const Item items[] = {
      {Sample::kCurve, !plot.curve.empty(), plot.curve_label},
      {Sample::kPoints, !plot.points.empty(), plot.points_label},
      {Sample::kChosen, !plot.chosen.empty(), plot.chosen_label},
      {Sample::kWanted, plot.wanted.has_value(), plot.wanted_label},
      {Sample::kBand, plot.band && !plot.curve.empty(), plot.band_label},
  };
  svg.Append("<g class=\"legend\">\n"sv);
  double x = kLeft;
  double middle = kLegendTop + kLegendLine / 2;
  for (const Item& item : items) {
    if (!item.shown) continue;
    const double width = 20 + 6 + TextSpan(item.text);
    if (x > kLeft && x + width > kWidth - kRight) {
      x = kLeft;
      middle += kLegendLine;
    }
    LegendSample(svg, item.sample, x, middle);
    TextElement(svg, x + 26, middle + kFontSize / 3, item.text);
    x += width + 18;
  }
  svg.Append("</g>\n"sv);
  return middle + kLegendLine / 2 + 12;
}

// The grid, the frame and the tick labels of both axes.
// The grid, the frame and the tick labels of both axes.
void Axes(Svg& svg, const Frame& frame) {
  const Plot& plot = frame.plot();
  // The grid as two paths, the labelled ticks' lines and the others', each
  // line a move and a straight stroke across the plot area.
  std::string major;
  std::string minor;
  Svg major_lines(major);
  Svg minor_lines(minor);
  std::string text;
  Svg labels(text);
  for (const bool across : {true, false}) {
    const auto [low, high] = across ? frame.x() : frame.y();
    for (const PlotTick& tick : LogTicks(low, high)) {
      const double at = across ? frame.X(tick.at) : frame.Y(tick.at);
      Svg& lines = tick.labelled ? major_lines : minor_lines;
      lines.Append("M"sv);
      lines.Pair(across ? at : frame.left(), ' ', across ? frame.top() : at);
      lines.Append(across ? "V"sv : "H"sv);
      lines.Fixed(across ? frame.bottom() : frame.right());
      if (!tick.labelled) continue;
      const ExactDecimal value{false, std::string(1, static_cast<char>('0' + tick.digit)), tick.power};
      const std::string label = PartText(value, across ? Unit::kOhm : Unit::kHertz, plot.language);
      if (across) {
        TextElement(labels, at, frame.bottom() + 17, label, "middle"sv);
      } else {
        TextElement(labels, frame.left() - 6, at + kFontSize / 3, label, "end"sv);
      }
    }
  }
  for (const bool labelled : {true, false}) {
    const std::string& d = labelled ? major : minor;
    if (d.empty()) continue;
    svg.Open("path"sv);
    svg.Attribute("class"sv, labelled ? "grid"sv : "grid-minor"sv);
    svg.Attribute("d"sv, d);
    svg.Raw(R"( fill="none")"sv);
    svg.Attribute("stroke"sv, kInk);
    svg.Attribute("stroke-opacity"sv, labelled ? "0.5"sv : "0.2"sv);
    svg.End();
  }
  svg.Open("rect"sv);
  svg.Raw(R"( class="frame")"sv);
  svg.Number("x"sv, frame.left());
  svg.Number("y"sv, frame.top());
  svg.Number("width"sv, frame.right() - frame.left());
  svg.Number("height"sv, frame.bottom() - frame.top());
  svg.Raw(R"( fill="none")"sv);
  svg.Attribute("stroke"sv, kInk);
  svg.End();
  svg.Append("<g class=\"ticks\">\n"sv);
  svg.Append(text);
  TextElement(svg, (frame.left() + frame.right()) / 2, kHeight - 12, plot.x_label, "middle"sv);
  const double middle_y = (frame.top() + frame.bottom()) / 2;
  svg.Open("text"sv);
  svg.Raw(R"( x="16")"sv);
  svg.Number("y"sv, middle_y);
  svg.Raw(R"( text-anchor="middle")"sv);
  svg.Attribute("fill"sv, kInk);
  svg.Raw(R"( transform="rotate(-90 16 )"sv);
  svg.Fixed(middle_y);
  svg.Raw(")\""sv);
  svg.Content("text"sv, plot.y_label);
  svg.Close("g"sv);
}

void Band(Svg& svg, const Frame& frame) {
  const Plot& plot = frame.plot();
  if (!plot.band) return;
  const std::vector<PlotPoint>& curve = plot.curve;
  bool first = true;
  for (const PlotPoint& p : curve) {
    if (!Drawable(p.r) || !Drawable(p.high)) continue;
    svg.Append(first ? R"(<path class="band" d="M)"sv : " L"sv);
    first = false;
    svg.Pair(frame.X(p.r), ' ', frame.Y(p.high));
  }
  if (first) return;
  // Back along the low edge.
  for (std::size_t i = curve.size(); i-- > 0;) {
    const PlotPoint& p = curve[i];
    if (!Drawable(p.r) || !Drawable(p.low)) continue;
    svg.Append(" L"sv);
    svg.Pair(frame.X(p.r), ' ', frame.Y(p.low));
  }
  svg.Append(R"( Z")"sv);
  svg.Raw(kBandFill);
  svg.Raw(R"( stroke="none")"sv);
  svg.End();
}

void Curve(Svg& svg, const Frame& frame) {
  bool first = true;
  for (const PlotPoint& p : frame.plot().curve) {
    if (!Drawable(p.r) || !Drawable(p.frequency)) continue;
    svg.Append(first ? R"(<polyline class="curve" points=")"sv : " "sv);
    first = false;
    svg.Pair(frame.X(p.r), ',', frame.Y(p.frequency));
  }
  if (first) return;
  svg.Raw(R"(" fill="none")"sv);
  svg.Attribute("stroke"sv, kCurve);
  svg.Raw(kCurveStroke);
  svg.Raw(R"( stroke-linejoin="round")"sv);
  svg.End();
}

void Wanted(Svg& svg, const Frame& frame) {
  const Plot& plot = frame.plot();
  if (!plot.wanted || !Drawable(*plot.wanted)) return;
  const double y = frame.Y(*plot.wanted);
  svg.Append("<g class=\"wanted\">\n"sv);
  Line(svg, frame.left(), y, frame.right(), y);
  svg.Attribute("stroke"sv, kWanted);
  svg.Raw(kWantedStroke);
  svg.End();
  TextElement(svg, frame.right() - 4, y - 5, plot.wanted_label, "end"sv, kWanted);
  svg.Close("g"sv);
}

// A point's data: what it stands for, exactly, for whoever reads the picture.
void Data(Svg& svg, const PlotPoint& p) {
  svg.JsonValue("data-r"sv, p.r);
  svg.JsonValue("data-frequency"sv, p.frequency);
  if (p.duty) svg.JsonValue("data-duty"sv, *p.duty);
}

void Points(Svg& svg, const Frame& frame) {
  svg.Raw(R"(<g class="points")"sv);
  svg.Attribute("fill"sv, kPoint);
  svg.Inside();
  for (const PlotPoint& p : frame.plot().points) {
    if (!Drawable(p.r) || !Drawable(p.frequency)) continue;
    Circle(svg, frame.X(p.r), frame.Y(p.frequency), "3.5"sv);
    Data(svg, p);
    svg.End();
  }
  svg.Close("g"sv);
}

// The chosen values ringed, and their texts in the plot area's bottom left
// corner, one line each in their order: the frequency falls as R grows, so
// the curve leaves that corner free, where texts beside rings close together
// would run into each other and into the curve.
void Chosen(Svg& svg, const Frame& frame) {
  std::vector<const PlotPoint*> chosen;
  for (const PlotPoint& p : frame.plot().chosen) {
    if (Drawable(p.r) && Drawable(p.frequency)) chosen.push_back(&p);
  }
  if (chosen.empty()) return;
  svg.Append("<g class=\"chosen\">\n"sv);
  double y = frame.bottom() - 8 - kLegendLine * static_cast<double>(chosen.size() - 1);
  for (const PlotPoint* p : chosen) {
    Circle(svg, frame.X(p->r), frame.Y(p->frequency), "7"sv);
    svg.Raw(kRing);
    Data(svg, *p);
    svg.End();
    if (p->label.empty()) continue;
    TextElement(svg, frame.left() + 8, y, p->label, {}, kChosen);
    y += kLegendLine;
  }
  svg.Close("g"sv);
}

}  // namespace

std::pair<double, double> FitAxis(double low, double high) {
  constexpr double kLeastDecades = 1.0 / 3;
  constexpr double kRoom = 0.04;  // of the span, on each side
  double log_low = std::log10(low);
  double log_high = std::log10(high);
  if (log_high - log_low < kLeastDecades) {
    const double middle = (log_low + log_high) / 2;
    log_low = middle - kLeastDecades / 2;
    log_high = middle + kLeastDecades / 2;
  }
  const double room = (log_high - log_low) * kRoom;
  return {std::pow(10.0, log_low - room), std::pow(10.0, log_high + room)};
}

std::vector<PlotTick> LogTicks(double low, double high) {
  std::vector<PlotTick> ticks;
  if (!Drawable(low) || !Drawable(high) || !(low < high)) return ticks;
  // A tick at an end belongs to the axis, whatever the doubles' rounding.
  constexpr double kNear = 1e-9;
  const bool minor = std::log10(high / low) <= kMostMinorDecades;
  const auto last = static_cast<int64_t>(std::floor(std::log10(high)));
  int64_t decades = 0;
  int64_t one_two_five = 0;
  for (auto power = static_cast<int64_t>(std::floor(std::log10(low))); power <= last; ++power) {
    for (int digit = 1; digit <= (minor ? 9 : 1); ++digit) {
      const double at = digit * std::pow(10.0, static_cast<double>(power));
      if (at < low * (1 - kNear) || at > high * (1 + kNear)) continue;
      ticks.push_back({digit, power, at, false});
      decades += digit == 1;
      one_two_five += digit == 1 || digit == 2 || digit == 5;
    }
  }
  // Every `step`-th decade labelled, counted from a power that is a multiple
  // of the step: 1, 2 or a multiple of 3, so that a long axis is labelled
  // 1, 1 k, 1 M rather than 10, 10 k.
  int64_t step = 1;
  while ((decades + step - 1) / step > kMostLabels) step = step == 1 ? 2 : step == 2 ? 3 : step + 3;
  for (PlotTick& tick : ticks) {
    const int digit = tick.digit;
    if (decades >= 2) {
      tick.labelled = digit == 1 && ((tick.power % step) + step) % step == 0;
    } else {
      tick.labelled = one_two_five < 2 || digit == 1 || digit == 2 || digit == 5;
    }
  }
  return ticks;
}

std::string PlotSvg(const Plot& plot) {
  std::string out;
  // About 30 characters for each curve point (as much again for the band)
  // and 130 for each value drawn.
  out.reserve(4000 + 60 * plot.curve.size() + 130 * (plot.points.size() + plot.chosen.size()));
  Svg svg(out);
  svg.Append(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 )"sv);
  svg.Fixed(kWidth);
  svg.Append(" "sv);
  svg.Fixed(kHeight);
  svg.Append(R"(")"sv);
  svg.Number("width"sv, kWidth);
  svg.Number("height"sv, kHeight);
  svg.Raw(R"( role="img" aria-labelledby="zim-plot-title zim-plot-desc")"sv);
  svg.Attribute("lang"sv, plot.language == Language::kRussian ? "ru"sv : "en"sv);
  svg.Raw(R"( font-family="sans-serif")"sv);
  svg.Number("font-size"sv, kFontSize);
  svg.Inside();
  svg.Append(R"(<title id="zim-plot-title")"sv);
  svg.Content("title"sv, plot.title);
  svg.Append(R"(<desc id="zim-plot-desc")"sv);
  svg.Content("desc"sv, plot.description);
  svg.Raw(R"(<text x="16")"sv);
  svg.Number("y"sv, kTitleBaseline);
  svg.Raw(R"( font-size="15")"sv);
  svg.Attribute("fill"sv, kInk);
  svg.Content("text"sv, plot.title);
  const double top = Legend(svg, plot);
  const Frame frame(plot, top);
  Axes(svg, frame);
  Band(svg, frame);
  Curve(svg, frame);
  Wanted(svg, frame);
  Points(svg, frame);
  Chosen(svg, frame);
  svg.Close("svg"sv);
  return out;
}

}  // namespace zim
