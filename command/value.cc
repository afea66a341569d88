// Reading the command line's values: units and prefixes taken off, the
// rest read in the screen's number form, the decimal shifted exactly.
#include "command/value.h"

#include <array>
#include <utility>

#include "number/decimal_input.h"
#include "number/decimal_ratio.h"

namespace zim {

namespace {

// ---- Units and prefixes ------------------------------------------------------

// Which list of the help a spelling is shown in, if any.
enum class Listed { kNo, kLatin, kRussian };

struct Prefix {
  std::string_view token;
  int power;
  Listed listed;
};

// Longest first, so that "мк" is tried before "к" and "м".
constexpr std::array<Prefix, 18> kPrefixes = {{
    {"мк", -6, Listed::kRussian},
    {"mk", -6, Listed::kNo},
    {"u", -6, Listed::kLatin},
    {"µ", -6, Listed::kLatin},
    {"μ", -6, Listed::kNo},
    {"p", -12, Listed::kLatin},
    {"п", -12, Listed::kRussian},
    {"n", -9, Listed::kLatin},
    {"н", -9, Listed::kRussian},
    {"m", -3, Listed::kLatin},
    {"м", -3, Listed::kRussian},
    {"k", 3, Listed::kLatin},
    {"K", 3, Listed::kNo},
    {"к", 3, Listed::kRussian},
    {"К", 3, Listed::kNo},
    {"M", 6, Listed::kLatin},
    {"М", 6, Listed::kRussian},
    {"G", 9, Listed::kLatin},
}};

// "R" stands for the point of a resistance (1R5, 47R), with no power.
constexpr Prefix kOhmPoint = {"R", 0, Listed::kNo};
constexpr Prefix kGiga = {"Г", 9, Listed::kRussian};

struct UnitSpelling {
  std::string_view token;
  Quantity quantity;
  bool listed;  // shown in the help
};

// Longest first within each quantity.
constexpr UnitSpelling kUnits[] = {
    {"Ohms", Quantity::kResistance, false},   {"ohms", Quantity::kResistance, false},
    {"Ohm", Quantity::kResistance, true},     {"ohm", Quantity::kResistance, false},
    {"OHM", Quantity::kResistance, false},    {"Om", Quantity::kResistance, false},
    {"om", Quantity::kResistance, false},     {"Ом", Quantity::kResistance, true},
    {"ом", Quantity::kResistance, false},     {"Ω", Quantity::kResistance, true},  // the Greek capital omega
    {"\u2126", Quantity::kResistance, false},                                      // the ohm sign
    {"F", Quantity::kCapacitance, true},      {"Ф", Quantity::kCapacitance, true},
    {"ф", Quantity::kCapacitance, false},     {"Hz", Quantity::kFrequency, true},
    {"hz", Quantity::kFrequency, false},      {"HZ", Quantity::kFrequency, false},
    {"Гц", Quantity::kFrequency, true},       {"гц", Quantity::kFrequency, false},
};

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Takes a unit of `quantity` off the end of `text`; true when there was one.
bool TakeUnit(std::string_view& text, Quantity quantity) {
  auto take = [&](std::string_view unit) {
    if (!EndsWith(text, unit) || text.size() == unit.size()) return false;
    text.remove_suffix(unit.size());
    return true;
  };
  for (const UnitSpelling& unit : kUnits) {
    if (unit.quantity == quantity && take(unit.token)) return true;
  }
  return false;
}

bool AllDigits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The prefixes that `quantity` takes, "R" for resistances among them.
template <typename Visit>
bool ForEachPrefix(Quantity quantity, Visit visit) {
  if (quantity == Quantity::kResistance && visit(kOhmPoint)) return true;
  for (const Prefix& prefix : kPrefixes) {
    if (visit(prefix)) return true;
  }
  return visit(kGiga);
}

struct Reading {
  ExactDecimal decimal;  // as typed, before its prefix
  int power = 0;         // the prefix's power of ten
  bool prefixed = false;
  std::string word;  // the plain number word, when there is no prefix
};

// The number and its prefix: "4.7k" (at the end) or "4k7" (in place of the
// point), or a plain number word.
std::optional<Reading> ReadNumber(std::string_view text, Quantity quantity) {
  std::optional<Reading> found;
  // The prefix at the end.
  ForEachPrefix(quantity, [&](const Prefix& prefix) {
    if (!EndsWith(text, prefix.token) || text.size() == prefix.token.size()) return false;
    const auto decimal = DecimalOfWord(TrimBlanks(text.substr(0, text.size() - prefix.token.size())));
    if (!decimal) return false;
    found = Reading{*decimal, prefix.power, true, ""};
    return true;
  });
  if (found) return found;
  // The prefix in place of the point: digits on both sides, a sign before.
  ForEachPrefix(quantity, [&](const Prefix& prefix) {
    const std::size_t at = text.find(prefix.token);
    if (at == std::string_view::npos) return false;
    std::string_view left = text.substr(0, at);
    const std::string_view right = text.substr(at + prefix.token.size());
    std::string sign;
    if (!left.empty() && (left.front() == '-' || left.front() == '+')) {
      sign = std::string(1, left.front());
      left.remove_prefix(1);
    }
    if (right.empty() || !AllDigits(left) || !AllDigits(right)) return false;
    const auto decimal = DecimalOfWord(sign + std::string(left) + "." + std::string(right));
    if (!decimal) return false;
    found = Reading{*decimal, prefix.power, true, ""};
    return true;
  });
  if (found) return found;
  const auto decimal = DecimalOfWord(text);
  if (!decimal) return std::nullopt;
  return Reading{*decimal, 0, false, std::string(text)};
}

}  // namespace

std::vector<std::string_view> ListedUnits(Quantity quantity) {
  std::vector<std::string_view> tokens;
  for (const UnitSpelling& unit : kUnits) {
    if (unit.quantity == quantity && unit.listed) tokens.push_back(unit.token);
  }
  return tokens;
}

std::vector<std::string_view> ListedPrefixes(bool russian) {
  std::vector<Prefix> listed;
  ForEachPrefix(Quantity::kFrequency, [&](const Prefix& prefix) {
    if (prefix.listed == (russian ? Listed::kRussian : Listed::kLatin)) listed.push_back(prefix);
    return false;
  });
  // By power, the table's order kept within one (an insertion sort of a handful).
  for (std::size_t i = 1; i < listed.size(); ++i) {
    for (std::size_t j = i; j > 0 && listed[j - 1].power > listed[j].power; --j) std::swap(listed[j - 1], listed[j]);
  }
  std::vector<std::string_view> tokens;
  tokens.reserve(listed.size());
  for (const Prefix& prefix : listed) tokens.push_back(prefix.token);
  return tokens;
}

// ---- Exact decimals ----------------------------------------------------------

ExactDecimal ExactDecimal::Scaled(int64_t shift) const {
  ExactDecimal scaled = *this;
  if (!IsZero()) scaled.exponent += shift;
  return scaled;
}

std::string ExactDecimal::Word() const {
  if (IsZero()) return "0";
  std::string word = negative ? "-" : "";
  constexpr int64_t kPlainLimit = 24;
  const auto length = static_cast<int64_t>(digits.size());
  if (exponent >= 0 && exponent <= kPlainLimit) {
    word += digits + std::string(static_cast<std::size_t>(exponent), '0');
  } else if (exponent < 0 && -exponent < length) {
    word += digits.substr(0, static_cast<std::size_t>(length + exponent)) + "." +
            digits.substr(static_cast<std::size_t>(length + exponent));
  } else if (exponent < 0 && -exponent - length <= kPlainLimit) {
    word += "0." + std::string(static_cast<std::size_t>(-exponent - length), '0') + digits;
  } else {
    word += digits + "E" + std::to_string(exponent);
  }
  return word;
}

std::optional<ExactDecimal> DecimalOfWord(std::string_view word) {
  std::optional<DecimalValue> value = ReadDecimalWord(word);
  if (!value) return std::nullopt;
  return ExactDecimal{std::move(*value)};
}

int ScreenUnitExponent(Quantity quantity) {
  return quantity == Quantity::kCapacitance ? -6 : 0;
}

Value ValueOfDecimal(const ExactDecimal& decimal, Quantity quantity) {
  Value value;
  value.decimal = decimal;
  const int shift = ScreenUnitExponent(quantity);
  const DecimalRatio::Nearest si = NearestOfDecimal(decimal.Scaled(shift));
  value.si = si.extended;
  value.si_double = si.value;
  // In ohms and hertz the screen's unit is the SI unit: the same rounding.
  value.screen = shift == 0 ? si.extended : ExtendedOfDecimal(decimal);
  return value;
}

ValueReading ReadValue(std::string_view text, Quantity quantity) {
  ValueReading reading;
  std::string spelled(TrimBlanks(text));
  // The decimal comma is the point.
  for (char& c : spelled) {
    if (c == ',') c = '.';
  }
  std::string_view rest = spelled;
  const bool unit = TakeUnit(rest, quantity);
  rest = TrimBlanks(rest);
  const auto number = ReadNumber(rest, quantity);
  if (!number) return reading;
  if (number->decimal.IsZero() || number->decimal.negative) {
    reading.problem = ValueProblem::kNotPositive;
    return reading;
  }
  // A capacitance with neither prefix nor unit is in microfarads, as on the
  // screen; with either it is what it says.
  int64_t shift = number->power;
  if (quantity == Quantity::kCapacitance && (unit || number->prefixed)) shift -= ScreenUnitExponent(quantity);
  // A plain word is a value where the screen reads it as one; a prefix or a
  // unit moves its exponent exactly, wherever that takes it.
  if (shift == 0 && !number->prefixed && !ParseNumberWord(number->word)) return reading;
  reading.value = ValueOfDecimal(number->decimal.Scaled(shift), quantity);
  return reading;
}

int CompareDecimal(const ExactDecimal& a, const ExactDecimal& b) {
  const int sign_a = a.IsZero() ? 0 : (a.negative ? -1 : 1);
  const int sign_b = b.IsZero() ? 0 : (b.negative ? -1 : 1);
  if (sign_a != sign_b) return sign_a < sign_b ? -1 : 1;
  if (sign_a == 0) return 0;
  // The power of ten of the leading digit first, then the digits.
  const int64_t lead_a = a.exponent + static_cast<int64_t>(a.digits.size());
  const int64_t lead_b = b.exponent + static_cast<int64_t>(b.digits.size());
  int magnitude = 0;
  if (lead_a != lead_b) {
    magnitude = lead_a < lead_b ? -1 : 1;
  } else {
    const int order = a.digits.compare(b.digits);  // a shorter prefix is the smaller: trailing zeros are dropped
    magnitude = (order > 0) - (order < 0);
  }
  return sign_a * magnitude;
}

int CompareExtended(const Extended& a, const Extended& b) {
  const int sign_a = a.IsZero() ? 0 : (a.negative ? -1 : 1);
  const int sign_b = b.IsZero() ? 0 : (b.negative ? -1 : 1);
  if (sign_a != sign_b) return sign_a < sign_b ? -1 : 1;
  if (sign_a == 0) return 0;
  int magnitude = 0;
  if (a.exponent != b.exponent) {
    magnitude = a.exponent < b.exponent ? -1 : 1;
  } else if (a.significand != b.significand) {
    magnitude = a.significand < b.significand ? -1 : 1;
  }
  return sign_a * magnitude;
}

}  // namespace zim
