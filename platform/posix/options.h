// The command line. With no arguments the program runs its screens; the
// options every terminal program is expected to have are answered here,
// before the terminal is touched, and end the program:
//   --help, -h   a short usage on standard output, status 0;
//   --version    "zim" and the version on standard output, status 0;
//   anything else: "zim: unknown option ..." and a hint on standard error,
//   status 2.
// Nothing here changes the terminal's modes or writes an escape sequence.
#pragma once

#include <optional>
#include <string>

#include "screen/exit_status.h"

namespace zim {

struct OptionsOutcome {
  int status = kStatusResult;
  std::string out;  // for standard output
  std::string err;  // for standard error
};

// What the command line asks for: nothing when the screens are to run.
std::optional<OptionsOutcome> ReadOptions(int argc, const char* const* argv);

// Writes the outcome's texts to standard output and standard error.
void WriteOutcome(const OptionsOutcome& outcome);

}  // namespace zim
