// Google Benchmark: the cost of one calculation and of one frame.
//
//  - Ne555Calculation: a Session from the main menu through the NE555 with
//    R1 = 10000 and C1 = 1 typed key by key: the sheet, the line entry with
//    its echo, the arithmetic and the result lines.
//  - WriteFrame/...: the frame writer on an 80x25 terminal, for a frame that
//    has not changed, one that differs by a typed character (what most
//    frames are) and one that differs almost everywhere (a new screen).
//  - ShortestDigits/...: the shortest digits of a double, for the values a
//    command's JSON writes (parts, frequencies, periods, errors) and for
//    doubles of any magnitude (random bits, the big integers at their
//    longest); JsonNumberText: the same values' whole JSON text.
//  - PanelKeys/...: what the browser page's design panel runs for the keys
//    of a frequency typed digit by digit, as the page runs it (the table's
//    cells and the CSV too, and the plot where the form gives C), for each
//    form the browser benchmark types in: the time of all six answers.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ansi/frame_writer.h"
#include "command/command_line.h"
#include "command/commands.h"
#include "number/shortest_double.h"
#include "program/session.h"
#include "screen/input.h"

namespace {

// Space leaves the title, CR the instructions, "n" is the NE555.
constexpr std::string_view kToMenu = " \r";
constexpr std::string_view kCalculation = "n10000\r1\r";

void Type(zim::Session& session, std::string_view keys) {
  for (const char key : keys) session.Feed(zim::Input::Key(static_cast<uint8_t>(key)));
}

void Ne555Calculation(benchmark::State& state) {
  for (auto _ : state) {
    zim::Session session;
    session.Start();
    Type(session, kToMenu);
    Type(session, kCalculation);
    benchmark::DoNotOptimize(session.screen());
  }
}
BENCHMARK(Ne555Calculation);

struct Frames {
  zim::Screen menu;
  zim::Screen typing;  // R1 half typed
  zim::Screen typed;   // one more digit
  zim::Screen result;
};

const Frames& SessionFrames() {
  static const Frames frames = [] {
    Frames f;
    zim::Session session;
    session.Start();
    Type(session, kToMenu);
    f.menu = session.screen();
    Type(session, "n100");
    f.typing = session.screen();
    Type(session, "0");
    f.typed = session.screen();
    Type(session, "0\r1\r");
    f.result = session.screen();
    return f;
  }();
  return frames;
}

// Frames `a` and `b` in turn, from what the terminal shows after `a`.
void WriteAlternating(benchmark::State& state, const zim::Screen& a, const zim::Screen& b) {
  const zim::TerminalShape shape{25, 80, true, true, zim::LineFeed::kReturnsToo};
  zim::TerminalState shown;
  zim::WriteFrame(shown, a, shape);
  std::size_t bytes = 0;
  bool odd = false;
  for (auto _ : state) {
    bytes += zim::WriteFrame(shown, odd ? a : b, shape).size();
    odd = !odd;
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

void WriteFrameUnchanged(benchmark::State& state) {
  WriteAlternating(state, SessionFrames().result, SessionFrames().result);
}
void WriteFrameTypedCharacter(benchmark::State& state) {
  WriteAlternating(state, SessionFrames().typing, SessionFrames().typed);
}
void WriteFrameNewScreen(benchmark::State& state) {
  WriteAlternating(state, SessionFrames().menu, SessionFrames().result);
}
BENCHMARK(WriteFrameUnchanged);
BENCHMARK(WriteFrameTypedCharacter);
BENCHMARK(WriteFrameNewScreen);

// What `zim solve ne555 --freq 1k --c 100n --json` writes, and its kind.
const std::vector<double>& CommandValues() {
  static const std::vector<double> values = {0.722,
                                             1000,
                                             7219.999999995911,
                                             7500,
                                             1e-07,
                                             962.6666666660458,
                                             0.001038781163435587,
                                             -3.7333333333954215,
                                             6800,
                                             1061.7647058814764,
                                             0.0009418282548487866,
                                             6.17647058814764};
  return values;
}

// Finite doubles from random bits: every exponent as often.
const std::vector<double>& AnyDoubles() {
  static const std::vector<double> values = [] {
    std::mt19937_64 random(7);
    std::vector<double> v;
    while (v.size() < 1024) {
      const uint64_t bits = random();
      double x = 0;
      std::memcpy(&x, &bits, sizeof x);
      if (x - x == 0) v.push_back(x);  // not an infinity or NaN
    }
    return v;
  }();
  return values;
}

void ShortestDigitsOf(benchmark::State& state, const std::vector<double>& values) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zim::ShortestDigits(values[i]));
    i = (i + 1) % values.size();
  }
}
void ShortestDigitsCommandValues(benchmark::State& state) {
  ShortestDigitsOf(state, CommandValues());
}
void ShortestDigitsAnyDouble(benchmark::State& state) {
  ShortestDigitsOf(state, AnyDoubles());
}
BENCHMARK(ShortestDigitsCommandValues)->Name("ShortestDigits/command_values");
BENCHMARK(ShortestDigitsAnyDouble)->Name("ShortestDigits/any_double");

