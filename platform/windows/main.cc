// The program entry in a Windows console: a thin loop that shows the core's
// screen, reads a key and hands it in. The console is taken over here and
// given back here, on the normal end and on every stop.
#include <cstdio>
#include <exception>

#include "platform/windows/command_output.h"
#include "platform/windows/console_front_end.h"
#include "program/session.h"
#include "screen/exit_status.h"

namespace {

void RunSession(zim::windows::ConsoleFrontEnd& console, zim::Session& session) {
  session.Start();
  for (;;) {
    console.Present(session.screen());
    if (session.done()) return;
    const int code = console.ReadCode();
    if (code >= 0) {
      session.Key(static_cast<uint8_t>(code));
      continue;
    }
    // The break key or the end of input: keys typed ahead are dropped.
    const auto stop = console.PendingStop();
    console.DropPendingKeys();
    if (stop && *stop == zim::windows::Stop::kBreak) {
      session.Break();
    } else {
      session.EndOfInput();
    }
  }
}

}  // namespace

int main() {
  // Commands and options end the program before the console is touched.
  if (const auto words = zim::windows::CommandLineWords(); !words.empty()) {
    return zim::windows::WriteCommandOutput(zim::RunCommandLine(words, zim::windows::WindowsCommandContext()));
  }
  zim::windows::ConsoleFrontEnd console;
  zim::Session session;
  try {
    RunSession(console, session);
  } catch (const std::exception& error) {
    console.Restore();
    std::fprintf(stderr, "zim: %s\n", error.what());
    return zim::kStatusFailure;
  }
  console.Restore();
  return session.exit_status();
}
