// The one loop that drives a Session for a front end that reads by blocking
// (a terminal, a console window): show the screen, wait for an input, hand
// it in, until the program ends. The session itself never waits; the loop
// waits only inside the front end's Read. A front end driven by events (the
// browser page) hands its inputs to Session::Feed itself and needs no loop.
// Here too: the whole program over such a front end (RunProgram), and the
// queue in which it keeps what it has read (InputQueue).
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "program/session.h"
#include "screen/input.h"
#include "screen/screen.h"

namespace zim {

// What the loop asks of a front end. A front end owns its console: it is
// made once and never copied.
class FrontEnd {
 public:
  FrontEnd() = default;
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;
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

  // Gives the console back as it was found, the last screen left on view.
  // Safe to call more than once; afterwards Present does nothing and Read
  // gives the end of input.
  virtual void Restore() = 0;
};

// Starts `session` and runs it on `front_end` until it is done (the last
// screen presented) or Read gives nothing. The break key and the end of
// input drop the keys typed ahead before they reach the session.
void RunSession(Session& session, FrontEnd& front_end);

// The whole program on `front_end`: a session run by RunSession, and the
// console given back on every way out. Gives the session's exit status, or
// kStatusFailure with `error` set to what went wrong when the front end
// failed (threw).
int RunProgram(FrontEnd& front_end, std::string& error);

// What a blocking front end has read and not yet handed on: the keys typed
// ahead, and the stop that ends them. The break key stops at once, ahead of
// the keys; the end of input comes after the keys read before it. The first
// stop stands, and is handed on again at every later Next.
class InputQueue {
 public:
  // A key joins the queue (none after the end of input); the break key and
  // the end of input are taken as above.
  void Push(Input input);
  void Push(const std::vector<Input>& inputs);

  // The input to hand on now: the stop, else the next key, else the end of
  // input once every key before it is handed on; nothing while there is none.
  std::optional<Input> Next();

  // The stop that stands: the break key, or the end of input once reached.
  std::optional<Input> stop() const { return stop_; }
  // The end of input has come: nothing more is to be read.
  bool ended() const { return ended_; }

  // Forgets the keys queued.
  void DropKeys() { keys_.clear(); }
  // The end of input, ahead of any keys queued (the console given back).
  void EndNow();

 private:
  std::deque<Input> keys_;
  std::optional<Input> stop_;
  bool ended_ = false;
};

}  // namespace zim
