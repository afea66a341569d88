// The one loop that drives a Session for a front end that reads by blocking
// (a terminal, a console window): show the screen, wait for an input, hand
// it in, until the program ends. The session itself never waits; the loop
// waits only inside the front end's Read. A front end driven by events (the
// browser page) hands its inputs to Session::Feed itself and needs no loop.
#pragma once

#include <optional>

#include "program/session.h"
#include "screen/input.h"
#include "screen/screen.h"

namespace zim {

// What the loop asks of a front end.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // Shows `screen` as it stands now.
  virtual void Present(const Screen& screen) = 0;

  // Blocks for the next input: a key, the break key (which comes before keys
  // typed ahead of it), or the end of input (once the keys before it have
  // come). Nothing when the front end must stop for something that is no
  // input, such as a signal that ends the process; it tells what itself.
  virtual std::optional<Input> Read() = 0;

  // Forgets the keys typed ahead.
  virtual void DropPendingKeys() = 0;
};

// Starts `session` and runs it on `front_end` until it is done (the last
// screen presented) or Read gives nothing. The break key and the end of
// input drop the keys typed ahead before they reach the session.
void RunSession(Session& session, FrontEnd& front_end);

}  // namespace zim
