// The options that take a value, one row each: the name typed and the word
// that stands for its value in a usage line. A command lists the ones it
// takes in its own table (command/commands.h), from which its usage line,
// its unknown-option errors and its missing-option errors are made.
#pragma once

#include <string_view>

#include "command/language.h"

namespace zim {

// What an option's value is chosen from, for the shells' completions.
enum class Choices {
  kNone,    // a value typed (a part, a frequency, a number)
  kSeries,  // the name of a standard series
};

struct OptionSpec {
  std::string_view name;     // "--freq"
  std::string_view metavar;  // "F": the usage line's "--freq F"; empty for a flag, which takes no value
  Choices choices = Choices::kNone;

  bool flag() const { return metavar.empty(); }
};

inline constexpr OptionSpec kFreqOption{"--freq", "F"}, kROption{"--r", "R"}, kCOption{"--c", "C"},
    kKOption{"--k", "K"}, kTolOption{"--tol", "TR[,TC]"}, kRSeriesOption{"--r-series", "S", Choices::kSeries},
    kCSeriesOption{"--c-series", "S", Choices::kSeries}, kSeriesOption{"--series", "S", Choices::kSeries},
    kRRangeOption{"--r-range", "LOW..HIGH"}, kCRangeOption{"--c-range", "LOW..HIGH"}, kCountOption{"--count", "N"},
    kMeasuredOption{"--measured", "F"}, kRValuesOption{"--r-values", "LIST"}, kCValuesOption{"--c-values", "LIST"},
    kRCombineFlag{"--r-combine", ""}, kCCombineFlag{"--c-combine", ""}, kR2Option{"--r2", "R2"},
    kDutyOption{"--duty", "D"}, kDutyTolOption{"--duty-tol", "P"}, kDiodeOption{"--diode", ""}, kR1Option{"--r1", "R1"};

// How a command's usage line shows one of its options.
enum class Shown {
  kRequired,        // --freq F
  kOptional,        // [--k K]
  kChoice,          // one of a group in parentheses: (--c C | --r R | ...)
  kChoiceOptional,  // the group's last choice, made of optional ones: ... | [--count N])
  kHidden,          // taken, not shown
};

// One option of a command's table. Given with an option it is not used
// with, it is a usage error that says why; so are two alternatives of one
// choice group (kChoice, kChoiceOptional) given together.
struct CommandOption {
  const OptionSpec* option;
  Shown shown;
  bool line_after = false;                  // the usage line goes on on a new line after it
  const OptionSpec* unused_with = nullptr;  // an option it is not used with
  Phrase why = {};                          // why not
  // Used with every other choice of its group when the command's circuit
  // has two resistors (the astable's R1 and R2 come from --r-range, counted
  // by --count, whatever C1 is).
  bool with_two_resistors = false;
  // Taken for the astable alone: given with another circuit it is refused,
  // as an option that circuit would not use.
  bool astable_only = false;
};

// Why one's own values (--r-values, --c-values) are not used with a series
// for the same part.
inline constexpr Phrase kInPlaceOfASeries{"one's own values take the place of a series", "свои значения заменяют ряд"};

// The options of one calculation for given parts (calc, compare): the
// tolerances and the constant.
inline constexpr CommandOption kCalculationOptions[] = {
    {&kTolOption, Shown::kOptional},
    {&kKOption, Shown::kOptional},
};

}  // namespace zim
