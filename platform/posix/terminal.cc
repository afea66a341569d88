// The POSIX terminal backend: raw mode, signal handling, the frame writer and
// the key reader.
#include "platform/posix/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "screen/cp866.h"

namespace zim {
namespace {

// How long the rest of an escape sequence may take to come: an Esc key press
// alone is told from the start of a sequence by the silence after it.
constexpr int kSequenceWaitMs = 50;

// ---------------------------------------------------------------------------
// Process-wide signal state
// ---------------------------------------------------------------------------
//
// The handlers only set flags and write a byte into the wake pipe, so that a
// blocking poll() returns; the reader looks at the flags. The fatal-signal
// handler instead gives the terminal back itself, with async-signal-safe
// calls only, from state prepared beforehand.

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
volatile sig_atomic_t g_fatal_line_end = 1;    // see Terminal::line_end_at_restore_

bool g_terminal_active = false;

constexpr int kFlagSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kHandledSignals[] = {SIGINT,  SIGQUIT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT,
                                   SIGPIPE, SIGSEGV, SIGBUS,  SIGFPE, SIGILL,   SIGABRT};
constexpr std::size_t kHandledCount = sizeof(kHandledSignals) / sizeof(kHandledSignals[0]);
struct sigaction g_old_actions[kHandledCount];

// An alternate stack, so that the terminal is given back even after a stack
// overflow.
alignas(16) char g_signal_stack[64 * 1024];
stack_t g_old_signal_stack{};

// Attributes back to normal, autowrap on, cursor shown.
constexpr char kResetSequence[] = "\x1b[0m\x1b[?7h\x1b[?25h";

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
    default:  // SIGTERM, SIGHUP
      if (g_terminate_signal == 0) g_terminate_signal = signal_number;
      break;
  }
  if (g_wake_pipe[1] >= 0) {
    const char byte = 0;
    const ssize_t ignored = write(g_wake_pipe[1], &byte, 1);  // full pipe: a wake is due anyway
    (void)ignored;
  }
  errno = saved_errno;
}

void OnFatalSignal(int signal_number) {
  if (g_fatal_presented) {
    // The reset, then the cursor to column 1 of the cursor's row and a line end.
    char text[64];
    std::size_t n = 0;
    for (const char* p = kResetSequence; *p != '\0'; ++p) text[n++] = *p;
    text[n++] = '\x1b';
    text[n++] = '[';
    char digits[12];
    int count = 0;
    for (int row = g_fatal_cursor_row; row > 0 || count == 0; row /= 10) {
      digits[count++] = static_cast<char>('0' + row % 10);
    }
    while (count > 0) text[n++] = digits[--count];
    for (const char* p = g_fatal_line_end ? ";1H\r\n" : ";1H"; *p != '\0'; ++p) text[n++] = *p;
    WriteRaw(g_fatal_output_fd, text, n);
  }
  if (g_fatal_have_settings) tcsetattr(g_fatal_input_fd, TCSANOW, &g_fatal_settings);
  // Die of the same signal, as if it had never been caught.
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal_number, &default_action, nullptr);
  raise(signal_number);
}

void MakeWakePipe() {
  if (pipe(g_wake_pipe) != 0) {
    g_wake_pipe[0] = g_wake_pipe[1] = -1;
    return;
  }
  for (const int fd : g_wake_pipe) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
}

