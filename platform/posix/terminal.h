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
// SIGHUP a terminating signal (see signals.h), which is no input: reading
// gives nothing then, and the program ends by that signal; the end of input
// (read gives 0, or an error such as EIO when the terminal is gone) comes
// once the keys read before it have been delivered. A broken output just
// stops drawing.
//
// One Terminal at a time: it owns the process's signal handlers.
#pragma once

#include <optional>
#include <string>

#include "ansi/charset.h"
#include "ansi/frame_writer.h"
#include "ansi/glyph_table.h"
#include "ansi/key_decoder.h"
#include "ansi/pipe_input.h"
#include "platform/posix/raw_mode.h"
#include "program/front_end.h"
#include "screen/input.h"
#include "screen/screen.h"

namespace zim {

class Terminal : public FrontEnd {
 public:
  // Takes over the two descriptors: raw mode and signal handlers. `term` is
  // the terminal type (TERM), which tells what the output may rely on;
  // `charset` the character set of the terminal's locale.
  Terminal(int input_fd, int output_fd, const std::string& term, Charset charset = Charset::kUtf8);
  ~Terminal() override;

  // Shows `screen` as it stands now, sending only what changed.
  void Present(const Screen& screen) override;
  // Blocks for the next input: a key code (a key without a character code as
  // 0, then its scan code), the break key, or the end of input. The break
  // key and the end of input stay: every later Read gives them again.
  // Nothing once a terminating signal has come (TerminatingSignal).
  std::optional<Input> Read() override;
  // Forgets keys typed ahead.
  void DropPendingKeys() override;

  // The break key or the end of input, once it has arrived (a quit key
  // waiting unread counts), or nothing. Does not wait.
  std::optional<Input> PendingStop();
  // The terminating signal that has come, or 0.
  int TerminatingSignal() const { return signal_; }

  // Leaves the last screen on view, resets the attributes, puts the cursor at
  // column 1 of the screen cursor's row (with a line end after it, unless that
  // row is empty and the cursor at its start) and gives the terminal back its
  // own settings. Safe to call more than once. Afterwards Present does
  // nothing and Read gives the end of input.
  void Restore() override;

  bool InputIsTerminal() const { return input_is_terminal_; }

 private:
  enum class Wait { kBlock, kPeek };

  // Input.
  void ReadInput(Wait wait);
  void TakeBytes(const uint8_t* bytes, std::size_t count);
  void NoteEndOfInput();
  void CheckSignalFlags();
  // A stop (the break key, the end of input or a signal) has come; looks
  // for a quit key waiting unread and for signals first.
  bool Stopping();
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
  InputQueue inputs_;
  int signal_ = 0;  // a terminating signal

  bool output_gone_ = false;
  bool write_abandoned_ = false;  // a stop came while the output was stalled
  TerminalShape shape_;
  TerminalState shown_;
  std::optional<Screen> last_screen_;
};

}  // namespace zim
