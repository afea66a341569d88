// The whole program on the core, driven by arbitrary key codes: each input
// byte is one key code handed to the session, and the end of the input is the
// end of input.
//
// What must hold:
//  - the session ends only with status 0 (at the return prompt), 106, 200 or
//    205 (a run-time error) or 255 (here only at the end of input); any
//    exception escaping the session aborts;
//  - once done, nothing changes: later keys neither alter the screen nor the
//    status;
//  - after every key the screen has its cursor on the screen and its colours
//    in range, and the session waits in a state that reads keys.
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "program/session.h"

namespace {

void CheckScreen(const zim::Screen& screen) {
  ZIM_FUZZ_CHECK(screen.CursorColumn() >= 1 && screen.CursorColumn() <= zim::kScreenColumns &&
                     screen.CursorRow() >= 1 && screen.CursorRow() <= zim::kScreenRows,
                 "cursor at %d,%d", screen.CursorColumn(), screen.CursorRow());
  ZIM_FUZZ_CHECK(screen.TextColor() >= 0 && screen.TextColor() <= 15 && screen.BackgroundColor() >= 0 &&
                     screen.BackgroundColor() <= 7,
                 "colours %d on %d", screen.TextColor(), screen.BackgroundColor());
}

bool IsWait(zim::FlowState state) {
  using zim::FlowState;
  switch (state) {
    case FlowState::TitleKeyWait:
    case FlowState::StartKeyWait:
    case FlowState::TableKeyWait:
    case FlowState::MenuKeyWait:
    case FlowState::CircuitKeyWait:
    case FlowState::R1Entry:
    case FlowState::C1Entry:
    case FlowState::ReturnKeyWait:
    case FlowState::Finished:
    case FlowState::Stopped:
      return true;
    default:
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  zim::Session session;
  session.Start();
  for (std::size_t i = 0; i < size; ++i) {
    if (session.done()) {
      const zim::Screen before = session.screen();
      const int status = session.exit_status();
      session.Feed(zim::Input::Key(data[i]));
      ZIM_FUZZ_CHECK(session.exit_status() == status, "status changed after the end");
      for (int row = 1; row <= zim::kScreenRows; ++row) {
        for (int column = 1; column <= zim::kScreenColumns; ++column) {
          ZIM_FUZZ_CHECK(session.screen().At(column, row) == before.At(column, row), "screen changed after the end");
        }
      }
      continue;
    }
    session.Feed(zim::Input::Key(data[i]));
    CheckScreen(session.screen());
    ZIM_FUZZ_CHECK(IsWait(session.state()), "the session rests in state %d", static_cast<int>(session.state()));
  }
  if (!session.done()) {
    session.Feed(zim::Input::EndOfInput());
    ZIM_FUZZ_CHECK(session.exit_status() == 255, "end of input gave %d", session.exit_status());
  }
  const int status = session.exit_status();
  ZIM_FUZZ_CHECK(status == 0 || status == 106 || status == 200 || status == 205 || status == 255, "exit status %d",
                 status);
  CheckScreen(session.screen());
  return 0;
}
