// The Windows console backend's control events, handed to it directly (this
// runs in the Windows build of the unit tests, under wine in CI): a console
// that never delivers an event, as wine's does not deliver Ctrl-Break, must
// not leave the handler's effects untested.
#include "platform/windows/console_front_end.h"

#include <gtest/gtest.h>

#include "support/input_list.h"

namespace zim::windows {
namespace {

TEST(ConsoleFrontEndTest, CtrlCEventsAreTheKeyThreeInOrder) {
  ConsoleFrontEnd front_end;
  EXPECT_TRUE(front_end.OnControlEvent(CTRL_C_EVENT));
  EXPECT_TRUE(front_end.OnControlEvent(CTRL_C_EVENT));
  EXPECT_EQ(front_end.Read(), Input::Key(3));
  EXPECT_EQ(front_end.Read(), Input::Key(3));
  EXPECT_FALSE(front_end.PendingStop().has_value());
}

TEST(ConsoleFrontEndTest, CtrlBreakIsTheBreakKeyAndActsBeforeKeysWaiting) {
  ConsoleFrontEnd front_end;
  EXPECT_TRUE(front_end.OnControlEvent(CTRL_C_EVENT));
  EXPECT_TRUE(front_end.OnControlEvent(CTRL_BREAK_EVENT));
  EXPECT_EQ(front_end.Read(), Input::Break());
  ASSERT_TRUE(front_end.PendingStop().has_value());
  EXPECT_EQ(*front_end.PendingStop(), Input::Break());
  // The keys typed ahead are dropped with the break.
  front_end.DropPendingKeys();
  EXPECT_EQ(front_end.Read(), Input::Break());
}

TEST(ConsoleFrontEndTest, ClosingTheWindowGivesTheConsoleBackAndEnds) {
  for (const DWORD event : {CTRL_CLOSE_EVENT, CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT}) {
    ConsoleFrontEnd front_end;
    // Not handled here: the process goes on to end as the system ends it.
    EXPECT_FALSE(front_end.OnControlEvent(event)) << event;
    EXPECT_EQ(front_end.Read(), Input::EndOfInput()) << event;
    EXPECT_EQ(front_end.PendingStop(), Input::EndOfInput()) << event;
    // Given back once: drawing does nothing afterwards.
    front_end.Present(Screen());
    front_end.Restore();
  }
}

}  // namespace
}  // namespace zim::windows
