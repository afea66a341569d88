// The program entry in a Windows console: the session run by the one loop
// (program/front_end.h) on the console. The console is taken over here and
// given back here, on the normal end and on every stop.
#include <cstdio>
#include <exception>

#include "platform/windows/console_front_end.h"
#include "program/front_end.h"
#include "program/session.h"
#include "screen/exit_status.h"

int main() {
  zim::windows::ConsoleFrontEnd console;
  zim::Session session;
  try {
    zim::RunSession(session, console);
  } catch (const std::exception& error) {
    console.Restore();
    std::fprintf(stderr, "zim: %s\n", error.what());
    return zim::kStatusFailure;
  }
  console.Restore();
  return session.exit_status();
}
