// The number tests' helpers: Describe and Parsed.
#include "support/number_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "number/decimal_input.h"

namespace zim_test {

std::string Describe(const zim::Extended& x) {
  char text[80];
  std::snprintf(text, sizeof text, "{%s, %d, 0x%016llx}", x.negative ? "-" : "+", x.exponent,
                static_cast<unsigned long long>(x.significand));
  return text;
}

zim::Extended Parsed(std::string_view word) {
  const std::optional<zim::Extended> x = zim::ParseNumberWord(word);
  EXPECT_TRUE(x.has_value()) << word;
  return x.value_or(zim::Extended{});
}

}  // namespace zim_test
