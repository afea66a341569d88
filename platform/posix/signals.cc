// The signal handlers, the wake pipe and the fatal-signal hand-over.
#include "platform/posix/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>

#include "ansi/frame_writer.h"

namespace zim::signals {
namespace {

volatile sig_atomic_t g_break_flag = 0;
volatile sig_atomic_t g_terminate_signal = 0;
volatile sig_atomic_t g_resize_flag = 0;
volatile sig_atomic_t g_suspend_flag = 0;   // SIGTSTP: stop, giving the terminal back first
volatile sig_atomic_t g_continue_flag = 0;  // SIGCONT: take the terminal again and redraw
int g_wake_pipe[2] = {-1, -1};

// For the fatal-signal handler.
int g_fatal_input_fd = -1;
int g_fatal_output_fd = -1;
termios g_fatal_settings{};
volatile sig_atomic_t g_fatal_have_settings = 0;
volatile sig_atomic_t g_fatal_presented = 0;   // the screen is on the terminal
volatile sig_atomic_t g_fatal_cursor_row = 1;  // terminal row of the screen's cursor
volatile sig_atomic_t g_fatal_line_end = 1;
volatile sig_atomic_t g_fatal_scroll_region = 0;

bool g_installed = false;

// Signals without a fixed number (the real-time ones) are looked up when
// the handlers are installed; every table has room for every number.
#ifdef NSIG
constexpr int kSignalLimit = NSIG;
#else
constexpr int kSignalLimit = 65;
#endif

// Signals whose default action ends the process and that can come at any
// time: each is a terminating signal, which ends the program once the
// terminal is given back. Those that the program inherits ignored (nohup)
// stay ignored, and those already handled in the process stay handled.
constexpr int kTerminatingSignals[] = {
    SIGTERM,   SIGHUP, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGPROF, SIGVTALRM,
#ifdef SIGIO
    SIGIO,
#endif
#if defined(SIGPOLL) && (!defined(SIGIO) || SIGPOLL != SIGIO)
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};
// The break key, a resize, job control. SIGALRM only interrupts, unless it
// comes when no stop is due: see OnFlagSignal.
constexpr int kControlSignals[] = {SIGINT, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT, SIGALRM};
// Signals that the program's own faults raise: handled at once.
constexpr int kFatalSignals[] = {
    SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP,
#ifdef SIGEMT
    SIGEMT,
#endif
};

enum class Kind { kNone, kFlag, kFatal, kIgnore };

struct Handled {
  Kind kind = Kind::kNone;
  bool installed = false;
  struct sigaction old_action {};
};
Handled g_handled[kSignalLimit];

template <std::size_t N>
bool Contains(const int (&list)[N], int signal_number) {
  return std::find(std::begin(list), std::end(list), signal_number) != std::end(list);
}

bool IsTerminating(int signal_number) {
  if (Contains(kTerminatingSignals, signal_number)) return true;
#ifdef SIGRTMIN
  if (signal_number >= SIGRTMIN && signal_number <= SIGRTMAX) return true;
#endif
  return false;
}

Kind KindOf(int signal_number) {
  if (signal_number == SIGPIPE) return Kind::kIgnore;  // a write to a gone terminal fails with EPIPE instead
  if (Contains(kFatalSignals, signal_number)) return Kind::kFatal;
  if (IsTerminating(signal_number) || Contains(kControlSignals, signal_number)) return Kind::kFlag;
  return Kind::kNone;
}

// An alternate stack, so that the terminal is given back even after a stack
// overflow.
alignas(16) char g_signal_stack[64 * 1024];
stack_t g_old_signal_stack{};

void WriteRaw(int fd, const char* bytes, std::size_t count) {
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

void OnFlagSignal(int signal_number) {
  const int saved_errno = errno;
  switch (signal_number) {
    case SIGINT:
    case SIGQUIT:
      g_break_flag = 1;
      break;
    case SIGWINCH:
      g_resize_flag = 1;
      break;
    case SIGTSTP:
      g_suspend_flag = 1;
      break;
    case SIGCONT:
      g_continue_flag = 1;
      break;
    case SIGALRM:
      // Ours come only once a stop is due; one before that was sent from
      // outside and ends the program as any terminating signal.
      if (!g_break_flag && g_terminate_signal == 0) g_terminate_signal = SIGALRM;
      break;
    default:  // a terminating signal
      if (g_terminate_signal == 0) g_terminate_signal = signal_number;
      break;
  }
  // A stop is due. Should it have come just before a write that then blocks
  // (a stalled output), SIGALRM interrupts that write within a second, and
  // again until the program has ended.
  if (g_break_flag || g_terminate_signal != 0) alarm(1);
  if (g_wake_pipe[1] >= 0) {
    const char byte = 0;
    const ssize_t ignored = write(g_wake_pipe[1], &byte, 1);  // full pipe: a wake is due anyway
    (void)ignored;
  }
  errno = saved_errno;
}

void Append(char* text, std::size_t& n, const char* part) {
  for (const char* p = part; *p != '\0'; ++p) text[n++] = *p;
}

void OnFatalSignal(int signal_number) {
  if (g_fatal_presented) {
    // The scroll region off, the reset, then the cursor to column 1 of the
    // cursor's row and a line end.
    char text[64];
    std::size_t n = 0;
    if (g_fatal_scroll_region) Append(text, n, "\x1b[r");
    Append(text, n, kResetSequence);
    text[n++] = '\x1b';
    text[n++] = '[';
    char digits[12];
    int count = 0;
    for (int row = g_fatal_cursor_row; row > 0 || count == 0; row /= 10) {
      digits[count++] = static_cast<char>('0' + row % 10);
    }
    while (count > 0) text[n++] = digits[--count];
    Append(text, n, g_fatal_line_end ? ";1H\n" : ";1H");
    WriteRaw(g_fatal_output_fd, text, n);
  }
  if (g_fatal_have_settings) tcsetattr(g_fatal_input_fd, TCSANOW, &g_fatal_settings);
  DieOf(signal_number);
}

// A descriptor above the standard three, close-on-exec and non-blocking.
int AboveStandard(int fd) {
  if (fd >= 0 && fd <= 2) {
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    fd = moved;
  }
  if (fd < 0) return -1;
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  return fd;
}

void MakeWakePipe() {
  if (pipe(g_wake_pipe) != 0) {
    g_wake_pipe[0] = g_wake_pipe[1] = -1;
    return;
  }
  for (int& fd : g_wake_pipe) fd = AboveStandard(fd);
  if (g_wake_pipe[0] < 0 || g_wake_pipe[1] < 0) {
    for (int& fd : g_wake_pipe) {
      if (fd >= 0) close(fd);
      fd = -1;
    }
  }
}

}  // namespace

void Install() {
  if (g_installed) std::abort();  // the signal handlers have one owner
  g_installed = true;
  g_break_flag = 0;
  g_terminate_signal = 0;
  g_resize_flag = 0;
  g_suspend_flag = 0;
  g_continue_flag = 0;
  g_fatal_presented = 0;
  g_fatal_have_settings = 0;
  g_fatal_scroll_region = 0;
  MakeWakePipe();

  stack_t stack{};
  stack.ss_sp = g_signal_stack;
  stack.ss_size = sizeof g_signal_stack;
  sigaltstack(&stack, &g_old_signal_stack);

  // A flag handler runs with every other flag signal held off.
  sigset_t flag_mask;
  sigemptyset(&flag_mask);
  for (int signal_number = 1; signal_number < kSignalLimit; ++signal_number) {
    g_handled[signal_number].kind = KindOf(signal_number);
    if (g_handled[signal_number].kind == Kind::kFlag) sigaddset(&flag_mask, signal_number);
  }
  // Every signal is held off while the handlers go in, so that a
  // terminating signal's action can be set and looked at in one call: one
  // found ignored or handled already gets its action back before anything
  // reaches ours (and one that was ignored is dropped, as it would have
  // been). A signal that comes meanwhile is taken once they are in.
  sigset_t all;
  sigset_t previous_mask;
  sigfillset(&all);
  sigprocmask(SIG_SETMASK, &all, &previous_mask);
  for (int signal_number = 1; signal_number < kSignalLimit; ++signal_number) {
    Handled& handled = g_handled[signal_number];
    handled.installed = false;
    if (handled.kind == Kind::kNone) continue;
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    if (handled.kind == Kind::kIgnore) {
      action.sa_handler = SIG_IGN;
    } else if (handled.kind == Kind::kFatal) {
      action.sa_handler = OnFatalSignal;
      action.sa_flags = SA_ONSTACK;
    } else {
      action.sa_handler = OnFlagSignal;
      // No SA_RESTART: a signal interrupts a blocking poll() or write().
      action.sa_flags = 0;
      action.sa_mask = flag_mask;
    }
    handled.installed = sigaction(signal_number, &action, &handled.old_action) == 0;
    // A terminating signal is ours only where it would end the process now:
    // not one inherited ignored, nor one that a runtime in the process
    // handles (a profiler's SIGPROF).
    const struct sigaction& old = handled.old_action;
    if (handled.installed && IsTerminating(signal_number) &&
        ((old.sa_flags & SA_SIGINFO) != 0 || old.sa_handler != SIG_DFL)) {
      sigaction(signal_number, &old, nullptr);
      handled.installed = false;
    }
  }
  sigprocmask(SIG_SETMASK, &previous_mask, nullptr);
}

void Uninstall() {
  if (!g_installed) return;
  alarm(0);
  g_fatal_presented = 0;
  g_fatal_have_settings = 0;
  for (int signal_number = 1; signal_number < kSignalLimit; ++signal_number) {
    Handled& handled = g_handled[signal_number];
    if (handled.installed) sigaction(signal_number, &handled.old_action, nullptr);
    handled.installed = false;
  }
  // Back to the stack that was there; disabling ours when there was none.
  if (g_old_signal_stack.ss_sp == nullptr) g_old_signal_stack.ss_flags = SS_DISABLE;
  sigaltstack(&g_old_signal_stack, nullptr);
  for (int& fd : g_wake_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  g_installed = false;
}

int WakeFd() {
  return g_wake_pipe[0];
}

void DrainWake() {
  char bytes[64];
  while (g_wake_pipe[0] >= 0 && read(g_wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

bool BreakRequested() {
  return g_break_flag != 0;
}

int TerminateSignal() {
  return g_terminate_signal;
}

bool TakeResize() {
  if (!g_resize_flag) return false;
  g_resize_flag = 0;
  return true;
}

bool TakeSuspend() {
  if (!g_suspend_flag) return false;
  g_suspend_flag = 0;
  return true;
}

bool TakeContinue() {
  if (!g_continue_flag) return false;
  g_continue_flag = 0;
  return true;
}

void StopUntilContinued() {
  // Stop the way the signal would have stopped us; we go on from here once
  // continued.
  struct sigaction ours {};
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(SIGTSTP, &default_action, &ours);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
  g_continue_flag = 0;
}

void DieOf(int signal_number) {
  // Only async-signal-safe calls: the fatal-signal handler ends here too.
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal_number, &default_action, nullptr);
  sigset_t let_through;
  sigemptyset(&let_through);
  sigaddset(&let_through, signal_number);
  sigprocmask(SIG_UNBLOCK, &let_through, nullptr);
  raise(signal_number);
}

void SetFatalSettings(int input_fd, const termios* settings) {
  g_fatal_have_settings = 0;
  if (settings == nullptr) return;
  g_fatal_input_fd = input_fd;
  g_fatal_settings = *settings;
  g_fatal_have_settings = 1;
}

void SetFatalScreen(int output_fd, bool presented, int cursor_row, bool line_end, bool scroll_region) {
  g_fatal_presented = 0;
  g_fatal_output_fd = output_fd;
  g_fatal_cursor_row = cursor_row > 0 ? cursor_row : 1;
  g_fatal_line_end = line_end ? 1 : 0;
  g_fatal_scroll_region = scroll_region ? 1 : 0;
  g_fatal_presented = presented ? 1 : 0;
}

}  // namespace zim::signals
