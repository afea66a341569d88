#include "support/scripted_device.h"

#include "console/cp866.h"

namespace zim::testing {

void ScriptedDevice::Type(std::string_view utf8) {
  for (int code : Codes(utf8)) codes_.push_back(code);
}

std::optional<StopRequest> ScriptedDevice::PendingStop() {
  return stop_;
}

int ScriptedDevice::ReadCode() {
  ++reads_;
  waiting_ = last_;
  if (!stop_ && !codes_.empty() && codes_.front() == kScriptBreak) {
    codes_.pop_front();
    stop_ = StopRequest{StopRequest::Cause::kBreak, 0};
  }
  if (stop_) return -1;
  if (codes_.empty()) {
    stop_ = StopRequest{StopRequest::Cause::kEndOfInput, 0};
    return -1;
  }
  const int code = codes_.front();
  codes_.pop_front();
  return code;
}

std::string RowText(const Screen& screen, int row) {
  std::string bytes;
  for (int column = 1; column <= kScreenColumns; ++column) {
    bytes.push_back(static_cast<char>(screen.At(column, row).glyph));
  }
  while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
  return Cp866ToUtf8(bytes);
}

int RowColor(const Screen& screen, int row) {
  int color = -1;
  for (int column = 1; column <= kScreenColumns; ++column) {
    const Cell& cell = screen.At(column, row);
    if (cell.glyph == ' ') continue;
    if (color == -1) {
      color = cell.text_color;
    } else if (color != cell.text_color) {
      return -2;
    }
  }
  return color;
}

bool AllBackground(const Screen& screen, int color) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (screen.At(column, row).background != color) return false;
    }
  }
  return true;
}

std::vector<int> Codes(std::string_view utf8) {
  std::vector<int> codes;
  for (char ch : ToCp866(utf8)) codes.push_back(static_cast<uint8_t>(ch));
  return codes;
}

}  // namespace zim::testing
