// The POSIX terminal backend: the read and write loop around the key
// decoder and the frame writer.
#include "platform/posix/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/posix/signals.h"

namespace zim {
namespace {

// How long the rest of an escape sequence may take to come: an Esc key press
// alone is told from the start of a sequence by the silence after it.
constexpr int kSequenceWaitMs = 50;

}  // namespace

// ---------------------------------------------------------------------------
// Taking over and giving back
// ---------------------------------------------------------------------------

Terminal::Terminal(int input_fd, int output_fd, const std::string& term, Charset charset)
    : input_fd_(input_fd),
      output_fd_(output_fd),
      glyphs_(GlyphsFor(charset)),
      decoder_(-1, charset),
      pipe_input_(charset) {
  shape_ = DescribeTerminalType(term);
  input_is_terminal_ = isatty(input_fd) == 1;
  // A closed standard input is the end of input from the start.
  if (fcntl(input_fd, F_GETFD) < 0) inputs_.Push(Input::EndOfInput());
  signals::Install();
  if (input_is_terminal_ && raw_mode_.Enter(input_fd)) {
    signals::SetFatalSettings(input_fd, &raw_mode_.saved());
    decoder_ = KeyDecoder(raw_mode_.quit_key(), charset);
    shape_.break_key = raw_mode_.quit_key();
  }
  PrepareFatalScreen();
  UpdateSize();
}

Terminal::~Terminal() {
  Restore();
}

void Terminal::HandOverToTheShell() {
  const std::string out = HandOver(shown_);
  if (out.empty()) return;
  if (write_abandoned_) {
    HandOverWithoutBlocking(out);
  } else if (!output_gone_) {
    WriteAll(out);
  }
}

void Terminal::Restore() {
  if (restored_) return;
  restored_ = true;
  HandOverToTheShell();
  PrepareFatalScreen();
  raw_mode_.Leave();
  signals::Uninstall();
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
  if (signals::TakeSuspend()) {
    signals::TakeContinue();
    Suspend();
    Resume();
  } else if (signals::TakeContinue()) {
    Resume();
  }
}

void Terminal::Suspend() {
  HandOverToTheShell();
  PrepareFatalScreen();
  raw_mode_.Leave(/*drain=*/true);
  signals::StopUntilContinued();
}

void Terminal::Resume() {
  raw_mode_.Reenter();
  ForgetShown();
  if (last_screen_) Draw();
}

// ---------------------------------------------------------------------------
// Stops
// ---------------------------------------------------------------------------

// The first stop to come stands.
void Terminal::CheckSignalFlags() {
  if (inputs_.stop() || signal_ != 0) return;
  if (signals::TerminateSignal() != 0) {
    signal_ = signals::TerminateSignal();
  } else if (signals::BreakRequested()) {
    inputs_.Push(Input::Break());
  }
}

bool Terminal::Stopping() {
  // The quit key may be waiting unread on a terminal: it acts at once.
  if (!inputs_.stop() && signal_ == 0 && !restored_ && input_is_terminal_ && !inputs_.ended()) {
    ReadInput(Wait::kPeek);
  }
  CheckSignalFlags();
  return inputs_.stop() || signal_ != 0;
}

std::optional<Input> Terminal::PendingStop() {
  Stopping();
  if (signal_ != 0) return std::nullopt;
  return inputs_.stop();
}

void Terminal::DropPendingKeys() {
  inputs_.DropKeys();
  decoder_.Reset();
  if (input_is_terminal_ && !restored_) tcflush(input_fd_, TCIFLUSH);
}

// ---------------------------------------------------------------------------
// Key reading
// ---------------------------------------------------------------------------

std::optional<Input> Terminal::Read() {
  for (;;) {
    if (restored_ && signal_ == 0) inputs_.EndNow();
    HandleJobControl();
    if (!restored_ && signals::TakeResize()) {
      // Resized while a key is awaited: the screen is redrawn now.
      ForgetShown();
      if (last_screen_) Draw();
    }
    if (Stopping()) return PendingStop();
    if (const std::optional<Input> next = inputs_.Next()) return next;
    ReadInput(Wait::kBlock);
  }
}

// One wait for input (or for a signal) and at most one read.
void Terminal::ReadInput(Wait wait) {
  const int wake_fd = signals::WakeFd();
  pollfd fds[2] = {{input_fd_, POLLIN, 0}, {wake_fd, POLLIN, 0}};
  int timeout = 0;
  if (wait == Wait::kBlock) timeout = decoder_.Pending() ? kSequenceWaitMs : -1;
  const int ready = poll(fds, wake_fd >= 0 ? 2 : 1, timeout);
  if (ready < 0) {
    if (errno != EINTR && errno != EAGAIN) NoteEndOfInput();  // never spin on a broken poll
    return;
  }
  if (ready == 0) {
    if (wait == Wait::kBlock && decoder_.Pending()) {
      // The rest of a sequence did not come: Esc alone, or a sequence dropped.
      std::vector<Input> keys;
      decoder_.Timeout(keys);
      inputs_.Push(keys);
    }
    return;
  }
  if (fds[1].revents != 0) signals::DrainWake();
  if (fds[0].revents & POLLNVAL) {
    NoteEndOfInput();
  } else if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    uint8_t bytes[4096];
    const ssize_t n = read(input_fd_, bytes, sizeof bytes);
    if (n > 0) {
      TakeBytes(bytes, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
      NoteEndOfInput();  // the pipe ended, or the terminal is gone (EIO)
    }
  }
}

void Terminal::TakeBytes(const uint8_t* bytes, std::size_t count) {
  // The quit key among the keys is the break key, ahead of the keys.
  std::vector<Input> inputs;
  if (input_is_terminal_) {
    for (std::size_t i = 0; i < count; ++i) decoder_.Feed(bytes[i], inputs);
  } else {
    pipe_input_.Feed(bytes, count, inputs);
  }
  inputs_.Push(inputs);
}

void Terminal::NoteEndOfInput() {
  if (inputs_.ended()) return;
  // An escape at the very end is still the Esc key; the bytes of a
  // character cut short by the end of a pipe are codes of their own.
  std::vector<Input> keys;
  decoder_.Timeout(keys);
  if (!input_is_terminal_) pipe_input_.Finish(keys);
  keys.push_back(Input::EndOfInput());
  inputs_.Push(keys);
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

void Terminal::UpdateSize() {
  winsize size{};
  if (ioctl(output_fd_, TIOCGWINSZ, &size) != 0 && ioctl(input_fd_, TIOCGWINSZ, &size) != 0) {
    size = winsize{};
  }
  shape_.rows = size.ws_row > 0 ? size.ws_row : kScreenRows;
  shape_.columns = size.ws_col > 0 ? size.ws_col : kScreenColumns;
  // What the terminal device does on the way out to line feeds and carriage
  // returns; output that is not a terminal device may go anywhere.
  termios settings{};
  shape_.line_feed = LineFeed::kUnknown;
  shape_.carriage_return = true;
  if (isatty(output_fd_) == 1 && tcgetattr(output_fd_, &settings) == 0) {
    const tcflag_t flags = settings.c_oflag;
    if ((flags & OPOST) == 0) {
      shape_.line_feed = LineFeed::kKeepsColumn;  // nothing is changed
    } else {
      // LF is sent as CR LF; or, where the terminal is said to return on
      // LF, which a terminal may or may not do, it is not trusted either way.
      if ((flags & ONLCR) != 0) {
        shape_.line_feed = LineFeed::kReturnsToo;
      } else if ((flags & ONLRET) == 0) {
        shape_.line_feed = LineFeed::kKeepsColumn;
      }
      // CR sent as LF, or dropped where the device counts column 1.
      shape_.carriage_return = (flags & (OCRNL | ONOCR)) == 0;
    }
  }
}

void Terminal::Present(const Screen& screen) {
  if (restored_) return;
  last_screen_ = screen;
  HandleJobControl();
  if (signals::TakeResize()) ForgetShown();
  Draw();
}

void Terminal::ForgetShown() {
  UpdateSize();
  shown_.Forget();
}

void Terminal::PrepareFatalScreen() {
  signals::SetFatalScreen(output_fd_, shown_.drawn, shown_.drawn ? shown_.cursor_row : 1,
                          !shown_.drawn || shown_.line_end_at_hand_over, shown_.drawn && shown_.scroll_region);
}

void Terminal::Draw() {
  const std::string out = WriteFrame(shown_, *last_screen_, shape_, glyphs_);
  PrepareFatalScreen();
  if (!output_gone_ && !out.empty()) WriteAll(out);
}

// One write of the frame when the output takes it. Before each write the
// loop waits until the output can take bytes, watching the wake pipe and a
// terminal's keys as well: a stop (a terminating signal, the break key)
// found while the output takes nothing abandons the write, and drawing
// stops, so that the program ends at once.
void Terminal::WriteAll(const std::string& bytes) {
  std::size_t done = 0;
  while (!output_gone_ && done < bytes.size()) {
    const int wake_fd = signals::WakeFd();
    const bool watch_keys = input_is_terminal_ && !inputs_.ended();
    pollfd fds[3] = {{output_fd_, POLLOUT, 0}, {wake_fd, POLLIN, 0}, {watch_keys ? input_fd_ : -1, POLLIN, 0}};
    if (poll(fds, 3, -1) < 0) {
      if (errno != EINTR && errno != EAGAIN) output_gone_ = true;
      continue;
    }
    if (fds[1].revents != 0) signals::DrainWake();
    if (fds[2].revents != 0) ReadInput(Wait::kPeek);
    if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
      output_gone_ = true;  // a pipe without a reader, a terminal hung up
      return;
    }
    if ((fds[0].revents & POLLOUT) == 0) {
      CheckSignalFlags();
      if (signal_ != 0 || inputs_.stop() == Input::Break()) {
        output_gone_ = true;
        write_abandoned_ = true;
      }
      continue;
    }
    const ssize_t n = write(output_fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
      continue;  // the stop flags are looked at again before the next try
    } else {
      // EPIPE, EIO and the like: the terminal is gone. Drawing stops; the
      // program goes on until its input ends too.
      output_gone_ = true;
    }
  }
  if (done < bytes.size()) shown_.Forget();  // what the terminal shows is not known
}

// After an abandoned write the output may hold a sequence cut short, and
// may never take another byte: the hand-over goes out only if it can without
// blocking, after CAN, which ends any sequence begun.
void Terminal::HandOverWithoutBlocking(const std::string& bytes) {
  pollfd fd = {output_fd_, POLLOUT, 0};
  if (poll(&fd, 1, 0) != 1 || (fd.revents & POLLOUT) == 0) return;
  const std::string out = "\x18" + bytes;
  const ssize_t ignored = write(output_fd_, out.data(), out.size());
  (void)ignored;
}

}  // namespace zim
