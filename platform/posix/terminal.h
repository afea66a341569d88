// The POSIX terminal backend: mirrors the screen model onto the user's
// terminal and reads keys from it. Raw mode is entered in one place and left
// in one place (Restore), which every way out of the program reaches.
// Standard input that is not a terminal is read as CP866 key codes as they
// stand, LF giving 13.
//
// Output: ECMA-48 sequences and UTF-8. The first Present clears the terminal
// and turns its autowrap off; every cell is placed with an explicit cursor
// move, so neither the terminal's wrap nor its scroll is ever relied on. A
// front buffer holds what the terminal shows, and each Present sends only the
// cells that differ, in one write. On a terminal larger than 80x25 the screen
// stands at the top left and the rest is blank in the terminal's default
// colours; on a smaller one the rows shown follow the cursor and the columns
// that fit are shown. A resize (SIGWINCH) redraws everything, at once when it
// comes while a key is awaited.
//
// Input from a terminal goes through KeyDecoder, with the terminal's quit key
// (VQUIT, normally Ctrl-\) as the break key. Input that is not a terminal: each
// byte is a key code as it stands; LF gives 13, and CR followed by LF gives a
// single 13, so that scripts with either line end work.
//
// Stops: the quit key, SIGINT and SIGQUIT are the break key; SIGTERM and
// SIGHUP a terminating signal; the end of input (read gives 0, or an error
// such as EIO when the terminal is gone) becomes a stop once the keys read
// before it have been delivered. On SIGSEGV, SIGBUS, SIGFPE, SIGILL and
// SIGABRT the terminal is given back at once and the signal ends the process
// as it would have. SIGPIPE is ignored: a broken output just stops drawing.
//
// One Terminal at a time: it owns the process's signal handlers.
#pragma once

#include <termios.h>

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ansi/charset.h"
#include "ansi/charset_decoder.h"
#include "ansi/glyph_table.h"
#include "ansi/key_decoder.h"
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
  // Takes over the two descriptors: raw mode and signal handlers. The screen
  // is sent, and the keys are read, in `charset`.
  Terminal(int input_fd, int output_fd, Charset charset = Charset::kUtf8);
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
  void TakeBytes(const unsigned char* bytes, std::size_t count);
  // Input that is not a terminal: decoded codes, LF (or CR LF) as one Enter.
  void TakePipedCodes(const std::vector<int>& decoded);
  void NoteEndOfInput();
  void CheckSignalFlags();
  // Attributes reset and the cursor where the shell goes on below the screen.
  void HandOverToTheShell();
  // Job control: the terminal given back while stopped, taken again after.
  void HandleJobControl();
  void Suspend();
  void Resume();
  // Output.
  void UpdateSize();
  void Draw();
  void WriteAll(const std::string& bytes);

  int input_fd_;
  int output_fd_;
  bool input_is_terminal_ = false;
  bool have_saved_settings_ = false;
  termios saved_settings_{};
  termios raw_settings_{};
  bool restored_ = false;

  Charset charset_;
  const GlyphTable* glyphs_;
  KeyDecoder decoder_;
  CharsetDecoder pipe_decoder_;  // input that is not a terminal
  std::deque<int> codes_;
  bool last_byte_was_cr_ = false;  // input that is not a terminal: CR LF is one Enter
  bool end_of_input_ = false;
  std::optional<StopRequest> stop_;

  bool output_gone_ = false;
  bool started_ = false;  // the first Present has cleared the terminal
  int terminal_rows_ = kScreenRows;
  int terminal_columns_ = kScreenColumns;
  int top_row_ = 1;  // the screen row on the terminal's first row
  std::optional<Screen> last_screen_;
  std::array<Cell, static_cast<std::size_t>(kScreenColumns) * kScreenRows> front_{};
  bool front_valid_ = false;
  int placed_row_ = 0;  // where the last Present left the terminal's cursor
  int placed_column_ = 0;
  // Restore ends with a line end unless the cursor stands at column 1 of an
  // empty row: the shell then goes on there, and the last screen is not
  // scrolled by a single row when the cursor is on the bottom row.
  bool line_end_at_restore_ = true;
};

}  // namespace zim
