// Child processes, pipes and pseudo-terminals for the fault tests.
#include "e2e/fault_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace zim_e2e {
namespace {

void SetCloseOnExec(int fd) {
  fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

// Takes the descriptor by reference and leaves -1 behind, so a second close, as by a destructor
// after CloseWrite, does nothing instead of hitting a number that has since been reused.
void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Reads errno, so it must run directly after the call that failed.
std::string ErrnoText(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

}  // namespace

// ---------------------------------------------------------------------------
// Pipe
// ---------------------------------------------------------------------------

Pipe::Pipe() {
  if (pipe(fds_) != 0) {
    error_ = ErrnoText("pipe");
    fds_[0] = fds_[1] = -1;
    return;
  }
  // A write end inherited by the program would keep the reader from ever seeing end of file. The
  // copies that dup2 makes in ChildZim do not carry the flag, so the chosen three survive the
  // exec.
  SetCloseOnExec(fds_[0]);
  SetCloseOnExec(fds_[1]);
}

Pipe::~Pipe() {
  CloseRead();
  CloseWrite();
}

void Pipe::CloseRead() {
  CloseFd(fds_[0]);
}

void Pipe::CloseWrite() {
  CloseFd(fds_[1]);
}

// ---------------------------------------------------------------------------
// PseudoTerminal
// ---------------------------------------------------------------------------

PseudoTerminal::PseudoTerminal() {
  // O_NOCTTY, here and for the slave, keeps the terminal from becoming the test's own controlling
  // terminal.
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0) {
    error_ = ErrnoText("posix_openpt");
    return;
  }
  SetCloseOnExec(master_);
  // The slave side can be opened only after it has been granted and unlocked.
  if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
    error_ = ErrnoText("grantpt/unlockpt");
    return;
  }
  const char* name = ptsname(master_);
  if (name == nullptr) {
    error_ = ErrnoText("ptsname");
    return;
  }
  // This copy stays open in the test, so Settings() can still read the terminal after the program
  // has ended.
  slave_ = open(name, O_RDWR | O_NOCTTY);
  if (slave_ < 0) {
    error_ = ErrnoText("open slave");
    return;
  }
  SetCloseOnExec(slave_);
  // The program's screen size.
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ioctl(slave_, TIOCSWINSZ, &size);
}

PseudoTerminal::~PseudoTerminal() {
  CloseMaster();
  CloseSlave();
}

void PseudoTerminal::CloseMaster() {
  CloseFd(master_);
}

void PseudoTerminal::CloseSlave() {
  CloseFd(slave_);
}

std::optional<termios> PseudoTerminal::Settings() const {
  termios settings{};
  if (slave_ < 0 || tcgetattr(slave_, &settings) != 0) return std::nullopt;
  return settings;
}

bool SameSettings(const termios& a, const termios& b) {
  // Compared member by member, because a memcmp of the whole structure would take in padding too.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 && cfgetispeed(&a) == cfgetispeed(&b) &&
         cfgetospeed(&a) == cfgetospeed(&b);
}

std::string DescribeWaitStatus(int wait_status) {
  std::ostringstream out;
  if (WIFEXITED(wait_status)) {
    out << "exit status " << WEXITSTATUS(wait_status);
  } else if (WIFSIGNALED(wait_status)) {
    const int signal_number = WTERMSIG(wait_status);
    const char* name = strsignal(signal_number);
    out << "killed by signal " << signal_number << " (" << (name != nullptr ? name : "?") << ")";
  } else {
    out << "wait status " << wait_status;
  }
  return out.str();
}

// ---------------------------------------------------------------------------
// ChildZim
// ---------------------------------------------------------------------------

