// The program entry on a POSIX terminal: a thin loop that shows the core's
// screen, reads a key and hands it in. The terminal is taken over here and
// given back here, on the normal end and on every stop.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "platform/posix/command_output.h"
#include "platform/posix/locale_charset.h"
#include "platform/posix/screen_check.h"
#include "platform/posix/terminal.h"
#include "program/session.h"
#include "screen/exit_status.h"

namespace {

// Runs the session on the terminal; returns the signal that ended it, or 0.
int RunSession(zim::Terminal& terminal, zim::Session& session) {
  session.Start();
  for (;;) {
    terminal.Present(session.screen());
    if (session.done()) return 0;
    const int code = terminal.ReadCode();
    if (code >= 0) {
      session.Key(static_cast<uint8_t>(code));
      continue;
    }
    const auto stop = terminal.PendingStop();
    if (stop && stop->cause == zim::StopRequest::Cause::kSignal) return stop->signal;
    // The break key or the end of input: keys typed ahead are dropped.
    terminal.DropPendingKeys();
    if (stop && stop->cause == zim::StopRequest::Cause::kBreak) {
      session.Break();
    } else {
      session.EndOfInput();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Commands and options, and a terminal that cannot show the screen, end
  // the program before the terminal is touched.
  if (argc > 1) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return zim::WriteCommandOutput(zim::RunCommandLine(args, zim::PosixCommandContext()), zim::LocaleCharset());
  }
  const char* term = std::getenv("TERM");
  if (const auto problem = zim::ScreenUnavailable(1, term)) {
    std::fputs(problem->c_str(), stderr);
    return zim::kStatusFailure;
  }
  int status = 0;
  int signal = 0;
  {
    zim::Terminal terminal(0, 1, term != nullptr ? term : "", zim::LocaleCharset());
    zim::Session session;
    try {
      signal = RunSession(terminal, session);
    } catch (const std::exception& error) {
      terminal.Restore();
      std::fprintf(stderr, "zim: %s\n", error.what());
      return zim::kStatusFailure;
    }
    terminal.Restore();
    status = session.exit_status();
  }
  if (signal != 0) {
    // Ended by a signal: leave the way the signal would have ended us.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return 128 + signal;
  }
  return status;
}
