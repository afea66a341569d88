// The texts of the C library's printf conversions that the program writes
// ("%.3f", "%+.3f", "%.3e", "%g", "%.6g", "%03d", "%04X", "%02x"), made here
// from the exact value of the double, so that every build writes the same
// digits without linking the C library's formatted output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zim {

// x as "%.*f" writes it: the exact value rounded to `decimals` (>= 0)
// places, to nearest, ties to even; "-" for a negative x and a negative
// zero, even when it rounds to zero; no point for 0 places. "inf", "-inf",
// "nan" and "-nan" for the values that are not finite.
std::string FixedText(double x, int decimals);

// x as "%.*e" writes it: one digit before the point and `decimals` (>= 0)
// after it, rounded as FixedText rounds, "e", the exponent's sign and at
// least two of its digits ("1.106e+03", "0.000e+00").
std::string ExponentText(double x, int decimals);

// x as "%.*g" writes it at a precision of `precision` significant digits (0
// is taken as 1): the exponent form of ExponentText when the leading digit's
// power of ten, once rounded, is below -4 or not below the precision,
// otherwise plain; trailing zeros, and a point left last, removed ("60",
// "2.5", "1e-05").
std::string GeneralText(double x, int precision);

// Significant digits (without trailing zeros; "0" for zero) laid out as
// "%.*g" lays them out at `precision`, `power` being the power of ten of the
// leading digit: plain digits with a point where needed while the power is
// from -4 to precision - 1, otherwise one digit, the others after a point,
// and "e", the exponent's sign and at least two of its digits.
std::string GeneralLayout(bool negative, std::string_view digits, int power, int precision);

// `value` in decimal as "%0*d" writes it: "-" for a negative value, zeros
// after it up to `width` characters in all ("007", "-01", "1234").
std::string ZeroPaddedDecimal(int64_t value, int width);

// `value` in hexadecimal, zeros on the left up to `width` digits, with
// lowercase or uppercase letters: "%0*x" and "%0*X".
std::string ZeroPaddedHex(uint64_t value, int width, bool uppercase);

}  // namespace zim
