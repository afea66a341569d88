// The command layer, words in and texts out: each command's text and JSON
// for known answers, the screens and calc finding the same digits for
// random values, solve against a brute-force search, the stops, the usage
// errors, the languages and the help; the astable's commands, and the
// formula that every result names.
#include "command/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "command/astable_design.h"
#include "command/columns.h"
#include "command/design.h"
#include "command/formulas.h"
#include "command/output_format.h"
#include "command/part_search.h"
#include "command/series.h"
#include "command/working_limits.h"
#include "number/decimal_input.h"
#include "number/to_double.h"
#include "program/circuits.h"
#include "support/command_run.h"
#include "support/core_session.h"

namespace zim {
namespace {

using zim_test::Member;
using zim_test::NumberMember;
using zim_test::RowText;
using zim_test::RunKeys;
using zim_test::Zim;

bool IsAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// ---- Known answers -------------------------------------------------------------

struct KnownAnswer {
  const char* circuit;
  const char* r;
  const char* c;
  const char* frequency;  // the screen's digits
  const char* period;
  double k;
};

// The 4700 ohm / 0.1 uF example in every spelling, and the screens' own
// examples.
const KnownAnswer kKnown[] = {
    {"nand", "4700", "0.1", "1106.38", "0.0009", 0.52},  {"nand", "4k7", "100n", "1106.38", "0.0009", 0.52},
    {"nor", "4,7к", "100нФ", "936.17", "0.0011", 0.44},  {"inverter", "4.7kOhm", "0.1uF", "1021.28", "0.0010", 0.48},
    {"inv", "4K7", "100n", "1021.28", "0.0010", 0.48},   {"ne555", "10k", "1", "72.20", "0.0139", 0.722},
    {"555", "1M", "1u", "0.72", "1.3850", 0.722},        {"multivibrator", "10000", "1", "72.15", "0.0139", 0.693},
    {"mv", "100k", "10n", "721.50", "0.0014", 0.693},    {"nand", "100k", "1", "5.20", "0.1923", 0.52},
    {"ne555", "1k", "1n", "722000.00", "0.0000", 0.722},
};

class CalcKnownAnswer : public ::testing::TestWithParam<KnownAnswer> {};

TEST_P(CalcKnownAnswer, TextShowsTheScreenDigitsAndTheScaledValues) {
  const KnownAnswer& c = GetParam();
  const CommandOutput output = Zim({"calc", c.circuit, c.r, c.c});
  EXPECT_EQ(output.status, 0);
  EXPECT_EQ(output.err, "");
  EXPECT_NE(output.out.find(std::string(" ") + c.frequency + " Hz"), std::string::npos) << output.out;
  EXPECT_NE(output.out.find(std::string(" ") + c.period + " s"), std::string::npos) << output.out;
  EXPECT_TRUE(IsAscii(output.out)) << output.out;
}

TEST_P(CalcKnownAnswer, JsonHasTheFixedNames) {
  const KnownAnswer& c = GetParam();
  const CommandOutput output = Zim({"calc", c.circuit, c.r, c.c, "--json"});
  ASSERT_EQ(output.status, 0) << output.err;
  const std::string& json = output.out;
  EXPECT_EQ(json.front(), '{');
  EXPECT_EQ(json.back(), '\n');
  EXPECT_EQ(Member(json, "circuit"), "\"" + std::string(FindCircuit(c.circuit)->name) + "\"");
  EXPECT_EQ(NumberMember(json, "k"), c.k);
  const double r = NumberMember(json, "r");
  const double farads = NumberMember(json, "c");
  EXPECT_EQ(r, ReadValue(c.r, Quantity::kResistance).value->si_double);
  EXPECT_EQ(farads, ReadValue(c.c, Quantity::kCapacitance).value->si_double);
  // The doubles agree with the formula to the stored format's precision.
  const double f = NumberMember(json, "frequency");
  const double t = NumberMember(json, "period");
  const bool period_first = FindCircuit(c.circuit)->sheet().formula == Formula::PeriodFirst;
  const double expected = period_first ? 1 / (r * farads * 2 * c.k) : c.k / (r * farads);
  EXPECT_NEAR(f / expected, 1, 1e-11);
  EXPECT_NEAR(f * t, 1, 1e-11);
  const std::string screen = Member(json, "screen");
  EXPECT_EQ(Member(screen, "frequency"), "\"" + std::string(c.frequency) + "\"");
  EXPECT_EQ(Member(screen, "period"), "\"" + std::string(c.period) + "\"");
}

INSTANTIATE_TEST_SUITE_P(Table, CalcKnownAnswer, ::testing::ValuesIn(kKnown));

TEST(CalcTest, ScaledValuesHaveFourDigitsAndThePrefix) {
  const CommandOutput output = Zim({"calc", "nand", "4k7", "100n"});
  EXPECT_NE(output.out.find("1.106 kHz"), std::string::npos) << output.out;
  EXPECT_NE(output.out.find("903.8 us"), std::string::npos) << output.out;
  EXPECT_NE(output.out.find("R1 = 4.7 kOhm, C1 = 100 nF"), std::string::npos) << output.out;
  // A period under 0.00005 s is "0.0000" on the screen; scaled it is readable.
  const CommandOutput fast = Zim({"calc", "ne555", "1k", "1n"});
  EXPECT_NE(fast.out.find("0.0000 s"), std::string::npos) << fast.out;
  EXPECT_NE(fast.out.find("1.385 us"), std::string::npos) << fast.out;
}

TEST(ScaledTextTest, PrefixesAndRounding) {
  struct Case {
    double x;
    Unit unit;
    const char* english;
    const char* russian;
  };
  const Case cases[] = {
      {1106.38, Unit::kHertz, "1.106 kHz", "1.106 кГц"},    {0.01385, Unit::kSecond, "13.85 ms", "13.85 мс"},
      {0.0009044, Unit::kSecond, "904.4 us", "904.4 мкс"},  {999.96, Unit::kHertz, "1.000 kHz", "1.000 кГц"},
      {72.2, Unit::kHertz, "72.20 Hz", "72.20 Гц"},         {4.7e-11, Unit::kFarad, "47.00 pF", "47.00 пФ"},
      {2.2e6, Unit::kOhm, "2.200 MOhm", "2.200 МОм"},       {0, Unit::kHertz, "0 Hz", "0 Гц"},
      {1e-15, Unit::kSecond, "1.000e-15 s", "1.000e-15 с"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaledText(c.x, c.unit, Language::kEnglish), c.english);
    EXPECT_EQ(ScaledText(c.x, c.unit, Language::kRussian), c.russian);
  }
}

TEST(JsonNumberTest, ShortestDigitsThatReadBack) {
  EXPECT_EQ(JsonNumber(0.52), "0.52");
  EXPECT_EQ(JsonNumber(4700), "4700");
  EXPECT_EQ(JsonNumber(0.1), "0.1");
  EXPECT_EQ(JsonNumber(std::numeric_limits<double>::infinity()), "null");
  std::mt19937_64 random(3);
  for (int i = 0; i < 20000; ++i) {
    const double x = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 200) - 150);
    const std::string text = JsonNumber(x);
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), x) << text;
    // No shorter form reads back.
    char shorter[40];
    std::snprintf(shorter, sizeof shorter, "%.*g", 14, x);
    if (std::strtod(shorter, nullptr) != x) {
      const std::size_t digits = std::count_if(
          text.begin(),
          text.begin() + static_cast<long>(text.find_first_of("e") == std::string::npos ? text.size() : text.find('e')),
          [](char ch) { return ch >= '0' && ch <= '9'; });
      ASSERT_GE(digits, 15u) << text;
    }
  }
}

// ---- The screens and calc agree ---------------------------------------------------

