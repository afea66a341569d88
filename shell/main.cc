// The program entry: the terminal is taken over here and given back here, on
// the normal end and on every program stop.
#include <csignal>
#include <cstdio>
#include <exception>

#include "console/console.h"
#include "console/program_stop.h"
#include "console/terminal.h"
#include "shell/flow.h"

int main() {
  zim::ProgramStop stop;
  {
    zim::Terminal terminal(0, 1);
    zim::Console console(terminal);
    zim::ProgramState state;
    try {
      stop.status = zim::RunProgram(console, state);
    } catch (const zim::ProgramStop& program_stop) {
      stop = program_stop;
    } catch (const std::exception& error) {
      terminal.Restore();
      std::fprintf(stderr, "zim: %s\n", error.what());
      return 1;
    }
    terminal.Restore();
  }
  if (stop.signal != 0) {
    // Ended by a signal: leave the way the signal would have ended us.
    std::signal(stop.signal, SIG_DFL);
    std::raise(stop.signal);
  }
  return stop.status;
}
