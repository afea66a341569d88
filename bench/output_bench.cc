// The terminal output of one session, as a terminal receives it: zim runs on
// a pseudo-terminal of 80x25 with TERM=xterm-256color and is sent, one at a
// time, any key on the title, Enter, "n", "10000" and Enter, "1" and Enter,
// and "q". Printed: the bytes the terminal got, the program's write calls
// (from /proc/<pid>/io, read while the ended program is not yet reaped), the
// bytes of each key and of one typed digit, beside figures for other ways
// of drawing the same screens.
//
//   zim_output_bench [--zim PATH]
//
// Targets: at most 4,500 bytes, one typed digit at most 4 bytes, no more
// writes than one per key plus the first frame and the hand-over. A missed
// target is reported, not fatal; the exit status is nonzero only when the
// session itself went wrong.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Everything that comes on `fd` until it has been quiet for `quiet_ms`, or
// the other side has closed.
std::string ReadUntilQuiet(int fd, int quiet_ms) {
  std::string out;
  for (;;) {
    pollfd ready = {fd, POLLIN, 0};
    if (poll(&ready, 1, quiet_ms) <= 0) break;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
}

long WriteCalls(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  long value = 0;
  while (io >> key >> value) {
    if (key == "syscw:") return value;
  }
  return -1;
}

std::string Thousands(long n) {
  std::string digits = std::to_string(n);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
  return digits;
}

}  // namespace

int main(int argc, char** argv) {
  std::string zim = ZIM_BINARY;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--zim") == 0) zim = argv[++i];
  }
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) {
    std::perror("forkpty");
    return 2;
  }
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    execl(zim.c_str(), "zim", static_cast<char*>(nullptr));
    _exit(127);
  }

  struct Key {
    const char* name;
    std::string bytes;
  };
  const std::vector<Key> keys = {{"space on the title", " "},
                                 {"Enter", "\r"},
                                 {"n", "n"},
                                 {"1", "1"},
                                 {"0", "0"},
                                 {"0", "0"},
                                 {"0", "0"},
                                 {"0", "0"},
                                 {"Enter", "\r"},
                                 {"1", "1"},
                                 {"Enter", "\r"},
                                 {"q", "q"}};
  constexpr int kQuietMs = 150;
  std::vector<std::size_t> bytes_per_step;
  bytes_per_step.push_back(ReadUntilQuiet(master, 500).size());  // the title
  for (const Key& key : keys) {
    if (write(master, key.bytes.data(), key.bytes.size()) != static_cast<ssize_t>(key.bytes.size())) {
      std::perror("write");
      return 2;
    }
    bytes_per_step.push_back(ReadUntilQuiet(master, kQuietMs).size());
  }
  bytes_per_step.back() += ReadUntilQuiet(master, kQuietMs).size();

  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0) {
    std::perror("waitid");
    return 2;
  }
  const long writes = WriteCalls(pid);
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "zim_output_bench: the session did not end with status 0\n");
    return 1;
  }

  long total = 0;
  for (const std::size_t n : bytes_per_step) total += static_cast<long>(n);
  const long digit = static_cast<long>(bytes_per_step[5]);  // the second digit of 10000

  std::printf("Bytes per step:\n");
  std::printf("  %-20s %6zu\n", "title", bytes_per_step[0]);
  for (std::size_t i = 0; i < keys.size(); ++i) std::printf("  %-20s %6zu\n", keys[i].name, bytes_per_step[i + 1]);
  std::printf("\n| Output for the session (pty 80x25, xterm-256color) | Bytes | Writes |\n");
  std::printf("|---|---:|---:|\n");
  std::printf("| zim | **%s** | **%ld** |\n", Thousands(total).c_str(), writes);
  std::printf("| zim before lean output | 11,107 | 13 |\n");
  std::printf("| an ncurses program | 5,093 | 124 |\n");
  std::printf("| a termbox program | 9,175 | |\n");
  std::printf("| a naive full repaint | 33,100 | |\n");
  std::printf("| one typed digit, zim | **%ld** | |\n", digit);
  std::printf("| one typed digit, zim before | 37 | |\n\n");

  const long max_writes = static_cast<long>(keys.size()) + 2;  // the first frame and the hand-over
  const bool bytes_ok = total <= 4500;
  const bool digit_ok = digit <= 4;
  const bool writes_ok = writes >= 0 && writes <= max_writes;
  std::printf("target bytes <= 4,500: %s\n", bytes_ok ? "met" : "MISSED");
  std::printf("target digit <= 4 bytes: %s\n", digit_ok ? "met" : "MISSED");
  std::printf("target writes <= %ld (one per key, the first frame, the hand-over): %s\n", max_writes,
              writes_ok ? "met" : "MISSED");
  return 0;
}
