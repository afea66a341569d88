// The SVG picture of frequency against R: a document that a strict XML
// reader takes, the data where the logarithmic axes put them and read back
// exactly from the points' data attributes, the ticks and their labels in
// both languages, texts escaped, nothing that a strict page would refuse,
// colours that stand out on white and on black.
#include "command/plot_svg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "support/xml_tree.h"

namespace zim {
namespace {

using zim_test::ReadXml;
using zim_test::XmlElement;

// ---- The reader the tests rely on ------------------------------------------

TEST(XmlReaderTest, RefusesWhatABrowserWouldNotRead) {
  const char* const kBroken[] = {
      "<a><b></a>",           // closed out of order
      "<a x=1/>",             // unquoted
      "<a>&</a>",             // a bare ampersand
      "<a>&nbsp;</a>",        // an entity XML does not define
      "<a x='1' x='2'/>",     // a repeated attribute
      "<a/>x",                // text after the root
      "<a><b/>",              // never closed
      "<a x=\"<\"/>",         // '<' in an attribute
      "<a>\x01</a>",          // a control character
      "<a><!-- c --></a>",    // a comment
      "<a x=\"1\"y=\"2\"/>",  // attributes run together
  };
  for (const char* text : kBroken) {
    EXPECT_FALSE(ReadXml(text).root) << text;
  }
  const auto good = ReadXml("<?xml version=\"1.0\"?>\n<a x='&lt;&#x41;&#1092;'><b>1 &amp; 2</b>\n</a>\n");
  ASSERT_TRUE(good.root) << good.error;
  EXPECT_EQ(good.root->Get("x"), "<A\xD1\x84");
  EXPECT_EQ(good.root->First("b")->text, "1 & 2");
}

// ---- Ticks -------------------------------------------------------------------

// The ticks as words, each labelled one marked with '*'.
std::vector<std::string> TickWords(double low, double high) {
  std::vector<std::string> words;
  for (const PlotTick& tick : LogTicks(low, high)) {
    const ExactDecimal value{false, std::to_string(tick.digit), tick.power};
    words.push_back(value.Word() + (tick.labelled ? "*" : ""));
    // Where it is placed: the value, to the last few digits (pow is not
    // exact in every library).
    const double exact = std::strtod(value.Word().c_str(), nullptr);
    EXPECT_NEAR(tick.at, exact, exact * 1e-12);
  }
  return words;
}

std::vector<std::string> Labelled(const std::vector<std::string>& words) {
  std::vector<std::string> labelled;
  for (const std::string& w : words) {
    if (!w.empty() && w.back() == '*') labelled.push_back(w);
  }
  return labelled;
}

TEST(LogTicksTest, DecadesLabelledAndTheMultiplesBetween) {
  const auto words = TickWords(1000, 1e6);
  EXPECT_EQ(Labelled(words), (std::vector<std::string>{"1000*", "10000*", "100000*", "1000000*"}));
  EXPECT_EQ(words.size(), 4u + 3 * 8);
  EXPECT_EQ(words[1], "2000");
  EXPECT_EQ(words[8], "9000");
  // Ends just inside a decade, as an axis with room around its data has.
  EXPECT_EQ(Labelled(TickWords(0.76, 1.3e4)), (std::vector<std::string>{"1*", "10*", "100*", "1000*", "10000*"}));
}

TEST(LogTicksTest, ShortAxesLabelMoreTicks) {
  struct Case {
    double low, high;
    std::vector<std::string> ticks;
  };
  const Case kCases[] = {
      // One decade: the 1, 2 and 5 multiples labelled.
      {9000, 60000, {"9000", "10000*", "20000*", "30000", "40000", "50000*", "60000"}},
      {10000, 22000, {"10000*", "20000*"}},
      // Not even two of those: every tick.
      {4000, 9000, {"4000*", "5000*", "6000*", "7000*", "8000*", "9000*"}},
      {0.0061, 0.0099, {"0.007*", "0.008*", "0.009*"}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(TickWords(c.low, c.high), c.ticks) << c.low << " .. " << c.high;
  }
}

TEST(LogTicksTest, LongAxesKeepDecadesAndLabelEveryFew) {
  const auto words = TickWords(1e-12, 1e12);
  EXPECT_EQ(words.size(), 25u);
  EXPECT_EQ(Labelled(words), (std::vector<std::string>{"0.000000000001*", "0.000000001*", "0.000001*", "0.001*", "1*",
                                                       "1000*", "1000000*", "1000000000*", "1000000000000*"}));
  EXPECT_EQ(Labelled(TickWords(1, 1e10)).size(), 6u);  // every second of eleven
}

TEST(LogTicksTest, NoTicksForAnAxisOutOfOrder) {
  EXPECT_TRUE(LogTicks(10, 1).empty());
  EXPECT_TRUE(LogTicks(0, 10).empty());
  EXPECT_TRUE(LogTicks(1, INFINITY).empty());
}

TEST(FitAxisTest, RoomOnBothSidesAndAThirdOfADecadeAtLeast) {
  const auto [low, high] = FitAxis(1000, 1e6);
  // 4 % of the three decades on each side.
  EXPECT_NEAR(std::log10(low), 3 - 0.12, 1e-12);
  EXPECT_NEAR(std::log10(high), 6 + 0.12, 1e-12);
  for (const auto& [a, b] : {std::pair<double, double>{50, 50}, {50, 60}}) {
    const auto [one_low, one_high] = FitAxis(a, b);
    EXPECT_NEAR(std::log10(one_high / one_low), 1.0 / 3 * 1.08, 1e-12) << b;
    EXPECT_NEAR(std::sqrt(one_low * one_high), std::sqrt(a * b), 1e-9) << b;
  }
}

// ---- The picture ---------------------------------------------------------------

// A plot of f = 1e6 / R over 1 kOhm .. 1 MOhm: the curve, three standard
// values, one chosen, the wanted frequency and a band.
Plot Fixture() {
  Plot plot;
  plot.title = "nand: frequency against R1 with C1 = 1 uF";
  plot.description = "What the picture shows, in words.";
  plot.x_label = "R1";
  plot.y_label = "frequency";
  for (double r = 1000; r <= 1e6; r *= 10) {
    const double f = 1e9 / r / 1000;
    plot.curve.push_back({r, f, f * 0.9, f * 1.1, "", std::nullopt});
  }
  plot.curve_label = "frequency";
  plot.band = true;
  plot.band_label = "band";
  plot.points = {{1000, 1000, 0, 0, "", std::nullopt},
                 {31622.776601683792, 31.622776601683793, 0, 0, "", std::nullopt},
                 {1e6, 1, 0, 0, "", std::nullopt}};
  plot.points_label = "E3";
  plot.chosen = {{31622.776601683792, 31.622776601683793, 0, 0, "31.62 kOhm", std::nullopt}};
  plot.chosen_label = "chosen";
  plot.wanted = 10;
  plot.wanted_label = "wanted 10 Hz";
  return plot;
}

XmlElement Svg(const Plot& plot) {
  const auto reading = ReadXml(PlotSvg(plot));
  EXPECT_TRUE(reading.root) << reading.error;
  return reading.root.value_or(XmlElement{});
}

double Number(const XmlElement& e, const std::string& attribute) {
  return std::strtod(e.Get(attribute).c_str(), nullptr);
}

TEST(PlotSvgTest, IsAStandaloneSvgWithItsTitleAndDescription) {
  const XmlElement svg = Svg(Fixture());
  EXPECT_EQ(svg.name, "svg");
  EXPECT_EQ(svg.Get("xmlns"), "http://www.w3.org/2000/svg");
  EXPECT_EQ(svg.Get("viewBox"), "0 0 " + svg.Get("width") + " " + svg.Get("height"));
  EXPECT_GE(std::stod(svg.Get("width")), 400);
  EXPECT_EQ(svg.Get("role"), "img");
  EXPECT_EQ(svg.Get("lang"), "en");
  ASSERT_GE(svg.children.size(), 2u);
  EXPECT_EQ(svg.children[0].name, "title");
  EXPECT_EQ(svg.children[0].text, Fixture().title);
  EXPECT_EQ(svg.children[1].name, "desc");
  EXPECT_EQ(svg.children[1].text, Fixture().description);
  EXPECT_EQ(svg.Get("aria-labelledby"), svg.children[0].Get("id") + " " + svg.children[1].Get("id"));
}

// Every element and attribute, for the checks that go over them all.
void Walk(const XmlElement& e, const std::function<void(const XmlElement&)>& visit) {
  visit(e);
  for (const XmlElement& child : e.children) Walk(child, visit);
}

TEST(PlotSvgTest, HasNothingAStrictPageRefusesAndNumbersWithAPoint) {
  const std::regex number(R"(-?[0-9]+(\.[0-9]+)?)");
  const char* const kNumeric[] = {"x", "y", "x1", "y1", "x2", "y2", "cx", "cy", "r", "width", "height"};
  Walk(Svg(Fixture()), [&](const XmlElement& e) {
    EXPECT_NE(e.name, "script");
    EXPECT_NE(e.name, "style");
    EXPECT_NE(e.name, "foreignObject");
    for (const auto& [name, value] : e.attributes) {
      EXPECT_NE(name, "style") << e.name;
      EXPECT_NE(name.substr(0, 2), "on") << e.name << " " << name;
      EXPECT_EQ(value.find("javascript:"), std::string::npos);
    }
    for (const char* name : kNumeric) {
      if (e.attributes.count(name) != 0) {
        EXPECT_TRUE(std::regex_match(e.Get(name), number)) << e.name << " " << name << "=" << e.Get(name);
      }
    }
    if (e.attributes.count("points") != 0) {
      EXPECT_TRUE(std::regex_match(e.Get("points"), std::regex(R"((-?[0-9.]+,-?[0-9.]+)( -?[0-9.]+,-?[0-9.]+)*)")));
    }
  });
}

// The WCAG contrast of a colour "#rrggbb" against white and against black,
// the smaller of the two.
double LeastContrast(const std::string& colour) {
  auto channel = [&](int at) {
    const double c = std::strtol(colour.substr(static_cast<std::size_t>(at), 2).c_str(), nullptr, 16) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const double luminance = 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
  return std::min(1.05 / (luminance + 0.05), (luminance + 0.05) / 0.05);
}

TEST(PlotSvgTest, EveryColourStandsOutOnWhiteAndOnBlack) {
  int colours = 0;
  Walk(Svg(Fixture()), [&](const XmlElement& e) {
    for (const char* name : {"fill", "stroke"}) {
      const std::string colour = e.Get(name);
      if (colour.empty() || colour == "none") continue;
      ASSERT_TRUE(std::regex_match(colour, std::regex("#[0-9a-f]{6}"))) << e.name << " " << name << "=" << colour;
      // Text needs 4.5 to 1; lines and marks 3 to 1.
      EXPECT_GE(LeastContrast(colour), e.name == "text" ? 4.5 : 3.0) << e.name << " " << name << "=" << colour;
      ++colours;
    }
  });
  EXPECT_GT(colours, 10);
}

// The plot area, from the frame drawn around it.
struct Area {
  double left, right, top, bottom;
};

Area AreaOf(const XmlElement& svg) {
  const XmlElement* frame = svg.OfClass("frame");
  EXPECT_NE(frame, nullptr);
  if (frame == nullptr) return {0, 1, 0, 1};
  return {Number(*frame, "x"), Number(*frame, "x") + Number(*frame, "width"), Number(*frame, "y"),
          Number(*frame, "y") + Number(*frame, "height")};
}

// Where the axes of the fixture put (r, frequency): fitted to R from 1 k to
// 1 M and to the frequencies from 0.9 Hz (the band's lowest) to 1100 Hz.
double XOf(const Area& a, double r) {
  const auto [low, high] = FitAxis(1000, 1e6);
  return a.left + (a.right - a.left) * std::log10(r / low) / std::log10(high / low);
}
double YOf(const Area& a, double f) {
  const auto [low, high] = FitAxis(0.9, 1100);
  return a.bottom - (a.bottom - a.top) * std::log10(f / low) / std::log10(high / low);
}

TEST(PlotSvgTest, PointsSitOnTheLogAxesAndCarryTheirExactValues) {
  const Plot plot = Fixture();
  const XmlElement svg = Svg(plot);
  const Area area = AreaOf(svg);
  EXPECT_GT(area.right - area.left, 350);
  EXPECT_GT(area.bottom - area.top, 200);
  const XmlElement* points = svg.OfClass("points");
  ASSERT_NE(points, nullptr);
  const auto circles = points->All("circle");
  ASSERT_EQ(circles.size(), plot.points.size());
  for (std::size_t i = 0; i < circles.size(); ++i) {
    const XmlElement& c = *circles[i];
    EXPECT_EQ(std::strtod(c.Get("data-r").c_str(), nullptr), plot.points[i].r);
    EXPECT_EQ(std::strtod(c.Get("data-frequency").c_str(), nullptr), plot.points[i].frequency);
    EXPECT_NEAR(Number(c, "cx"), XOf(area, plot.points[i].r), 0.01);
    EXPECT_NEAR(Number(c, "cy"), YOf(area, plot.points[i].frequency), 0.01);
  }
  // A falling curve: the first point near the top left corner, the last
  // near the bottom right, each inside the frame.
  EXPECT_GT(Number(*circles[0], "cx"), area.left);
  EXPECT_LT(Number(*circles[0], "cx"), area.left + 30);
  EXPECT_GT(Number(*circles[0], "cy"), area.top);
  EXPECT_LT(Number(*circles[0], "cy"), area.top + 30);
  EXPECT_LT(Number(*circles[2], "cx"), area.right);
  EXPECT_GT(Number(*circles[2], "cx"), area.right - 30);
  EXPECT_LT(Number(*circles[2], "cy"), area.bottom);

  const XmlElement* wanted = svg.OfClass("wanted");
  ASSERT_NE(wanted, nullptr);
  const XmlElement* line = wanted->First("line");
  EXPECT_NEAR(Number(*line, "y1"), YOf(area, 10), 0.01);
  EXPECT_EQ(line->Get("y1"), line->Get("y2"));
  EXPECT_EQ(wanted->First("text")->text, "wanted 10 Hz");

  const XmlElement* chosen = svg.OfClass("chosen");
  ASSERT_NE(chosen, nullptr);
  const XmlElement* ring = chosen->First("circle");
  EXPECT_NEAR(Number(*ring, "cx"), XOf(area, 31622.776601683792), 0.01);
  EXPECT_EQ(chosen->First("text")->text, "31.62 kOhm");
}

TEST(PlotSvgTest, TheCurveAndTheBandFollowTheData) {
  const Plot plot = Fixture();
  const XmlElement svg = Svg(plot);
  const Area area = AreaOf(svg);
  const XmlElement* curve = svg.OfClass("curve");
  ASSERT_NE(curve, nullptr);
  std::vector<double> xs;
  std::vector<double> ys;
  const std::string points = curve->Get("points");
  for (std::size_t at = 0; at < points.size();) {
    char* end = nullptr;
    xs.push_back(std::strtod(points.c_str() + at, &end));
    ys.push_back(std::strtod(end + 1, &end));
    at = static_cast<std::size_t>(end - points.c_str()) + 1;
  }
  ASSERT_EQ(xs.size(), plot.curve.size());
  for (std::size_t i = 0; i < xs.size(); ++i) {
    EXPECT_NEAR(xs[i], XOf(area, plot.curve[i].r), 0.01);
    EXPECT_NEAR(ys[i], YOf(area, plot.curve[i].frequency), 0.01);
  }
  // The band: up along the high edge, back along the low one, closed.
  const XmlElement* band = svg.OfClass("band");
  ASSERT_NE(band, nullptr);
  const std::string d = band->Get("d");
  EXPECT_EQ(d.front(), 'M');
  EXPECT_EQ(d.substr(d.size() - 2), " Z");
  EXPECT_EQ(std::count(d.begin(), d.end(), 'L'), static_cast<long>(2 * plot.curve.size() - 1));
  char* end = nullptr;
  const double first_x = std::strtod(d.c_str() + 1, &end);
  const double first_y = std::strtod(end, &end);
  EXPECT_NEAR(first_x, XOf(area, 1000), 0.01);
  EXPECT_NEAR(first_y, YOf(area, 1100), 0.01);
}

TEST(PlotSvgTest, TickLabelsHavePrefixesInTheLanguage) {
  struct Case {
    Language language;
    std::vector<std::string> x, y;
  };
  const Case kCases[] = {
      {Language::kEnglish, {"1 kOhm", "10 kOhm", "100 kOhm", "1 MOhm"}, {"1 Hz", "10 Hz", "100 Hz", "1 kHz"}},
      {Language::kRussian, {"1 кОм", "10 кОм", "100 кОм", "1 МОм"}, {"1 Гц", "10 Гц", "100 Гц", "1 кГц"}},
  };
  for (const Case& c : kCases) {
    Plot plot = Fixture();
    plot.language = c.language;
    const XmlElement svg = Svg(plot);
    EXPECT_EQ(svg.Get("lang"), c.language == Language::kRussian ? "ru" : "en");
    const XmlElement* ticks = svg.OfClass("ticks");
    ASSERT_NE(ticks, nullptr);
    std::vector<std::string> x, y;
    for (const XmlElement* text : ticks->All("text")) {
      if (text->Get("text-anchor") == "middle" && text->Get("transform").empty()) x.push_back(text->text);
      if (text->Get("text-anchor") == "end") y.push_back(text->text);
    }
    ASSERT_FALSE(x.empty());
    x.pop_back();  // the axis's own name, under the ticks
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

TEST(PlotSvgTest, TextsAreEscapedAndReadBackAsGiven) {
  Plot plot = Fixture();
  plot.title = "R < 5 & C > \"2\" 'x' </svg><script>";
  plot.description = "a\x01 b";  // a control character XML cannot carry
  plot.chosen[0].label = "&amp;";
  plot.wanted_label = "<wanted>";
  const XmlElement svg = Svg(plot);
  EXPECT_EQ(svg.First("title")->text, plot.title);
  EXPECT_EQ(svg.First("desc")->text, "a b");
  EXPECT_EQ(svg.OfClass("chosen")->First("text")->text, "&amp;");
  EXPECT_EQ(svg.OfClass("wanted")->First("text")->text, "<wanted>");
  EXPECT_EQ(svg.First("script"), nullptr);
}

TEST(PlotSvgTest, LeavesOutWhatItIsNotGivenAndWhatLogAxesCannotShow) {
  Plot plot = Fixture();
  plot.wanted.reset();
  plot.band = false;
  plot.chosen.clear();
  plot.points.push_back({0, 5, 0, 0, "", std::nullopt});
  plot.points.push_back({5000, NAN, 0, 0, "", std::nullopt});
  plot.curve.push_back({-1, 1, 0, 0, "", std::nullopt});
  const XmlElement svg = Svg(plot);
  EXPECT_EQ(svg.OfClass("wanted"), nullptr);
  EXPECT_EQ(svg.OfClass("band"), nullptr);
  EXPECT_EQ(svg.OfClass("chosen"), nullptr);
  EXPECT_EQ(svg.OfClass("points")->All("circle").size(), 3u);
  const std::string curve = svg.OfClass("curve")->Get("points");
  EXPECT_EQ(std::count(curve.begin(), curve.end(), ','), 4);
  // The legend names only what is drawn.
  std::vector<std::string> legend;
  for (const XmlElement* text : svg.OfClass("legend")->All("text")) legend.push_back(text->text);
  EXPECT_EQ(legend, (std::vector<std::string>{"frequency", "E3"}));
  // Nothing to show at all: the axes are drawn, 1 .. 10.
  const XmlElement empty = Svg(Plot{});
  EXPECT_EQ(empty.OfClass("points")->All("circle").size(), 0u);
  EXPECT_EQ(empty.OfClass("curve"), nullptr);
  ASSERT_NE(empty.OfClass("ticks"), nullptr);
  EXPECT_NE(empty.OfClass("ticks")->AllText().find("10 Hz"), std::string::npos);
}

}  // namespace
}  // namespace zim
