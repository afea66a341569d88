// The command line's options and their texts.
#include "platform/posix/options.h"

#include <cstdio>
#include <string_view>

#include "screen/exit_status.h"

#ifndef ZIM_VERSION
#error "ZIM_VERSION must be defined by the build"
#endif

namespace zim {
namespace {

constexpr const char kUsage[] =
    "Usage: zim [--help | --version]\n"
    "\n"
    "A Russian-language calculator for oscillator circuits (CMOS gate RC\n"
    "oscillators, the NE555, the symmetric multivibrator) on an 80x25 colour\n"
    "text screen. With no arguments it runs its screens in the terminal.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "To leave the program at any point press the break key, Ctrl-\\ (the\n"
    "terminal's quit key); after a result any key other than Y ends it.\n"
    "\n"
    "Exit status: 0 after a result; 106 a value is not a number; 200 a\n"
    "division by zero; 205 a value too large; 255 the break key or the end of\n"
    "input; 2 an unknown option; 1 a terminal that cannot show the screen.\n"
    "\n"
    "See man zim for the keys, line editing and scripting through a pipe.\n";

}  // namespace

std::optional<OptionsOutcome> ReadOptions(int argc, const char* const* argv) {
  if (argc <= 1) return std::nullopt;
  const std::string_view first = argv[1] != nullptr ? argv[1] : "";
  // Any other word, and any word after an option, is refused.
  auto unknown = [](std::string_view word) {
    return OptionsOutcome{kStatusUsage, "", "zim: unknown option '" + std::string(word) + "'\nTry 'zim --help'.\n"};
  };
  OptionsOutcome outcome;
  if (first == "--help" || first == "-h") {
    outcome.out = kUsage;
  } else if (first == "--version") {
    outcome.out = std::string("zim ") + ZIM_VERSION + "\n";
  } else {
    return unknown(first);
  }
  if (argc > 2) return unknown(argv[2] != nullptr ? argv[2] : "");
  return outcome;
}

void WriteOutcome(const OptionsOutcome& outcome) {
  if (!outcome.out.empty()) {
    std::fwrite(outcome.out.data(), 1, outcome.out.size(), stdout);
    std::fflush(stdout);
  }
  if (!outcome.err.empty()) {
    std::fwrite(outcome.err.data(), 1, outcome.err.size(), stderr);
    std::fflush(stderr);
  }
}

}  // namespace zim
