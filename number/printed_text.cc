// The printf conversions on the exact decimal expansion of a double: its
// digits from big integers, rounded once at the place the conversion keeps.
#include "number/printed_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "number/wide_integer.h"

namespace zim {
namespace {

// |x| = digits * 10^power exactly, `digits` without leading zeros ("" for
// zero). Every finite double has a finite decimal expansion: f * 2^e is
// f * 5^-e * 10^e for a negative e.
struct ExactDigits {
  std::string digits;
  int64_t power = 0;
};

ExactDigits ExactDigitsOf(double x) {
  uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  // x = f * 2^e; subnormals have the exponent of the smallest normals.
  const int biased = static_cast<int>(bits >> 52) & 0x7FF;
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  const uint64_t f = biased == 0 ? fraction : fraction | (uint64_t{1} << 52);
  const int e = (biased == 0 ? 1 : biased) - 1075;
  internal::Limbs v = internal::LimbsFrom(f);
  ExactDigits out;
  if (e >= 0) {
    internal::ShiftLeft(v, e);
  } else {
    internal::MultiplyByPowerOfFive(v, -e);
    out.power = e;
  }
  out.digits = internal::DigitsOfLimbs(v);
  return out;
}

// The exact digits rounded to a whole number of units of 10^place, to
// nearest, ties to even: the digits of that number ("" for zero).
std::string RoundedAt(const ExactDigits& exact, int64_t place) {
  const std::string& s = exact.digits;
  if (place <= exact.power) return s.empty() ? s : s + std::string(static_cast<std::size_t>(exact.power - place), '0');
  const int64_t dropped = place - exact.power;
  const auto size = static_cast<int64_t>(s.size());
  if (dropped > size) return "";  // below a tenth of the unit: rounds to zero
  std::string kept = s.substr(0, static_cast<std::size_t>(size - dropped));
  const char first = s[static_cast<std::size_t>(size - dropped)];
  bool up = first > '5';
  if (first == '5') {
    const bool beyond_half =
        s.find_first_not_of('0', static_cast<std::size_t>(size - dropped + 1)) != std::string::npos;
    up = beyond_half || (!kept.empty() && (kept.back() - '0') % 2 == 1);
  }
  if (!up) return kept;
  std::size_t i = kept.size();
  while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
  if (i == 0) {
    kept.insert(kept.begin(), '1');
  } else {
    ++kept[i - 1];
  }
  return kept;
}

// The text of a value that is not finite, as the C library writes it.
std::string NotFiniteText(double x) {
  return std::string(std::signbit(x) ? "-" : "") + (std::isnan(x) ? "nan" : "inf");
}

// The significand's digits of "%.*e" and the leading digit's power of ten;
// {"0...", 0} for zero.
std::pair<std::string, int64_t> ExponentDigits(double x, int decimals) {
  const ExactDigits exact = ExactDigitsOf(x);
  if (exact.digits.empty()) return {std::string(static_cast<std::size_t>(decimals) + 1, '0'), 0};
  int64_t power = exact.power + static_cast<int64_t>(exact.digits.size()) - 1;
  std::string digits = RoundedAt(exact, power - decimals);
  if (digits.size() > static_cast<std::size_t>(decimals) + 1) {  // rounded up to the next power of ten
    digits.pop_back();
    ++power;
  }
  return {digits, power};
}

void AppendExponent(std::string& text, int64_t power) {
  text += 'e';
  text += power < 0 ? '-' : '+';
  const int64_t magnitude = power < 0 ? -power : power;
  if (magnitude < 10) text += '0';
  text += ZeroPaddedDecimal(magnitude, 1);
}

}  // namespace

std::string FixedText(double x, int decimals) {
  if (!std::isfinite(x)) return NotFiniteText(x);
  std::string digits = RoundedAt(ExactDigitsOf(x), -decimals);
  const auto places = static_cast<std::size_t>(decimals);
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  if (places > 0) digits.insert(digits.size() - places, 1, '.');
  return (std::signbit(x) ? "-" : "") + digits;
}

std::string ExponentText(double x, int decimals) {
  if (!std::isfinite(x)) return NotFiniteText(x);
  const auto [digits, power] = ExponentDigits(x, decimals);
  std::string text(std::signbit(x) ? "-" : "");
  text += digits[0];
  if (decimals > 0) text.append(".").append(digits, 1);
  AppendExponent(text, power);
  return text;
}

std::string GeneralText(double x, int precision) {
  if (!std::isfinite(x)) return NotFiniteText(x);
  if (precision == 0) precision = 1;
  auto [digits, power] = ExponentDigits(x, precision - 1);
  const std::size_t last = digits.find_last_not_of('0');
  digits.erase(last == std::string::npos ? 1 : last + 1);
  return GeneralLayout(std::signbit(x), digits, static_cast<int>(power), precision);
}

std::string GeneralLayout(bool negative, std::string_view digits, int power, int precision) {
  const int n = static_cast<int>(digits.size());
  std::string text(negative ? "-" : "");
  if (power < -4 || power >= precision) {
    text += digits[0];
    if (n > 1) text.append(".").append(digits.substr(1));
    AppendExponent(text, power);
  } else if (power < 0) {
    text.append("0.").append(static_cast<std::size_t>(-power - 1), '0').append(digits);
  } else if (n <= power + 1) {
    // The digits and zeros up to the units.
    text.append(digits).append(static_cast<std::size_t>(power + 1 - n), '0');
  } else {
    // The point before the digits beyond the units.
    const std::size_t units = static_cast<std::size_t>(power) + 1;
    text.append(digits.substr(0, units)).append(".").append(digits.substr(units));
  }
  return text;
}

std::string ZeroPaddedDecimal(int64_t value, int width) {
  std::string digits;
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  const std::size_t sign = value < 0 ? 1 : 0;
  if (digits.size() + sign < static_cast<std::size_t>(width)) {
    digits.insert(0, static_cast<std::size_t>(width) - sign - digits.size(), '0');
  }
  return (value < 0 ? "-" : "") + digits;
}

std::string ZeroPaddedHex(uint64_t value, int width, bool uppercase) {
  const char* letters = uppercase ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string digits;
  do {
    digits.insert(digits.begin(), letters[value % 16]);
    value /= 16;
  } while (value != 0);
  if (digits.size() < static_cast<std::size_t>(width))
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return digits;
}

}  // namespace zim
