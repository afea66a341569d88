// Raw mode on a terminal, as a pair: Enter saves the terminal's own settings
// and switches them for single keys; Leave gives them back. Output
// processing is left as it is.
#pragma once

#include <termios.h>

namespace zim {

class RawMode {
 public:
  // Saves the settings of `fd` and enters raw mode; false (and nothing
  // changed) when `fd` is no terminal.
  bool Enter(int fd);
  // Back to the saved settings; `drain` first lets queued output go out.
  // Nothing happens when not entered.
  void Leave(bool drain = false);
  // Raw mode again after Leave (taking the terminal up after a stop).
  void Reenter();

  const termios& saved() const { return saved_; }
  // The terminal's quit key (VQUIT), or -1 when it has none.
  int quit_key() const;

 private:
  int fd_ = -1;
  bool have_saved_ = false;
  bool entered_ = false;
  termios saved_{};
  termios raw_{};
};

}  // namespace zim
