// What the words of a command line said, once read: the command, its own
// words, the options given with their texts, the output format and the
// language. Reading checks only the words' form (which options the command
// takes, a value after each); the values are read by the command that uses
// them (command/readers.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command/command_line.h"
#include "command/file_reading.h"
#include "command/language.h"
#include "command/options.h"
#include "command/result.h"

namespace zim {

struct CommandSpec;

enum class OutputFormat { kText, kJson, kCsv };

struct Request {
  const CommandSpec* command = nullptr;
  const CommandContext* context = nullptr;  // what the front end told the layer
  Language language = Language::kEnglish;
  OutputFormat format = OutputFormat::kText;
  std::vector<std::string> words;                                  // the command's own words, in order
  std::vector<std::pair<const OptionSpec*, std::string>> options;  // as given; the last of a name counts
  FileReader read_file;                                            // the front end's, for @FILE; may be empty
  // The usage error of a format the command does not write (--csv to calc),
  // given unless the words or values are refused first.
  std::optional<Outcome> refused_format;

  // The text given with `option`, or nullptr; "" for a flag given.
  const std::string* Get(const OptionSpec& option) const;
  bool Has(const OptionSpec& option) const { return Get(option) != nullptr; }
  // The language's text of `phrase`, its places filled with `words`.
  std::string Say(const Phrase& phrase, std::initializer_list<std::string_view> words = {}) const {
    return zim::Say(language, phrase, words);
  }
};

// Something read from the words, or the outcome that stands instead: a
// usage error, or a text asked for (the help, the version).
template <class T>
struct Read {
  std::optional<T> value;
  Outcome instead;

  explicit operator bool() const { return value.has_value(); }
  const T& operator*() const { return *value; }
  const T* operator->() const { return &*value; }
};

// The words refused by reading and by `zim help`.
// Their places take the word quoted (QuotedValue).
inline constexpr Phrase kUnknownOption{"unknown option {}", "неизвестный параметр {}"};
inline constexpr Phrase kUnknownCommand{"unknown command {}", "неизвестная команда {}"};
// An option of the astable alone given for another circuit: the command's
// name and the option's.
inline constexpr Phrase kOnlyForTheAstable{"{}: {} is for the astable only", "{}: {} - только для astable"};

// A usage error: "zim: " and the message, then where to read more ("zim
// help COMMAND", or "zim --help" without a command) on standard error;
// status 2, nothing on standard output.
Outcome UsageError(Language language, const std::string& message, std::string_view command = {});

// The usage error of the request's word at `index`, one more than its
// command takes.
Outcome UnexpectedWord(const Request& request, std::size_t index);

// The request of the words after the program's name, or the outcome that
// stands instead; `context` outlives the request.
Read<Request> ReadRequest(const std::vector<std::string>& args, const CommandContext& context);

}  // namespace zim
