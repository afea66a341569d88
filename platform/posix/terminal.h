// The POSIX terminal backend: shows the screen on the user's terminal and
// reads keys from it. Raw mode is entered in one place and left in one place
// (Restore), which every way out of the program reaches. What is sent is
// made by the frame writer (ansi/frame_writer.h), one write per frame; a
// resize (SIGWINCH) redraws everything, at once when it comes while a key is
// awaited.
//
// Input from a terminal goes through KeyDecoder, with the terminal's quit key
// (VQUIT, normally Ctrl-\) as the break key. Input that is not a terminal goes
// through PipeInput: in the character set, a byte that forms no character
// there a key code as it stands, LF giving 13. The screen is sent, and the
// keys are read, in the character set given (by default UTF-8).
//
// Stops: the quit key, SIGINT and SIGQUIT are the break key; SIGTERM and
// SIGHUP a terminating signal (see signals.h); the end of input (read gives
// 0, or an error such as EIO when the terminal is gone) becomes a stop once
// the keys read before it have been delivered. A broken output just stops
// drawing.
//
// One Terminal at a time: it owns the process's signal handlers.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "ansi/charset.h"
#include "ansi/frame_writer.h"
#include "ansi/glyph_table.h"
#include "ansi/key_decoder.h"
#include "ansi/pipe_input.h"
#include "platform/posix/raw_mode.h"
#include "screen/screen.h"

namespace zim {

// Why the program must stop, as the terminal sees it.
struct StopRequest {
  enum class Cause { kBreak, kEndOfInput, kSignal };
  Cause cause = Cause::kBreak;
  int signal = 0;  // for kSignal
};

class Terminal {
 public:
  // Takes over the two descriptors: raw mode and signal handlers. `term` is
  // the terminal type (TERM), which tells what the output may rely on;
  // `charset` the character set of the terminal's locale.
  Terminal(int input_fd, int output_fd, const std::string& term, Charset charset = Charset::kUtf8);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Shows `screen` as it stands now, sending only what changed.
  void Present(const Screen& screen);
  // Blocks for the next key code, 0-255 (a key without a character code as
  // 0, then its scan code). Returns -1 instead when a stop is pending.
  int ReadCode();
  // A stop that has arrived (break key, end of input, signal), or nothing.
  std::optional<StopRequest> PendingStop();
  // Forgets keys typed ahead.
  void DropPendingKeys();

  // Leaves the last screen on view, resets the attributes, puts the cursor at
  // column 1 of the screen cursor's row (with a line end after it, unless that
  // row is empty and the cursor at its start) and gives the terminal back its
  // own settings. Safe to call more than once. Afterwards Present does
  // nothing and ReadCode gives -1.
  void Restore();

  bool InputIsTerminal() const { return input_is_terminal_; }

 private:
  enum class Wait { kBlock, kPeek };

  // Input.
  void ReadInput(Wait wait);
  void TakeBytes(const uint8_t* bytes, std::size_t count);
  void NoteEndOfInput();
  void CheckSignalFlags();
  // Job control: the terminal given back while stopped, taken again after.
  void HandleJobControl();
  void Suspend();
  void Resume();
  // Output.
  void UpdateSize();
  // The size read again and the whole screen sent anew at the next frame.
  void ForgetShown();
  // What the fatal-signal handler sends to give the terminal back, as the
  // known state says.
  void PrepareFatalScreen();
  void Draw();
  void HandOverToTheShell();
  void WriteAll(const std::string& bytes);
  void HandOverWithoutBlocking(const std::string& bytes);

  int input_fd_;
  int output_fd_;
  const GlyphTable& glyphs_;
  bool input_is_terminal_ = false;
  RawMode raw_mode_;
  bool restored_ = false;

  KeyDecoder decoder_;
  PipeInput pipe_input_;
  std::deque<int> codes_;
  bool end_of_input_ = false;
  std::optional<StopRequest> stop_;

  bool output_gone_ = false;
  bool write_abandoned_ = false;  // a stop came while the output was stalled
  TerminalShape shape_;
  TerminalState shown_;
  std::optional<Screen> last_screen_;
};

}  // namespace zim
