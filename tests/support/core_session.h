// Driving the core in unit tests: key scripts written as text, sessions run
// on them, and the core's screen compared with the golden screens that the
// end-to-end tests compare real terminals with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "program/session.h"
#include "screen/screen.h"
#include "support/golden_screen.h"

namespace zim_test {

// The CP866 codes of a key script written in UTF-8: every character is its
// code, controls as they stand ("\r" Enter, "\x1b" Esc, "\x03" Ctrl-C), and
// a key without a character code is "\0" and the character of its scan code
// (F7 is "\0A", Delete "\0S"). Write scripts with the ""sv suffix so that a
// "\0" is kept.
std::vector<uint8_t> Keys(std::string_view script);

// A session started and handed the keys of `script`.
zim::Session RunKeys(std::string_view script);

// The core's screen as a terminal would show it: every cell reported.
zim_golden::Capture CaptureOf(const zim::Screen& screen);

// The screen matches tests/golden/<name>.screen, the cursor included when
// the file gives one.
::testing::AssertionResult MatchesGolden(const zim::Screen& screen, const std::string& name);

// Row `row` of the screen as UTF-8, trailing blanks left out.
std::string RowText(const zim::Screen& screen, int row);

}  // namespace zim_test
