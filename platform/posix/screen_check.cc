// Whether standard output is a terminal that cannot show the screen.
#include "platform/posix/screen_check.h"

#include <unistd.h>

#include <string_view>

namespace zim {

std::optional<std::string> ScreenUnavailable(int output_fd, const char* term) {
  if (isatty(output_fd) != 1) return std::nullopt;
  const std::string_view name = term != nullptr ? term : "";
  if (!name.empty() && name != "dumb") return std::nullopt;
  const std::string what = name.empty() ? "TERM is not set" : "TERM is dumb";
  return "zim: " + what +
         "; zim needs a terminal with cursor movement and colours (ECMA-48, such as xterm) of at least 80x25\n";
}

}  // namespace zim
