// Runs zim as a direct child of the test, without tmux, on standard
// descriptors that the test chooses: pipes, pseudo-terminals, a pipe whose
// reader has already gone, a terminal whose other side has closed.
//
// Every descriptor made here is close-on-exec, so the program gets only its
// standard three; a terminal side the test closes is closed for good.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace zim_e2e {

// A pipe; either end may be closed early.
class Pipe {
 public:
  Pipe();
  ~Pipe();
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  const std::string& Error() const { return error_; }
  int read_end() const { return fds_[0]; }
  int write_end() const { return fds_[1]; }
  void CloseRead();
  void CloseWrite();

 private:
  int fds_[2] = {-1, -1};
  std::string error_;
};

// A pseudo-terminal: the test keeps the master side and a copy of the slave
// side; the slave side is what the program gets.
class PseudoTerminal {
 public:
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  const std::string& Error() const { return error_; }
  int master() const { return master_; }
  int slave() const { return slave_; }
  // The terminal hangs up: the program's reads give end of file, its
  // writes EIO.
  void CloseMaster();
  void CloseSlave();

  // The terminal's settings as the program sees them; nothing when they
  // cannot be read.
  std::optional<termios> Settings() const;

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string error_;
};

// The settings that `stty -g` shows: modes, control characters and speeds.
bool SameSettings(const termios& a, const termios& b);

// How the program ended.
struct Ending {
  int wait_status = 0;       // as waitpid reports it
  double cpu_seconds = 0.0;  // user and system time of the program
};

// "exit status 0", "killed by signal 13 (SIGPIPE)".
std::string DescribeWaitStatus(int wait_status);

// The program's standard descriptors; -1 starts it with that one closed.
struct ChildDescriptors {
  int input = -1;
  int output = -1;
  int error = -1;
  // Makes `input` (a terminal) the program's controlling terminal, in a
  // session of its own; otherwise the program has none.
  bool controlling_terminal = false;
  // With `controlling_terminal`: the program runs as a background job of
  // that terminal, with SIGTTIN and SIGTTOU ignored, so that its reads of the
  // terminal fail with EIO. (A session leader of its own waits for it and
  // ends as it ended.)
  bool background_job = false;
};

// The program running as a child; killed and reaped when the object goes
// away, if it has not ended by then.
class ChildZim {
 public:
  explicit ChildZim(const ChildDescriptors& descriptors);
  ~ChildZim();
  ChildZim(const ChildZim&) = delete;
  ChildZim& operator=(const ChildZim&) = delete;

  const std::string& Error() const { return error_; }
  pid_t pid() const { return pid_; }

  // Waits for the end for up to `timeout`, meanwhile reading and dropping
  // whatever comes on `drain_fd` (when it is not -1), so that output into
  // it never blocks the program.
  std::optional<Ending> WaitForEnd(std::chrono::milliseconds timeout, int drain_fd = -1);

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::string error_;
};

// Checks `condition` until it holds or `timeout` has passed, reading and
// dropping what comes on `drain_fd` between checks.
bool PollUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout, int drain_fd = -1);

// Whatever can be read from `fd` now, without waiting.
std::string ReadAvailable(int fd);

// Writes all of `bytes`; false on an error.
bool WriteAll(int fd, const std::string& bytes);

// True once process `pid` no longer runs (it has gone, or is a zombie).
bool ProcessGone(pid_t pid);

// The CPU time (user and system) that process `pid` has used so far, from
// /proc; nothing when it cannot be read.
std::optional<double> CpuSecondsSoFar(pid_t pid);

}  // namespace zim_e2e
