// Reading the words: --lang anywhere, --help and --version, the command's
// name, then its options and words by its table.
#include "command/request.h"

#include "command/command_status.h"
#include "command/commands.h"
#include "command/output_format.h"
#include "program/circuits.h"

namespace zim {

namespace {

constexpr Phrase kCommandUnknownOption{"{}: unknown option {}", "{}: неизвестный параметр {}"};

// The options that every command takes, wherever they stand before "--":
// the language and the output format.
struct Globals {
  Language language = Language::kEnglish;
  bool json = false;
  bool csv = false;
};

// Takes the options every command takes out of `args`, until "--" (which
// stays, with everything after it, in `words`): --lang, anywhere, sets the
// language of everything that follows.
Read<Globals> ReadGlobals(const std::vector<std::string>& args, Language language, std::vector<std::string>& words) {
  Globals globals;
  globals.language = language;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--") {
      words.insert(words.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    if (args[i] == "--json" || args[i] == "--csv") {
      (args[i] == "--json" ? globals.json : globals.csv) = true;
      continue;
    }
    std::string value;
    if (args[i] == "--lang" && i + 1 < args.size()) {
      value = args[++i];
    } else if (args[i].compare(0, 7, "--lang=") == 0) {
      value = args[i].substr(7);
    } else if (args[i] == "--lang") {
      return {std::nullopt, UsageError(globals.language,
                                       Say(globals.language, {"--lang needs ru or en", "--lang: нужно ru или en"}))};
    } else {
      words.push_back(args[i]);
      continue;
    }
    if (value == "ru") {
      globals.language = Language::kRussian;
    } else if (value == "en") {
      globals.language = Language::kEnglish;
    } else {
      return {std::nullopt,
              UsageError(globals.language,
                         Say(globals.language, {"--lang needs ru or en, not {}", "--lang: нужно ru или en, а не {}"},
                             {QuotedValue(value)}))};
    }
  }
  return {globals, {}};
}

// The format asked for, or the usage error when the command (or the
// program's own --help and --version, `command` null) does not write it.
Read<OutputFormat> FormatOf(const Globals& globals, const CommandSpec* command) {
  const Language language = globals.language;
  const std::string_view name = command != nullptr ? command->name : "zim";
  const Formats formats = command != nullptr ? command->formats : Formats::kText;
  auto refuse = [&](std::string_view option, const Phrase& why) -> Read<OutputFormat> {
    return {
        std::nullopt,
        UsageError(language, Say(language, {"{}: {}: {}", "{}: {}: {}"}, {name, option, Say(language, why, {name})}),
                   command != nullptr ? command->name : std::string_view())};
  };
  if (globals.json && globals.csv) {
    return refuse("--csv", {"give --csv or --json, not both", "укажите --csv или --json, но не оба"});
  }
  if (globals.json && formats == Formats::kText) return refuse("--json", {"{} writes no JSON", "{} не выводит JSON"});
  if (globals.csv && formats == Formats::kText) return refuse("--csv", {"{} writes no CSV", "{} не выводит CSV"});
  if (globals.csv && formats != Formats::kCsvAndJson) {
    return refuse("--csv", {"{} writes text or JSON (--json), not CSV", "{} выводит текст или JSON (--json), не CSV"});
  }
  return {globals.json ? OutputFormat::kJson : globals.csv ? OutputFormat::kCsv : OutputFormat::kText, {}};
}

const CommandOption* OptionOf(const CommandSpec& command, std::string_view name) {
  for (const CommandOption& option : command.options) {
    if (option.option->name == name) return &option;
  }
  return nullptr;
}

// A word that is an option, not a negative number's.
bool LooksLikeOption(const std::string& word) {
  return word.size() > 1 && word[0] == '-' && !(word[1] >= '0' && word[1] <= '9') && word[1] != '.';
}

bool InGroup(Shown shown) {
  return shown == Shown::kChoice || shown == Shown::kChoiceOptional;
}

// An option given that the command would not use with the others given: one
// of two alternatives of a choice group in the command's table (--c and
// --count in solve's "(--c C | --r R | [--c-range ...] [--r-range ...]
// [--count N])"), one whose row says what it is not used with, or one of
// the astable alone given for another circuit (plot's --r1).
std::optional<Outcome> UnusedOption(const Request& request) {
  const CommandSpec& command = *request.command;
  const std::span<const CommandOption> options = command.options;
  // Each row's group and alternative in it (-1: in none): a new group starts
  // after a row outside any, each choice is an alternative of its own, and a
  // run of optional choices is one.
  std::vector<int> group(options.size(), -1);
  std::vector<int> alternative(options.size(), -1);
  int groups = 0;
  int alternatives = 0;
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (!InGroup(options[i].shown)) continue;
    const bool continues = i > 0 && InGroup(options[i - 1].shown);
    if (!continues) ++groups;
    group[i] = groups;
    const bool same =
        continues && options[i].shown == Shown::kChoiceOptional && options[i - 1].shown == Shown::kChoiceOptional;
    if (!same) ++alternatives;
    alternative[i] = alternatives;
  }
  auto row_of = [&](const OptionSpec* option) {
    for (std::size_t i = 0; i < options.size(); ++i) {
      if (options[i].option == option) return i;
    }
    return options.size();
  };
  auto refuse = [&](const OptionSpec& unused, const OptionSpec& with, const std::string& why) {
    return UsageError(request.language,
                      request.Say({"{}: {} is not used with {} ({})", "{}: {} не используется вместе с {} ({})"},
                                  {command.name, unused.name, with.name, why}),
                      command.name);
  };
  // The circuit, when the command's first word names one.
  const Circuit* circuit = std::string_view(command.words.english).starts_with("CIRCUIT") && !request.words.empty()
                               ? FindCircuit(request.words[0])
                               : nullptr;
  const bool two_resistors = circuit != nullptr && circuit->resistors == 2;
  const auto& given = request.options;
  // An option of the astable alone, given for another circuit.
  for (const auto& [option, text] : given) {
    const std::size_t row = row_of(option);
    if (circuit != nullptr && !two_resistors && row < options.size() && options[row].astable_only) {
      return UsageError(request.language, request.Say(kOnlyForTheAstable, {command.name, option->name}), command.name);
    }
  }
  // Each option given against those given before it.
  for (std::size_t j = 0; j < given.size(); ++j) {
    for (std::size_t i = 0; i < j; ++i) {
      const OptionSpec& first = *given[i].first;
      const OptionSpec& second = *given[j].first;
      const std::size_t a = row_of(&first);
      const std::size_t b = row_of(&second);
      if (a >= options.size() || b >= options.size() || a == b) continue;
      if (options[b].unused_with == &first)
        return refuse(second, first, std::string(options[b].why.In(request.language)));
      if (options[a].unused_with == &second)
        return refuse(first, second, std::string(options[a].why.In(request.language)));
      const bool together = two_resistors && (options[a].with_two_resistors || options[b].with_two_resistors);
      if (group[a] >= 0 && group[a] == group[b] && alternative[a] != alternative[b] && !together) {
        // The group's alternatives, as the usage line writes them.
        std::string choices;
        for (std::size_t k = 0; k < options.size(); ++k) {
          if (group[k] != group[a]) continue;
          if (!choices.empty()) choices += alternative[k] == alternative[k - 1] ? ", " : " | ";
          choices += options[k].option->name;
        }
        return refuse(second, first, request.Say({"one of {}", "одно из {}"}, {choices}));
      }
    }
  }
  return std::nullopt;
}

// The words after the command's name: options (--name value, --name=value),
// --help, and the command's own words; after "--" words alone.
Read<Request> ReadCommandWords(Request request, std::span<const std::string> words) {
  const CommandSpec& command = *request.command;
  const Language language = request.language;
  auto refuse = [&](const std::string& word) -> Read<Request> {
    return {std::nullopt, UsageError(language, Say(language, kCommandUnknownOption, {command.name, QuotedValue(word)}),
                                     command.name)};
  };
  bool help = false;
  bool options_ended = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (!options_ended && word == "--") {
      options_ended = true;
      continue;
    }
    if (options_ended || !LooksLikeOption(word)) {
      request.words.push_back(word);
      continue;
    }
    if (word == "--help" || word == "-h") {
      help = true;
      continue;
    }
    if (word.size() <= 2 || word.compare(0, 2, "--") != 0) return refuse(word);
    const std::size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    const CommandOption* option = OptionOf(command, name);
    if (option == nullptr) return refuse(name);
    if (option->option->flag()) {
      if (equals != std::string::npos) {
        return {std::nullopt,
                UsageError(language,
                           Say(language, {"{}: {} takes no value", "{}: {}: значение не нужно"}, {command.name, name}),
                           command.name)};
      }
      request.options.emplace_back(option->option, "");
    } else if (equals != std::string::npos) {
      request.options.emplace_back(option->option, word.substr(equals + 1));
    } else if (i + 1 < words.size() && words[i + 1].compare(0, 2, "--") != 0) {
      request.options.emplace_back(option->option, words[++i]);
    } else {
      return {std::nullopt,
              UsageError(language,
                         Say(language, {"{}: {} needs a value", "{}: {}: не указано значение"}, {command.name, name}),
                         command.name)};
    }
  }
  if (help) return {std::nullopt, {kStatusResult, std::nullopt, CommandHelp(language, command), ""}};
  if (auto unused = UnusedOption(request)) return {std::nullopt, *unused};
  const auto count = static_cast<std::size_t>(command.word_count);
  if (command.word_count >= 0 && request.words.size() > count + command.more_words) {
    return {std::nullopt, UnexpectedWord(request, count + command.more_words)};
  }
  if (command.word_count >= 0 && request.words.size() < count) {
    return {std::nullopt,
            UsageError(language,
                       Say(language, {"{}: usage: zim {}", "{}: запуск: zim {}"}, {command.name, UsageLine(command)}),
                       command.name)};
  }
  return {std::move(request), {}};
}

}  // namespace

