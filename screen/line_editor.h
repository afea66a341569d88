// Line entry as a small state machine: the line being typed, the line typed
// before it (for recall), and whether the next code is a scan code. Feed it
// key codes; it says what to change on the screen. No I/O, so tests drive it
// key by key.
//
// Keys:
//   code 32 and above     appended (126 characters at most; more are ignored)
//   Backspace (8), Ctrl-S removes the last character
//   Esc (27), Ctrl-A      removes the whole line
//   Ctrl-D                brings back one character of the previous line,
//                         from the current position on
//   Ctrl-F                brings back all the rest of the previous line
//   Enter (13)            ends the line
//   any other control     ignored (Ctrl-C and Ctrl-Z included)
// Keys without a character code (0, then a scan code): Left acts as
// Backspace, Right as Ctrl-D, End as Ctrl-F; all others are ignored.
#pragma once

#include <cstdint>
#include <string>

namespace zim {

constexpr std::size_t kMaxLineLength = 126;

// What one key changes: first `erase` characters are taken off the end of the
// echo, then `append` is echoed; `done` when Enter ended the line.
struct LineEdit {
  std::size_t erase = 0;
  std::string append;
  bool done = false;
};

class LineEditor {
 public:
  // Starts a new, empty line; the last finished line is kept for recall.
  void Begin();

  LineEdit Feed(uint8_t code);

  // The line as typed so far (the finished line after Enter).
  const std::string& line() const { return line_; }
  const std::string& previous_line() const { return previous_; }

 private:
  LineEdit EraseLast();
  LineEdit EraseAll();
  LineEdit Recall(std::size_t count);
  LineEdit Append(uint8_t code);

  std::string line_;
  std::string previous_;
  bool scan_code_next_ = false;
};

}  // namespace zim
