// Line entry: the editing keys applied to the line being typed.
#include "screen/line_editor.h"

namespace zim {

namespace {
constexpr uint8_t kCtrlA = 1, kCtrlD = 4, kCtrlF = 6, kBackspace = 8, kEnter = 13, kCtrlS = 19, kEscape = 27;
constexpr uint8_t kScanLeft = 0x4B, kScanRight = 0x4D, kScanEnd = 0x4F;
}  // namespace

void LineEditor::Begin() {
  line_.clear();
  scan_code_next_ = false;
}

LineEdit LineEditor::Feed(uint8_t code) {
  if (scan_code_next_) {
    scan_code_next_ = false;
    switch (code) {
      case kScanLeft:
        return EraseLast();
      case kScanRight:
        return Recall(1);
      case kScanEnd:
        return Recall(kMaxLineLength);
      default:
        return {};
    }
  }
  switch (code) {
    case 0:
      scan_code_next_ = true;
      return {};
    case kBackspace:
    case kCtrlS:
      return EraseLast();
    case kEscape:
    case kCtrlA:
      return EraseAll();
    case kCtrlD:
      return Recall(1);
    case kCtrlF:
      return Recall(kMaxLineLength);
    case kEnter: {
      previous_ = line_;
      LineEdit edit;
      edit.done = true;
      return edit;
    }
    default:
      if (code < 32) return {};
      return Append(code);
  }
}

LineEdit LineEditor::EraseLast() {
  LineEdit edit;
  if (!line_.empty()) {
    line_.pop_back();
    edit.erase = 1;
  }
  return edit;
}

LineEdit LineEditor::EraseAll() {
  LineEdit edit;
  edit.erase = line_.size();
  line_.clear();
  return edit;
}

LineEdit LineEditor::Recall(std::size_t count) {
  // The previous line's characters from the current position on.
  LineEdit edit;
  std::size_t from = line_.size();
  while (count > 0 && from < previous_.size() && line_.size() < kMaxLineLength) {
    line_.push_back(previous_[from]);
    edit.append.push_back(previous_[from]);
    ++from;
    --count;
  }
  return edit;
}

LineEdit LineEditor::Append(uint8_t code) {
  LineEdit edit;
  if (line_.size() < kMaxLineLength) {
    line_.push_back(static_cast<char>(code));
    edit.append.push_back(static_cast<char>(code));
  }
  return edit;
}

}  // namespace zim
