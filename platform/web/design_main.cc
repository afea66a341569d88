// The browser page's design panel: the command line run on the words of the
// panel's form in the page's language, with its result's table as cells and
// its CSV, the form's choices from the tables, and the circuit a name stands
// for. A module of its own, which the page loads once the screen
// (screen_main.cc) is shown; nothing here waits or draws.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>
#include <vector>

#include "command/command_line.h"
#include "command/commands.h"
#include "command/readers.h"
#include "program/circuits.h"

namespace {

struct Page {
  std::string words;  // the panel's command line, filled by the script
  zim::CommandOutput command;
  std::string text;  // the last text the script reads
};

Page& ThePage() {
  static Page page;
  return page;
}

// The commands the panel runs: the rest stays out of the page.
constexpr const zim::CommandSpec* kPanelCommands[] = {&zim::kSolveCommand, &zim::kCompareCommand, &zim::kCalcCommand,
                                                      &zim::kPlotCommand};

// The page's language as the script names it: 0 English, 1 Russian.
zim::Language LanguageOf(int language) {
  return language == 1 ? zim::Language::kRussian : zim::Language::kEnglish;
}

// The words zim_command_words was given, each up to its 0 byte.
std::vector<std::string> Words() {
  const std::string& words = ThePage().words;
  std::vector<std::string> args;
  std::size_t start = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == '\0') {
      args.emplace_back(words, start, i - start);
      start = i + 1;
    }
  }
  return args;
}

}  // namespace

extern "C" {

// Room for `size` bytes of command-line words, each ended by a 0 byte, which
// the script writes before calling zim_command or zim_circuit.
EMSCRIPTEN_KEEPALIVE char* zim_command_words(int size) {
  ThePage().words.assign(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  return ThePage().words.data();
}

// Runs the command line in the words (UTF-8), in the page's language (see
// LanguageOf); returns its exit status. Its texts are then read with
// zim_command_text.
EMSCRIPTEN_KEEPALIVE int zim_command(int language) {
  Page& page = ThePage();
  zim::CommandContext context;
  context.language = LanguageOf(language);
  context.version = ZIM_VERSION;
  context.table_cells = true;
  context.csv_too = true;
  context.commands = kPanelCommands;
  page.command = zim::RunCommandLine(Words(), context);
  return page.command.status;
}

// The command line's own name of the circuit that the first word names (a
// long or a short name, in any case), or an empty text for none; its length
// through zim_text_size.
EMSCRIPTEN_KEEPALIVE const char* zim_circuit() {
  Page& page = ThePage();
  const std::vector<std::string> words = Words();
  const zim::Circuit* circuit = words.empty() ? nullptr : zim::FindCircuit(words[0]);
  page.text = circuit != nullptr ? std::string(circuit->name) : std::string();
  return page.text.c_str();
}

// The last command's standard output (which 0), standard error (which 1),
// its result's table as cells (which 2, JSON: TableCells in command/render.h)
// or its result as CSV (which 3, "" where the command writes none), UTF-8;
// its length in bytes through zim_text_size.
EMSCRIPTEN_KEEPALIVE const char* zim_command_text(int which) {
  Page& page = ThePage();
  const zim::CommandOutput& command = page.command;
  page.text = which == 0 ? command.out : which == 1 ? command.err : which == 2 ? command.table : command.csv;
  return page.text.c_str();
}

// The form's choices (the circuits, the series) and the options of the
// panel's commands, from the command layer's tables, in the page's language
// (see LanguageOf), as JSON (ChoiceLists in command/readers.h); its length in
// bytes through zim_text_size.
EMSCRIPTEN_KEEPALIVE const char* zim_choices(int language) {
  Page& page = ThePage();
  page.text = zim::ChoiceLists(LanguageOf(language), kPanelCommands);
  return page.text.c_str();
}

// The length in bytes of the text that zim_command_text, zim_circuit or
// zim_choices gave last.
EMSCRIPTEN_KEEPALIVE int zim_text_size() {
  return static_cast<int>(ThePage().text.size());
}

}  // extern "C"
