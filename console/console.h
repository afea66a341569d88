// The text console: the operations every screen and calculator calls. It
// keeps the screen model, shows it through a device before every key read
// and at every stop, and turns the break key, end of input and run-time
// errors into a ProgramStop.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/device.h"
#include "console/extended.h"
#include "console/line_editor.h"
#include "console/screen.h"

namespace zim {

// The location that a run-time error report names, "SSSS:OOOO" in hex. The
// calculation sets it before each of its steps: the segment is the sheet's
// number, the offset the step of the calculation.
struct ErrorAddress {
  uint16_t segment = 0;
  uint16_t offset = 0;
};

// Exit status after the break key or the end of input.
constexpr int kBreakStatus = 255;

class Console {
 public:
  explicit Console(ConsoleDevice& device) : device_(device) {}

  void ClearScreen();
  void MoveCursor(int column, int row);
  void SetTextColor(int color);
  void SetBackgroundColor(int color);
  void WriteText(std::string_view cp866);
  void WriteLine(std::string_view cp866);

  // One key code; a key without a character code gives 0 and, at the next
  // call, its scan code. Nothing is echoed.
  uint8_t GetKey();

  // Reads typed lines until one holds a number word, and returns its value;
  // a malformed word stops the program with code 106.
  Extended ReadNumberLine();

  // x in a field of `width` with `decimals` places.
  void WriteNumber(const Extended& x, int width, int decimals);

  // Writes the one-line run-time error report at the cursor and stops the
  // program with `code` as its exit status.
  [[noreturn]] void RunTimeErrorStop(int code);

  void SetErrorAddress(ErrorAddress address) { address_ = address; }

  // Shows the screen as it stands.
  void Flush();

  const Screen& screen() const { return screen_; }

 private:
  void CheckForStop();
  [[noreturn]] void Stop(const StopRequest& request);
  int ReadCode();
  std::string ReadLine();
  void EraseEcho(std::size_t count);

  ConsoleDevice& device_;
  Screen screen_;
  LineEditor editor_;
  ErrorAddress address_;
};

// Writes a screen text, UTF-8 as it stands in the source with every character
// in the code page, as a CP866 line.
void WriteScreenLine(Console& console, std::string_view utf8);

}  // namespace zim
