// End-to-end harness: runs the real zim binary in a tmux server of its own,
// on an 80x25 window, types keys into it and reads the screen back.
//
// Every session owns a private temporary directory with the server's socket,
// a small sh wrapper and the files the wrapper leaves: the terminal settings
// (`stty -g`) before and after the program, the program's process id and its
// exit status. The wrapper keeps the pane open after the program has ended,
// so the last screen can still be captured. The server is killed and the
// directory removed when the session object goes away.
#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/golden_screen.h"

namespace zim_e2e {

using namespace zim_golden;  // NOLINT(google-build-using-namespace)

// The PC colour number of ANSI colour index 0-15 (0-7 normal, 8-15 bright).
int PcColorOfAnsi(int ansi);

// Parses the output of `tmux capture-pane -p -e -N` (one text line per row,
// SGR sequences carried over from row to row) into cells.
Capture ParseCapture(std::string_view text);

// The result of a command run by RunCommand.
struct CommandResult {
  int status = -1;     // exit status, or -1 if it did not exit normally
  std::string output;  // standard output and standard error together
};

// Runs argv[0] (found through PATH) with exactly the environment `env`.
CommandResult RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env);

// True when a tmux binary can be run.
bool TmuxAvailable();

// A shell command that runs the program in the pane, on the pane's terminal,
// and leaves its process id for ProgramPid. Inside any session command,
// "$ZIM" is the path of the program and "$D" the session's directory.
inline constexpr const char* kRunZim = "echo $$ > \"$D/pid.tmp\" && mv \"$D/pid.tmp\" \"$D/pid\" && exec \"$ZIM\"";

class TmuxSession {
 public:
  // Starts the server and the wrapper running `command` (sh syntax), on a
  // window of `columns` x `rows`. `extra_env` ("NAME=value") joins the
  // server's environment, which every pane inherits.
  explicit TmuxSession(const std::string& command = kRunZim, int columns = kColumns, int rows = kRows,
                       const std::vector<std::string>& extra_env = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Empty when the session started; otherwise what went wrong.
  const std::string& StartError() const { return start_error_; }

  // Types `text` literally (UTF-8, Cyrillic letters included).
  void Type(std::string_view text);
  // Presses one key by its tmux name: "Enter", "Escape", "F7", "DC", "C-\\".
  void Key(std::string_view name);
  // Sends raw bytes to the program as the terminal would pass them on,
  // whether or not they form UTF-8 or a whole escape sequence.
  void SendBytes(std::string_view bytes);

  // Changes the window's size.
  void Resize(int columns, int rows);

  // Kills the tmux server: the pane's terminal closes under the program.
  void KillServer();

  // The screen as it is now, with the cursor position.
  Capture CaptureScreen();
  // Whether the terminal shows its cursor now; nothing if tmux cannot say.
  std::optional<bool> CursorVisible();

  // The program's exit status, once the wrapper has recorded it.
  std::optional<int> ExitStatus() const;
  // Waits for the exit status until `timeout` has passed.
  std::optional<int> WaitForExitStatus(std::chrono::milliseconds timeout) const;
  // The program's process id (for kRunZim sessions), waiting up to `timeout`.
  std::optional<pid_t> ProgramPid(std::chrono::milliseconds timeout) const;

  // `stty -g` of the pane's terminal before and after the program ran.
  std::optional<std::string> SttyBefore() const;
  std::optional<std::string> SttyAfter() const;

  const std::string& directory() const { return dir_; }

  // A file the session's command left in its directory ("$D"), or nothing.
  std::optional<std::string> ReadSessionFile(const std::string& name) const;

 private:
  CommandResult Tmux(std::vector<std::string> args);

  std::string dir_;
  std::string socket_;
  std::string start_error_;
  std::vector<std::string> env_;
};

}  // namespace zim_e2e
