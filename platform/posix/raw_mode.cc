// Raw mode: the terminal settings the program reads keys under, saved and
// given back.
#include "platform/posix/raw_mode.h"

#include <unistd.h>

namespace zim {

bool RawMode::Enter(int fd) {
  if (isatty(fd) != 1 || tcgetattr(fd, &saved_) != 0) return false;
  fd_ = fd;
  have_saved_ = true;
  termios raw = saved_;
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
  // Output processing stays as it is, but for the upper-casing of output
  // (OLCUC), which would turn the screen's sequences into others.
#ifdef OLCUC
  raw.c_oflag &= ~static_cast<tcflag_t>(OLCUC);
#endif
  // A read returns as soon as one byte is there, and waits for it.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw_ = raw;
  Reenter();
  return true;
}

void RawMode::Leave(bool drain) {
  if (!entered_) return;
  tcsetattr(fd_, drain ? TCSADRAIN : TCSANOW, &saved_);
  entered_ = false;
}

void RawMode::Reenter() {
  if (!have_saved_) return;
  tcsetattr(fd_, TCSANOW, &raw_);
  entered_ = true;
}

int RawMode::quit_key() const {
  if (!have_saved_) return -1;
  const cc_t quit = saved_.c_cc[VQUIT];
  return quit == _POSIX_VDISABLE ? -1 : quit;
}

}  // namespace zim