void JsonNumberTextCommandValues(benchmark::State& state) {
  const std::vector<double>& values = CommandValues();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zim::JsonNumberText(values[i]));
    i = (i + 1) % values.size();
  }
}
BENCHMARK(JsonNumberTextCommandValues)->Name("JsonNumberText/command_values");

// The forms of bench/web_bench.py's panel cases: the command's words but the
// frequency, and the plot's where the form gives C.
struct PanelForm {
  const char* name;
  std::vector<std::string> solve;
  std::vector<std::string> plot;  // empty: no picture
};

const std::vector<PanelForm>& PanelForms() {
  static const std::vector<PanelForm> forms = {
      {"c_given", {"solve", "ne555", "--json", "--c=100n"}, {"plot", "ne555", "--c=100n", "--r-series=E24"}},
      {"neither_part", {"solve", "nand", "--json"}, {}},
      {"neither_part_e192_e96", {"solve", "nand", "--json", "--r-series=E192", "--c-series=E96"}, {}},
      {"astable_duty", {"solve", "astable", "--json", "--duty=60"}, {}},
      {"values_on_hand_joined",
       {"solve", "ne555", "--json", "--c=100n", "--r-values=1k;2k2;3k3;4k7;6k8;8k2;10k;15k;22k;33k;47k;68k",
        "--r-combine"},
       {"plot", "ne555", "--c=100n", "--r-series=E24"}},
      {"every_circuit", {"solve", "all", "--json", "--c=100n"}, {"plot", "all", "--c=100n", "--r-series=E24"}},
      {"astable_c_r1_given", {"solve", "astable", "--json", "--c=100n"}, {"plot", "astable", "--r1=1k", "--c=100n"}},
  };
  return forms;
}

// What the page runs for the form with `typed` in its frequency field.
void RunPanel(const PanelForm& form, const std::string& typed) {
  static const zim::CommandSpec* const kCommands[] = {&zim::kSolveCommand, &zim::kCompareCommand, &zim::kPlotCommand};
  zim::CommandContext context;
  context.version = "bench";
  context.table_cells = true;
  context.csv_too = true;
  context.commands = kCommands;
  for (const std::vector<std::string>* words : {&form.plot, &form.solve}) {
    if (words->empty()) continue;
    std::vector<std::string> args = *words;
    args.push_back("--freq=" + typed);
    benchmark::DoNotOptimize(zim::RunCommandLine(args, context));
  }
}

// The frequency typed key by key, as the browser benchmark types it: an
// iteration is every key's answer, one after the other.
void PanelKeys(benchmark::State& state, const PanelForm& form) {
  const std::string frequency = "1234.5";
  for (auto _ : state) {
    for (std::size_t keys = 1; keys <= frequency.size(); ++keys) RunPanel(form, frequency.substr(0, keys));
  }
  state.counters["keys"] = static_cast<double>(frequency.size());
}

const bool kPanelRegistered = [] {
  for (const PanelForm& form : PanelForms()) {
    benchmark::RegisterBenchmark((std::string("PanelKeys/") + form.name).c_str(), [&form](benchmark::State& state) {
      PanelKeys(state, form);
    })->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
