// The shortest decimal of a double: the fewest significant digits that read
// back as the same double, found exactly on integers (64-bit pieces, 128-bit
// numbers or big ones, as the value needs), and the text that the command
// line's JSON writes with them. The same code on every target, so that every
// build writes the same numbers.
#pragma once

#include <cstdint>
#include <string>

namespace zim {

// |x| = digits * 10^(exponent - n + 1), n being the number of digits:
// `digits` has no trailing zero and `exponent` is the power of ten of the
// leading digit. Zero is {negative, 0, 0}.
struct ShortestDecimal {
  bool negative = false;
  int32_t exponent = 0;
  uint64_t digits = 0;

  friend bool operator==(const ShortestDecimal&, const ShortestDecimal&) = default;
};

// The decimal with the fewest significant digits (1 to 17) that a reader
// rounding to nearest, ties to even, takes back to x; of two such with that
// many digits, the one nearer to x, and of two equally near, the one with the
// even last digit. x must be finite; the sign of a zero is kept.
ShortestDecimal ShortestDigits(double x);

// x with its shortest digits, laid out as C's "%.*g" lays out a number at a
// precision P of 15 or the number of digits if that is more: "0.52",
// "4700", "1106.3829787224531", "0.0009038461538466436", "1e-07", "1e+15",
// "-0". Plain digits with a point where needed while the leading digit's
// power of ten is from -4 to P - 1, otherwise one digit, the others after a
// point, and "e", the exponent's sign and at least two of its digits.
// "null", as JSON has it, for infinities and not-a-number values.
std::string JsonNumberText(double x);

}  // namespace zim