ChildZim::ChildZim(const ChildDescriptors& descriptors) {
  // Prepared before fork: the child only calls async-signal-safe functions.
  const char* path = std::getenv("PATH");
  // The environment is built from nothing: of the test's own variables only PATH is passed on, so
  // its locale and terminal type cannot change what the program does.
  std::vector<std::string> env = {"PATH=" + std::string(path != nullptr ? path : "/usr/bin:/bin"),
                                  "TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
  std::vector<char*> envp;
  envp.reserve(env.size() + 1);
  // The pointers lead into the strings of `env`, which must not grow or change from here until the
  // exec.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = ZIM_BINARY;
  std::string argv0 = "zim";
  char* argv[] = {argv0.data(), nullptr};

  pid_ = fork();
  if (pid_ < 0) {
    error_ = ErrnoText("fork");
    return;
  }
  if (pid_ == 0) {
    // The program starts as from a shell: no signal blocked or ignored (an
    // inherited SIG_IGN for SIGPIPE would hide what the tests look for), and
    // a signal that dumps core leaves no file behind.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) signal(signal_number, SIG_DFL);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    // A freshly forked child leads no process group, so this succeeds. It drops any inherited
    // controlling terminal and makes the child a session leader, which TIOCSCTTY below requires.
    setsid();
    if (descriptors.controlling_terminal && ioctl(descriptors.input, TIOCSCTTY, 0) != 0) _exit(126);
    if (descriptors.background_job) {
      // This process stays the session leader, in the terminal's foreground
      // process group; the program goes into a group of its own.
      const pid_t job = fork();
      if (job < 0) _exit(126);
      if (job > 0) {
        // The waiting process gives up its copies of the pipe and terminal ends; otherwise they
        // would stay open in it beside the program's own.
        for (int fd = 0; fd < 1024; ++fd) close(fd);
        int status = 0;
        while (waitpid(job, &status, 0) < 0) {
          if (errno != EINTR) _exit(126);
        }
        // Passes the job's ending on, since the test only sees this process: exit status 255
        // becomes 255 here, and death by a signal is repeated by sending itself the same signal.
        // The last _exit is reached only if that signal did not end it.
        if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
        signal(WTERMSIG(status), SIG_DFL);
        kill(getpid(), WTERMSIG(status));
        _exit(126);
      }
      // Outside the foreground group, a read of the terminal would normally stop the program with
      // SIGTTIN; with that ignored it fails with EIO instead. Ignoring SIGTTOU lets it change the
      // terminal settings from the background. Both must follow the reset to SIG_DFL above, and
      // ignored signals stay ignored across the exec.
      setpgid(0, 0);
      signal(SIGTTIN, SIG_IGN);
      signal(SIGTTOU, SIG_IGN);
    }
    // A descriptor of -1 leaves that standard descriptor closed.
    const int wanted[3] = {descriptors.input, descriptors.output, descriptors.error};
    for (int fd = 0; fd < 3; ++fd) {
      // A given descriptor is copied into place; for -1 the standard one is closed, where EBADF
      // only means that it was closed already.
      if (wanted[fd] >= 0 ? dup2(wanted[fd], fd) < 0 : close(fd) < 0 && errno != EBADF) _exit(126);
    }
    execve(program.c_str(), argv, envp.data());
    // _exit skips the exit handlers and stdio buffers copied from the test process. Status 127
    // means the exec failed, 126 that a step before it did.
    _exit(127);
  }
}

ChildZim::~ChildZim() {
  // Once reaped, the process id may belong to another process, so it must not be signalled.
  if (pid_ <= 0 || reaped_) return;
  kill(pid_, SIGKILL);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

std::optional<Ending> ChildZim::WaitForEnd(std::chrono::milliseconds timeout, int drain_fd) {
  // An ending is handed out once: after the child has been reaped, further calls return nothing.
  // After a timeout, however, the call can be repeated.
  if (pid_ <= 0 || reaped_) return std::nullopt;
  std::optional<Ending> ending;
  PollUntil(
      [&] {
        int status = 0;
        rusage usage{};
        // wait4 reaps the child like waitpid but also reports its CPU time, and WNOHANG lets
        // PollUntil go on draining between checks.
        const pid_t done = wait4(pid_, &status, WNOHANG, &usage);
        if (done != pid_) return false;
        reaped_ = true;
        ending = Ending{status, Seconds(usage.ru_utime) + Seconds(usage.ru_stime)};
        return true;
      },
      timeout, drain_fd);
  return ending;
}

// ---------------------------------------------------------------------------
// Waiting, reading, writing
// ---------------------------------------------------------------------------

bool PollUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout, int drain_fd) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Checked before the deadline, so the condition is tried at least once, and once more after
    // the last pause.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (drain_fd >= 0) {
      pollfd fd = {drain_fd, POLLIN, 0};
      // Waits up to 20 ms but wakes as soon as output arrives, so a program that writes a lot is
      // not held up by a full buffer.
      if (poll(&fd, 1, 20) > 0) ReadAvailable(drain_fd);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
}

std::string ReadAvailable(int fd) {
  std::string text;
  for (;;) {
    pollfd ready = {fd, POLLIN, 0};
    // The zero timeout keeps the read from blocking. A hangup with no data left comes without
    // POLLIN and ends the loop, as do end of file and errors; what was read before is still
    // returned.
    if (poll(&ready, 1, 0) <= 0 || (ready.revents & POLLIN) == 0) break;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      // A write may take only part of the bytes; the next one goes on from there. On failure the
      // part already written stays written.
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

namespace {

// The fields of /proc/<pid>/stat after the command name: field 3 (the
// state) comes first.
std::optional<std::vector<std::string>> StatFields(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!in || !std::getline(in, line)) return std::nullopt;
  // The command name may itself hold spaces and parentheses, so the last ")" marks its end: "42
  // (a) b) S 1" gives the fields "S" and "1".
  const size_t close_paren = line.rfind(')');
  if (close_paren == std::string::npos) return std::nullopt;
  std::istringstream rest(line.substr(close_paren + 1));
  std::vector<std::string> fields;
  std::string field;
  while (rest >> field) fields.push_back(field);
  return fields;
}

}  // namespace

bool ProcessGone(pid_t pid) {
  // Signal 0 only tests for existence. Other errors, such as EPERM, mean that the process is
  // there.
  if (kill(pid, 0) != 0 && errno == ESRCH) return true;
  const auto fields = StatFields(pid);
  if (!fields) return true;
  // An ended child stays a zombie until it is reaped, and signal 0 still finds it, so the state
  // has to be looked at as well.
  return !fields->empty() && ((*fields)[0] == "Z" || (*fields)[0] == "X");
}

std::optional<double> CpuSecondsSoFar(pid_t pid) {
  const auto fields = StatFields(pid);
  // utime and stime are fields 14 and 15, at 11 and 12 here.
  if (!fields || fields->size() < 13) return std::nullopt;
  const long ticks_per_second = sysconf(_SC_CLK_TCK);
  if (ticks_per_second <= 0) return std::nullopt;
  // With 100 ticks per second, 150 user and 50 system ticks make 200 / 100 = 2.0 seconds.
  const double ticks = std::atof((*fields)[11].c_str()) + std::atof((*fields)[12].c_str());
  return ticks / static_cast<double>(ticks_per_second);
}

}  // namespace zim_e2e
