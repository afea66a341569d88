// Google Benchmark: the cost of one calculation and of one screen flush.
//
//  - Ne555Calculation: RunCalculation on the NE555 sheet with R1 = 10000 and
//    C1 = 1 typed on a scripted device that draws nothing: the sheet, the
//    line entry with its echo, the arithmetic and the result lines.
//  - TerminalPresent/...: zim::Terminal::Present writing to /dev/null, for a
//    frame that has not changed, one that differs by a typed character (what
//    most flushes are) and one that differs almost everywhere (a new screen).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/posix/terminal.h"
#include "program/calculation.h"
#include "program/screens.h"
#include "program/sheets.h"
#include "screen/console.h"

namespace {

// Keys from a list; the screen goes nowhere.
class ScriptedKeys : public zim::ConsoleDevice {
 public:
  void Type(std::string_view cp866) {
    for (const char c : cp866) codes_.push_back(static_cast<unsigned char>(c));
  }
  void Present(const zim::Screen& screen) override {
    ++presents;
    if (record) shown.push_back(screen);
  }
  int ReadCode() override {
    if (codes_.empty()) return -1;
    const int code = codes_.front();
    codes_.pop_front();
    return code;
  }
  // The end of the keys shows as the end of input at the next read only.
  std::optional<zim::StopRequest> PendingStop() override { return std::nullopt; }
  void DropPendingKeys() override { codes_.clear(); }

  long presents = 0;
  bool record = false;
  std::vector<zim::Screen> shown;  // when recording

 private:
  std::deque<int> codes_;
};

void Ne555Calculation(benchmark::State& state) {
  ScriptedKeys keys;
  zim::Console console(keys);
  console.SetBackgroundColor(1);
  zim::CircuitValues values;
  for (auto _ : state) {
    keys.Type("10000\r1\r");
    zim::RunCalculation(console, zim::Ne555Sheet(), values);
    benchmark::DoNotOptimize(values);
  }
  state.counters["flushes"] =
      benchmark::Counter(static_cast<double>(keys.presents), benchmark::Counter::kAvgIterations);
}
BENCHMARK(Ne555Calculation);

// The screens a session shows, as the console draws them.
struct Frames {
  zim::Screen menu;
  zim::Screen ne555_typing;  // R1 half typed
  zim::Screen ne555_typed;   // one more digit
  zim::Screen ne555_result;
};

const Frames& SessionFrames() {
  static const Frames frames = [] {
    Frames f;
    ScriptedKeys keys;
    zim::Console console(keys);
    console.SetBackgroundColor(1);
    zim::ShowMainMenu(console);
    f.menu = console.screen();
    zim::CircuitValues values;
    keys.record = true;
    keys.Type("10000\r1\r");
    zim::RunCalculation(console, zim::Ne555Sheet(), values);
    f.ne555_result = console.screen();
    // A flush comes before every key read: the first shows the R1 prompt,
    // the fourth "100" typed after it, the fifth "1000".
    if (keys.shown.size() < 5) std::abort();
    f.ne555_typing = keys.shown[3];
    f.ne555_typed = keys.shown[4];
    return f;
  }();
  return frames;
}

// Presents `a` and `b` in turn to a terminal on /dev/null.
void PresentAlternating(benchmark::State& state, const zim::Screen& a, const zim::Screen& b) {
  const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int output = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (input < 0 || output < 0) {
    state.SkipWithError("cannot open /dev/null");
    return;
  }
  {
    zim::Terminal terminal(input, output);
    terminal.Present(a);
    bool odd = false;
    for (auto _ : state) {
      terminal.Present(odd ? a : b);
      odd = !odd;
    }
    terminal.Restore();
  }
  close(input);
  close(output);
}

void TerminalPresentUnchanged(benchmark::State& state) {
  PresentAlternating(state, SessionFrames().ne555_result, SessionFrames().ne555_result);
}
void TerminalPresentTypedCharacter(benchmark::State& state) {
  PresentAlternating(state, SessionFrames().ne555_typing, SessionFrames().ne555_typed);
}
void TerminalPresentNewScreen(benchmark::State& state) {
  PresentAlternating(state, SessionFrames().menu, SessionFrames().ne555_result);
}
BENCHMARK(TerminalPresentUnchanged);
BENCHMARK(TerminalPresentTypedCharacter);
BENCHMARK(TerminalPresentNewScreen);

}  // namespace

BENCHMARK_MAIN();
