// The two steps that every whole-process benchmark takes once its child runs:
// reading the child's output to its end, and waiting for the child.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>

namespace zim_bench {

// Reads `fd` to its end, counting the bytes in `count` and keeping them in
// `keep` unless it is null; false on a read error.
inline bool ReadToEnd(int fd, std::size_t& count, std::string* keep) {
  char buffer[16384];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      count += static_cast<std::size_t>(n);
      if (keep != nullptr) keep->append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      return true;
    } else if (errno != EINTR) {
      return false;
    }
  }
}

// Waits for `pid` to end and gives its wait status; false on an error.
inline bool WaitForChild(pid_t pid, int& status) {
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace zim_bench
