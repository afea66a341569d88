// The console device: what the console needs from the world outside. The
// POSIX terminal backend is one implementation; tests script another.
#pragma once

#include <optional>

#include "console/screen.h"

namespace zim {

// Why the program must stop, as the device sees it.
struct StopRequest {
  enum class Cause { kBreak, kEndOfInput, kSignal };
  Cause cause = Cause::kBreak;
  int signal = 0;  // for kSignal
};

class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;

  // Shows `screen` as it stands now; returns when it has been handed over.
  virtual void Present(const Screen& screen) = 0;

  // Blocks for the next key code, 0-255. A key without a character code comes
  // as two codes: 0, then its PC scan code. Returns -1 instead when a stop is
  // pending (see PendingStop).
  virtual int ReadCode() = 0;

  // A stop that has arrived (break key, end of input, signal), or nothing.
  // Polled before output and before each key read.
  virtual std::optional<StopRequest> PendingStop() = 0;

  // Forgets keys typed ahead.
  virtual void DropPendingKeys() = 0;
};

}  // namespace zim
