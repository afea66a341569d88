// The POSIX terminal backend: mirrors the screen model onto the user's
// terminal and reads keys from it. Raw mode is entered in one place and left
// in one place (Restore), which every way out of the program reaches.
// Standard input that is not a terminal is read as CP866 key codes as they
// stand, LF giving 13.
#pragma once

#include <optional>
#include <string>

#include "console/device.h"

namespace zim {

class Terminal : public ConsoleDevice {
 public:
  // Takes over the two descriptors: raw mode and signal handlers.
  Terminal(int input_fd, int output_fd);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void Present(const Screen& screen) override;
  int ReadCode() override;
  std::optional<StopRequest> PendingStop() override;
  void DropPendingKeys() override;

  // Leaves the last screen on view, resets the attributes, puts the cursor on
  // the line below the screen's cursor and gives the terminal back its own
  // settings. Safe to call more than once.
  void Restore();
};

}  // namespace zim
