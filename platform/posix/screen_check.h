// Whether the terminal can show the full screen. On a terminal whose TERM is
// "dumb" or unset (an editor's shell buffer, a bare serial line), cursor
// moves and colours would show up as garbage: the program says what it needs
// in one line and ends with status 1 before the terminal is touched. Output
// that is not a terminal (a pipe, a file) is not checked.
#pragma once

#include <optional>
#include <string>

namespace zim {

// The line for standard error when a terminal on `output_fd` cannot show the
// screen, with `term` the value of TERM (nullptr when unset); nothing when it
// can, or when the output is not a terminal.
std::optional<std::string> ScreenUnavailable(int output_fd, const char* term);

}  // namespace zim
