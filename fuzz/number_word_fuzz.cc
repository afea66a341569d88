// The number word reader fed arbitrary words: a value or nothing.
//
// The form of a word is checked here independently of the reader:
// [+|-]digits[.digits][(E|e)[+|-]digits], at least one digit or the point
// before the exponent part, the exponent from -4998 to 4998. What must hold:
//  - a value comes back only for a word of that form;
//  - for a word of that form, nothing comes back only when its magnitude is
//    beyond the extended range (at least 10^4932);
//  - the value is normalised (zero is the plain Extended{}, otherwise bit 63
//    of the significand is set), in range, with the word's sign, and its
//    binary exponent agrees with the word's decimal magnitude;
//  - all-zero digits give zero;
//  - a word of at most 18 significant digits comes back from ToDecimal18 as
//    exactly those digits (18 digits survive the trip through 64 bits);
//  - for moderate exponents, the value is the exact reference's nearest
//    64-bit value;
//  - FormatNumber of the value terminates and gives a well-formed text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "number/decimal_input.h"
#include "number/decimal_output.h"
#include "number/extended.h"
#include "support/exact_reference.h"

namespace {

struct Word {
  bool negative = false;
  std::string digits;   // the significant digits, leading and trailing zeros removed
  int64_t leading = 0;  // the power of ten of the first significant digit
  int64_t exponent = 0;
  std::string all_digits;  // integer and fraction digits together, for the reference
  int64_t fraction_digits = 0;
};

// Parses the word by the form; false when it breaks it.
bool ParseForm(std::string_view word, Word& out) {
  std::size_t i = 0;
  auto digit = [&](std::size_t at) { return at < word.size() && word[at] >= '0' && word[at] <= '9'; };
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) out.negative = word[i++] == '-';
  std::string integer;
  std::string fraction;
  while (digit(i)) integer += word[i++];
  bool point = false;
  if (i < word.size() && word[i] == '.') {
    point = true;
    ++i;
    while (digit(i)) fraction += word[i++];
  }
  if (integer.empty() && fraction.empty() && !point) return false;
  if (i < word.size() && (word[i] == 'E' || word[i] == 'e')) {
    ++i;
    bool negative_exponent = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative_exponent = word[i++] == '-';
    if (!digit(i)) return false;
    int64_t exponent = 0;
    while (digit(i)) {
      exponent = exponent * 10 + (word[i++] - '0');
      if (exponent > 100000) exponent = 100000;  // far beyond the limit; stays beyond it
    }
    out.exponent = negative_exponent ? -exponent : exponent;
  }
  if (i != word.size()) return false;
  if (out.exponent < -zim::kMaxDecimalExponent || out.exponent > zim::kMaxDecimalExponent) return false;

  out.all_digits = integer + fraction;
  out.fraction_digits = static_cast<int64_t>(fraction.size());
  const std::size_t first = out.all_digits.find_first_not_of('0');
  if (first != std::string::npos) {
    const std::size_t last = out.all_digits.find_last_not_of('0');
    out.digits = out.all_digits.substr(first, last - first + 1);
    out.leading = static_cast<int64_t>(integer.size()) - 1 - static_cast<int64_t>(first) + out.exponent;
  }
  return true;
}

// The text FormatNumber gives: blanks, then "-" or nothing, digits with at
// most one point, or the exponent form; at least `width` long.
void CheckFormatted(const zim::Extended& x, int width, int decimals) {
  const std::string text = zim::FormatNumber(x, width, decimals);
  ZIM_FUZZ_CHECK(text.size() >= static_cast<std::size_t>(width < 0 ? 0 : width), "text \"%s\" narrower than %d",
                 text.c_str(), width);
  ZIM_FUZZ_CHECK(text.find_first_not_of(" -+.0123456789E") == std::string::npos, "text \"%s\"", text.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view word(reinterpret_cast<const char*>(data), size);
  const std::optional<zim::Extended> value = zim::ParseNumberWord(word);
  Word form;
  const bool well_formed = ParseForm(word, form);
  const std::string shown(word.substr(0, 80));

  if (!value) {
    ZIM_FUZZ_CHECK(!well_formed || (!form.digits.empty() && form.leading >= 4932), "\"%s\" refused", shown.c_str());
    return 0;
  }
  const zim::Extended& x = *value;
  ZIM_FUZZ_CHECK(well_formed, "\"%s\" accepted", shown.c_str());
  if (form.digits.empty()) {
    ZIM_FUZZ_CHECK(x == zim::Extended{}, "\"%s\" is not the plain zero", shown.c_str());
  } else {
    ZIM_FUZZ_CHECK((x.significand >> 63) == 1, "\"%s\": significand %016llx not normalised", shown.c_str(),
                   static_cast<unsigned long long>(x.significand));
    ZIM_FUZZ_CHECK(x.negative == form.negative, "\"%s\": wrong sign", shown.c_str());
    ZIM_FUZZ_CHECK(x.exponent <= zim::kExtendedMaxExponent, "\"%s\": exponent %d", shown.c_str(), x.exponent);
    // 10^leading <= |x| < 10^(leading + 1), give or take the rounding.
    const double low = static_cast<double>(form.leading) * 3.321928094887362 - 1;
    const double high = static_cast<double>(form.leading + 1) * 3.321928094887362 + 1;
    ZIM_FUZZ_CHECK(x.exponent >= low && x.exponent <= high, "\"%s\": exponent %d for 10^%lld", shown.c_str(),
                   x.exponent, static_cast<long long>(form.leading));

    if (form.digits.size() <= 18) {
      std::string padded = form.digits;
      padded.resize(18, '0');
      const zim::Decimal18 expected{form.negative, static_cast<int32_t>(form.leading), std::stoull(padded)};
      const zim::Decimal18 back = zim::ToDecimal18(x);
      ZIM_FUZZ_CHECK(back == expected, "\"%s\" came back as %llue%d", shown.c_str(),
                     static_cast<unsigned long long>(back.digits), back.exponent);
    }
    const int64_t scale = form.exponent - form.fraction_digits;
    if (form.leading > -400 && form.leading < 400 && scale > -600 && scale < 600 && form.all_digits.size() <= 200) {
      const zim::Extended nearest =
          zim::reference::NearestExtended(zim::reference::FromDecimal(form.negative, form.all_digits, scale));
      ZIM_FUZZ_CHECK(x == nearest, "\"%s\": %016llx*2^%d, the nearest is %016llx*2^%d", shown.c_str(),
                     static_cast<unsigned long long>(x.significand), x.exponent,
                     static_cast<unsigned long long>(nearest.significand), nearest.exponent);
    }
  }
  CheckFormatted(x, 6, 2);
  CheckFormatted(x, 2, 4);
  CheckFormatted(x, 0, 18);
  return 0;
}
