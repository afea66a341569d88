// Small helpers of the number tests: an Extended shown in failure messages,
// and number words read where a test needs a value written in decimal.
#pragma once

#include <string>
#include <string_view>

#include "number/extended.h"

namespace zim_test {

// "{sign, exponent, 0xsignificand}".
std::string Describe(const zim::Extended& x);

// The value of a word that ParseNumberWord accepts; a test failure (and
// zero) when it rejects it.
zim::Extended Parsed(std::string_view word);

}  // namespace zim_test
