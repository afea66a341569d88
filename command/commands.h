// The commands, one row each: the name, its own words, the options it takes
// (from which its usage line and its errors are made), the formats it
// writes, the function that turns a request into an outcome, and its help.
// Each command is a file of its own (command/calc.cc, ...) that defines its
// row; a new command is one more file and one more row in Commands().
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "command/language.h"
#include "command/options.h"
#include "command/request.h"
#include "command/result.h"

namespace zim {

enum class Formats {
  kText,        // text alone (help)
  kJson,        // text or --json
  kCsvAndJson,  // text, --csv or --json
};

struct CommandSpec {
  std::string_view name;
  Phrase words;    // its own words as the usage line shows them: "CIRCUIT R C", "СХЕМА R C"
  int word_count;  // how many it takes; -1, the command checks them itself
  std::span<const CommandOption> options;
  Formats formats;
  Outcome (*run)(const Request& request);
  Phrase summary;                          // a line of the program's help
  std::string (*help)(Language language);  // what it does, with an example
  std::size_t more_words = 0;              // words it may take beyond word_count (the astable's R2)
  bool hidden = false;                     // left out of the help's list and the completions
  bool one_resistor = false;               // takes the circuits with one R1 only (not the astable)
};

extern const CommandSpec kCalcCommand;
extern const CommandSpec kCompareCommand;
extern const CommandSpec kSolveCommand;
extern const CommandSpec kTableCommand;
extern const CommandSpec kPlotCommand;
extern const CommandSpec kCalibrateCommand;
extern const CommandSpec kHelpCommand;
extern const CommandSpec kCompletionsCommand;

// The name of the help command, which `zim --help` runs too.
inline constexpr std::string_view kHelpName = "help";

// The help's topics beside the commands: zim help circuits, zim help values,
// zim help limits.
inline constexpr std::string_view kCircuitsTopic = "circuits";
inline constexpr std::string_view kValuesTopic = "values";
inline constexpr std::string_view kLimitsTopic = "limits";

// Every command, in the order of the help: what the programs offer.
std::span<const CommandSpec* const> Commands();

// The command of a name among `commands`, or nullptr.
const CommandSpec* FindCommand(std::span<const CommandSpec* const> commands, std::string_view name);

// The usage line after "zim ": "calc CIRCUIT R C [--tol TR[,TC]] [--k K] [--json]".
std::string UsageLine(const CommandSpec& command);

// `zim --help`: the program's usage, its commands, circuits and values, and
// how to leave it where it runs.
std::string ProgramHelp(Language language, const CommandContext& context);

// `zim help COMMAND`: the usage line and the help.
std::string CommandHelp(Language language, const CommandSpec& command);

}  // namespace zim
