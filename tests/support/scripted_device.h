// A console device for tests: keys come from a script, the screen is kept
// for inspection, and the end of the script is the end of input.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/device.h"
#include "console/screen.h"

namespace zim::testing {

// A script entry that presses the break key when the program comes to read it.
constexpr int kScriptBreak = -100;

class ScriptedDevice : public ConsoleDevice {
 public:
  ScriptedDevice() = default;
  explicit ScriptedDevice(std::vector<int> codes) : codes_(codes.begin(), codes.end()) {}

  // Appends key codes; `text` is UTF-8 and typed as CP866 codes.
  void Type(std::string_view utf8);
  void Press(int code) { codes_.push_back(code); }
  // The break key pressed while the program is busy, between two reads.
  void Break() { stop_ = StopRequest{StopRequest::Cause::kBreak, 0}; }

  void Present(const Screen& screen) override { last_ = screen; }
  int ReadCode() override;
  std::optional<StopRequest> PendingStop() override;
  void DropPendingKeys() override { codes_.clear(); }

  const Screen& presented() const { return last_; }
  // The screen as it stood when the program last came to read a key.
  const Screen& waiting() const { return waiting_; }
  std::size_t reads() const { return reads_; }
  std::size_t remaining() const { return codes_.size(); }

 private:
  std::deque<int> codes_;
  std::optional<StopRequest> stop_;
  Screen last_;
  Screen waiting_;
  std::size_t reads_ = 0;
};

// Row `row` of the screen as UTF-8, trailing blanks trimmed.
std::string RowText(const Screen& screen, int row);

// The text colour of the row's non-blank cells, or -1 when the row is blank,
// or -2 when they differ.
int RowColor(const Screen& screen, int row);

// Every cell's background is `color`.
bool AllBackground(const Screen& screen, int color);

// The CP866 codes of a UTF-8 text.
std::vector<int> Codes(std::string_view utf8);

}  // namespace zim::testing
