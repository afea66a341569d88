// The terminal program's sessions that zim.exe under wine cannot run, and why.
// Everything else runs with the same steps and the same golden screens.
#include <string>

#include "e2e/e2e_fixture.h"

namespace zim_e2e {

const char* SessionNotRunHere(const ::testing::TestInfo& test) {
  struct NotRun {
    const char* prefix;  // of "Suite.Name"
    const char* reason;
  };
  static constexpr NotRun kNotRun[] = {
      {"Everywhere/BreakKey.",
       "the terminal's quit key and the POSIX signals are not the Windows break key; "
       "Ctrl-Break is tested by the console sessions (BreakKeyCtrlBreak)"},
      {"E2eTest.BreakWithTheCursorOnTheLastRowScrollsOnlyForItsLineEnd",
       "sent with the terminal's quit key; with Ctrl-Break in the console sessions (BreakKeyCtrlBreak)"},
      {"Signals/TerminatingSignal.", "POSIX signals: a Windows program has none"},
      {"PosixLocale/CommandLanguage.",
       "the language of a Windows program is the user's interface language, not the locale variables"},
      {"E2eTest.AfterAResizeTheScreenIsDrawnAgain",
       "wine's console on a terminal reports no window size changes to the program"},
  };
  const std::string name = std::string(test.test_suite_name()) + "." + test.name();
  for (const NotRun& entry : kNotRun) {
    if (name.rfind(entry.prefix, 0) == 0) return entry.reason;
  }
  return nullptr;
}

}  // namespace zim_e2e
