// The value readers and their messages.
#include "command/readers.h"

#include <algorithm>
#include <cmath>

#include "command/columns.h"
#include "command/command_status.h"
#include "command/commands.h"
#include "command/output_format.h"
#include "number/decimal_input.h"
#include "number/printed_text.h"
#include "number/to_double.h"
#include "program/circuits.h"
#include "screen/utf8.h"

namespace zim {

namespace {

// What a value of each quantity is refused with: the field and the value
// go first, then what is wrong, with that quantity's own forms.
struct QuantityMessages {
  Quantity quantity;
  // Chosen by ReadPart when the reading's problem is kNotPositive. Its single placeholder takes
  // the whole subject: the field, if there is one, and the quoted value.
  Phrase not_positive;
  // Used for any other problem, so it lists the accepted forms instead of naming one particular
  // mistake.
  Phrase not_a_value;
};

// Both languages of a phrase need exactly one placeholder, because ReadPart passes one argument. A
// new quantity needs its own row here, or MessagesOf answers with the resistance texts.
constexpr QuantityMessages kQuantityMessages[] = {
    {Quantity::kResistance,
     {"{}: a resistance must be greater than zero", "{}: сопротивление должно быть больше нуля"},
     {"{} is not a resistance (4700, 4.7E3, 4k7, 4.7k, 1R5, 4.7kOhm; more: zim help values)",
      "{} - не сопротивление (4700, 4.7E3, 4к7, 4,7к, 1R5, 4,7кОм; ещё: zim help values)"}},
    {Quantity::kCapacitance,
     {"{}: a capacitance must be greater than zero", "{}: ёмкость должна быть больше нуля"},
     {"{} is not a capacitance (100n, 2n2, 0.1u, 100nF, or 0.1 in microfarads; more: zim help values)",
      "{} - не ёмкость (100н, 2n2, 0,1мк, 100нФ или 0.1 в микрофарадах; ещё: zim help values)"}},
    {Quantity::kFrequency,
     {"{}: a frequency must be greater than zero", "{}: частота должна быть больше нуля"},
     {"{} is not a frequency (1000, 1k, 1kHz, 2.5MHz; more: zim help values)",
      "{} - не частота (1000, 1к, 1кГц, 2,5МГц; ещё: zim help values)"}},
};

// The reference points into the constant table, so it may be kept. A quantity without a row gets
// the first one.
const QuantityMessages& MessagesOf(Quantity quantity) {
  for (const QuantityMessages& messages : kQuantityMessages) {
    if (messages.quantity == quantity) return messages;
  }
  return kQuantityMessages[0];
}

// A usage error of the request's command.
Outcome Refuse(const Request& request, const std::string& message) {
  // The command is dereferenced here, so a reader that can end in Refuse needs a request whose
  // command is already set.
  return UsageError(request.language, message, request.command->name);
}

// A number option (the constant): the screen's number form with a point or
// a comma, as its decimal and as the screen reads it.
struct PlainNumber {
  // Kept beside the screen's value so that ReadDesign can store the constant as it was typed, in
  // given_k.
  ExactDecimal decimal;
  Extended value;
};

// Takes its text by value because the commas are rewritten in place: "2,5" is parsed as "2.5".
std::optional<PlainNumber> ReadPlainNumber(std::string text) {
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  const auto value = ParseNumberWord(text);
  if (!value) return std::nullopt;
  // The unchecked dereference relies on DecimalOfWord accepting each word that ParseNumberWord has
  // accepted.
  return PlainNumber{*DecimalOfWord(text), *value};
}

// A percentage or a number of points ("5", "5%", "2,5"), not negative.
std::optional<double> Percentage(std::string text) {
  // Drops a single percent sign; whatever remains, even an empty text, is judged by
  // ReadPlainNumber.
  if (!text.empty() && text.back() == '%') text.pop_back();
  const auto value = ReadPlainNumber(text);
  // Zero passes, so a caller that needs more than zero checks that itself, as ReadDuty does for
  // the duty but not for its tolerance.
  if (!value || value->value.negative) return std::nullopt;
  return ToDouble(value->value);
}

// One tolerance in percent ("5", "5%"), from 0 to below 100, as given and
// as its decimal.
std::optional<std::pair<std::string, ExactDecimal>> Percent(std::string part) {
  // Unlike in Percentage, a comma is not turned into a point: in a tolerance it separates the
  // resistor's part from the capacitor's.
  if (!part.empty() && part.back() == '%') part.pop_back();
  const auto value = DecimalOfWord(part);
  // The limit is compared in decimal, with no rounding to a double: 99.99 passes and 100 is
  // refused.
  if (!value || value->negative || CompareDecimal(*value, *DecimalOfWord("100")) >= 0) return std::nullopt;
  return std::make_pair(part, *value);
}

}  // namespace

// There are three results: a wanted duty, success with no duty wanted, and a refusal. The second
// and third differ only in which of the two nested optionals is empty.
Read<std::optional<WantedDuty>> ReadDuty(const Request& request, const AstableDesign& design) {
  const std::string* duty = request.Get(kDutyOption);
  const std::string* tolerance = request.Get(kDutyTolOption);
  if (duty == nullptr) {
    // A tolerance without a duty has nothing to apply to, so it is refused instead of being
    // silently ignored.
    if (tolerance != nullptr) {
      return {std::nullopt,
              Refuse(request, request.Say({"{}: --duty-tol needs --duty", "{}: для --duty-tol нужен --duty"},
                                          {request.command->name}))};
    }
    // The outer optional holds an empty inner one, which means the reading succeeded and no duty
    // was asked for. A plain std::nullopt would empty the outer one, and a caller would take that
    // for a refusal.
    return {std::optional<WantedDuty>(), {}};
  }
  WantedDuty wanted;
  const auto percent = Percentage(*duty);
  // Both ends are excluded. Writing the test as a negated range also refuses a value that compares
  // false with everything, such as a NaN.
  if (!percent || !(*percent > 0 && *percent < 100)) {
    return {std::nullopt, Refuse(request, request.Say({"{} {} is not a percentage above 0 and below 100",
                                                       "{} {} - не процент больше 0 и меньше 100"},
                                                      {kDutyOption.name, QuotedValue(*duty)}))};
  }
  // Comes after the range check, which guarantees that percent holds a value. It also means that 0
  // gets the message about the range and not the advice about a diode.
  if (!DutyReachable(design, *percent)) {
    return {
        std::nullopt,
        Refuse(request,
               request.Say(
                   {"{} {} is not above 50 %: without a diode across R2 the high time is the longer one; add --diode",
                    "{} {} не больше 50 %: без диода параллельно R2 высокий уровень длиннее низкого; добавьте --diode"},
                   {kDutyOption.name, QuotedValue(*duty)}))};
  }
  wanted.percent = *percent;
  if (tolerance != nullptr) {
    const auto points = Percentage(*tolerance);
    if (!points) {
      return {std::nullopt, Refuse(request, request.Say({"{} {} is not a number of points, 0 or more",
                                                         "{} {} - не число пунктов, 0 или больше"},
                                                        {kDutyTolOption.name, QuotedValue(*tolerance)}))};
    }
    // Set only when the option is given; otherwise WantedDuty keeps the tolerance it was
    // constructed with.
    wanted.tolerance = *points;
  }
  return {wanted, {}};
}

Outcome OnlyForTheAstable(const Request& request, const OptionSpec& option) {
  return Refuse(request, request.Say(kOnlyForTheAstable, {request.command->name, option.name}));
}

std::string CircuitNames() {
  std::string names;
  for (const Circuit& circuit : AllCircuits()) names += (names.empty() ? "" : ", ") + std::string(circuit.name);
  return names;
}

// With an empty field the message starts with the quoted value alone. ReadValueList uses that form
// because it puts the list's name in front itself.
Read<Value> ReadPart(const Request& request, std::string_view text, Quantity quantity, std::string_view field) {
  const ValueReading reading = ReadValue(text, quantity);
  if (reading.value) return {reading.value, {}};
  const QuantityMessages& messages = MessagesOf(quantity);
  const Phrase& message = reading.problem == ValueProblem::kNotPositive ? messages.not_positive : messages.not_a_value;
  const std::string subject = field.empty() ? QuotedValue(text) : std::string(field) + " " + QuotedValue(text);
  // The message is put together here and not through Refuse, so its start is known to be "zim: ".
  // ReadValueList inserts the place of a bad value right after that prefix, so the two must change
  // together.
  return {std::nullopt, {kStatusUsage, std::nullopt, "", "zim: " + request.Say(message, {subject}) + "\n"}};
}

// A missing option is refused here; one that is present but unreadable gets ReadPart's message
// with the option's name as its field.
Read<Value> Require(const Request& request, const OptionSpec& option, Quantity quantity) {
  const std::string* text = request.Get(option);
  if (text == nullptr) {
    return {std::nullopt, Refuse(request, request.Say({"{}: missing {}", "{}: не указан параметр {}"},
                                                      {request.command->name, option.name}))};
  }
  return ReadPart(request, *text, quantity, option.name);
}

// Needs at least two words from `first` on, as they are indexed without a check. The first failure
// is returned at once, so when several inputs are bad the resistor's message wins, then the
// capacitor's, then the tolerance's.
Read<GivenParts> ReadGivenParts(const Request& request, std::size_t first, std::string_view r_field) {
  const Read<Value> r = ReadPart(request, request.words[first], Quantity::kResistance, r_field);
  if (!r) return {std::nullopt, r.instead};
  const Read<Value> c = ReadPart(request, request.words[first + 1], Quantity::kCapacitance, "C");
  if (!c) return {std::nullopt, c.instead};
  const Read<std::optional<Tolerance>> tolerance = ReadTolerance(request);
  if (!tolerance) return {std::nullopt, tolerance.instead};
  return {GivenParts{*r, *c, *tolerance}, {}};
}

Read<Design> ReadDesign(const Request& request, std::string_view name) {
  const Circuit* circuit = FindCircuit(name);
  if (circuit == nullptr) {
    return {std::nullopt, Refuse(request, request.Say({"unknown circuit {} ({})", "неизвестная схема {} ({})"},
                                                      {QuotedValue(name), CircuitNames()}))};
  }
  // The circuit's book constant stands unless the option below replaces it, and given_k is filled
  // only in that case.
  Design design{circuit, circuit->BookConstant()};
  if (const std::string* k = request.Get(kKOption)) {
    const auto value = ReadPlainNumber(*k);
    // Zero needs its own test because it does not count as negative.
    if (!value || value->value.IsZero() || value->value.negative) {
      return {std::nullopt,
              Refuse(request, request.Say({"{} {} is not a positive number", "{} {} - не положительное число"},
                                          {kKOption.name, QuotedValue(*k)}))};
    }
    // The two forms of the constant come from the same text and are set together, so that they
    // cannot disagree.
    design.k = value->value;
    design.given_k = value->decimal;
  }
  return {design, {}};
}

Read<std::optional<Tolerance>> ReadTolerance(const Request& request) {
  const std::string* text = request.Get(kTolOption);
  if (text == nullptr) return {std::optional<Tolerance>(), {}};
  // The first comma splits the pair, so "2,5" means 2 % for the resistor and 5 % for the
  // capacitor, not two and a half. A fraction needs a point, as in "2.5,5".
  const std::size_t comma = text->find(',');
  const auto r = Percent(text->substr(0, comma));
  // Without a comma, the substr above took the whole text and the capacitor shares the result: "5"
  // means 5 % for both.
  const auto c = comma == std::string::npos ? r : Percent(text->substr(comma + 1));
  if (!r || !c) {
    return {std::nullopt,
            Refuse(request, request.Say({"{} {} is not TR[,TC] in percent, each from 0 to below 100 (5 or 5,10)",
                                         "{} {} - не TR[,TC] в процентах, каждый от 0 и меньше 100 (5 или 5,10)"},
                                        {kTolOption.name, QuotedValue(*text)}))};
  }
  return {Tolerance{r->first, c->first, r->second, c->second}, {}};
}

Read<SeriesChoice> ReadSeries(const Request& request) {
  SeriesChoice choice{&DefaultResistorSeries(), &DefaultCapacitorSeries()};
  // Keeps the first refusal; once it is set, further calls of `take` do nothing.
  std::optional<Outcome> refused;
  auto take = [&](const OptionSpec& option, const Series*& series) {
    const std::string* name = request.Get(option);
    if (name == nullptr || refused) return;
    // An unknown name leaves a null pointer in the choice. It cannot reach a caller, because
    // `refused` is set with it and is returned in place of the choice.
    series = FindSeries(*name);
    if (series == nullptr) {
      refused = Refuse(request, request.Say({"{} {}: unknown series ({})", "{} {}: неизвестный ряд ({})"},
                                            {option.name, QuotedValue(*name), SeriesNames()}));
    }
  };
  take(kSeriesOption, choice.r);
  // The shared option sets both kinds, and the copy is made only when it was given, so that the
  // capacitors otherwise keep their own default. It must come before the two specific options,
  // which then override it for one kind each.
  if (request.Get(kSeriesOption) != nullptr) choice.c = choice.r;
  take(kRSeriesOption, choice.r);
  take(kCSeriesOption, choice.c);
  if (refused) return {std::nullopt, *refused};
  return {choice, {}};
}

namespace {

// The values of a list: blanks and semicolons between them (the comma is a
// decimal comma), "#" to the end of a line a comment; or, after "@", those
// of the file of that name, the same way. `where` names the list in messages.
Read<std::vector<ExactDecimal>> ReadValueList(const Request& request, const OptionSpec& option, Quantity quantity) {
  // The option must be present, since the pointer is dereferenced unchecked; ReadPartSources asks
  // Has first.
  const std::string& given = *request.Get(option);
  std::string text = given;
  std::string where(option.name);
  if (!given.empty() && given[0] == '@') {
    const std::string name = given.substr(1);
    // The file reader is an empty function where there is no file system, and calling it then
    // would throw.
    if (!request.read_file) {
      return {std::nullopt, Refuse(request, request.Say({"{}: {}: there is no file system here to read it from; "
                                                         "give the values themselves",
                                                         "{}: {}: здесь нет файловой системы, чтобы его прочитать; "
                                                         "укажите сами значения"},
                                                        {option.name, QuotedValue(name)}))};
    }
    FileText file = request.read_file(name);
    if (!file.text) {
      std::string err = "zim: " +
                        request.Say({"{}: cannot read {}: {}", "{}: не удаётся прочитать {}: {}"},
                                    {option.name, QuotedValue(name), file.reason}) +
                        "\n";
      return {std::nullopt, {kStatusUsage, std::nullopt, "", err}};
    }
    // Only `text` is replaced. `given` still refers to the option as typed, so its leading "@" can
    // later tell a file from a typed list.
    text = std::move(*file.text);
    where += " " + QuotedValue(name);
  }
  std::vector<ExactDecimal> values;
  std::size_t line = 1;
  bool comment = false;
  std::string word;
  std::optional<Outcome> refused;
  // Ends the current word and reads it as a value. An empty word is skipped, so a run of
  // separators adds nothing, and after the first refusal the remaining words are ignored.
  auto take = [&] {
    if (word.empty() || refused) return;
    const Read<Value> value = ReadPart(request, word, quantity);
    if (value) {
      values.push_back(value->decimal);
    } else {
      // The value's own message, after where it stands.
      std::string err = value.instead.err;
      const std::string place = request.Say({"{}, line {}: ", "{}, строка {}: "}, {where, std::to_string(line)});
      err.insert(std::string_view("zim: ").size(), given[0] == '@' ? place : where + ": ");
      refused = Outcome{kStatusUsage, std::nullopt, "", err};
    }
    word.clear();
  };
  for (const char ch : text) {
    if (ch == '\n') {
      // The word must be taken before the line is counted, or a bad value at the end of a line
      // would be reported one line too low.
      take();
      ++line;
      comment = false;
    } else if (comment) {
      continue;
    } else if (ch == '#') {
      // The "#" also ends a word it touches: "4k7#spare" gives the value 4k7.
      take();
      comment = true;
    } else if (ch == ' ' || ch == '\t' || ch == '\r' || ch == ';') {
      // The carriage return counts as a separator, so a file with CRLF line ends reads like one
      // with plain newlines.
      take();
    } else {
      // A comma ends up here as part of the word, which keeps "4,7k" a single value.
      word += ch;
    }
  }
  // The last value may have no separator after it, so it is still waiting in `word`.
  take();
  if (refused) return {std::nullopt, *refused};
  // Reached by an empty text or one with nothing but separators and comments.
  if (values.empty()) {
    return {std::nullopt, Refuse(request, request.Say({"{}: no values", "{}: нет значений"}, {where}))};
  }
  return {std::move(values), {}};
}

}  // namespace

Read<PartSources> ReadPartSources(const Request& request, const SeriesChoice& series) {
  struct Kind {
    const OptionSpec& values;
    const OptionSpec& series;
    const OptionSpec& combine;
    Quantity quantity;
    // The series to draw from when no own values are given.
    const Series* standard;
  };
  // The resistor comes first and the capacitor second; the return below picks the sources and
  // names by that order.
  const Kind kinds[] = {{kRValuesOption, kRSeriesOption, kRCombineFlag, Quantity::kResistance, series.r},
                        {kCValuesOption, kCSeriesOption, kCCombineFlag, Quantity::kCapacitance, series.c}};
  std::vector<PartSource> sources;
  std::vector<std::string> names;
  for (const Kind& kind : kinds) {
    // Empty until one of the two branches fills it; both do, so the dereferences after them are
    // valid.
    std::optional<PartSource> source;
    std::string name;
    if (request.Has(kind.values)) {
      Read<std::vector<ExactDecimal>> values = ReadValueList(request, kind.values, kind.quantity);
      if (!values) return {std::nullopt, values.instead};
      source = PartSource::OfList(std::move(*values.value), kind.quantity);
      name = request.Say({"own values", "свои значения"});
    } else {
      source = PartSource::OfSeries(*kind.standard, kind.quantity);
      name = kind.standard->name;
    }
    if (request.Has(kind.combine)) {
      // Applies to a series and to own values alike, so it has to follow the branches that make
      // the source.
      source = source->Combining();
      name += request.Say({" + pairs", " + пары"});
    }
    sources.push_back(std::move(*source));
    names.push_back(std::move(name));
  }
  return {PartSources{std::move(sources[0]), std::move(sources[1]), std::move(names[0]), std::move(names[1])}, {}};
}

Read<PartRange> ReadRange(const Request& request, const OptionSpec& option, Quantity quantity,
                          std::string_view default_range) {
  const std::string* given = request.Get(option);
  // The default goes through the same parsing and checks as a typed range, so it must be in the
  // same form.
  const std::string text = given != nullptr ? *given : std::string(default_range);
  auto refuse = [&](const Phrase& message, std::string_view more = {}) -> Read<PartRange> {
    return {std::nullopt, Refuse(request, request.Say(message, {option.name, QuotedValue(text), more}))};
  };
  const std::size_t dots = text.find("..");
  // Both ends are required. In "1k..100k" the dots are at 2, so the low end is "1k" and the high
  // end starts at 4; in "1k.." 2 + 2 equals the size and the text is refused.
  if (dots == std::string::npos || dots == 0 || dots + 2 == text.size()) {
    return refuse({"{} {} is not a range LOW..HIGH", "{} {} - не диапазон НИЗ..ВЕРХ"});
  }
  const Read<Value> low = ReadPart(request, text.substr(0, dots), quantity, option.name);
  if (!low) return {std::nullopt, low.instead};
  const Read<Value> high = ReadPart(request, text.substr(dots + 2), quantity, option.name);
  if (!high) return {std::nullopt, high.instead};
  // Equal ends are allowed and make a range of a single value.
  if (CompareExtended(low->screen, high->screen) > 0) {
    return refuse({"{} {}: the low end is above the high end", "{} {}: нижняя граница выше верхней"});
  }
  // Each decade of a range is a series' worth of rows: a few dozen decades
  // cover every part there is.
  constexpr int64_t kMostDecades = 30;
  // The number of digits before the decimal point, whether or not trailing zeros are kept as
  // digits: 47 with exponent 2 gives 4, and so does 4700 with exponent 0.
  auto leading = [](const ExactDecimal& d) { return d.exponent + static_cast<int64_t>(d.digits.size()); };
  // Counts steps of the leading digit's place, not the exact ratio: 9 to 10 counts as one decade
  // and 1 to 9.9 as none. A difference of exactly 30 still passes.
  if (leading(high->decimal) - leading(low->decimal) > kMostDecades) {
    return refuse({"{} {} spans more than {} decades", "{} {} шире {} декад"}, std::to_string(kMostDecades));
  }
  return {PartRange(*low, *high), {}};
}

Read<SweptResistors> ReadSweptResistors(const Request& request) {
  const Read<SeriesChoice> series = ReadSeries(request);
  if (!series) return {std::nullopt, series.instead};
  Read<PartSources> sources = ReadPartSources(request, *series);
  if (!sources) return {std::nullopt, sources.instead};
  PartSource& source = sources.value->r;
  // Null for a list of own values, which is how the code below and SweptResistors::Within tell the
  // two kinds apart.
  const Series* of_series = source.series();
  PartRange range;
  // The first and last values of the list serve as its ends, which relies on the list being in
  // ascending order.
  if (of_series == nullptr && !request.Has(kRRangeOption)) {
    // One's own values span their own range unless one is given.
    range = {ValueOfDecimal(source.list().front(), Quantity::kResistance),
             ValueOfDecimal(source.list().back(), Quantity::kResistance)};
  } else {
    const Read<PartRange> given = ReadRange(request, kRRangeOption, Quantity::kResistance, kDefaultResistorRange);
    if (!given) return {std::nullopt, given.instead};
    range = *given;
  }
  // `source` refers into `sources` and is moved from here, so the range and the series pointer
  // have to be taken from it before this line.
  return {SweptResistors{std::move(source), std::move(sources.value->r_name), of_series, std::move(range)}, {}};
}

// Gives the values between two ends: a series is asked for its values there, while an own list is
// filtered with both ends included and its order kept.
std::vector<ExactDecimal> SweptResistors::Within(const Value& low, const Value& high) const {
  if (series != nullptr) return SeriesValuesIn(*series, low.decimal, high.decimal);
  std::vector<ExactDecimal> values;
  for (const ExactDecimal& value : source.list()) {
    if (CompareDecimal(value, low.decimal) >= 0 && CompareDecimal(value, high.decimal) <= 0) {
      values.push_back(value);
    }
  }
  return values;
}

Read<std::size_t> ReadCount(const Request& request, std::size_t default_count) {
  const std::string* text = request.Get(kCountOption);
  if (text == nullptr) return {default_count, {}};
  // More rows than anyone reads: the most a search keeps.
  constexpr std::size_t kMostRows = 100000;
  const auto value = ParseNumberWord(*text);
  // The 0 is only a filler for an unreadable text; the test below refuses that case by `value`
  // itself.
  const double number = value ? ToDouble(*value) : 0;
  // Once this has passed, the number is whole and between 1 and 100000, so the cast at the end
  // loses nothing. For example, 2.5 differs from its floor of 2 and is refused.
  if (!value || number < 1 || number > static_cast<double>(kMostRows) || number != std::floor(number)) {
    return {
        std::nullopt,
        Refuse(request, request.Say({"{} {} is not a whole number from 1 to {}", "{} {} - не целое число от 1 до {}"},
                                    {kCountOption.name, QuotedValue(*text), std::to_string(kMostRows)}))};
  }
  return {static_cast<std::size_t>(number), {}};
}

// Writes the JSON by joining strings, so each text goes through JsonString and the commas are
// placed by hand. The object holds the circuits, the two series lists with their defaults marked,
// and each command's option names.
std::string ChoiceLists(Language language, std::span<const CommandSpec* const> commands) {
  auto choice = [](std::string_view value, const std::string& label, bool is_default) {
    return R"({"value":)" + JsonString(value) + R"(,"label":)" + JsonString(label) + R"(,"default":)" +
           (is_default ? "true" : "false") + "}";
  };
  std::string circuits;
  for (const Circuit& circuit : AllCircuits()) {
    const std::string_view what = language == Language::kRussian ? circuit.russian : circuit.english;
    if (!circuits.empty()) circuits += ',';
    std::string one = choice(circuit.name, Say(language, {"{} ({})", "{} ({})"}, {what, circuit.name}), false);
    // An entry made by `choice` ends in its closing brace, so inserting one character before the
    // end adds another member to that object.
    one.insert(one.size() - 1, R"(,"resistors":)" + std::to_string(circuit.resistors));
    circuits += one;
  }
  auto series_list = [&](const Series& by_default) {
    std::string list;
    for (const Series& series : AllSeries()) {
      if (!list.empty()) list += ',';
      // The default is recognised by its address, so it has to be the very element that AllSeries
      // lists; an equal copy would never be marked.
      list += choice(series.name, std::string(series.name), &series == &by_default);
    }
    return list;
  };
  // The entry for every circuit is offered only when the solve command is among those given, which
  // is also compared by address.
  if (std::find(commands.begin(), commands.end(), &kSolveCommand) != commands.end()) {
    circuits +=
        ',' + choice(kEveryCircuit, Say(language, {"every circuit ({})", "все схемы ({})"}, {kEveryCircuit}), false);
    // The string now holds all the entries, but its last character is the brace of the one just
    // added, so the extra members land in that entry.
    circuits.insert(circuits.size() - 1, R"(,"resistors":1,"commands":[)" + JsonString(kSolveCommand.name) + "]");
  }
  std::string options;
  for (const CommandSpec* command : commands) {
    std::string names;
    for (const CommandOption& option : command->options) {
      if (!names.empty()) names += ',';
      // Cuts the first two characters, the leading dashes, so each option listed by a command must
      // have a name that starts with them.
      names += JsonString(option.option->name.substr(2));
    }
    if (!options.empty()) options += ',';
    options += JsonString(command->name) + ":[" + names + "]";
  }
  return R"({"circuit":[)" + circuits + R"(],"r-series":[)" + series_list(DefaultResistorSeries()) +
         R"(],"c-series":[)" + series_list(DefaultCapacitorSeries()) + R"(],"options":{)" + options + "}}";
}

Outcome StopOutcome(const Request& request, const Design& design, const CalculationStop& stop) {
  const std::string code = ZeroPaddedDecimal(stop.code, 3);
  // Any code other than division by zero is described as an overflow, so a new kind of stop needs
  // its own case here.
  const Phrase name = stop.code == kStatusDivisionByZero ? Phrase{"division by zero", "деление на ноль"}
                                                         : Phrase{"floating point overflow", "переполнение"};
  Outcome outcome;
  outcome.status = kStatusUnusableValue;
  outcome.err =
      "zim: " +
      request.Say({"{}: the calculation cannot use these values: the screen stops with run-time error {} ({})",
                   "{}: расчёт с этими значениями невозможен: экран остановится с ошибкой выполнения {} ({})"},
                  {design.circuit->name, code, name.In(request.language)}) +
      "\n";
  Result result;
  // Field values are finished JSON, so the circuit's name is quoted while the stop code goes in as
  // a bare number, without the padding used in the message.
  result.fields = {
      {"circuit", JsonString(design.circuit->name)}, {"k", KText(design.k)}, {"stop", std::to_string(stop.code)}};
  outcome.result = std::move(result);
  return outcome;
}

}  // namespace zim