// The keys from the main menu into each calculator, by circuit.
const char* MenuKeys(std::string_view circuit) {
  if (circuit == "nand") return "La";
  if (circuit == "nor") return "Lb";
  if (circuit == "inverter") return "Lc";
  if (circuit == "ne555") return "N";
  return "S";
}

std::string ScreenNumberAfter(const Screen& screen, const std::string& label, const std::string& unit) {
  for (int row = kScreenRows; row >= 1; --row) {
    const std::string text = RowText(screen, row);
    if (text.rfind(label, 0) != 0) continue;
    std::string number = text.substr(label.size(), text.size() - label.size() - unit.size());
    number.erase(0, number.find_first_not_of(' '));
    return number;
  }
  return "<no result line>";
}

// A random positive decimal of a few digits with a random exponent, as the
// screen reads it.
std::string RandomWord(std::mt19937_64& random, int low_exponent, int high_exponent) {
  const int digits = static_cast<int>(random() % 6) + 1;
  std::string word;
  for (int i = 0; i < digits; ++i) word += static_cast<char>('0' + (i == 0 ? random() % 9 + 1 : random() % 10));
  const int exponent =
      low_exponent + static_cast<int>(random() % static_cast<uint64_t>(high_exponent - low_exponent + 1));
  if (random() % 2 == 0) return word + "E" + std::to_string(exponent);
  // The same kind of value with a point in it.
  const std::size_t point = random() % (word.size() + 1);
  return word.substr(0, point) + "." + word.substr(point) + "E" + std::to_string(exponent);
}

TEST(ScreensAndCalcTest, FindTheSameDigitsForRandomValues) {
  std::mt19937_64 random(2026);
  for (int i = 0; i < 400; ++i) {
    const Circuit& circuit = Circuits()[random() % Circuits().size()];
    const std::string r = RandomWord(random, -2, 8);
    const std::string c = RandomWord(random, -8, 3);
    const Session session = RunKeys(std::string(" \r") + MenuKeys(circuit.name) + r + "\r" + c + "\r");
    const CommandOutput output = Zim({"calc", std::string(circuit.name), r, c, "--json"});
    const std::string what = std::string(circuit.name) + " " + r + " " + c;
    if (session.state() == FlowState::Stopped) {
      // The screen's stop is the command's.
      EXPECT_EQ(output.status, 3) << what;
      EXPECT_EQ(Member(output.out, "stop"), std::to_string(session.exit_status())) << what;
      continue;
    }
    ASSERT_EQ(session.state(), FlowState::ReturnKeyWait) << what;
    ASSERT_EQ(output.status, 0) << what << ": " << output.err;
    const std::string screen = Member(output.out, "screen");
    EXPECT_EQ(Member(screen, "frequency"), "\"" + ScreenNumberAfter(session.screen(), " Частота равна =", "Hz") + "\"")
        << what;
    EXPECT_EQ(Member(screen, "period"), "\"" + ScreenNumberAfter(session.screen(), " Период равен =", "секунд") + "\"")
        << what;
  }
}

// A value typed with a prefix gives the digits that its plain form typed on
// the screen gives.
TEST(ScreensAndCalcTest, PrefixedValuesGiveTheDigitsOfTheirScreenForm) {
  struct Case {
    const char* r;
    const char* c;
    const char* screen_r;
    const char* screen_c;
  };
  const Case cases[] = {
      {"4k7", "100n", "4700", "0.1"},   {"3R3", "2n2", "3.3", "0.0022"},        {"1M5", "47p", "1500000", "0.000047"},
      {"2,7к", "3,3мк", "2700", "3.3"}, {"0.33M", "1.5F", "330000", "1500000"},
  };
  for (const Case& c : cases) {
    for (const Circuit& circuit : Circuits()) {
      const Session session =
          RunKeys(std::string(" \r") + MenuKeys(circuit.name) + c.screen_r + "\r" + c.screen_c + "\r");
      ASSERT_EQ(session.state(), FlowState::ReturnKeyWait);
      const std::string screen = Member(Zim({"calc", std::string(circuit.name), c.r, c.c, "--json"}).out, "screen");
      EXPECT_EQ(Member(screen, "frequency"),
                "\"" + ScreenNumberAfter(session.screen(), " Частота равна =", "Hz") + "\"")
          << circuit.name << " " << c.r << " " << c.c;
    }
  }
}

// ---- Stops -------------------------------------------------------------------

struct StopCase {
  std::vector<std::string> args;
  int stop;
};

class UnusableValues : public ::testing::TestWithParam<StopCase> {};

