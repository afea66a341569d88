// The program entry in a Windows console: the session run by the one loop
// (program/front_end.h) on the console. The console is taken over here and
// given back on the normal end and on every stop.
#include <cstdio>
#include <string>

#include "platform/windows/command_output.h"
#include "platform/windows/console_front_end.h"
#include "program/front_end.h"

int main() {
  // Commands and options end the program before the console is touched.
  if (const auto words = zim::windows::CommandLineWords(); !words.empty()) {
    return zim::windows::WriteCommandOutput(zim::RunCommandLine(words, zim::windows::WindowsCommandContext()));
  }
  zim::windows::ConsoleFrontEnd console;
  std::string error;
  const int status = zim::RunProgram(console, error);
  if (!error.empty()) {
    std::fputs("zim: ", stderr);
    std::fputs(error.c_str(), stderr);
    std::fputs("\n", stderr);
  }
  return status;
}
