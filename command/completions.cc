// The shells' completion scripts, made from the tables the help is made
// from: the command table with each command's options and words, the
// circuit table and the series. Each script finds the command among the
// words typed (skipping the options and their values, stopping at "--") and
// offers the command's options, its circuit, help topic or shell by the
// place of the word, and an option's choices (the series, the languages).
#include "command/completions.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "command/commands.h"
#include "command/series.h"
#include "program/circuits.h"

namespace zim {

namespace {

constexpr std::string_view kLanguageOption = "--lang";

std::string Joined(const std::vector<std::string>& items, std::string_view separator = " ") {
  std::string joined;
  for (const std::string& item : items) {
    if (!joined.empty()) joined += separator;
    joined += item;
  }
  return joined;
}

std::vector<std::string> Languages() {
  return {"ru", "en"};
}

std::vector<std::string> ShownCommands() {
  std::vector<std::string> names;
  for (const CommandSpec* command : Commands()) {
    if (!command->hidden) names.emplace_back(command->name);
  }
  return names;
}

// What a word named `name` in a usage line of `command` can be: a circuit
// it takes, a command (help's topic) or a shell by its metavar; a word in
// small letters is itself (help's "circuits", calc's "astable"); a value
// (R, C) nothing.
std::vector<std::string> CandidatesOf(const CommandSpec& command, std::string_view name) {
  std::vector<std::string> candidates;
  if (name == "CIRCUIT") {
    for (const Circuit& circuit : AllCircuits()) {
      if (!command.one_resistor || circuit.resistors == 1) candidates.emplace_back(circuit.name);
    }
  } else if (name == "COMMAND") {
    candidates = ShownCommands();
  } else if (name == "SHELL") {
    candidates.assign(std::begin(kCompletionShells), std::end(kCompletionShells));
  } else if (!name.empty() && name.front() >= 'a' && name.front() <= 'z') {
    candidates.emplace_back(name);
  }
  return candidates;
}

// The candidates of a command's words by their place, from its usage words:
// "CIRCUIT R C | astable R1 R2 C" offers every circuit (and astable) first;
// "[COMMAND | circuits | values]" the commands and the two topics.
std::vector<std::vector<std::string>> PlacesOf(const CommandSpec& command) {
  std::vector<std::vector<std::string>> places;
  std::size_t place = 0;
  std::string_view words = command.words.english;
  while (!words.empty()) {
    const std::size_t blank = words.find(' ');
    std::string_view word = words.substr(0, blank);
    words = blank == std::string_view::npos ? std::string_view() : words.substr(blank + 1);
    if (word == "|") {
      place = 0;  // an alternative starts again at the first word
      continue;
    }
    while (!word.empty() && (word.front() == '[' || word.front() == '(')) word.remove_prefix(1);
    while (!word.empty() && (word.back() == ']' || word.back() == ')')) word.remove_suffix(1);
    if (word.empty()) continue;
    if (places.size() <= place) places.resize(place + 1);
    for (std::string& candidate : CandidatesOf(command, word)) {
      if (std::find(places[place].begin(), places[place].end(), candidate) == places[place].end()) {
        places[place].push_back(std::move(candidate));
      }
    }
    ++place;
  }
  return places;
}

// The options of `command`: its table's that its help shows, the formats it
// writes, the language, its help and the end of the options.
std::vector<std::string> OptionsOf(const CommandSpec& command) {
  std::vector<std::string> options;
  for (const CommandOption& option : command.options) {
    if (option.shown != Shown::kHidden) options.emplace_back(option.option->name);
  }
  if (command.formats != Formats::kText) options.emplace_back("--json");
  if (command.formats == Formats::kCsvAndJson) options.emplace_back("--csv");
  options.emplace_back(kLanguageOption);
  options.emplace_back("--help");
  options.emplace_back("--");
  return options;
}

// The program's own options, before a command.
std::vector<std::string> ProgramOptions() {
  return {"--help", "--version", "--json", "--csv", std::string(kLanguageOption)};
}

// Every option that takes a value (not a flag), of every command, and those
// among them whose value is a series.
std::vector<std::string> ValueOptions(Choices choices) {
  std::vector<std::string> names;
  for (const CommandSpec* command : Commands()) {
    for (const CommandOption& option : command->options) {
      const std::string name(option.option->name);
      const bool wanted = !option.option->flag() && (choices == Choices::kNone || option.option->choices == choices);
      if (wanted && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
  }
  return names;
}

std::vector<std::string> SeriesList() {
  std::vector<std::string> names;
  for (const Series& series : AllSeries()) names.emplace_back(series.name);
  return names;
}

// The commands that take words, each with its words' candidates by place.
struct CommandWords {
  std::string name;
  std::vector<std::string> options;
  std::vector<std::vector<std::string>> places;
};

std::vector<CommandWords> AllCommandWords() {
  std::vector<CommandWords> all;
  for (const CommandSpec* command : Commands()) {
    if (command->hidden) continue;
    CommandWords words{std::string(command->name), OptionsOf(*command), {}};
    words.places = PlacesOf(*command);
    all.push_back(std::move(words));
  }
  return all;
}

// ---- bash ------------------------------------------------------------------

std::string BashScript() {
  const std::string value_options = Joined(ValueOptions(Choices::kNone), "|");
  const std::string series_options = Joined(ValueOptions(Choices::kSeries), "|");
  std::string options_cases;
  std::string words_cases;
  for (const CommandWords& command : AllCommandWords()) {
    options_cases += "      " + command.name + ") words=\"" + Joined(command.options) + "\" ;;\n";
    std::string places;
    for (std::size_t i = 0; i < command.places.size(); ++i) {
      if (command.places[i].empty()) continue;
      places += ' ';
      places += std::to_string(i);
      places += ") words=\"";
      places += Joined(command.places[i]);
      places += "\" ;;";
    }
    if (!places.empty()) words_cases += "      " + command.name + ") case $position in" + places + " esac ;;\n";
  }
  return "# bash completion for zim: its commands, circuits, series and each command's\n"
         "# options. Made by `zim completions bash` from the program's own tables.\n"
         "_zim() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]} command= position=0 ended= option= words= i word\n"
         "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
         "    word=${COMP_WORDS[i]}\n"
         "    if [[ -z $ended ]]; then\n"
         "      case $word in\n"
         "        --) ended=1; continue ;;\n"
         "        =) ((i++)); continue ;;\n"
         "        " +
         std::string(kLanguageOption) + "|" + value_options +
         ") [[ ${COMP_WORDS[i+1]} == = ]] || ((i++)); continue ;;\n"
         "        -*) continue ;;\n"
         "      esac\n"
         "    fi\n"
         "    if [[ -z $command ]]; then command=$word; else ((position++)); fi\n"
         "  done\n"
         "  if [[ -z $ended ]]; then\n"
         "    option=${COMP_WORDS[COMP_CWORD-1]}\n"
         "    if [[ $cur == = ]]; then\n"
         "      cur=\n"
         "    elif [[ $option == = ]]; then\n"
         "      option=${COMP_WORDS[COMP_CWORD-2]}\n"
         "    fi\n"
         "    case $option in\n"
         "      " +
         std::string(kLanguageOption) + ") words=\"" + Joined(Languages()) +
         "\" ;;\n"
         "      " +
         series_options + ") words=\"" + Joined(SeriesList()) +
         "\" ;;\n"
         "      " +
         value_options +
         ") COMPREPLY=(); return ;;\n"
         "      *) option= ;;\n"
         "    esac\n"
         "  fi\n"
         "  if [[ -n $option ]]; then\n"
         "    :\n"
         "  elif [[ -z $ended && $cur == -* ]]; then\n"
         "    case $command in\n"
         "      '') words=\"" +
         Joined(ProgramOptions()) + "\" ;;\n" + options_cases +
         "    esac\n"
         "  else\n"
         "    case $command in\n"
         "      '') words=\"" +
         Joined(ShownCommands()) + "\" ;;\n" + words_cases +
         "    esac\n"
         "  fi\n"
         "  COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
         "}\n"
         "complete -F _zim zim\n";
}

// ---- zsh -------------------------------------------------------------------

std::string ZshScript() {
  const std::string value_options = Joined(ValueOptions(Choices::kNone), "|");
  const std::string series_options = Joined(ValueOptions(Choices::kSeries), "|");
  std::string options_cases;
  std::string words_cases;
  for (const CommandWords& command : AllCommandWords()) {
    options_cases += "    (" + command.name + ") candidates=(" + Joined(command.options) + ") ;;\n";
    for (std::size_t i = 0; i < command.places.size(); ++i) {
      if (command.places[i].empty()) continue;
      words_cases += "    (" + command.name + ") (( position == " + std::to_string(i) + " )) && candidates=(" +
                     Joined(command.places[i]) + ") ;;\n";
    }
  }
  return "#compdef zim\n"
         "# zsh completion for zim: its commands, circuits, series and each command's\n"
         "# options. Made by `zim completions zsh` from the program's own tables.\n"
         "local cur=${words[CURRENT]} command= position=0 ended= option= i word\n"
         "local -a candidates\n"
         "for ((i = 2; i < CURRENT; i++)); do\n"
         "  word=${words[i]}\n"
         "  if [[ -z $ended ]]; then\n"
         "    case $word in\n"
         "      (--) ended=1; continue ;;\n"
         "      (" +
         std::string(kLanguageOption) + "|" + value_options +
         ") ((i++)); continue ;;\n"
         "      (-*) continue ;;\n"
         "    esac\n"
         "  fi\n"
         "  if [[ -z $command ]]; then command=$word; else ((position++)); fi\n"
         "done\n"
         "if [[ -z $ended ]]; then\n"
         "  if [[ $cur == --*=* ]]; then\n"
         "    option=${cur%%=*}\n"
         "    compset -P '*='\n"
         "  else\n"
         "    option=${words[CURRENT-1]}\n"
         "  fi\n"
         "  case $option in\n"
         "    (" +
         std::string(kLanguageOption) + ") candidates=(" + Joined(Languages()) +
         ") ;;\n"
         "    (" +
         series_options + ") candidates=(" + Joined(SeriesList()) +
         ") ;;\n"
         "    (" +
         value_options +
         ") return 1 ;;\n"
         "    (*) option= ;;\n"
         "  esac\n"
         "fi\n"
         "if [[ -n $option ]]; then\n"
         "  :\n"
         "elif [[ -z $ended && $cur == -* ]]; then\n"
         "  case $command in\n"
         "    ('') candidates=(" +
         Joined(ProgramOptions()) + ") ;;\n" + options_cases +
         "  esac\n"
         "else\n"
         "  case $command in\n"
         "    ('') candidates=(" +
         Joined(ShownCommands()) + ") ;;\n" + words_cases +
         "  esac\n"
         "fi\n"
         "compadd -- $candidates\n";
}

// ---- fish ------------------------------------------------------------------

// `text` in fish's single quotes, which take \\ and \' for themselves.
std::string FishQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\\' || c == '\'') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

std::string FishScript() {
  const std::string value_options = Joined(ValueOptions(Choices::kNone));
  const std::string series_options = Joined(ValueOptions(Choices::kSeries));
  std::string commands;
  for (const CommandSpec* command : Commands()) {
    if (command->hidden) continue;
    commands += " " + FishQuoted(std::string(command->name) + "\t" + std::string(command->summary.english));
  }
  std::string options_cases;
  std::string words_cases;
  for (const CommandWords& command : AllCommandWords()) {
    options_cases +=
        "            case " + command.name + "\n                printf '%s\\n' " + Joined(command.options) + "\n";
    for (std::size_t i = 0; i < command.places.size(); ++i) {
      if (command.places[i].empty()) continue;
      words_cases += "        case " + command.name + "\n            test $position -eq " + std::to_string(i) +
                     "; and printf '%s\\n' " + Joined(command.places[i]) + "\n";
    }
  }
  return "# fish completion for zim: its commands, circuits, series and each command's\n"
         "# options. Made by `zim completions fish` from the program's own tables.\n"
         "function __zim_candidates\n"
         "    set -l tokens (commandline -opc)\n"
         "    set -l cur (commandline -ct)\n"
         "    set -e tokens[1]\n"
         "    set -l command\n"
         "    set -l position 0\n"
         "    set -l ended\n"
         "    set -l skip\n"
         "    for word in $tokens\n"
         "        if set -q skip[1]\n"
         "            set -e skip\n"
         "            continue\n"
         "        end\n"
         "        if not set -q ended[1]\n"
         "            switch $word\n"
         "                case --\n"
         "                    set ended 1\n"
         "                    continue\n"
         "                case " +
         std::string(kLanguageOption) + " " + value_options +
         "\n"
         "                    set skip 1\n"
         "                    continue\n"
         "                case '-*'\n"
         "                    continue\n"
         "            end\n"
         "        end\n"
         "        if not set -q command[1]\n"
         "            set command $word\n"
         "        else\n"
         "            set position (math $position + 1)\n"
         "        end\n"
         "    end\n"
         "    if not set -q ended[1]\n"
         "        set -l option $tokens[-1]\n"
         "        set -l prefix ''\n"
         "        if string match -q -- '--*=*' $cur\n"
         "            set option (string split -m 1 = -- $cur)[1]\n"
         "            set prefix $option=\n"
         "        end\n"
         "        switch \"$option\"\n"
         "            case " +
         std::string(kLanguageOption) + "\n                printf '%s\\n' $prefix{" + Joined(Languages(), ",") +
         "}\n"
         "                return\n"
         "            case " +
         series_options + "\n                printf '%s\\n' $prefix{" + Joined(SeriesList(), ",") +
         "}\n"
         "                return\n"
         "            case " +
         value_options +
         "\n"
         "                return\n"
         "        end\n"
         "    end\n"
         "    if not set -q ended[1]; and string match -q -- '-*' $cur\n"
         "        switch \"$command\"\n"
         "            case ''\n"
         "                printf '%s\\n' " +
         Joined(ProgramOptions()) + "\n" + options_cases +
         "        end\n"
         "        return\n"
         "    end\n"
         "    switch \"$command\"\n"
         "        case ''\n"
         "            printf '%s\\n'" +
         commands + "\n" + words_cases +
         "    end\n"
         "end\n"
         "complete -c zim -f -a '(__zim_candidates)'\n";
}

}  // namespace

std::optional<std::string> CompletionScript(std::string_view shell) {
  // In the order of kCompletionShells.
  std::string (*const scripts[])() = {BashScript, ZshScript, FishScript};
  static_assert(std::size(scripts) == std::size(kCompletionShells));
  for (std::size_t i = 0; i < std::size(scripts); ++i) {
    if (shell == kCompletionShells[i]) return scripts[i]();
  }
  return std::nullopt;
}

}  // namespace zim