void DrainWakePipe() {
  char bytes[64];
  while (g_wake_pipe[0] >= 0 && read(g_wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

void InstallSignalHandlers() {
  stack_t stack{};
  stack.ss_sp = g_signal_stack;
  stack.ss_size = sizeof g_signal_stack;
  sigaltstack(&stack, &g_old_signal_stack);

  for (std::size_t i = 0; i < kHandledCount; ++i) {
    const int signal_number = kHandledSignals[i];
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    if (signal_number == SIGPIPE) {
      action.sa_handler = SIG_IGN;  // a write to a gone terminal fails with EPIPE instead
    } else if (std::find(std::begin(kFatalSignals), std::end(kFatalSignals), signal_number) !=
               std::end(kFatalSignals)) {
      action.sa_handler = OnFatalSignal;
      action.sa_flags = SA_ONSTACK;
    } else {
      action.sa_handler = OnFlagSignal;
      // No SA_RESTART: a signal interrupts a blocking poll() or write().
      action.sa_flags = 0;
      for (const int other : kFlagSignals) sigaddset(&action.sa_mask, other);
    }
    sigaction(signal_number, &action, &g_old_actions[i]);
  }
}

void RestoreSignalHandlers() {
  for (std::size_t i = 0; i < kHandledCount; ++i) {
    sigaction(kHandledSignals[i], &g_old_actions[i], nullptr);
  }
  // Back to the stack that was there; disabling ours when there was none.
  if (g_old_signal_stack.ss_sp == nullptr) g_old_signal_stack.ss_flags = SS_DISABLE;
  sigaltstack(&g_old_signal_stack, nullptr);
}

// ---------------------------------------------------------------------------
// ECMA-48 output
// ---------------------------------------------------------------------------

void AppendNumber(std::string& out, int n) {
  out += std::to_string(n);
}

// CUP: cursor to (row, column), counting from 1.
void AppendCursorMove(std::string& out, int row, int column) {
  out += "\x1b[";
  AppendNumber(out, row);
  out += ';';
  AppendNumber(out, column);
  out += 'H';
}

// The PC palette (black, blue, green, cyan, red, magenta, brown, light grey)
// in ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int kAnsiIndex[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// SGR for a cell's colours: 30-37 for PC text colours 0-7, the bright 90-97
// for 8-15, backgrounds 40-47.
void AppendColours(std::string& out, int text_color, int background) {
  out += "\x1b[";
  AppendNumber(out, (text_color < 8 ? 30 : 90) + kAnsiIndex[text_color & 7]);
  out += ';';
  AppendNumber(out, 40 + kAnsiIndex[background & 7]);
  out += 'm';
}

// Glyphs whose width terminals disagree on (symbols that some draw wide):
// after one of them the cursor is placed again rather than trusted.
bool WidthIsUncertain(char32_t glyph) {
  return glyph >= 0x2000 && !(glyph >= 0x2500 && glyph <= 0x259F);
}

// The cursor stands at the start of a row with nothing written in it.
bool CursorOnEmptyRow(const Screen& screen) {
  if (screen.CursorColumn() != 1) return false;
  for (int column = 1; column <= kScreenColumns; ++column) {
    const uint8_t glyph = screen.At(column, screen.CursorRow()).glyph;
    if (glyph != ' ' && glyph != 0x00 && glyph != 0xFF) return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Taking over and giving back
// ---------------------------------------------------------------------------

Terminal::Terminal(int input_fd, int output_fd, Charset charset)
    : input_fd_(input_fd),
      output_fd_(output_fd),
      charset_(charset),
      glyphs_(&GlyphsFor(charset)),
      decoder_(-1, charset),
      pipe_decoder_(charset) {
  if (g_terminal_active) std::abort();  // the signal handlers have one owner
  g_terminal_active = true;

  g_break_flag = 0;
  g_terminate_signal = 0;
  g_resize_flag = 0;
  g_suspend_flag = 0;
  g_continue_flag = 0;
  g_fatal_presented = 0;
  g_fatal_output_fd = output_fd;
  g_fatal_input_fd = input_fd;

  input_is_terminal_ = isatty(input_fd) == 1;
  if (input_is_terminal_ && tcgetattr(input_fd, &saved_settings_) == 0) {
    have_saved_settings_ = true;
    g_fatal_settings = saved_settings_;
    g_fatal_have_settings = 1;
  } else {
    g_fatal_have_settings = 0;
  }

  MakeWakePipe();
  InstallSignalHandlers();

  if (have_saved_settings_) {
    termios raw = saved_settings_;
    // No echo: keys are read, never shown by the terminal itself.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    // No canonical input: each byte is available at once, no line editing.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    // No signal keys: Ctrl-C arrives as code 3 and Ctrl-Z as 26; the quit key
    // is recognised in the byte stream instead.
    raw.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    // No extended input processing: Ctrl-V and Ctrl-O reach the program.
    raw.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
    // No flow control: Ctrl-S and Ctrl-Q are keys (Ctrl-S edits a line).
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    // No CR-to-LF translation: Enter arrives as 13, Ctrl-J as 10.
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
    // No stripping of the eighth bit, no parity checks, no break as a signal:
    // UTF-8 arrives whole.
    raw.c_iflag &= ~static_cast<tcflag_t>(ISTRIP | INPCK | BRKINT);
    // 8-bit characters.
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    // A read returns as soon as one byte is there, and waits for it.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw_settings_ = raw;
    tcsetattr(input_fd, TCSANOW, &raw);

    const cc_t quit = saved_settings_.c_cc[VQUIT];
    decoder_ = KeyDecoder(quit == _POSIX_VDISABLE ? -1 : quit, charset_);
  }
  UpdateSize();
}

Terminal::~Terminal() {
  Restore();
}

void Terminal::HandOverToTheShell() {
  if (!started_ || output_gone_) return;
  // The last screen stays; the shell goes on from column 1 of the cursor's
  // row, or of the row below when the cursor's row holds text.
  std::string out = kResetSequence;
  AppendCursorMove(out, placed_row_ > 0 ? placed_row_ : 1, 1);
  if (line_end_at_restore_) out += "\r\n";
  WriteAll(out);
}

void Terminal::Restore() {
  if (restored_) return;
  restored_ = true;
  HandOverToTheShell();
  g_fatal_presented = 0;
  if (have_saved_settings_) tcsetattr(input_fd_, TCSANOW, &saved_settings_);
  g_fatal_have_settings = 0;
  RestoreSignalHandlers();
  for (int& fd : g_wake_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  g_terminal_active = false;
}

// ---------------------------------------------------------------------------
// Job control
// ---------------------------------------------------------------------------
//
// A stop signal (kill -TSTP; Ctrl-Z is an ordinary key in raw mode) gives the
// terminal back in its own settings before the program stops, and taking it
// up again redraws the whole screen. A plain SIGCONT after SIGSTOP, which
// cannot be caught, takes the terminal up again too.

void Terminal::HandleJobControl() {
  if (restored_) return;
  if (g_suspend_flag) {
    g_suspend_flag = 0;
    g_continue_flag = 0;
    Suspend();
    Resume();
  } else if (g_continue_flag) {
    g_continue_flag = 0;
    Resume();
  }
}

void Terminal::Suspend() {
  HandOverToTheShell();
  if (have_saved_settings_) tcsetattr(input_fd_, TCSADRAIN, &saved_settings_);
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

void Terminal::Resume() {
  if (have_saved_settings_) tcsetattr(input_fd_, TCSANOW, &raw_settings_);
  UpdateSize();
  front_valid_ = false;
  if (started_ && !output_gone_) WriteAll("\x1b[?7l");  // autowrap off again
  if (last_screen_) Draw();
}

// ---------------------------------------------------------------------------
// Stops
// ---------------------------------------------------------------------------

void Terminal::CheckSignalFlags() {
  if (stop_) return;
  if (g_terminate_signal != 0) {
    stop_ = StopRequest{StopRequest::Cause::kSignal, g_terminate_signal};
  } else if (g_break_flag) {
    stop_ = StopRequest{StopRequest::Cause::kBreak, 0};
  }
}

std::optional<StopRequest> Terminal::PendingStop() {
  // The quit key may be waiting unread on a terminal: it acts at once.
  if (!stop_ && !restored_ && input_is_terminal_ && !end_of_input_) ReadInput(Wait::kPeek);
  CheckSignalFlags();
  return stop_;
}

void Terminal::DropPendingKeys() {
  codes_.clear();
  decoder_.Reset();
  if (input_is_terminal_ && !restored_) tcflush(input_fd_, TCIFLUSH);
}

// ---------------------------------------------------------------------------
// Key reading
// ---------------------------------------------------------------------------

int Terminal::ReadCode() {
  for (;;) {
    if (restored_ && !stop_) stop_ = StopRequest{StopRequest::Cause::kEndOfInput, 0};
    HandleJobControl();
    if (g_resize_flag && !restored_) {
      // Resized while a key is awaited: the screen is redrawn now.
      g_resize_flag = 0;
      UpdateSize();
      front_valid_ = false;
      if (last_screen_) Draw();
    }
    if (PendingStop()) return -1;
    if (!codes_.empty()) {
      const int code = codes_.front();
      codes_.pop_front();
      return code;
    }
    if (end_of_input_) {
      stop_ = StopRequest{StopRequest::Cause::kEndOfInput, 0};
      return -1;
    }
    ReadInput(Wait::kBlock);
  }
}

// One wait for input (or for a signal) and at most one read.
void Terminal::ReadInput(Wait wait) {
  pollfd fds[2] = {{input_fd_, POLLIN, 0}, {g_wake_pipe[0], POLLIN, 0}};
  int timeout = 0;
  if (wait == Wait::kBlock) timeout = decoder_.Pending() ? kSequenceWaitMs : -1;
  const int ready = poll(fds, g_wake_pipe[0] >= 0 ? 2 : 1, timeout);
  if (ready < 0) {
    if (errno != EINTR && errno != EAGAIN) NoteEndOfInput();  // never spin on a broken poll
    return;
  }
  if (ready == 0) {
    if (wait == Wait::kBlock && decoder_.Pending()) {
      // The rest of a sequence did not come: Esc alone, or a sequence dropped.
      std::vector<int> codes;
      decoder_.Timeout(codes);
      for (const int code : codes) codes_.push_back(code);
    }
    return;
  }
  if (fds[1].revents != 0) DrainWakePipe();
  if (fds[0].revents & POLLNVAL) {
    NoteEndOfInput();
  } else if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    unsigned char bytes[4096];
    const ssize_t n = read(input_fd_, bytes, sizeof bytes);
    if (n > 0) {
      TakeBytes(bytes, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
      NoteEndOfInput();  // the pipe ended, or the terminal is gone (EIO)
    }
  }
}

void Terminal::TakeBytes(const unsigned char* bytes, std::size_t count) {
  if (!input_is_terminal_) {
    std::vector<int> decoded;
    for (std::size_t i = 0; i < count; ++i) pipe_decoder_.Feed(bytes[i], decoded);
    TakePipedCodes(decoded);
    return;
  }
  std::vector<int> codes;
  for (std::size_t i = 0; i < count; ++i) decoder_.Feed(bytes[i], codes);
  for (const int code : codes) {
    if (code == kBreakCode) {
      if (!stop_) stop_ = StopRequest{StopRequest::Cause::kBreak, 0};
    } else {
      codes_.push_back(code);
    }
  }
}

void Terminal::TakePipedCodes(const std::vector<int>& decoded) {
  for (const int code : decoded) {
    if (code == '\n') {
      if (!last_byte_was_cr_) codes_.push_back(13);
    } else {
      codes_.push_back(code);
    }
    last_byte_was_cr_ = code == '\r';
  }
}

void Terminal::NoteEndOfInput() {
  if (end_of_input_) return;
  end_of_input_ = true;
  if (!input_is_terminal_) {
    // The bytes of a character cut short by the end, as their own codes.
    std::vector<int> decoded;
    pipe_decoder_.Finish(decoded);
    TakePipedCodes(decoded);
  }
  // An escape at the very end is still the Esc key.
  std::vector<int> codes;
  decoder_.Timeout(codes);
  for (const int code : codes) codes_.push_back(code);
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

void Terminal::UpdateSize() {
  winsize size{};
  if (ioctl(output_fd_, TIOCGWINSZ, &size) != 0 && ioctl(input_fd_, TIOCGWINSZ, &size) != 0) {
    size = winsize{};
  }
  terminal_rows_ = size.ws_row > 0 ? size.ws_row : kScreenRows;
  terminal_columns_ = size.ws_col > 0 ? size.ws_col : kScreenColumns;
}

void Terminal::Present(const Screen& screen) {
  if (restored_) return;
  last_screen_ = screen;
  HandleJobControl();
  if (g_resize_flag) {
    g_resize_flag = 0;
    UpdateSize();
    front_valid_ = false;
  }
  Draw();
}

void Terminal::Draw() {
  const Screen& screen = *last_screen_;
  const int rows = std::min(terminal_rows_, kScreenRows);
  const int columns = std::min(terminal_columns_, kScreenColumns);

  // On a short terminal the rows shown follow the cursor.
  int top = top_row_;
  const int cursor_row = screen.CursorRow();
  if (cursor_row < top) top = cursor_row;
  if (cursor_row > top + rows - 1) top = cursor_row - rows + 1;
  top = std::clamp(top, 1, kScreenRows - rows + 1);
  if (top != top_row_) {
    top_row_ = top;
    front_valid_ = false;
  }

  std::string out;
  const bool full = !front_valid_;
  if (!started_) {
    out += "\x1b[?7l";  // autowrap off for the whole run
    started_ = true;
  }
  if (full) out += "\x1b[0m\x1b[2J";  // cleared in the default colours

  int at_row = 0;  // where the terminal's cursor is, 0 when not known
  int at_column = 0;
  int text_color = -1;  // the colours in force, -1 when not known
  int background = -1;
  bool drawn = false;
  for (int r = 1; r <= rows; ++r) {
    const int row = top_row_ + r - 1;
    for (int column = 1; column <= columns; ++column) {
      const Cell& cell = screen.At(column, row);
      Cell& shown = front_[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
      if (!full && shown == cell) continue;
      shown = cell;
      if (!drawn) {
        out += "\x1b[?25l";  // the cursor hidden while it moves about
        drawn = true;
      }
      if (at_row != r || at_column != column) AppendCursorMove(out, r, column);
      if (cell.text_color != text_color || cell.background != background) {
        text_color = cell.text_color;
        background = cell.background;
        AppendColours(out, text_color, background);
      }
      out += (*glyphs_)[cell.glyph];
      at_row = r;
      at_column = column + 1;
      // In the last column the cursor stays put (autowrap is off). A
      // single-byte set has only glyphs of one column.
      const bool uncertain = !IsSingleByte(charset_) && WidthIsUncertain(Cp866ToUnicode(cell.glyph));
      if (column == terminal_columns_ || uncertain) at_row = 0;
    }
  }
  front_valid_ = true;

  const int place_row = cursor_row - top_row_ + 1;
  const int place_column = std::min(screen.CursorColumn(), columns);
  if (drawn || place_row != placed_row_ || place_column != placed_column_) {
    AppendCursorMove(out, place_row, place_column);
  }
  if (drawn) out += "\x1b[?25h";
  placed_row_ = place_row;
  placed_column_ = place_column;
  line_end_at_restore_ = !CursorOnEmptyRow(screen);
  g_fatal_cursor_row = place_row;
  g_fatal_line_end = line_end_at_restore_ ? 1 : 0;
  g_fatal_presented = 1;
  WriteAll(out);
}

void Terminal::WriteAll(const std::string& bytes) {
  std::size_t done = 0;
  while (!output_gone_ && done < bytes.size()) {
    const ssize_t n = write(output_fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd fd = {output_fd_, POLLOUT, 0};
      if (poll(&fd, 1, -1) < 0 && errno != EINTR) output_gone_ = true;
      if (fd.revents & (POLLERR | POLLHUP | POLLNVAL)) output_gone_ = true;
    } else {
      // EPIPE, EIO and the like: the terminal is gone. Drawing stops; the
      // program goes on until its input ends too.
      output_gone_ = true;
    }
  }
}

}  // namespace zim