TEST_P(UnusableValues, EndWithStatus3AndTheScreensStop) {
  const StopCase& c = GetParam();
  const CommandOutput text = Zim(c.args);
  EXPECT_EQ(text.status, 3);
  EXPECT_EQ(text.out, "");
  EXPECT_NE(text.err.find("run-time error " + std::to_string(c.stop)), std::string::npos) << text.err;
  std::vector<std::string> json_args = c.args;
  json_args.push_back("--json");
  const CommandOutput json = Zim(json_args);
  EXPECT_EQ(json.status, 3);
  EXPECT_EQ(Member(json.out, "stop"), std::to_string(c.stop)) << json.out;
  EXPECT_NE(json.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnusableValues,
    ::testing::Values(
        StopCase{{"calc", "nand", "1000", "1E-40"}, 200},   // C1 stored as zero
        StopCase{{"calc", "nand", "1E-40", "1"}, 200},      // R1 stored as zero
        StopCase{{"calc", "nand", "1E39", "1"}, 205},       // R1 too large to store
        StopCase{{"calc", "ne555", "1", "1E39"}, 205},      // C1 too large to store
        StopCase{{"calc", "nand", "0.001", "1E-30"}, 205},  // the quotient for F too large
        StopCase{{"calc", "nand", "1E38", "1E38"}, 200},    // F stored as zero
        StopCase{{"calc", "mv", "1E30", "1E20"}, 205},      // T too large
        StopCase{{"compare", "1000", "1E-40"}, 200}, StopCase{{"solve", "nand", "--freq", "1k", "--c", "1E-40"}, 200},
        StopCase{{"calibrate", "nand", "--r", "1k", "--c", "1E-40", "--measured", "1k"}, 200},
        StopCase{{"table", "nand", "--c", "1E-40"}, 200},
        // A wanted or measured frequency too large to store, or
        // stored as zero, with one part given or neither.
        StopCase{{"solve", "ne555", "--freq", "1E39"}, 205}, StopCase{{"solve", "ne555", "--freq", "1E-40"}, 200},
        StopCase{{"solve", "ne555", "--freq", "1E39", "--c", "100n"}, 205},
        StopCase{{"solve", "mv", "--freq", "1E-40", "--r", "10k"}, 200},
        StopCase{{"calibrate", "nand", "--r", "1k", "--c", "1", "--measured", "1E39"}, 205},
        // The astable: its high time too large, its period stored as zero.
        StopCase{{"calc", "astable", "1E38", "1E38", "2E6"}, 205},
        StopCase{{"calc", "astable", "1E-10", "1E-10", "1E-30"}, 200},
        StopCase{{"solve", "astable", "--freq", "1E39"}, 205},
        StopCase{{"calibrate", "astable", "--r", "1E39", "--r2", "1", "--c", "1", "--measured", "1"}, 205}));

// ---- Usage errors -------------------------------------------------------------

struct UsageCase {
  std::vector<std::string> args;
  const char* err_contains;
};

class UsageErrors : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrors, Status2NothingOnStandardOutput) {
  const UsageCase& c = GetParam();
  for (const bool json : {false, true}) {
    std::vector<std::string> args = c.args;
    if (json) args.push_back("--json");
    const CommandOutput output = Zim(args);
    EXPECT_EQ(output.status, 2) << c.err_contains;
    EXPECT_EQ(output.out, "") << c.err_contains;
    EXPECT_NE(output.err.find(c.err_contains), std::string::npos) << output.err;
    EXPECT_EQ(output.err.rfind("zim: ", 0), 0u) << output.err;
    EXPECT_TRUE(IsAscii(output.err)) << output.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, UsageErrors,
    ::testing::Values(
        UsageCase{{"calc", "nand", "4x7", "100n"}, "R '4x7' is not a resistance (4700, 4.7E3"},
        UsageCase{{"calc", "nand", "4k7", "1,5,"}, "C '1,5,' is not a capacitance (100n,"},
        UsageCase{{"calc", "nand", "0", "1"}, "R '0': a resistance must be greater than zero"},
        UsageCase{{"calc", "nand", "1k", "-1"}, "C '-1': a capacitance must be greater than zero"},
        UsageCase{{"calc", "nand", "1k"}, "calc: usage: zim calc CIRCUIT R C"},
        UsageCase{{"calc", "nand", "1k", "1", "2"}, "calc: unexpected word '2'"},
        UsageCase{{"calc", "xor", "1k", "1"}, "unknown circuit 'xor'"},
        UsageCase{{"calc", "nand", "1k", "1", "--freq", "1"}, "calc: unknown option '--freq'"},
        UsageCase{{"calc", "nand", "1k", "1", "--k"}, "calc: --k needs a value"},
        UsageCase{{"calc", "nand", "1k", "1", "--k", "-1"}, "--k '-1' is not a positive number"},
        UsageCase{{"calc", "nand", "1k", "1", "--tol", "100"}, "--tol '100' is not TR[,TC]"},
        UsageCase{{"calc", "nand", "1k", "1", "-x"}, "unknown option '-x'"},
        UsageCase{{"solve", "nand", "--c", "1u"}, "solve: missing --freq"},
        UsageCase{{"solve", "nand", "--freq", "0", "--c", "1u"}, "--freq '0': a frequency must be greater than zero"},
        UsageCase{{"solve", "nand", "--freq", "1k", "--c", "1u", "--r", "1k"}, "solve: --r is not used with --c"},
        UsageCase{{"solve", "nand", "--freq", "1k", "--series", "E25"}, "--series 'E25': unknown series"},
        UsageCase{{"solve", "nand", "--freq", "1k", "--r-range", "1M..1k"}, "the low end is above the high end"},
        UsageCase{{"solve", "nand", "--freq", "1k", "--c-range", "1u"}, "is not a range LOW..HIGH"},
        UsageCase{{"solve", "nand", "--freq", "1k", "--r-range", "1k.."}, "--r-range '1k..' is not a range LOW..HIGH"},
        UsageCase{{"table", "nand", "--c", "1u", "--r-range", "1E-20..1E20"}, "spans more than 30 decades"},
        UsageCase{{"solve", "nand", "--freq", "1k", "--count", "0"},
                  "--count '0' is not a whole number from 1 to 100000"},
        UsageCase{{"solve", "nand", "--freq", "1k", "--count", "100001"}, "from 1 to 100000"},
        UsageCase{{"table", "nand"}, "table: missing --c"},
        UsageCase{{"plot", "nand", "--freq", "1k"}, "plot: missing --c"},
        UsageCase{{"plot", "astable", "--c", "1u"}, "plot: missing --r1"},
        UsageCase{{"plot", "astable", "--c", "1u", "--r1", "0"}, "--r1 '0': a resistance must be greater than zero"},
        UsageCase{{"plot", "nand", "--c", "1u", "--r1", "1k"}, "plot: --r1 is for the astable only"},
        UsageCase{{"plot", "ne555", "--r1=1k", "--c", "1u", "--freq", "x"}, "plot: --r1 is for the astable only"},
        UsageCase{{"plot", "ne555", "--c", "1u", "--diode"}, "plot: --diode is for the astable only"},
        UsageCase{{"plot", "ne555", "--c", "1u", "--r-values", "1k", "--r-series", "E12"},
                  "plot: --r-values is not used with --r-series (one's own values take the place of a series)"},
        UsageCase{{"plot", "astable", "--r1", "1k", "--c", "1u", "--r-values", "1k;2x2"},
                  "--r-values: '2x2' is not a resistance"},
        UsageCase{{"plot", "nand", "--c", "1u", "--r-values", " ; "}, "--r-values: no values"},
        UsageCase{{"plot", "nand", "--c", "1u", "--r-range", "1M..1k"}, "the low end is above the high end"},
        UsageCase{{"calibrate", "nand", "--r", "1k", "--c", "1"}, "calibrate: missing --measured"},
        UsageCase{{"compare", "1k"}, "compare: usage:"}, UsageCase{{"frobnicate"}, "unknown command 'frobnicate'"},
        UsageCase{{"--frobnicate"}, "unknown option '--frobnicate'"},
        UsageCase{{"--lang", "de", "calc"}, "--lang needs ru or en"},
        UsageCase{{"help", "frobnicate"}, "unknown command 'frobnicate'"},
        // The astable's words and options.
        UsageCase{{"calc", "astable", "1k", "100n"}, "calc: the astable takes R1, R2 and C"},
        UsageCase{{"calc", "astable", "1k", "1k", "1", "2"}, "calc: unexpected word '2'"},
        UsageCase{{"calc", "nand", "1k", "1", "--diode"}, "calc: --diode is for the astable only"},
        UsageCase{{"calc", "astable", "1k", "1k", "1", "--diode=yes"}, "calc: --diode takes no value"},
        UsageCase{{"solve", "nand", "--freq", "1k", "--duty", "60"}, "solve: --duty is for the astable only"},
        UsageCase{{"solve", "ne555", "--freq", "1k", "--duty-tol", "2"}, "solve: --duty-tol is for the astable only"},
        UsageCase{{"solve", "astable", "--freq", "1k", "--duty", "50"},
                  "--duty '50' is not above 50 %: without a diode across R2 the high time is the longer one; "
                  "add --diode"},
        UsageCase{{"solve", "astable", "--freq", "1k", "--duty", "100", "--diode"},
                  "--duty '100' is not a percentage above 0 and below 100"},
        UsageCase{{"solve", "astable", "--freq", "1k", "--duty", "0%", "--diode"}, "--duty '0%' is not"},
        UsageCase{{"solve", "astable", "--freq", "1k", "--duty-tol", "2"}, "solve: --duty-tol needs --duty"},
        UsageCase{{"solve", "astable", "--freq", "1k", "--duty", "60", "--duty-tol", "-1"},
                  "--duty-tol '-1' is not a number of points"},
        UsageCase{{"solve", "astable", "--freq", "1k", "--r", "1k"}, "solve: the astable takes --c or neither"},
        UsageCase{{"table", "astable", "--c", "1u"}, "table: the astable has two resistors"},
        UsageCase{{"calibrate", "astable", "--r", "1k", "--c", "1", "--measured", "1k"}, "calibrate: missing --r2"},
        UsageCase{{"calibrate", "nand", "--r", "1k", "--r2", "1k", "--c", "1", "--measured", "1k"},
                  "calibrate: --r2 is for the astable only"}));

TEST(UsageTest, VersionHelpAndTheirExtraWords) {
  EXPECT_EQ(Zim({"--version"}).out, "zim 1.0\n");
  const CommandOutput help = Zim({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: zim", 0), 0u);
  for (const Circuit& circuit : Circuits()) EXPECT_NE(help.out.find(circuit.name), std::string::npos);
  for (const char* command : {"calc", "compare", "solve", "table", "calibrate", "help"}) {
    EXPECT_NE(help.out.find(std::string("  ") + command + " "), std::string::npos) << command;
    // zim help COMMAND and zim COMMAND --help say the same, with an example.
    const CommandOutput one = Zim({"help", command});
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.out, Zim({command, "--help"}).out);
    EXPECT_NE(one.out.find("Example: zim "), std::string::npos) << one.out;
    EXPECT_TRUE(IsAscii(one.out));
    const CommandOutput russian = Zim({"help", command}, Language::kRussian);
    EXPECT_NE(russian.out.find("Пример: zim "), std::string::npos) << russian.out;
  }
  EXPECT_EQ(Zim({"help"}).out, help.out);
  EXPECT_EQ(Zim({"--version", "extra"}).status, 2);
  EXPECT_EQ(Zim({"-h", "extra"}).err, "zim: unknown option 'extra'\nTry 'zim --help'.\n");
  EXPECT_EQ(Zim({}).status, 2);
}

// ---- Languages -------------------------------------------------------------------

TEST(LanguageTest, RussianFromTheContextAndLangOverrides) {
  const std::vector<std::string> words = {"calc", "ne555", "10к", "1мк"};
  const CommandOutput russian = Zim(words, Language::kRussian);
  EXPECT_NE(russian.out.find("частота"), std::string::npos) << russian.out;
  EXPECT_NE(russian.out.find("72.20 Гц"), std::string::npos) << russian.out;
  EXPECT_NE(russian.out.find("13.85 мс"), std::string::npos) << russian.out;
  std::vector<std::string> english = words;
  english.push_back("--lang");
  english.push_back("en");
  EXPECT_TRUE(IsAscii(Zim(english, Language::kRussian).out));
  std::vector<std::string> lang_first = {"--lang=ru"};
  lang_first.insert(lang_first.end(), words.begin(), words.end());
  EXPECT_EQ(Zim(lang_first).out, russian.out);
  const CommandOutput bad = Zim({"calc", "ne555", "10x", "1"}, Language::kRussian);
  EXPECT_NE(bad.err.find("R '10x' - не сопротивление"), std::string::npos) << bad.err;
}

// Every command's English output, text and JSON, is ASCII.
TEST(LanguageTest, EnglishOutputHasNoCyrillic) {
  const std::vector<std::vector<std::string>> commands = {
      {"calc", "nand", "4к7", "100н", "--tol", "5,10"},
      {"compare", "4к7", "100нФ", "--tol", "1"},
      {"solve", "ne555", "--freq", "1кГц", "--c", "100н", "--tol", "5"},
      {"solve", "ne555", "--freq", "1кГц", "--r", "10к"},
      {"solve", "mv", "--freq", "50", "--series", "E6"},
      {"table", "nor", "--c", "1мк", "--r-range", "1к..10к", "--tol", "5"},
      {"calibrate", "ne555", "--r", "10к", "--c", "1мк", "--measured", "70Гц"},
  };
  for (const auto& args : commands) {
    for (const bool json : {false, true}) {
      std::vector<std::string> words = args;
      if (json) words.push_back("--json");
      const CommandOutput output = Zim(words);
      EXPECT_EQ(output.status, 0) << args[0] << output.err;
      EXPECT_TRUE(IsAscii(output.out)) << output.out;
      const CommandOutput russian = Zim(words, Language::kRussian);
      EXPECT_EQ(russian.status, 0);
      if (json) {
        EXPECT_EQ(russian.out, output.out) << "JSON is the same in every language";
      }
    }
  }
}

// ---- compare, table, tolerance, calibrate -------------------------------------------

TEST(CompareTest, OneRowForEachCircuitAsCalcGivesIt) {
  const CommandOutput output = Zim({"compare", "4k7", "100n", "--json"});
  ASSERT_EQ(output.status, 0);
  const std::string rows = Member(output.out, "rows");
  std::size_t at = 0;
  for (const Circuit& circuit : Circuits()) {
    const std::string calc = Zim({"calc", std::string(circuit.name), "4k7", "100n", "--json"}).out;
    const std::string row = calc.substr(0, calc.size() - 1);  // without the line end
    const std::size_t found = rows.find(row, at);
    EXPECT_NE(found, std::string::npos) << circuit.name;
    at = found;
  }
  const CommandOutput text = Zim({"compare", "4k7", "100n"});
  for (const char* digits : {"1106.38", "936.17", "1021.28"}) {
    EXPECT_NE(text.out.find(digits), std::string::npos) << digits;
  }
}

TEST(TableTest, EveryStandardResistorOfTheRange) {
  const CommandOutput output = Zim({"table", "nand", "--c", "100n", "--json"});
  ASSERT_EQ(output.status, 0);
  const std::string rows = Member(output.out, "rows");
  // E24 from 1 kOhm to 1 MOhm, both ends included: three decades and 1 MOhm.
  std::size_t count = 0;
  for (std::size_t at = rows.find("\"circuit\""); at != std::string::npos; at = rows.find("\"circuit\"", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 3u * 24 + 1);
  EXPECT_NE(rows.find("\"r\":4700,"), std::string::npos);
  EXPECT_NE(rows.find("\"r\":1000000,"), std::string::npos);

  // CSV: the same numbers as calc's JSON, and the screen's digits.
  const CommandOutput csv = Zim({"table", "ne555", "--c", "1u", "--r-range", "10k..12k", "--csv"});
  auto line = [](const char* r, const char* ohms, const char* f, const char* t) {
    const std::string calc = Zim({"calc", "ne555", r, "1u", "--json"}).out;
    return "ne555,0.722,f = 0.722 / (R1 * C1)," + std::string(ohms) + ",1e-06," + Member(calc, "frequency") + "," +
           Member(calc, "period") + "," + f + "," + t + ",\r\n";
  };
  EXPECT_EQ(csv.out, "circuit,k,formula,r,c,frequency,period,screen.frequency,screen.period,warnings\r\n" +
                         line("10k", "10000", "72.20", "0.0139") + line("11k", "11000", "65.64", "0.0152") +
                         line("12k", "12000", "60.17", "0.0166"));
}

TEST(ToleranceTest, BandFromTheLowestToTheHighestFrequency) {
  const std::string json = Zim({"calc", "nand", "4k7", "100n", "--tol", "5,10", "--json"}).out;
  const double f = NumberMember(json, "frequency");
  const std::string band = Member(json, "band");
  // Each end through the stored arithmetic, to its precision of the formula.
  auto near = [](double x, double y) { return std::fabs(x / y - 1) < 1e-11; };
  EXPECT_TRUE(near(NumberMember(band, "low"), f / (1.05 * 1.10))) << band;
  EXPECT_TRUE(near(NumberMember(band, "high"), f / (0.95 * 0.90))) << band;
  // One number is both parts'.
  const std::string both = Member(Zim({"calc", "nand", "4k7", "100n", "--tol", "5%", "--json"}).out, "band");
  EXPECT_TRUE(near(NumberMember(both, "low"), f / (1.05 * 1.05))) << both;
  EXPECT_EQ(Member(Zim({"calc", "nand", "4k7", "100n", "--json"}).out, "band"), "<missing band>");
  const CommandOutput text = Zim({"calc", "nand", "4k7", "100n", "--tol", "5,10"});
  EXPECT_NE(text.out.find("band 957.9 Hz .. 1.294 kHz"), std::string::npos) << text.out;
}

TEST(CalibrateTest, TheMeasuredFrequencyGivesTheConstantBack) {
  for (const Circuit& circuit : Circuits()) {
    const std::string name(circuit.name);
    const std::string calc = Zim({"calc", name, "10k", "1u", "--json"}).out;
    const std::string measured = Member(calc, "frequency");
    const std::string json = Zim({"calibrate", name, "--r", "10k", "--c", "1u", "--measured", measured, "--json"}).out;
    const double book = ToDouble(circuit.sheet().k);
    EXPECT_NEAR(NumberMember(json, "k"), book, book * 1e-11) << name;
    EXPECT_NEAR(NumberMember(json, "ratio"), 1, 1e-11) << name;
  }
  // 70 Hz measured where the book says 72.2: k and ratio 70 / 72.2 lower.
  const std::string json = Zim({"calibrate", "ne555", "--r", "10k", "--c", "1u", "--measured", "70", "--json"}).out;
  EXPECT_NEAR(NumberMember(json, "k"), 0.7, 1e-12);
  EXPECT_NEAR(NumberMember(json, "ratio"), 0.7 / 0.722, 1e-12);
  // The found k, given back with --k, gives the measured frequency.
  const std::string again = Zim({"calc", "ne555", "10k", "1u", "--k", Member(json, "k"), "--json"}).out;
  EXPECT_EQ(Member(Member(again, "screen"), "frequency"), "\"70.00\"");
}

// ---- solve against a brute-force search --------------------------------------------

Value V(const char* text, Quantity quantity) {
  return *ReadValue(text, quantity).value;
}

// Every standard value of the series over many decades, calculated.
std::vector<DesignRow> AllRows(const Design& design, const Series& series, const Value& other, Quantity quantity,
                               double wanted) {
  std::vector<DesignRow> rows;
  const Value low = quantity == Quantity::kResistance ? V("1e-6", quantity) : V("1e-20F", quantity);
  const Value high = quantity == Quantity::kResistance ? V("1e15", quantity) : V("1e6F", quantity);
  for (const ExactDecimal& decimal : SeriesValuesIn(series, low.decimal, high.decimal)) {
    const Value part = ValueOfDecimal(decimal, quantity);
    DesignRow row =
        quantity == Quantity::kResistance ? CalculateRow(design, part, other) : CalculateRow(design, other, part);
    if (row.outcome.stop) continue;
    row.error_percent = ErrorPercent(row, wanted);
    rows.push_back(row);
  }
  return rows;
}

// One to three significant digits times 10^low to 10^high.
std::string ShortWord(std::mt19937_64& random, int low, int high) {
  const int mantissa = static_cast<int>(random() % 999) + 1;
  return std::to_string(mantissa) + "E" +
         std::to_string(low - 2 + static_cast<int>(random() % static_cast<uint64_t>(high - low + 1)));
}

double SmallestError(const std::vector<DesignRow>& rows) {
  double best = INFINITY;
  for (const DesignRow& row : rows) best = std::min(best, std::fabs(row.error_percent));
  return best;
}

TEST(SolveTest, OnePartAgainstEveryStandardValue) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 60; ++i) {
    const Circuit& circuit = Circuits()[random() % Circuits().size()];
    const Design design{&circuit, circuit.sheet().k};
    const Series& series = AllSeries()[random() % AllSeries().size()];
    // Frequencies from about 0.1 Hz to 1 MHz, capacitors from 1 pF to 1000 uF.
    const Value frequency = V(ShortWord(random, -1, 6).c_str(), Quantity::kFrequency);
    const Value c = V(ShortWord(random, -6, 3).c_str(), Quantity::kCapacitance);
    const PartSearch for_r =
        SolvePart(design, frequency, c, Quantity::kResistance, PartSource::OfSeries(series, Quantity::kResistance));
    ASSERT_FALSE(for_r.stop);
    ASSERT_EQ(for_r.choices.size(), 2u);
    const auto all_r = AllRows(design, series, c, Quantity::kResistance, frequency.si_double);
    EXPECT_EQ(std::fabs(for_r.choices[0].row.error_percent), SmallestError(all_r))
        << circuit.name << " " << series.name;
    // The two are neighbours: one gives at least the wanted frequency, the other at most.
    EXPECT_LE(for_r.choices[0].row.error_percent * for_r.choices[1].row.error_percent, 0);
    EXPECT_LE(std::fabs(for_r.choices[0].row.error_percent), std::fabs(for_r.choices[1].row.error_percent));

    const Value r = V(ShortWord(random, 0, 7).c_str(), Quantity::kResistance);
    const PartSearch for_c =
        SolvePart(design, frequency, r, Quantity::kCapacitance, PartSource::OfSeries(series, Quantity::kCapacitance));
    ASSERT_FALSE(for_c.stop);
    ASSERT_EQ(for_c.choices.size(), 2u);
    const auto all_c = AllRows(design, series, r, Quantity::kCapacitance, frequency.si_double);
    EXPECT_EQ(std::fabs(for_c.choices[0].row.error_percent), SmallestError(all_c))
        << circuit.name << " " << series.name;
  }
}

TEST(SolveTest, BothPartsAgainstEveryPairInTheRanges) {
  struct Case {
    const char* circuit;
    const char* frequency;
    const char* r_series;
    const char* c_series;
    const char* r_range[2];
    const char* c_range[2];
  };
  const Case cases[] = {
      {"ne555", "1k", "E24", "E12", {"1k", "1M"}, {"100p", "1000u"}},
      {"mv", "50", "E12", "E6", {"10k", "100k"}, {"1n", "100u"}},
      {"nand", "32768", "E96", "E24", {"1k", "47k"}, {"10p", "10n"}},
      {"nor", "7.3", "E3", "E3", {"1", "1G"}, {"1p", "1F"}},
  };
  // Errors to 1e-9 percent, as the search tells them apart.
  auto key = [](double error) { return std::round(std::fabs(error) * 1e9); };
  for (const Case& c : cases) {
    const Circuit& circuit = *FindCircuit(c.circuit);
    const Design design{&circuit, circuit.sheet().k};
    const Series& r_series = *FindSeries(c.r_series);
    const Series& c_series = *FindSeries(c.c_series);
    const PartSource r_source = PartSource::OfSeries(r_series, Quantity::kResistance);
    const PartSource c_source = PartSource::OfSeries(c_series, Quantity::kCapacitance);
    const PairSources sources{&r_source,
                              &c_source,
                              V(c.r_range[0], Quantity::kResistance),
                              V(c.r_range[1], Quantity::kResistance),
                              V(c.c_range[0], Quantity::kCapacitance),
                              V(c.c_range[1], Quantity::kCapacitance)};
    const Value frequency = V(c.frequency, Quantity::kFrequency);
    const PartSearch search = SolvePair(design, frequency, sources, 1000000);
    // Brute force: for each capacitor the best resistor of the whole series,
    // kept when it lies in the range.
    std::vector<double> expected;
    for (const ExactDecimal& cd : SeriesValuesIn(c_series, sources.c_low.decimal, sources.c_high.decimal)) {
      const Value cv = ValueOfDecimal(cd, Quantity::kCapacitance);
      const auto rows = AllRows(design, r_series, cv, Quantity::kResistance, frequency.si_double);
      const auto best = std::min_element(rows.begin(), rows.end(), [](const DesignRow& a, const DesignRow& b) {
        return std::fabs(a.error_percent) < std::fabs(b.error_percent);
      });
      if (CompareDecimal(best->r.decimal, sources.r_low.decimal) < 0 ||
          CompareDecimal(best->r.decimal, sources.r_high.decimal) > 0) {
        continue;
      }
      expected.push_back(key(best->error_percent));
    }
    std::sort(expected.begin(), expected.end());
    // Each choice stands for itself and its alternatives, of the same R1 * C1,
    // each with its own error.
    std::vector<double> found;
    std::vector<double> shown;
    for (const PartChoice& choice : search.choices) {
      shown.push_back(std::fabs(choice.row.error_percent));
      found.push_back(key(choice.row.error_percent));
      for (const auto& [r, cap] : choice.alternatives) {
        const DesignRow row = CalculateRow(design, ValueOfCandidate(r, Quantity::kResistance),
                                           ValueOfCandidate(cap, Quantity::kCapacitance));
        found.push_back(key(ErrorPercent(row, frequency.si_double)));
      }
    }
    // The smaller error first; errors equal but for the doubles' rounding in
    // any order among themselves.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end(), [](double a, double b) { return a < b - 1e-9; }))
        << c.circuit;
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected) << c.circuit;
    // And the command shows the first of them.
    const CommandOutput json = Zim({"solve", c.circuit, "--freq", c.frequency, "--r-series", c.r_series, "--c-series",
                                    c.c_series, "--r-range", std::string(c.r_range[0]) + ".." + c.r_range[1],
                                    "--c-range", std::string(c.c_range[0]) + ".." + c.c_range[1], "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(Member(json.out, "needed"), "<missing needed>");
    EXPECT_EQ(key(NumberMember(Member(json.out, "choices"), "error_percent")), expected.front());
  }
}

TEST(SolveTest, TextAndJsonOfTheKnownAnswer) {
  const CommandOutput text = Zim({"solve", "ne555", "--freq", "1k", "--c", "100n"});
  ASSERT_EQ(text.status, 0);
  EXPECT_NE(text.out.find("needed R1 = 7.220 kOhm"), std::string::npos) << text.out;
  // 7.5 kOhm gives 962.67 Hz (-3.73 %), 6.8 kOhm 1061.76 Hz (+6.18 %): the smaller error first.
  const std::size_t first = text.out.find("7.5 kOhm");
  const std::size_t second = text.out.find("6.8 kOhm");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_NE(text.out.find("-3.733 %"), std::string::npos);
  EXPECT_NE(text.out.find("+6.176 %"), std::string::npos);

  const std::string json = Zim({"solve", "ne555", "--freq", "1k", "--c", "100n", "--tol", "5", "--json"}).out;
  EXPECT_EQ(NumberMember(json, "frequency"), 1000);
  EXPECT_NEAR(NumberMember(Member(json, "needed"), "r"), 7220, 1e-6);
  const std::string choices = Member(json, "choices");
  EXPECT_EQ(NumberMember(choices, "r"), 7500);
  EXPECT_NE(choices.find("\"band\":{\"low\":"), std::string::npos);
  EXPECT_NEAR(NumberMember(choices, "error_percent"), (962.66666 - 1000) / 10, 1e-3);

  const std::string for_c = Zim({"solve", "ne555", "--freq", "1k", "--r", "7k5", "--c-series", "E6", "--json"}).out;
  EXPECT_NEAR(NumberMember(Member(for_c, "needed"), "c"), 0.722 / (1000 * 7500), 1e-18);
  EXPECT_EQ(NumberMember(Member(for_c, "choices"), "c"), 1e-7);
}

// Pairs of the same R1 * C1 (2.2 nF with 330 kOhm, 22 nF with 33 kOhm, ...)
// are one choice: the pair nearest the middle of the working limits first,
// the others after it in their nearness, whatever the rounding of their
// doubles.
TEST(SolveTest, EqualProductsAreOneChoiceNearestTheMiddleFirst) {
  const std::string json = Zim({"solve", "ne555", "--freq", "1k", "--json"}).out;
  const std::string first = Member(json, "choices");
  std::vector<std::pair<double, double>> pairs = {{NumberMember(first, "r"), NumberMember(first, "c")}};
  const std::string alternatives = Member(first, "alternatives");
  for (std::size_t at = alternatives.find("\"r\":"); at != std::string::npos;
       at = alternatives.find("\"r\":", at + 1)) {
    const std::string one = alternatives.substr(at - 1);
    pairs.emplace_back(NumberMember(one, "r"), NumberMember(one, "c"));
  }
  ASSERT_GE(pairs.size(), 3u) << json;
  const LimitValues& limits = *LimitValuesOf("ne555");
  for (std::size_t i = 1; i < pairs.size(); ++i) {
    EXPECT_NEAR(pairs[i].first * pairs[i].second, pairs[0].first * pairs[0].second, 1e-18) << json;
    EXPECT_LE(DistanceFromMiddle(limits, pairs[i - 1].first, pairs[i - 1].second),
              DistanceFromMiddle(limits, pairs[i].first, pairs[i].second))
        << json;
  }
}

TEST(SolveTest, CountAndRangesIncludeTheirEnds) {
  const std::string json = Zim({"solve", "nand", "--freq", "520", "--count", "3", "--json"}).out;
  const std::string choices = Member(json, "choices");
  std::size_t count = 0;
  for (std::size_t at = choices.find("\"screen\":"); at != std::string::npos;
       at = choices.find("\"screen\":", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 3u) << json;
  // 1 kOhm with 1 uF gives exactly 520 Hz: the range's low end is in it.
  const std::string exact =
      Zim({"solve", "nand", "--freq", "520", "--r-range", "1k..1k", "--c-range", "1u..1u", "--json"}).out;
  EXPECT_EQ(NumberMember(Member(exact, "choices"), "r"), 1000);
}

// ---- Series --------------------------------------------------------------------------

TEST(SeriesTest, ThePublishedTables) {
  const std::size_t counts[] = {3, 6, 12, 24, 48, 96, 192};
  ASSERT_EQ(AllSeries().size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) {
    const Series& series = AllSeries()[i];
    EXPECT_EQ(series.values.size(), counts[i]) << series.name;
    EXPECT_EQ(series.name, "E" + std::to_string(counts[i]));
    EXPECT_TRUE(std::is_sorted(series.values.begin(), series.values.end()));
    EXPECT_EQ(series.values.front(), series.digits == 2 ? 10 : 100);
    // Every value is its geometric step rounded to the series' digits, but
    // for the values the published tables give otherwise (E3 to E24 keep the
    // older rounding of 2.7 ... 4.7 and 8.2; E192 has 9.20 for 9.19).
    const std::map<std::string, std::map<std::size_t, uint16_t>> published = {
        {"E3", {{2, 47}}},
        {"E6", {{3, 33}, {4, 47}}},
        {"E12", {{5, 27}, {6, 33}, {7, 39}, {8, 47}, {11, 82}}},
        {"E24", {{10, 27}, {11, 30}, {12, 33}, {13, 36}, {14, 39}, {15, 43}, {16, 47}, {22, 82}}},
        {"E48", {}},
        {"E96", {}},
        {"E192", {{185, 920}}}};
    const auto& exceptions = published.at(std::string(series.name));
    for (std::size_t j = 0; j < series.values.size(); ++j) {
      const double geometric = std::pow(10.0, series.digits - 1 + static_cast<double>(j) / counts[i]);
      const auto exception = exceptions.find(j);
      const auto want =
          exception != exceptions.end() ? exception->second : static_cast<uint16_t>(std::lround(geometric));
      EXPECT_EQ(series.values[j], want) << series.name << " at " << j;
    }
  }
  // Each series holds every other value of the next, E3 to E24 and E48 to E192.
  for (std::size_t i : {0, 1, 2, 4, 5}) {
    const Series& coarse = AllSeries()[i];
    const Series& fine = AllSeries()[i + 1];
    for (std::size_t j = 0; j < coarse.values.size(); ++j) EXPECT_EQ(coarse.values[j], fine.values[2 * j]);
  }
  auto has = [](const char* name, uint16_t value) {
    const Series& series = *FindSeries(name);
    return std::find(series.values.begin(), series.values.end(), value) != series.values.end();
  };
  // The published values where they differ from rounded geometric steps.
  for (const uint16_t value : {27, 33, 39, 43, 47, 82}) EXPECT_TRUE(has("E24", value)) << value;
  for (const uint16_t value : {26, 32, 46, 83}) EXPECT_FALSE(has("E24", value)) << value;
  EXPECT_TRUE(has("E192", 920));
  EXPECT_FALSE(has("E192", 919));
  for (const uint16_t value : {100, 102, 105, 107, 110, 453, 499, 976}) EXPECT_TRUE(has("E96", value)) << value;
  for (const uint16_t value : {101, 104, 988}) EXPECT_TRUE(has("E192", value)) << value;
  for (const uint16_t value : {101, 104, 988}) EXPECT_FALSE(has("E96", value)) << value;
  EXPECT_EQ(FindSeries("e96"), FindSeries("96"));
  EXPECT_EQ(FindSeries("E25"), nullptr);
}

TEST(SeriesTest, ValuesInARangeAndNeighbours) {
  const Series& e12 = *FindSeries("E12");
  const auto values =
      SeriesValuesIn(e12, V("1k", Quantity::kResistance).decimal, V("10k", Quantity::kResistance).decimal);
  ASSERT_EQ(values.size(), 13u);
  EXPECT_EQ(values.front().Word(), "1000");
  EXPECT_EQ(values[6].Word(), "3300");
  EXPECT_EQ(values.back().Word(), "10000");
  const auto caps =
      SeriesValuesIn(e12, V("100p", Quantity::kCapacitance).decimal, V("1000u", Quantity::kCapacitance).decimal);
  EXPECT_EQ(caps.size(), 7u * 12 + 1);
  EXPECT_EQ(caps.front().Word(), "0.0001");  // in microfarads
  EXPECT_EQ(caps.back().Word(), "1000");

  // Compared exactly: a value a hair off a standard one is not it.
  struct Case {
    const char* x;
    const char* below;
    const char* above;
    const char* equal;  // "" when x is no value of the series
  };
  const Case cases[] = {{"7220", "6800", "8200", ""},
                        {"4700", "3900", "5600", "4700"},
                        {"4699.9999999999999999999999", "3900", "4700", ""},
                        {"4700.0000000000000000000001", "4700", "5600", ""},
                        {"8300", "8200", "10000", ""},
                        {"8200", "6800", "10000", "8200"},
                        {"1000", "820", "1200", "1000"},
                        {"0.0123", "0.012", "0.015", ""},
                        {"999", "820", "1000", ""}};
  for (const Case& c : cases) {
    const SeriesNeighbourhood around = SeriesNeighbours(e12, DecimalRatio(*ReadDecimalWord(c.x)));
    EXPECT_EQ(around.below.Word(), c.below) << c.x;
    EXPECT_EQ(around.equal ? around.equal->Word() : "", c.equal) << c.x;
    EXPECT_EQ(around.above.Word(), c.above) << c.x;
  }
}

// ---- The astable -----------------------------------------------------------------------

TEST(AstableCommandTest, CalcGivesTheTimesAndTheDutyCycle) {
  const CommandOutput text = Zim({"calc", "astable", "1k", "10k", "100n"});
  ASSERT_EQ(text.status, 0) << text.err;
  for (const char* line :
       {"astable (astable on the NE555 timer with two resistors), k = 0.693\n",
        "t_high = 0.693 * (R1 + R2) * C1, t_low = 0.693 * R2 * C1, f = 1 / (t_high + t_low)\n",
        "R1 = 1 kOhm, R2 = 10 kOhm, C1 = 100 nF\n", "frequency  687.14 Hz  687.1 Hz\n",
        "period     0.0015 s   1.455 ms\n", "t_high     762.3 us\n", "t_low      693.0 us\n", "duty       52.38 %\n"}) {
    EXPECT_NE(text.out.find(line), std::string::npos) << line << text.out;
  }
  // The JSON numbers are the stored calculation's, with or without the diode.
  for (const bool diode : {false, true}) {
    std::vector<std::string> args = {"calc", "astable", "1k", "10k", "100n", "--json"};
    if (diode) args.emplace_back("--diode");
    const std::string json = Zim(args).out;
    const AstableRow row = CalculateAstableRow({AstableK(), diode}, V("1k", Quantity::kResistance),
                                               V("10k", Quantity::kResistance), V("100n", Quantity::kCapacitance));
    EXPECT_EQ(NumberMember(json, "r1"), 1000);
    EXPECT_EQ(NumberMember(json, "r2"), 10000);
    EXPECT_EQ(NumberMember(json, "c"), 1e-7);
    EXPECT_EQ(Member(json, "r"), "<missing r>");
    EXPECT_EQ(NumberMember(json, "frequency"), row.frequency);
    EXPECT_EQ(NumberMember(json, "period"), row.period);
    EXPECT_EQ(NumberMember(json, "high"), row.high);
    EXPECT_EQ(NumberMember(json, "low"), row.low);
    EXPECT_EQ(NumberMember(json, "duty_percent"), row.duty_percent);
    EXPECT_EQ(Member(json, "diode"), diode ? "true" : "false");
    EXPECT_NEAR(row.duty_percent, diode ? 100.0 / 11 : 1100.0 / 21, 1e-9);
  }
  // --k scales the frequency as 1 / k, --tol gives the band of both resistors and C.
  const double f = NumberMember(Zim({"calc", "astable", "1k", "10k", "100n", "--json"}).out, "frequency");
  const std::string with_k = Zim({"calc", "astable", "1k", "10k", "100n", "--k", "0.7", "--json"}).out;
  EXPECT_NEAR(NumberMember(with_k, "frequency") / f, 0.693 / 0.7, 1e-11);
  EXPECT_NE(Member(with_k, "formula").find("t_high = 0.7 * (R1 + R2) * C1"), std::string::npos) << with_k;
  const std::string band = Member(Zim({"calc", "astable", "1k", "10k", "100n", "--tol", "5", "--json"}).out, "band");
  EXPECT_NEAR(NumberMember(band, "low"), f / (1.05 * 1.05), 1e-9);
  EXPECT_NEAR(NumberMember(band, "high"), f / (0.95 * 0.95), 1e-9);
}

// The command's choices are the search's over its default candidates: R1
// and R2 from E24, C1 from E12, each within the astable's working limits.
TEST(AstableCommandTest, SolveShowsTheSearchsChoices) {
  const LimitValues& limits = *LimitValuesOf("astable");
  std::vector<Value> resistors;
  for (const ExactDecimal& d : SeriesValuesIn(*FindSeries("E24"), limits.r_low.decimal, limits.r_high.decimal)) {
    resistors.push_back(ValueOfDecimal(d, Quantity::kResistance));
  }
  std::vector<Value> capacitors;
  for (const ExactDecimal& d : SeriesValuesIn(*FindSeries("E12"), limits.c_low.decimal, limits.c_high.decimal)) {
    capacitors.push_back(ValueOfDecimal(d, Quantity::kCapacitance));
  }
  const struct {
    std::vector<std::string> args;
    bool diode;
    std::optional<WantedDuty> duty;
  } cases[] = {
      {{"--freq", "38k", "--duty", "60"}, false, WantedDuty{60, 1}},
      {{"--freq", "1k"}, false, std::nullopt},
      {{"--freq", "440", "--duty", "25", "--duty-tol", "0.5", "--diode"}, true, WantedDuty{25, 0.5}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"solve", "astable", "--json"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandOutput output = Zim(args);
    ASSERT_EQ(output.status, 0) << output.err;
    const AstableSolution expected = SolveAstable({AstableK(), c.diode}, V(c.args[1].c_str(), Quantity::kFrequency),
                                                  {resistors, resistors, capacitors, c.duty, 5});
    const std::string choices = Member(output.out, "choices");
    ASSERT_EQ(expected.choices.size(), 5u);
    std::size_t at = choices.find("{\"circuit\"");
    for (const AstableRow& row : expected.choices) {
      ASSERT_NE(at, std::string::npos) << choices;
      const std::size_t next = choices.find("{\"circuit\"", at + 1);
      const std::string choice = choices.substr(at, next - at);
      EXPECT_EQ(NumberMember(choice, "r1"), row.r1.si_double) << choice;
      EXPECT_EQ(NumberMember(choice, "r2"), row.r2.si_double) << choice;
      EXPECT_EQ(NumberMember(choice, "c"), row.c.si_double) << choice;
      EXPECT_EQ(NumberMember(choice, "error_percent"), row.error_percent) << choice;
      if (c.duty) {
        EXPECT_LE(std::fabs(NumberMember(choice, "duty_percent") - c.duty->percent), c.duty->tolerance + 1e-9);
      }
      at = next;
    }
    EXPECT_EQ(at, std::string::npos) << "five choices";
    EXPECT_EQ(Member(output.out, "diode"), c.diode ? "true" : "false");
  }
  // With --c every choice has that capacitor, and the text shows no C1 column.
  const std::string with_c = Zim({"solve", "astable", "--freq", "38k", "--duty", "60", "--c", "1n", "--json"}).out;
  const std::string choices = Member(with_c, "choices");
  std::size_t count = 0;
  for (std::size_t at = choices.find("\"c\":"); at != std::string::npos; at = choices.find("\"c\":", at + 1)) {
    EXPECT_EQ(std::stod(choices.substr(at + 4)), 1e-9);
    ++count;
  }
  EXPECT_EQ(count, 5u);
  const std::string text = Zim({"solve", "astable", "--freq", "38k", "--duty", "60", "--c", "1n"}).out;
  EXPECT_NE(text.find("\nR1 (E24)  R2 (E24)  frequency, Hz  frequency  duty     error\n"), std::string::npos) << text;
  EXPECT_NE(text.find("wanted 38 kHz, duty 60 % +/- 1, C1 = 1 nF"), std::string::npos) << text;
}

TEST(AstableCommandTest, CalibrateGivesTheConstantBack) {
  const std::string json =
      Zim({"calibrate", "astable", "--r", "1k", "--r2", "10k", "--c", "100n", "--measured", "680", "--json"}).out;
  EXPECT_NEAR(NumberMember(json, "ratio"), NumberMember(json, "k") / 0.693, 1e-12);
  const std::string again = Zim({"calc", "astable", "1k", "10k", "100n", "--k", Member(json, "k"), "--json"}).out;
  EXPECT_EQ(Member(Member(again, "screen"), "frequency"), "\"680.00\"");
  // With the diode the same frequency means another k.
  const std::string diode =
      Zim({"calibrate", "astable", "--r", "1k", "--r2", "10k", "--c", "100n", "--measured", "680", "--diode", "--json"})
          .out;
  const std::string back =
      Zim({"calc", "astable", "1k", "10k", "100n", "--diode", "--k", Member(diode, "k"), "--json"}).out;
  EXPECT_EQ(Member(Member(back, "screen"), "frequency"), "\"680.00\"");
  EXPECT_NE(Member(diode, "k"), Member(json, "k"));
}

// ---- The formula -----------------------------------------------------------------------

// Every text result names its formula on a line of its own, as the JSON's
// formula has it.
TEST(FormulaTest, EveryResultNamesItsFormula) {
  const std::vector<std::vector<std::string>> commands = {
      {"calc", "nand", "4k7", "100n"},
      {"calc", "mv", "10k", "1u", "--k", "0.7"},
      {"calc", "astable", "1k", "10k", "100n", "--diode"},
      {"solve", "ne555", "--freq", "1k", "--c", "100n"},
      {"solve", "mv", "--freq", "50"},
      {"solve", "astable", "--freq", "1k", "--duty", "30", "--diode"},
      {"table", "nor", "--c", "10n", "--r-range", "10k..22k"},
  };
  for (std::vector<std::string> args : commands) {
    const std::string text = Zim(args).out;
    args.emplace_back("--json");
    const std::string formula = Member(Zim(args).out, "formula");
    ASSERT_GT(formula.size(), 2u) << args[1];
    EXPECT_NE(text.find("\n" + formula.substr(1, formula.size() - 2) + "\n"), std::string::npos) << formula << "\n"
                                                                                                 << text;
  }
  // The formulas with the book constants.
  const struct {
    const char* circuit;
    bool diode;
    const char* formula;
  } known[] = {
      {"nand", false, "f = 0.52 / (R1 * C1)"},
      {"inverter", false, "f = 0.48 / (R1 * C1)"},
      {"multivibrator", false, "T = 2 * 0.693 * R1 * C1"},
      {"astable", true, "t_high = 0.693 * R1 * C1, t_low = 0.693 * R2 * C1, f = 1 / (t_high + t_low)"},
  };
  for (const auto& c : known) {
    const Circuit& circuit = *FindCircuit(c.circuit);
    EXPECT_EQ(FormulaText(circuit, KText(circuit.BookConstant()), c.diode), c.formula);
  }
  // compare shows each circuit's formula in its row.
  const std::string compare = Zim({"compare", "4k7", "100n"}).out;
  for (const Circuit& circuit : Circuits()) {
    const std::string formula = FormulaText(circuit, KText(circuit.BookConstant()), false);
    EXPECT_NE(compare.find(std::string(circuit.name) + std::string(15 - circuit.name.size(), ' ') + formula),
              std::string::npos)
        << compare;
  }
}

// calibrate says which way its k moves the frequency.
TEST(FormulaTest, CalibrateSaysWhatItsConstantMeans) {
  const struct {
    std::vector<std::string> args;
    const char* line;
  } cases[] = {
      {{"calibrate", "ne555", "--r", "10k", "--c", "1u", "--measured", "70"},
       "k in f = k / (R1 * C1): a larger k gives a higher frequency\n"},
      {{"calibrate", "mv", "--r", "10k", "--c", "1u", "--measured", "70"},
       "k in T = 2 * k * R1 * C1: a larger k gives a lower frequency\n"},
      {{"calibrate", "astable", "--r", "1k", "--r2", "10k", "--c", "100n", "--measured", "680"},
       "k in t_high = k * (R1 + R2) * C1, t_low = k * R2 * C1, f = 1 / (t_high + t_low): a larger k gives a lower "
       "frequency\n"},
  };
  for (const auto& c : cases) {
    const CommandOutput output = Zim(c.args);
    EXPECT_NE(output.out.find(c.line), std::string::npos) << output.out;
  }
  // And it holds: a larger k, the frequency of the multivibrator goes down.
  const double k693 = NumberMember(Zim({"calc", "mv", "10k", "1u", "--json"}).out, "frequency");
  const double k7 = NumberMember(Zim({"calc", "mv", "10k", "1u", "--k", "0.7", "--json"}).out, "frequency");
  EXPECT_LT(k7, k693);
}

TEST(FormulaTest, HelpCircuitsListsEachWithItsPartsAndFormula) {
  for (const Language language : {Language::kEnglish, Language::kRussian}) {
    const CommandOutput output = Zim({"help", "circuits"}, language);
    ASSERT_EQ(output.status, 0);
    for (const Circuit& circuit : AllCircuits()) {
      const std::string k = KText(circuit.BookConstant());
      const std::string block =
          std::string(circuit.name) + (circuit.short_name.empty() ? "" : " (" + std::string(circuit.short_name) + ")") +
          ": " + std::string(language == Language::kRussian ? circuit.russian : circuit.english) + "\n  " +
          std::string(PartsText(circuit)) + "\n  " + FormulaText(circuit, k, false) + "\n";
      EXPECT_NE(output.out.find(block), std::string::npos) << block << output.out;
    }
    EXPECT_NE(output.out.find("  " + FormulaText(*FindCircuit("astable"), "0.693", true) + "\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace zim
