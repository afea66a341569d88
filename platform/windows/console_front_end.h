// The Windows console backend: mirrors the screen model into the console
// window and reads keys from it, through the console API alone. The console
// is taken over in one place and given back in one place (Restore), which
// every way out of the program reaches, the window being closed included.
//
// Output to a console: the cells are written with WriteConsoleOutputW, each
// CP866 byte as its glyph and the PC colours as the console's attributes (the
// same sixteen colours, text in bits 0-3, background in bits 4-6). The
// screen stands at the top left of the console window; the rest of the
// window is cleared once, in the colours the console had. In a window
// smaller than 80x25 the rows shown follow the cursor. A resize redraws.
// Output that is not a console (a pipe, a file) gets what the terminal
// program sends: ECMA-48 sequences and UTF-8.
//
// Input from a console: key events (see console_keys.h), with processed
// input off so that Ctrl-C is the key 3; where the console still reports
// Ctrl-C as a control event, that event is the key 3. Ctrl-Break is the
// break key. Input that is not a console is read as UTF-8, as the program's
// output to a pipe is written and as shells send text, through the pipe
// decoder (ansi/pipe_input.h): a character that CP866 has is its code, a
// byte that forms none keeps its CP866 meaning, LF and CR LF each give 13;
// its end is the end of input.
//
// One front end at a time: it owns the process's console control handler.
#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ansi/charset.h"
#include "ansi/frame_writer.h"
#include "ansi/pipe_input.h"
#include "platform/windows/console_keys.h"
#include "program/front_end.h"
#include "screen/input.h"
#include "screen/screen.h"

namespace zim::windows {

// A lock of the Windows API, taken through std::lock_guard: the C++
// library's std::mutex and std::thread would bring a threads library of
// their own into zim.exe.
class SlimLock {
 public:
  void lock() { AcquireSRWLockExclusive(&lock_); }
  void unlock() { ReleaseSRWLockExclusive(&lock_); }

 private:
  SRWLOCK lock_ = SRWLOCK_INIT;
};

class ConsoleFrontEnd : public FrontEnd {
 public:
  ConsoleFrontEnd();
  ~ConsoleFrontEnd() override;

  // Shows `screen` as it stands now.
  void Present(const Screen& screen) override;
  // Blocks for the next input: a key code (a key without a character code as
  // 0, then its scan code), the break key, or the end of input; the break key
  // and the end of input stay, every later Read gives them again. Never
  // nothing: what ends the process here (the window closed) is no input.
  std::optional<Input> Read() override;
  // Forgets keys typed ahead.
  void DropPendingKeys() override;

  // The break key or the end of input, once it has arrived, or nothing.
  std::optional<Input> PendingStop();

  // Leaves the last screen on view, puts the cursor at column 1 below the
  // screen cursor's row (at that row when it is empty and the cursor at its
  // start) and gives the console back its modes, code pages, cursor and
  // colours. Safe to call more than once, from any thread. Afterwards
  // Present does nothing and Read gives the end of input.
  void Restore() override;

  // Called from the console control handler's thread.
  bool OnControlEvent(DWORD event);

 private:
  struct PipeReader;
  // The pipe reader's thread.
  static DWORD WINAPI ReadPipe(void* context);

  void ReadInput();
  void TakeConsoleEvents();
  void TakePipedBytes();
  void UpdateSize();
  void Draw();
  void DrawToConsole();
  void HandOver();
  void WriteBytes(const std::string& bytes);

  HANDLE input_ = INVALID_HANDLE_VALUE;
  HANDLE output_ = INVALID_HANDLE_VALUE;
  bool input_is_console_ = false;
  bool output_is_console_ = false;

  // What the console was when we found it.
  DWORD saved_input_mode_ = 0;
  DWORD saved_output_mode_ = 0;
  UINT saved_input_code_page_ = 0;
  UINT saved_output_code_page_ = 0;
  CONSOLE_CURSOR_INFO saved_cursor_{};
  bool have_saved_cursor_ = false;
  WORD saved_attributes_ = 7;

  SlimLock lock_;  // the console, between the main thread and the control handler
  bool restored_ = false;

  // Input.
  HANDLE wake_ = nullptr;  // set by the control handler and the pipe reader
  std::atomic<int> ctrl_c_events_{0};
  std::atomic<bool> break_requested_{false};
  std::shared_ptr<PipeReader> pipe_;
  PipeInput pipe_input_{Charset::kUtf8};
  InputQueue inputs_;
  bool resized_ = false;

  // Output.
  bool output_gone_ = false;
  // Output that is not a console: what it is known to show, for the frame
  // writer, and the terminal taken to read it (80x25, its sequences known).
  TerminalState terminal_;
  TerminalShape shape_;
  // Output to a console.
  bool started_ = false;
  COORD origin_{0, 0};  // the window's top left in the buffer
  int window_columns_ = kScreenColumns;
  int window_rows_ = kScreenRows;
  int top_row_ = 1;  // the screen row on the window's first row
  std::optional<Screen> last_screen_;
  std::array<Cell, static_cast<std::size_t>(kScreenColumns) * kScreenRows> front_{};
  bool front_valid_ = false;
  int placed_row_ = 0;  // the window row of the cursor after the last Present
  bool line_end_at_restore_ = true;
};

}  // namespace zim::windows