const std::string* Request::Get(const OptionSpec& option) const {
  const std::string* text = nullptr;
  for (const auto& [given, value] : options) {
    if (given == &option) text = &value;
  }
  return text;
}

Outcome UnexpectedWord(const Request& request, std::size_t index) {
  const std::string_view name = request.command->name;
  return UsageError(
      request.language,
      request.Say({"{}: unexpected word {}", "{}: лишнее слово {}"}, {name, QuotedValue(request.words[index])}), name);
}

Outcome UsageError(Language language, const std::string& message, std::string_view command) {
  const std::string hint = command.empty() ? "zim --help" : "zim help " + std::string(command);
  return {kStatusUsage, std::nullopt, "",
          "zim: " + message + "\n" + Say(language, {"Try '{}'.", "Подробнее: '{}'."}, {hint}) + "\n"};
}

Read<Request> ReadRequest(const std::vector<std::string>& args, const CommandContext& context) {
  std::vector<std::string> words;
  const Read<Globals> globals = ReadGlobals(args, context.language, words);
  if (!globals) return {std::nullopt, globals.instead};
  const Language language = globals->language;
  // "--" before the command's name ends the options there.
  const bool options_ended = !words.empty() && words[0] == "--";
  if (options_ended) words.erase(words.begin());
  if (words.empty()) {
    return {std::nullopt, UsageError(language, Say(language, {"no command", "не указана команда"}))};
  }
  const std::string& first = words[0];
  if (!options_ended && (first == "--help" || first == "-h" || first == "--version")) {
    if (words.size() > 1) {
      return {std::nullopt, UsageError(language, Say(language, kUnknownOption, {QuotedValue(words[1])}))};
    }
    const Read<OutputFormat> format = FormatOf(*globals, nullptr);
    if (!format) return {std::nullopt, format.instead};
    if (first == "--version") return {std::nullopt, {kStatusResult, std::nullopt, "zim " + context.version + "\n", ""}};
    // The program's help is the help command's, where the front end offers it.
    Request help;
    help.context = &context;
    help.language = language;
    help.command = FindCommand(context.commands, kHelpName);
    if (help.command == nullptr) {
      return {std::nullopt, UsageError(language, Say(language, kUnknownOption, {QuotedValue(first)}))};
    }
    return {std::nullopt, help.command->run(help)};
  }
  Request request;
  request.context = &context;
  request.language = language;
  request.command = FindCommand(context.commands, first);
  if (request.command == nullptr) {
    if (!options_ended && !first.empty() && first[0] == '-') {
      return {std::nullopt, UsageError(language, Say(language, kUnknownOption, {QuotedValue(first)}))};
    }
    return {std::nullopt, UsageError(language, Say(language, kUnknownCommand, {QuotedValue(first)}))};
  }
  const Read<OutputFormat> format = FormatOf(*globals, request.command);
  if (format) {
    request.format = *format;
  } else {
    request.refused_format = format.instead;
  }
  std::vector<std::string> rest(words.begin() + 1, words.end());
  if (options_ended) rest.insert(rest.begin(), "--");
  return ReadCommandWords(std::move(request), rest);
}

}  // namespace zim
