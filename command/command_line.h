// The command line: design commands (calc, compare, solve, calibrate, table,
// help) and the options every program has (--help, --version), as one layer
// of the core that every front end calls (its rooms: README.md, "Layout"). Words in, texts and an exit status
// out: no I/O, no environment read here; what the front end knows of its
// surroundings comes in a CommandContext.
//
// Texts are UTF-8; the front end writes them in the terminal's character set.
// Results go to `out`, diagnostics to `err`; a usage error gives status 2 and
// nothing on `out`; a value that the screens' arithmetic cannot use gives
// status 3 (with --json an object with "stop" on `out` too).
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command/command_status.h"
#include "command/file_reading.h"
#include "command/language.h"

namespace zim {

struct CommandSpec;

// Where the program runs, as its help speaks of it: a terminal (the quit
// key, the manual page) or a Windows console (Ctrl-Break, README.txt).
enum class Platform { kTerminal, kWindowsConsole };

// What the front end tells the layer.
struct CommandContext {
  Language language = Language::kEnglish;   // from the locale; --lang overrides
  std::string version;                      // as `zim --version` shows it: "1.0"
  bool table_cells = false;                 // give the result's table as cells too (a page lays them out)
  Platform platform = Platform::kTerminal;  // where the help says the program runs
  FileReader read_file;                     // reads a file a value names (@FILE); empty without a file system
  bool csv_too = false;  // give the result as CSV too, where the command writes CSV (a page saves it)
  // Whether the output's character set shows a character as itself (one it
  // lacks comes out as a stand-in); every character when not given. A text
  // that lists spellings leaves out those it cannot show (µ in KOI8-R, where
  // u stands for micro).
  std::function<bool(char32_t)> shows = nullptr;
  // The commands the front end offers: every one (Commands() in
  // command/commands.h) in the programs; the page offers those its panel
  // runs, so that the rest (the help's texts, the shells' completions) stays
  // out of it.
  std::span<const CommandSpec* const> commands;
};

struct CommandOutput {
  int status = 0;
  std::string out;    // for standard output, UTF-8
  std::string err;    // for standard error, UTF-8
  std::string table;  // with table_cells: the text view's table as JSON cells (TableCells in command/render.h)
  std::string csv;    // with csv_too: what --csv would write ("" where the command writes no CSV)
};

// Runs the command line `args` (the words after the program's name, UTF-8).
// The front ends run the screens when there are no words; given none, this
// answers as for an unknown command.
CommandOutput RunCommandLine(const std::vector<std::string>& args, const CommandContext& context);

// Writes one text whole to one of the front end's outputs; false when it
// could not, with the reason in `reason` when the system gives one.
using TextWriter = std::function<bool(std::string_view utf8, std::string& reason)>;

// Hands the output to the front end's writers, standard output first, and
// gives the status to end with: the output's own, or 1, with a line saying so
// on standard error, when standard output could not be written.
int DeliverCommandOutput(const CommandOutput& output, const TextWriter& out, const TextWriter& err);

}  // namespace zim
