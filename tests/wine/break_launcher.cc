// Test support, built for Windows: runs a program in this console and sends
// the console the Ctrl-Break event once a trigger file appears, as a user
// pressing Ctrl-Break would; a terminal has no byte for that key.
//   zim_break_launcher PROGRAM TRIGGER-FILE
// The event goes to every process of the console, this one included: when it
// has not reached this one within two seconds, the console does not deliver
// it, and TRIGGER-FILE.undelivered is written to say so. Ends with the
// program's exit status.
#include <windows.h>

#include <string>

namespace {

HANDLE g_break_seen = nullptr;

BOOL WINAPI OnControl(DWORD event) {
  if (event == CTRL_BREAK_EVENT) SetEvent(g_break_seen);
  return TRUE;  // the event is meant for the program, not for us
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  g_break_seen = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnControl, TRUE);
  std::string command = std::string("\"") + argv[1] + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    return 3;
  }
  while (WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT) {
    if (GetFileAttributesA(argv[2]) == INVALID_FILE_ATTRIBUTES) continue;
    DeleteFileA(argv[2]);
    GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0);
    if (WaitForSingleObject(g_break_seen, 2000) != WAIT_OBJECT_0) {
      const std::string undelivered = std::string(argv[2]) + ".undelivered";
      CloseHandle(CreateFileA(undelivered.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    }
  }
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  return static_cast<int>(status);
}
