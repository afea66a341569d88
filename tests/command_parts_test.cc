// The command layer over parts on hand, joined parts and the working
// limits: lists and files of values with their errors, the parts a choice
// names, the warnings, status 4 with the limit that stops a search, `solve
// all` against each circuit's own solve, the limits' help, and the format
// options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "command/command_line.h"
#include "command/commands.h"
#include "command/working_limits.h"
#include "program/circuits.h"
#include "support/command_run.h"

namespace zim {
namespace {

using zim_test::Member;
using zim_test::Objects;

// The command line with a file system of `files` (name, bytes); without
// `files`, with none at all.
CommandOutput Zim(std::vector<std::string> args, const std::map<std::string, std::string>* files = nullptr) {
  CommandContext context;
  context.version = "1.0";
  context.commands = Commands();
  if (files != nullptr) {
    context.read_file = [files](const std::string& name) {
      const auto found = files->find(name);
      if (found == files->end()) return FileText{std::nullopt, "No such file or directory"};
      return FileText{found->second, ""};
    };
  }
  return RunCommandLine(args, context);
}

// ---- Parts on hand ------------------------------------------------------------------

TEST(PartsOnHand, ListsTakeEverySpellingBetweenBlanksAndSemicolons) {
  // The same four values written four ways each.
  const std::vector<std::string> lists = {"1000 2200 4700 10000", "1k;2k2;4k7;10k", "1кОм 2,2k; 4.7E3\t10kOhm",
                                          "10k 4k7 4k7 2k2 1k"};
  std::string first;
  for (const std::string& list : lists) {
    const CommandOutput out = Zim({"solve", "nand", "--freq", "1k", "--c", "100n", "--r-values", list, "--json"});
    ASSERT_EQ(out.status, 0) << list << ": " << out.err;
    if (first.empty()) first = out.out;
    EXPECT_EQ(out.out, first) << list;
  }
  // 5.2 kOhm needed: 4.7 kOhm below it and 10 kOhm above it, from the list.
  const std::vector<std::string> choices = Objects(Member(first, "choices"));
  ASSERT_EQ(choices.size(), 2u) << first;
  EXPECT_EQ(Member(choices[0], "r"), "4700");
  EXPECT_EQ(Member(choices[1], "r"), "10000");
  // A value of the list that is the part needed exactly: first, with an
  // error of 0, then the better of its neighbours, joined parts or not.
  for (const bool combine : {false, true}) {
    std::vector<std::string> args = {"solve", "nand",       "--freq",     "52k",   "--c",
                                     "10n",   "--r-values", "470 1k 2k2", "--json"};
    if (combine) args.emplace_back("--r-combine");
    const std::vector<std::string> hit = Objects(Member(Zim(args).out, "choices"));
    ASSERT_EQ(hit.size(), 2u) << combine;
    EXPECT_EQ(Member(hit[0], "r"), "1000");
    EXPECT_EQ(Member(hit[0], "error_percent"), "0");
    EXPECT_EQ(Member(hit[1], "r"), "2200");  // -54.5 %, nearer than 470 Ohm's +112.8 %
  }
  // A pair search takes the list's values within the range only.
  const std::string pairs = Zim({"solve", "nand", "--freq", "1k", "--r-values", "1k 22k", "--c-values", "22n 47n 1u",
                                 "--r-range", "10k..100k", "--json"})
                                .out;
  for (const std::string& choice : Objects(Member(pairs, "choices"))) EXPECT_EQ(Member(choice, "r"), "22000");
}

TEST(PartsOnHand, FilesOfValuesOnLinesWithComments) {
  const std::map<std::string, std::string> files = {
      {"drawer.txt", "# my drawer\n1k 2k2 # small ones\r\n4k7;10k\n\n"},
      {"bad.txt", "1k\n2k2\n4x7\n"},
      {"empty.txt", "# nothing here\n"},
  };
  const CommandOutput from_file =
      Zim({"solve", "nand", "--freq", "1k", "--c", "100n", "--r-values", "@drawer.txt", "--json"}, &files);
  const CommandOutput listed =
      Zim({"solve", "nand", "--freq", "1k", "--c", "100n", "--r-values", "1k 2k2 4k7 10k", "--json"}, &files);
  ASSERT_EQ(from_file.status, 0) << from_file.err;
  EXPECT_EQ(from_file.out, listed.out);
  // The picture takes the same file, its points the values on hand.
  const CommandOutput plot = Zim({"plot", "nand", "--c", "100n", "--r-values", "@drawer.txt"}, &files);
  ASSERT_EQ(plot.status, 0) << plot.err;
  EXPECT_NE(plot.out.find("data-r=\"2200\""), std::string::npos);
  EXPECT_EQ(plot.out, Zim({"plot", "nand", "--c", "100n", "--r-values", "1k 2k2 4k7 10k"}).out);
  EXPECT_NE(Zim({"plot", "nand", "--c", "100n", "--r-values", "@bad.txt"}, &files).err.find("line 3"),
            std::string::npos);

  struct Case {
    std::vector<std::string> args;
    const std::map<std::string, std::string>* files;
    std::string err;
  };
  const Case cases[] = {
      {{"--r-values", "@bad.txt"}, &files, "zim: --r-values 'bad.txt', line 3: '4x7' is not a resistance"},
      {{"--r-values", "1k 4x7"}, &files, "zim: --r-values: '4x7' is not a resistance"},
      {{"--r-values", "1k -2k"}, &files, "must be greater than zero"},
      {{"--r-values", "@empty.txt"}, &files, "zim: --r-values 'empty.txt': no values"},
      {{"--r-values", "@gone.txt"}, &files, "zim: --r-values: cannot read 'gone.txt': No such file or directory\n"},
      {{"--c-values", "@bad.txt"}, nullptr, "--c-values: 'bad.txt': there is no file system here to read it from"},
      // A name is quoted with its control characters as escapes.
      {{"--r-values", "@a\x1b[2Jb"}, &files, "cannot read 'a\\e[2Jb'"},
      {{"--r-values", "1k", "--r-series", "E12"},
       &files,
       "--r-values is not used with --r-series (one's own values take the place of a series)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"solve", "nand", "--freq", "1k"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandOutput out = Zim(args, c.files);
    EXPECT_EQ(out.status, 2) << c.args[1];
    EXPECT_EQ(out.out, "") << c.args[1];
    EXPECT_NE(out.err.find(c.err), std::string::npos) << c.args[1] << ": " << out.err;
    EXPECT_EQ(out.err.find('\x1b'), std::string::npos) << "a control character sent raw";
  }
}

// ---- Joined parts ----------------------------------------------------------------------

TEST(JoinedParts, EachChoiceNamesItsParts) {
  const CommandOutput text = Zim({"solve", "ne555", "--freq", "1k", "--c", "100n", "--r-combine"});
  ASSERT_EQ(text.status, 0) << text.err;
  // The best join, both kinds shown, and the single parts still there.
  EXPECT_NE(text.out.find("R1 (E24 + pairs)"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("200 kOhm || 7.5 kOhm"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("6.2 kOhm + 1 kOhm"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("7.5 kOhm "), std::string::npos) << text.out;
  const std::string json = Zim({"solve", "ne555", "--freq", "1k", "--c", "100n", "--r-combine", "--json"}).out;
  const std::vector<std::string> choices = Objects(Member(json, "choices"));
  ASSERT_EQ(choices.size(), 4u) << json;
  EXPECT_EQ(Member(choices[0], "r_parts"), "[200000,7500]");
  EXPECT_EQ(Member(choices[0], "r_join"), "\"parallel\"");
  EXPECT_EQ(Member(choices[1], "r_parts"), "[6200,1000]");
  EXPECT_EQ(Member(choices[1], "r_join"), "\"series\"");
  EXPECT_EQ(Member(choices[1], "r"), "7200");  // a series sum, exact
  EXPECT_EQ(Member(choices[2], "r_parts"), "<missing r_parts>");
  // Capacitors joined: in parallel they add.
  const std::string c_json =
      Zim({"solve", "ne555", "--freq", "1k", "--r", "10k", "--c-values", "47n 22n", "--c-combine", "--json"}).out;
  bool parallel = false;
  for (const std::string& choice : Objects(Member(c_json, "choices"))) {
    if (Member(choice, "c_join") == "\"parallel\"" && Member(choice, "c_parts") == "[4.7e-08,2.2e-08]") {
      parallel = true;
      EXPECT_EQ(Member(choice, "c"), "6.9e-08");
    }
  }
  EXPECT_TRUE(parallel) << c_json;
  // The same values made of other parts are one choice: 2.94 nF || 2.26 nF
  // and 5.05 nF || 150 pF are both 5.2 nF.
  const std::string pairs = Zim({"solve", "nand", "--freq", "1k", "--c-series", "E96", "--c-combine", "--json"}).out;
  for (const std::string& choice : Objects(Member(pairs, "choices"))) {
    std::vector<std::string> seen = {Member(choice, "r") + "/" + Member(choice, "c")};
    for (const std::string& other : Objects(Member(choice, "alternatives"))) {
      const std::string pair = Member(other, "r") + "/" + Member(other, "c");
      EXPECT_EQ(std::count(seen.begin(), seen.end(), pair), 0) << pair << " twice in " << choice;
      seen.push_back(pair);
    }
  }
  EXPECT_EQ(Zim({"solve", "nand", "--freq", "1k", "--c-series", "E192", "--c-combine"}).status, 2)
      << "more capacitors than a search tries";
}

// ---- Working limits ---------------------------------------------------------------------

TEST(WorkingLimits, ChoicesAndCalculationsOutsideThemAreMarked) {
  struct Case {
    std::vector<std::string> args;
    std::string warnings;  // of the first row
  };
  const Case cases[] = {
      {{"solve", "ne555", "--freq", "1", "--c", "100p", "--json"}, R"(["r-high"])"},
      {{"solve", "ne555", "--freq", "1M", "--c", "1m", "--json"}, R"(["r-low","frequency-high"])"},
      {{"solve", "ne555", "--freq", "10M", "--r", "3k3", "--json"}, R"(["c-low","frequency-high"])"},
      {{"solve", "ne555", "--freq", "1k", "--c", "100n", "--json"}, "[]"},
      {{"calc", "nand", "4k7", "100n", "--json"}, R"(["r-low"])"},
      {{"compare", "47k", "100n", "--json"}, "[]"},
  };
  for (const Case& c : cases) {
    const CommandOutput out = Zim(c.args);
    ASSERT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(Member(out.out, "warnings"), c.warnings) << c.args[0] << " " << c.args[1] << " " << c.args[3];
  }
  // The text marks the row and says what the mark means.
  const std::string text = Zim({"solve", "ne555", "--freq", "1", "--c", "100p"}).out;
  EXPECT_NE(text.find("r-high\n"), std::string::npos) << text;
  EXPECT_NE(text.find("r-high: R1 above the most the circuit works with: 3.4 MOhm for ne555\n"), std::string::npos)
      << text;
  // Each limit once, with its circuits.
  const std::string compared = Zim({"compare", "4k7", "100n"}).out;
  EXPECT_NE(compared.find("r-low: R1 below the least the circuit works with: 10 kOhm for nand, nor, inverter, "
                          "multivibrator\n"),
            std::string::npos)
      << compared;
  // The default ranges of a pair search are the limits.
  const std::string pairs = Zim({"solve", "multivibrator", "--freq", "100"}).out;
  EXPECT_NE(pairs.find("C1 from E12 100 pF .. 1 mF, R1 from E24 10 kOhm .. 100 kOhm"), std::string::npos) << pairs;
}

TEST(WorkingLimits, NoPairWithinTheRangesSaysWhatStopsIt) {
  struct Case {
    std::vector<std::string> args;
    std::string limit;
    std::string err;
  };
  const Case cases[] = {
      {{"solve", "ne555", "--freq", "10M"},
       "r-low",
       "ne555: no pair within the ranges: even the smallest capacitor, 100 pF, needs R1 below 1 kOhm, the resistor "
       "range's low end, the circuit's working limit; widen --r-range, or --c-range to smaller capacitors (10 MHz is "
       "above 500 kHz, the highest the circuit works at)"},
      {{"solve", "nand", "--freq", "1m"}, "r-high", "needs R1 above 1 MOhm, the resistor range's high end"},
      {{"solve", "nand", "--freq", "1k", "--r-range", "1.05k..1.08k"}, "r-between", "lies from 1.05 kOhm to 1.08 kOhm"},
      {{"solve", "nand", "--freq", "1k", "--c-values", "1n 2n2", "--c-range", "10n..1u"},
       "c-none",
       "no capacitor of own values lies from 10 nF to 1 uF; widen --c-range"},
  };
  for (const Case& c : cases) {
    const CommandOutput text = Zim(c.args);
    EXPECT_EQ(text.status, kStatusNoChoice) << c.args[3];
    EXPECT_NE(text.err.find(c.err), std::string::npos) << text.err;
    EXPECT_NE(text.out.find("no pair within the ranges\n"), std::string::npos) << text.out;
    std::vector<std::string> json_args = c.args;
    json_args.emplace_back("--json");
    const CommandOutput json = Zim(json_args);
    EXPECT_EQ(json.status, kStatusNoChoice);
    EXPECT_EQ(Member(Member(json.out, "shortfall"), "limit"), "\"" + c.limit + "\"") << json.out;
    EXPECT_EQ(Member(json.out, "choices"), "[]");
  }
}

// The table of `zim help limits`: every circuit, every figure with its
// source, in both languages.
TEST(WorkingLimits, TheHelpListsEachFigureWithItsSource) {
  for (const Language language : {Language::kEnglish, Language::kRussian}) {
    CommandContext context;
    context.language = language;
    context.commands = Commands();
    const CommandOutput out = RunCommandLine({"help", "limits"}, context);
    ASSERT_EQ(out.status, 0);
    // The text wraps its lines: compare with the blanks and line ends as one.
    std::string flat;
    for (const char c : out.out) {
      if (c == '\n' || c == ' ') {
        if (!flat.empty() && flat.back() != ' ') flat += ' ';
      } else {
        flat += c;
      }
    }
    for (const WorkingLimits& limits : AllWorkingLimits()) {
      ASSERT_NE(FindCircuit(limits.circuit), nullptr) << limits.circuit;
      EXPECT_NE(flat.find(" " + std::string(limits.circuit) + " ("), std::string::npos) << limits.circuit;
      for (const LimitFigure* figure : {&limits.r_low, &limits.r_high, &limits.c_low, &limits.c_high,
                                        &limits.frequency_low, &limits.frequency_high}) {
        if (figure->value.empty()) continue;
        const std::string source(language == Language::kRussian ? figure->russian : figure->english);
        EXPECT_NE(flat.find(source), std::string::npos) << limits.circuit << ": " << source;
      }
    }
  }
}

// ---- The astable from parts on hand and joined parts ---------------------------------------

// E6 in every decade, as doubles.
std::vector<double> E6Everywhere() {
  std::vector<double> values;
  for (double decade = 1e-1; decade < 1e9; decade *= 10) {
    for (const double v : {1.0, 1.5, 2.2, 3.3, 4.7, 6.8}) values.push_back(v * decade);
  }
  return values;
}

// Its R1 and R2 from an E6 with pairs, every candidate tried: the command's
// best is never worse than the best of all R1, R2 and C1 whose duty lies
// within the tolerance.
TEST(AstableParts, JoinedResistorsNeverWorseThanEveryCandidate) {
  const double low = 1e3, high = 100e3;
  std::vector<double> candidates;
  const std::vector<double> e6 = E6Everywhere();
  for (const double a : e6) {
    if (a >= low * (1 - 1e-12) && a <= high * (1 + 1e-12)) candidates.push_back(a);
    for (const double b : e6) {
      if (b > a || b * 100 < a * (1 - 1e-12)) continue;  // the smaller at least a hundredth of the larger
      for (const double joined : {a + b, a * b / (a + b)}) {
        if (joined >= low * (1 - 1e-12) && joined <= high * (1 + 1e-12)) candidates.push_back(joined);
      }
    }
  }
  struct Case {
    const char* frequency;
    double wanted;     // hertz
    const char* duty;  // nullptr: any
    bool diode;
  };
  std::size_t joined = 0;
  for (const Case& c :
       {Case{"1k", 1e3, "70", false}, Case{"38k", 38e3, nullptr, false}, Case{"440", 440, "30", true}}) {
    std::vector<std::string> args = {"solve",      "astable",     "--freq",    c.frequency, "--r-series",
                                     "E6",         "--r-combine", "--r-range", "1k..100k",  "--c-values",
                                     "10n 22n 1n", "--count",     "1",         "--json"};
    if (c.duty != nullptr) args.insert(args.end(), {"--duty", c.duty});
    if (c.diode) args.emplace_back("--diode");
    const CommandOutput out = Zim(args);
    ASSERT_EQ(out.status, 0) << out.err;
    const std::vector<std::string> choices = Objects(Member(out.out, "choices"));
    ASSERT_EQ(choices.size(), 1u) << out.out;
    const double wanted = c.wanted;
    double best = INFINITY;
    for (const double cap : {10e-9, 22e-9, 1e-9}) {
      for (const double r1 : candidates) {
        for (const double r2 : candidates) {
          const double charge = c.diode ? r1 : r1 + r2;
          const double duty = charge / (charge + r2) * 100;
          if (c.duty != nullptr && std::fabs(duty - std::stod(c.duty)) > 1) continue;
          const double f = 1 / (0.693 * (charge + r2) * cap);
          best = std::min(best, std::fabs((f - wanted) / wanted * 100));
        }
      }
    }
    const std::string& choice = choices[0];
    EXPECT_LE(std::fabs(zim_test::NumberMember(choice, "error_percent")), best + 1e-9) << choice;
    // A joined resistor names its parts, and they make its value.
    for (const char* part : {"r1", "r2"}) {
      const std::string parts = Member(choice, std::string(part) + "_parts");
      if (parts.front() == '<') continue;  // one part
      ++joined;
      const double a = std::stod(parts.substr(1));
      const double b = std::stod(parts.substr(parts.find(',') + 1));
      const std::string join = Member(choice, std::string(part) + "_join");
      const double made = join == "\"series\"" ? a + b : a * b / (a + b);
      EXPECT_NEAR(zim_test::NumberMember(choice, part), made, made * 1e-12) << choice;
    }
  }
  EXPECT_GT(joined, 0u) << "no best choice had a joined resistor";
}

TEST(AstableParts, ListsLimitsAndWhatStopsASearch) {
  // Parts on hand: every choice is made of them.
  const std::string listed = Zim({"solve", "astable", "--freq", "38k", "--duty", "60", "--r-values", "1k 2k2 4k7 10k",
                                  "--c-values", "1n;2n2", "--json"})
                                 .out;
  const std::vector<std::string> choices = Objects(Member(listed, "choices"));
  ASSERT_FALSE(choices.empty()) << listed;
  for (const std::string& choice : choices) {
    for (const char* part : {"r1", "r2"}) {
      const std::string r = Member(choice, part);
      EXPECT_TRUE(r == "1000" || r == "2200" || r == "4700" || r == "10000") << choice;
    }
    EXPECT_TRUE(Member(choice, "c") == "1e-09" || Member(choice, "c") == "2.2e-09") << choice;
  }
  // Outside the limits: marked, R1 and R2 alike.
  const CommandOutput calc = Zim({"calc", "astable", "100", "10M", "1n", "--json"});
  EXPECT_EQ(Member(calc.out, "warnings"), R"(["r-low","r-high"])") << calc.out;
  EXPECT_NE(Zim({"calc", "astable", "100", "10M", "1n"}).out.find("r-low: R1 or R2 below the least"),
            std::string::npos);
  // The default ranges are the limits.
  EXPECT_NE(Zim({"solve", "astable", "--freq", "1k"})
                .out.find("C1 from E12 100 pF .. 1 mF, R1 and R2 from E24 1 kOhm .. 3.4 MOhm"),
            std::string::npos);
  // No duty within the tolerance: status 4, the option that widens it.
  const CommandOutput none = Zim({"solve", "astable", "--freq", "38k", "--duty", "10", "--diode", "--duty-tol", "0",
                                  "--r-values", "1k 2k2", "--c-values", "1n", "--json"});
  EXPECT_EQ(none.status, kStatusNoChoice) << none.out;
  EXPECT_EQ(Member(Member(none.out, "shortfall"), "option"), "\"--duty-tol\"") << none.out;
  // Refused: too many joined resistors to try; the duty for another circuit
  // or for every circuit.
  struct Refused {
    std::vector<std::string> args;
    std::string err;
  };
  const Refused refused[] = {
      {{"solve", "astable", "--freq", "1k", "--r-series", "E192", "--r-combine"},
       "narrow --r-range or leave out --r-combine"},
      {{"solve", "nand", "--freq", "1k", "--duty", "60"}, "--duty is for the astable only"},
      {{"solve", "all", "--freq", "1k", "--diode"}, "--diode is for the astable only"},
      {{"solve", "astable", "--freq", "1k", "--r", "1k"}, "the astable takes --c or neither"},
  };
  for (const Refused& r : refused) {
    const CommandOutput out = Zim(r.args);
    EXPECT_EQ(out.status, 2) << r.args[1];
    EXPECT_NE(out.err.find(r.err), std::string::npos) << out.err;
  }
}

// ---- Every circuit at once -----------------------------------------------------------------

// Each row of `solve all` is the best choice of that circuit's own solve,
// with the same options; the rows come the smaller error first.
TEST(EveryCircuit, AgreesWithEachCircuitsOwnSolve) {
  const std::vector<std::vector<std::string>> option_sets = {
      {"--freq", "38k", "--series", "E12"},
      {"--freq", "1k", "--c", "100n"},
      {"--freq", "1k", "--r", "47k", "--c-series", "E6"},
      {"--freq", "455", "--r-combine", "--c-values", "1n 10n 100n 1u"},
      {"--freq", "2.5k", "--r-range", "1k..1M"},
  };
  for (const auto& options : option_sets) {
    std::vector<std::string> all = {"solve", "all"};
    all.insert(all.end(), options.begin(), options.end());
    all.emplace_back("--json");
    const CommandOutput every = Zim(all);
    ASSERT_EQ(every.status, 0) << every.err;
    const std::vector<std::string> rows = Objects(Member(every.out, "choices"));
    EXPECT_EQ(rows.size(), Circuits().size()) << options[1];
    double last = 0;
    for (const std::string& row : rows) {
      const std::string circuit = Member(row, "circuit");
      std::vector<std::string> own = {"solve", circuit.substr(1, circuit.size() - 2)};
      own.insert(own.end(), options.begin(), options.end());
      own.emplace_back("--json");
      const std::string first = Objects(Member(Zim(own).out, "choices")).at(0);
      // The row is the circuit's own first choice, member for member.
      EXPECT_EQ(row, first) << circuit << " " << options[1];
      const double error = std::fabs(std::stod(Member(row, "error_percent")));
      EXPECT_LE(last, error + 1e-9) << circuit;
      last = error;
    }
  }
  // With a part given, every row keeps it.
  for (const std::string& row :
       Objects(Member(Zim({"solve", "all", "--freq", "38k", "--c", "1n", "--json"}).out, "choices"))) {
    EXPECT_EQ(Member(row, "c"), "1e-09") << row;
  }
  // What is for one circuit only is refused.
  EXPECT_EQ(Zim({"solve", "all", "--freq", "1k", "--k", "0.5"}).status, 2);
  EXPECT_EQ(Zim({"solve", "all", "--freq", "1k", "--count", "3"}).status, 2);
}

// ---- Formats ------------------------------------------------------------------------------

TEST(Formats, CsvOnEveryCommandWithRowsAndNotWithJson) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"compare", "4k7", "100n"},
                                             {"solve", "nand", "--freq", "1k"},
                                             {"solve", "all", "--freq", "1k"},
                                             {"table", "nand", "--c", "10n", "--tol", "5"}}) {
    std::vector<std::string> csv = args;
    csv.emplace_back("--csv");
    const CommandOutput out = Zim(csv);
    ASSERT_EQ(out.status, 0) << args[0] << ": " << out.err;
    // RFC 4180: records end with CR LF; the header is the JSON names.
    EXPECT_EQ(out.out.substr(0, out.out.find("\r\n")).find("circuit,k,formula,r,c,frequency,period,screen.frequency"),
              0u)
        << out.out;
    EXPECT_EQ(out.out.find('\n'), out.out.find("\r\n") + 1);
    if (args[0] == "table") {
      EXPECT_NE(out.out.find(",band.low,band.high,"), std::string::npos);
    }
    std::vector<std::string> both = csv;
    both.emplace_back("--json");
    const CommandOutput refused = Zim(both);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("give --csv or --json, not both"), std::string::npos) << refused.err;
  }
  EXPECT_EQ(Zim({"calc", "nand", "1k", "1u", "--csv"}).status, 2);  // one calculation: no rows to give
  EXPECT_EQ(Zim({"solve", "nand", "--freq", "1k", "--r-combine=yes"}).status, 2);
}

}  // namespace
}  // namespace zim
