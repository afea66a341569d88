// A terminal in another character set, for the end-to-end tests: runs a
// command on a pseudo-terminal of its own and stands between it and the
// terminal it was started on, as a terminal set to that character set would.
// What the command writes is converted from the set to UTF-8; what is typed
// (UTF-8) is converted to the set. The outer terminal is put in raw mode
// while the command runs and given back as it was; the command's exit status
// is passed on.
//
//   zim_charset_relay KOI8-R env LC_ALL=ru_RU.KOI8-R zim
#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void WriteAll(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t n = write(fd, bytes, count);
    if (n > 0) {
      bytes += n;
      count -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;
    }
  }
}

// Converts what it is fed, keeping an unfinished character for the next feed
// and dropping bytes that do not convert.
class Converter {
 public:
  Converter(const char* from, const char* to) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  std::string Convert(const char* bytes, std::size_t count) {
    held_.append(bytes, count);
    std::string out;
    char* in = held_.data();
    std::size_t in_left = held_.size();
    while (in_left > 0) {
      char buffer[4096];
      char* out_ptr = buffer;
      std::size_t out_left = sizeof buffer;
      const std::size_t done = iconv(cd_, &in, &in_left, &out_ptr, &out_left);
      out.append(buffer, sizeof buffer - out_left);
      if (done != static_cast<std::size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      if (errno == EINVAL) break;  // an unfinished character: kept
      ++in;                        // EILSEQ: a byte that does not convert
      --in_left;
    }
    held_.erase(0, held_.size() - in_left);
    return out;
  }

 private:
  iconv_t cd_;
  std::string held_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s CHARSET COMMAND [ARG...]\n", argv[0]);
    return 2;
  }
  Converter to_utf8(argv[1], "UTF-8");
  Converter from_utf8("UTF-8", argv[1]);
  if (!to_utf8.ok() || !from_utf8.ok()) {
    std::fprintf(stderr, "%s: iconv does not know %s\n", argv[0], argv[1]);
    return 2;
  }

  winsize size{};
  const bool have_size = ioctl(0, TIOCGWINSZ, &size) == 0;
  termios saved{};
  const bool have_settings = tcgetattr(0, &saved) == 0;

  int master = -1;
  const pid_t child = forkpty(&master, nullptr, have_settings ? &saved : nullptr, have_size ? &size : nullptr);
  if (child < 0) {
    std::perror("forkpty");
    return 2;
  }
  if (child == 0) {
    execvp(argv[2], argv + 2);
    std::perror(argv[2]);
    _exit(127);
  }

  if (have_settings) {
    termios raw = saved;
    cfmakeraw(&raw);
    tcsetattr(0, TCSANOW, &raw);
  }

  bool input_open = true;
  for (;;) {
    pollfd fds[2] = {{master, POLLIN, 0}, {0, static_cast<short>(input_open ? POLLIN : 0), 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    char bytes[4096];
    if (fds[0].revents != 0) {
      const ssize_t n = read(master, bytes, sizeof bytes);
      if (n <= 0) break;  // the command has closed its terminal
      const std::string out = to_utf8.Convert(bytes, static_cast<std::size_t>(n));
      WriteAll(1, out.data(), out.size());
    }
    if (input_open && fds[1].revents != 0) {
      const ssize_t n = read(0, bytes, sizeof bytes);
      if (n <= 0) {
        input_open = false;
      } else {
        const std::string in = from_utf8.Convert(bytes, static_cast<std::size_t>(n));
        WriteAll(master, in.data(), in.size());
      }
    }
  }

  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (have_settings) tcsetattr(0, TCSANOW, &saved);
  close(master);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 2;
}
