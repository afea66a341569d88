// zim plot: the picture's points are what calc and table give at each
// standard value, its rings what solve chooses, its range widened to them,
// its texts in the output's language, its stops and refusals those of the
// other commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "command/command_line.h"
#include "command/commands.h"
#include "command/value.h"
#include "screen/exit_status.h"
#include "support/xml_tree.h"

namespace zim {
namespace {

using zim_test::ReadXml;
using zim_test::XmlElement;

CommandOutput Zim(std::vector<std::string> args) {
  CommandContext context;
  context.version = "1.0";
  context.commands = Commands();
  return RunCommandLine(args, context);
}

// The text of a number member `name` of a one-line JSON object, the first
// one in the text.
std::string NumberAfter(const std::string& json, const std::string& name, std::size_t from = 0) {
  const std::string key = "\"" + name + "\":";
  const std::size_t at = json.find(key, from);
  if (at == std::string::npos) return "<missing " + name + ">";
  const std::size_t start = at + key.size();
  return json.substr(start, json.find_first_of(",}", start) - start);
}

// Every (r, frequency) pair of the rows of a JSON list, in order.
std::vector<std::pair<std::string, std::string>> JsonRows(const std::string& json, const std::string& list) {
  std::vector<std::pair<std::string, std::string>> rows;
  std::size_t at = json.find("\"" + list + "\":[");
  while (at != std::string::npos && (at = json.find("{\"circuit\"", at + 1)) != std::string::npos) {
    rows.emplace_back(NumberAfter(json, "r", at), NumberAfter(json, "frequency", at));
  }
  return rows;
}

XmlElement Picture(const std::vector<std::string>& args) {
  const CommandOutput output = Zim(args);
  EXPECT_EQ(output.status, 0) << output.err;
  EXPECT_EQ(output.err, "");
  const auto reading = ReadXml(output.out);
  EXPECT_TRUE(reading.root) << reading.error;
  return reading.root.value_or(XmlElement{});
}

std::vector<std::pair<std::string, std::string>> Circles(const XmlElement& svg, const std::string& group) {
  std::vector<std::pair<std::string, std::string>> circles;
  if (const XmlElement* g = svg.OfClass(group)) {
    for (const XmlElement* c : g->All("circle")) circles.emplace_back(c->Get("data-r"), c->Get("data-frequency"));
  }
  return circles;
}

struct PointsCase {
  std::string circuit, c, series, range;
};

TEST(PlotCommandTest, PointsAreWhatCalcAndTableGiveAtEachStandardValue) {
  const PointsCase kCases[] = {
      {"ne555", "100n", "E24", "1k..1M"},
      {"nand", "4u7", "E6", "10..100k"},
      {"mv", "2n2", "E96", "47k..150k"},
      {"inverter", "1", "E3", "1.5k..2.2M"},
  };
  for (const PointsCase& c : kCases) {
    SCOPED_TRACE(c.circuit + " " + c.series + " " + c.range);
    const XmlElement svg =
        Picture({"plot", c.circuit, "--c", c.c, "--r-series", c.series, "--r-range", c.range, "--tol", "5"});
    const auto points = Circles(svg, "points");
    const CommandOutput table =
        Zim({"table", c.circuit, "--c", c.c, "--r-series", c.series, "--r-range", c.range, "--json"});
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(points, JsonRows(table.out, "rows"));
    ASSERT_GE(points.size(), 4u);
    for (const auto& [r, frequency] : points) {
      const CommandOutput calc = Zim({"calc", c.circuit, r, c.c, "--json"});
      ASSERT_EQ(calc.status, 0) << calc.err;
      EXPECT_EQ(frequency, NumberAfter(calc.out, "frequency")) << "R1 = " << r;
    }
  }
}

// Each circle's data-r, data-frequency and data-duty.
struct AstablePoint {
  std::string r2, frequency, duty;
};

std::vector<AstablePoint> AstableCircles(const XmlElement& svg, const std::string& group) {
  std::vector<AstablePoint> circles;
  if (const XmlElement* g = svg.OfClass(group)) {
    for (const XmlElement* c : g->All("circle")) {
      circles.push_back({c->Get("data-r"), c->Get("data-frequency"), c->Get("data-duty")});
    }
  }
  return circles;
}

// zim plot astable with `options`.
XmlElement AstablePicture(const std::vector<std::string>& options) {
  std::vector<std::string> args = {"plot", "astable"};
  args.insert(args.end(), options.begin(), options.end());
  return Picture(args);
}

TEST(PlotCommandTest, TheAstablesPointsAreWhatCalcAstableGivesAtEachR2) {
  struct Case {
    std::vector<std::string> args;  // after "plot astable"
    std::vector<std::string> calc;  // the options calc takes too
    std::size_t points;
  };
  const Case kCases[] = {
      {{"--r1", "1k", "--c", "100n"}, {}, 73},  // E24 from 1 k to 1 M
      {{"--r1", "4k7", "--c", "2n2", "--r-series", "E6", "--r-range", "10k..1M", "--tol", "5"}, {}, 13},
      {{"--r1", "10k", "--c", "1u", "--diode", "--r-range", "1k..10k"}, {"--diode"}, 25},
      {{"--r1", "1k", "--c", "1u", "--k", "0.7", "--r-series", "E3"}, {"--k", "0.7"}, 10},
      {{"--r1", "2k2", "--c", "47n", "--r-values", "1k 3k3;10k 4k7"}, {}, 4},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const XmlElement svg = AstablePicture(c.args);
    const auto points = AstableCircles(svg, "points");
    ASSERT_EQ(points.size(), c.points);
    const std::string& r1 = c.args[1];
    const std::string& capacitor = c.args[3];
    double last = 0;
    for (const AstablePoint& point : points) {
      std::vector<std::string> calc = {"calc", "astable", r1, point.r2, capacitor, "--json"};
      calc.insert(calc.end(), c.calc.begin(), c.calc.end());
      const CommandOutput output = Zim(calc);
      ASSERT_EQ(output.status, 0) << output.err;
      EXPECT_EQ(point.frequency, NumberAfter(output.out, "frequency")) << "R2 = " << point.r2;
      EXPECT_EQ(point.duty, NumberAfter(output.out, "duty_percent")) << "R2 = " << point.r2;
      // Ascending in R2, so the frequency falls.
      if (last != 0) {
        EXPECT_LT(std::stod(point.frequency), last) << "R2 = " << point.r2;
      }
      last = std::stod(point.frequency);
    }
    EXPECT_EQ(svg.OfClass("ticks")->AllText().find("R1"), std::string::npos);
    EXPECT_NE(svg.OfClass("ticks")->AllText().find("R2"), std::string::npos);
  }
}

TEST(PlotCommandTest, TheAstablesRingsAreTheR2OnEitherSideOfTheOneNeeded) {
  struct Case {
    std::vector<std::string> args;  // after "plot astable"
    std::vector<std::string> rings;
    std::string desc;  // a part of the picture's description
  };
  const Case kCases[] = {
      // 1 / (1 kHz * 0.693 * 100 nF) = 14.43 kOhm = R1 + 2 * R2: R2 = 6.715 kOhm.
      {{"--r1", "1k", "--c", "100n", "--freq", "1k"}, {"6800", "6200"}, "needed R2 = 6.715 kOhm"},
      // With the diode R1 + R2 = 14.43 kOhm: R2 = 13.43 kOhm.
      {{"--r1", "1k", "--c", "100n", "--freq", "1k", "--diode"}, {"13000", "15000"}, "needed R2 = 13.43 kOhm"},
      // 1 / (400 Hz * 0.5 * 1 uF) = 5 kOhm: R2 = 2 kOhm exactly, then the better neighbour.
      {{"--r1", "1k", "--c", "1u", "--k", "0.5", "--freq", "400"}, {"2000", "2200"}, "needed R2 = 2.000 kOhm"},
      // Far beyond the range: it is widened to the rings.
      {{"--r1", "1k", "--c", "1u", "--freq", "1", "--r-range", "1k..10k"}, {"750000", "680000"}, "to 750 kOhm"},
      // From one's own values.
      {{"--r1", "1k", "--c", "100n", "--freq", "1k", "--r-values", "1k 4k7 10k 22k"},
       {"10000", "4700"},
       "the nearest values on hand: 10 kOhm"},
      // R1 alone gives 144.3 Hz at most: no R2 is near 1 kHz.
      {{"--r1", "100k", "--c", "100n", "--freq", "1k"}, {}, "no R2 gives it, R1 alone gives at most 144.3 Hz"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const XmlElement svg = AstablePicture(c.args);
    const auto rings = AstableCircles(svg, "chosen");
    std::vector<std::string> ringed;
    for (const AstablePoint& ring : rings) ringed.push_back(ring.r2);
    EXPECT_EQ(ringed, c.rings);
    EXPECT_NE(svg.First("desc")->text.find(c.desc), std::string::npos) << svg.First("desc")->text;
    ASSERT_NE(svg.OfClass("wanted"), nullptr);
    // Each ring is a point too, with the same data.
    const auto points = AstableCircles(svg, "points");
    for (const AstablePoint& ring : rings) {
      const auto point =
          std::find_if(points.begin(), points.end(), [&](const AstablePoint& p) { return p.r2 == ring.r2; });
      ASSERT_NE(point, points.end()) << ring.r2;
      EXPECT_EQ(point->frequency, ring.frequency);
      EXPECT_EQ(point->duty, ring.duty);
    }
    // No point lies between two rings on either side of the wanted frequency.
    if (rings.size() == 2) {
      const auto at = std::find(c.args.begin(), c.args.end(), "--freq");
      const double wanted = ReadValue(*(at + 1), Quantity::kFrequency).value->si_double;
      const double a = std::stod(rings[0].frequency);
      const double b = std::stod(rings[1].frequency);
      if ((a - wanted) * (b - wanted) < 0) {
        for (const AstablePoint& point : points) {
          const double f = std::stod(point.frequency);
          EXPECT_FALSE(f > std::min(a, b) && f < std::max(a, b)) << point.r2;
        }
      }
    }
  }
}

TEST(PlotCommandTest, TheValuesOnHandAreThePointsAndTheRingsAsSolveChoosesThem) {
  struct Case {
    std::vector<std::string> range;
    std::vector<std::string> points;
  };
  const Case kCases[] = {
      {{}, {"1000", "4700", "8200", "22000"}},  // the list's own span
      {{"--r-range", "2k..10k"}, {"4700", "8200"}},
      {{"--r-range", "10k..100k"}, {"4700", "8200", "22000"}},  // widened to the rings
  };
  const std::string list = "22k;1k 8k2 4k7 1k";
  const CommandOutput solve = Zim({"solve", "ne555", "--freq", "1k", "--c", "100n", "--r-values", list, "--json"});
  ASSERT_EQ(solve.status, 0) << solve.err;
  auto choices = JsonRows(solve.out, "choices");
  std::sort(choices.begin(), choices.end());
  for (const Case& c : kCases) {
    std::vector<std::string> args = {"plot", "ne555", "--c", "100n", "--freq", "1k", "--r-values", list};
    args.insert(args.end(), c.range.begin(), c.range.end());
    SCOPED_TRACE(::testing::PrintToString(args));
    const XmlElement svg = Picture(args);
    std::vector<std::string> points;
    for (const auto& [r, frequency] : Circles(svg, "points")) points.push_back(r);
    EXPECT_EQ(points, c.points);
    auto chosen = Circles(svg, "chosen");
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, choices);
    EXPECT_NE(svg.OfClass("legend")->AllText().find("own values"), std::string::npos);
    EXPECT_NE(svg.First("desc")->text.find("points: the values on hand"), std::string::npos);
  }
}

TEST(PlotCommandTest, RingsAreSolvesChoicesAndTheRangeTakesThemIn) {
  // 10 Hz with 1 uF on NAND gates wants 52 kOhm, beyond 1 k .. 10 k.
  const XmlElement svg = Picture({"plot", "nand", "--c", "1u", "--freq", "10", "--r-range", "1k..10k"});
  const CommandOutput solve = Zim({"solve", "nand", "--freq", "10", "--c", "1u", "--json"});
  ASSERT_EQ(solve.status, 0) << solve.err;
  auto chosen = Circles(svg, "chosen");
  auto choices = JsonRows(solve.out, "choices");
  std::sort(chosen.begin(), chosen.end());
  std::sort(choices.begin(), choices.end());
  EXPECT_EQ(chosen, choices);
  ASSERT_EQ(choices.size(), 2u);
  const auto points = Circles(svg, "points");
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(points.front().first, "1000");
  EXPECT_EQ(points.back().first, "56000");  // the larger choice
  EXPECT_NE(std::find(points.begin(), points.end(), choices[0]), points.end());
  EXPECT_NE(std::find(points.begin(), points.end(), choices[1]), points.end());
  ASSERT_NE(svg.OfClass("wanted"), nullptr);
  EXPECT_EQ(svg.OfClass("wanted")->First("text")->text, "wanted 10 Hz");
  EXPECT_NE(svg.First("desc")->text.find("needed R1 = 52.00 kOhm"), std::string::npos) << svg.First("desc")->text;
}

TEST(PlotCommandTest, TextsInTheOutputsLanguageAndTheBandWithTolerances) {
  const XmlElement english = Picture({"plot", "ne555", "--c", "100n", "--freq", "1k", "--tol", "5,10"});
  const CommandOutput raw = Zim({"plot", "ne555", "--c", "100n", "--freq", "1k", "--tol", "5,10"});
  EXPECT_TRUE(std::all_of(raw.out.begin(), raw.out.end(), [](char ch) {
    return static_cast<unsigned char>(ch) < 0x80;
  })) << "English output with other than ASCII";
  EXPECT_EQ(english.Get("lang"), "en");
  EXPECT_EQ(english.First("title")->text, "ne555: frequency against R1, C1 = 100 nF");
  ASSERT_NE(english.OfClass("band"), nullptr);
  EXPECT_NE(english.OfClass("legend")->AllText().find("band, R +/-5 %, C +/-10 %"), std::string::npos);

  const XmlElement russian = Picture({"plot", "ne555", "--c", "100n", "--freq", "1k", "--lang", "ru"});
  EXPECT_EQ(russian.Get("lang"), "ru");
  EXPECT_EQ(russian.First("title")->text, "ne555: частота в зависимости от R1, C1 = 100 нФ");
  EXPECT_NE(russian.OfClass("ticks")->AllText().find("10 кОм"), std::string::npos);
  EXPECT_NE(russian.OfClass("wanted")->AllText().find("нужно 1 кГц"), std::string::npos);
  EXPECT_EQ(russian.OfClass("band"), nullptr);
  EXPECT_NE(russian.First("desc")->text.find("генератор на таймере NE555"), std::string::npos);
}

TEST(PlotCommandTest, StopsAndRefusalsAsTheOtherCommandsHaveThem) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const Case kCases[] = {
      {{"plot", "nand", "--c", "1E-40"}, kStatusUnusableValue, "run-time error 200"},
      {{"plot", "ne555", "--c", "100n", "--freq", "1E39"}, kStatusUnusableValue, "run-time error 205"},
      {{"plot", "nand", "--c", "1u", "--json"}, kStatusUsage, "plot: --json: plot writes no JSON"},
      {{"plot", "nand", "--c", "1u", "--csv"}, kStatusUsage, "plot: --csv: plot writes no CSV"},
      {{"plot", "nand", "--c", "1u", "--r", "1k"}, kStatusUsage, "unknown option '--r'"},
      {{"plot", "astable", "--r1", "1k", "--c", "1E-40"}, kStatusUnusableValue, "run-time error 200"},
      {{"plot", "astable", "--r1", "1k", "--c", "1u", "--freq", "1E39"}, kStatusUnusableValue, "run-time error 205"},
      {{"plot", "astable", "--r1", "1E39", "--c", "1u"}, kStatusUnusableValue, "run-time error 205"},
      // The calculation holds; the band's low end of the parts is stored as zero.
      {{"plot", "astable", "--r1", "1e-30", "--c", "1u", "--r-range", "1e-30..1e-30", "--tol", "99.9999999"},
       kStatusUnusableValue,
       "run-time error 200"},
      {{"plot", "nand", "--c", "1u", "--r-range", "1e-30..1e-30", "--tol", "99.9999999"},
       kStatusUnusableValue,
       "run-time error 200"},
      {{"plot", "astable", "--r1", "1k", "--c", "1u", "--r2", "1k"}, kStatusUsage, "unknown option '--r2'"},
      // The values are read first, so that a bad one gets its own message.
      {{"plot", "nand", "--c", "x", "--json"}, kStatusUsage, "--c 'x' is not a capacitance"},
  };
  for (const Case& c : kCases) {
    const CommandOutput output = Zim(c.args);
    EXPECT_EQ(output.status, c.status) << c.err;
    EXPECT_EQ(output.out, "") << c.err;
    EXPECT_NE(output.err.find(c.err), std::string::npos) << output.err;
  }
}

}  // namespace
}  // namespace zim
