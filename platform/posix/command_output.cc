// The command line's output on a POSIX system: its text in the locale's
// character set, written whole, and a failed write reported.
#include "platform/posix/command_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "screen/exit_status.h"

#ifndef ZIM_VERSION
#error "ZIM_VERSION must be defined by the build"
#endif

namespace zim {

namespace {

// Writes all of `bytes` to `fd`; the errno of the failure, or 0.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace

CommandContext PosixCommandContext() {
  CommandContext context;
  context.version = ZIM_VERSION;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    if (std::string_view(value).substr(0, 2) == "ru") context.language = Language::kRussian;
    break;
  }
  return context;
}

int WriteCommandOutput(const CommandOutput& output, Charset charset) {
  int status = output.status;
  if (const int error = WriteAll(STDOUT_FILENO, EncodeText(charset, output.out))) {
    WriteAll(STDERR_FILENO, EncodeText(charset, output.err));
    const std::string message = std::string("zim: cannot write the output: ") + std::strerror(error) + "\n";
    WriteAll(STDERR_FILENO, message);
    return kStatusFailure;
  }
  WriteAll(STDERR_FILENO, EncodeText(charset, output.err));
  return status;
}

}  // namespace zim
