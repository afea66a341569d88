// Waiting for a golden screen in a tmux session.
#include "e2e/expected_screen.h"

#include <thread>

namespace zim_e2e {

::testing::AssertionResult ShowsScreen(TmuxSession& session, const std::string& name, CursorCheck cursor,
                                       std::chrono::milliseconds timeout) {
  std::string error;
  const auto expected = LoadExpectedScreen(name, &error);
  // A screen file that does not load fails at once with the loader's message; polling could not
  // change that.
  if (!expected) return ::testing::AssertionFailure() << error;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const Capture actual = session.CaptureScreen();
    const auto differences = Differences(*expected, actual, cursor == CursorCheck::kCheck);
    if (differences.empty()) return ::testing::AssertionSuccess();
    // The deadline is looked at only after a comparison, so even a zero timeout captures the
    // screen once, and the report shows the very capture that was compared last.
    if (std::chrono::steady_clock::now() >= deadline) {
      return ::testing::AssertionFailure() << "timed out after " << timeout.count() << " ms waiting for the screen\n"
                                           << SideBySide(*expected, actual, differences);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
}

}  // namespace zim_e2e
