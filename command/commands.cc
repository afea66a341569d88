// The command table, and the usage lines and help made from it.
#include "command/commands.h"

namespace zim {

namespace {

constexpr const CommandSpec* kCommands[] = {&kCalcCommand, &kCompareCommand,   &kSolveCommand, &kTableCommand,
                                            &kPlotCommand, &kCalibrateCommand, &kHelpCommand,  &kCompletionsCommand};

bool InGroup(Shown shown) {
  return shown == Shown::kChoice || shown == Shown::kChoiceOptional;
}

}  // namespace

std::span<const CommandSpec* const> Commands() {
  return kCommands;
}

const CommandSpec* FindCommand(std::span<const CommandSpec* const> commands, std::string_view name) {
  for (const CommandSpec* command : commands) {
    if (command->name == name) return command;
  }
  return nullptr;
}

std::string UsageLine(const CommandSpec& command) {
  std::string line = std::string(command.name) + " " + std::string(command.words.english);
  const auto options = command.options;
  for (std::size_t i = 0; i < options.size(); ++i) {
    const CommandOption& one = options[i];
    std::string written(one.option->name);
    if (!one.option->flag()) {
      written += ' ';
      written += one.option->metavar;
    }
    const bool opens = InGroup(one.shown) && (i == 0 || !InGroup(options[i - 1].shown));
    const bool after_choice = i > 0 && options[i - 1].shown == Shown::kChoice;
    switch (one.shown) {
      case Shown::kRequired:
        line += " " + written;
        break;
      case Shown::kOptional:
        line += " [" + written + "]";
        break;
      case Shown::kChoice:
        line += (opens ? " (" : " | ") + written;
        break;
      case Shown::kChoiceOptional:
        line += std::string(opens ? " (" : after_choice ? " | " : " ") + "[" + written + "]";
        break;
      case Shown::kHidden:
        break;
    }
    if (InGroup(one.shown) && (i + 1 == options.size() || !InGroup(options[i + 1].shown))) line += ")";
    if (one.line_after) line += "\n     ";
  }
  if (command.formats == Formats::kJson) line += " [--json]";
  if (command.formats == Formats::kCsvAndJson) line += " [--csv | --json]";
  return line;
}

std::string CommandHelp(Language language, const CommandSpec& command) {
  return Say(language, {"Usage: zim {}\n\n{}\n", "Запуск: zim {}\n\n{}\n"},
             {UsageLine(command), command.help(language)});
}

}  // namespace zim
