// The loop over a blocking front end, and the queue of what it has read.
#include "program/front_end.h"

#include <exception>

#include "screen/exit_status.h"

namespace zim {

// Drives a session from blocking reads, presenting before the done() test so that the final screen
// is shown too. A standard exception becomes a message and a failure status, with the console
// restored first. The queue sorts what was read into keys and one lasting stop.
void RunSession(Session& session, FrontEnd& front_end) {
  session.Start();
  for (;;) {
    front_end.Present(session.screen());
    if (session.done()) return;
    const std::optional<Input> input = front_end.Read();
    if (!input) return;
    if (input->kind != Input::Kind::kKey) front_end.DropPendingKeys();
    session.Feed(*input);
  }
}

int RunProgram(FrontEnd& front_end, std::string& error) {
  Session session;
  try {
    RunSession(session, front_end);
  } catch (const std::exception& failure) {
    front_end.Restore();
    error = failure.what();
    return kStatusFailure;
  }
  front_end.Restore();
  return session.exit_status();
}

void InputQueue::Push(Input input) {
  switch (input.kind) {
    case Input::Kind::kKey:
      if (!ended_) keys_.push_back(input);
      return;
    case Input::Kind::kBreak:
      if (!stop_) stop_ = input;
      return;
    case Input::Kind::kEndOfInput:
      ended_ = true;
      return;
  }
}

void InputQueue::Push(const std::vector<Input>& inputs) {
  for (const Input input : inputs) Push(input);
}

std::optional<Input> InputQueue::Next() {
  if (stop_) return stop_;
  if (!keys_.empty()) {
    const Input key = keys_.front();
    keys_.pop_front();
    return key;
  }
  // The end of input turns into the stop only here, once the keys are gone, so a break pushed
  // before that still overtakes it.
  if (ended_) stop_ = Input::EndOfInput();
  return stop_;
}

void InputQueue::EndNow() {
  ended_ = true;
  if (!stop_) stop_ = Input::EndOfInput();
}

}  // namespace zim
