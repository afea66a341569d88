// Line entry driven key by key, without a terminal.
#include "screen/line_editor.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace zim {
namespace {

constexpr uint8_t kEnter = 13;

// Feeds `keys` and returns the echo as it would stand on the screen.
std::string Echo(LineEditor& editor, const std::vector<uint8_t>& keys, bool* done = nullptr) {
  std::string echo;
  for (uint8_t key : keys) {
    LineEdit edit = editor.Feed(key);
    EXPECT_LE(edit.erase, echo.size());
    echo.resize(echo.size() - edit.erase);
    echo += edit.append;
    if (done) *done = edit.done;
  }
  return echo;
}

std::vector<uint8_t> Keys(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(LineEditorTest, EditingKeys) {
  struct Case {
    const char* name;
    std::vector<uint8_t> keys;
    std::string line;
  };
  const Case cases[] = {
      {"plain", Keys("12.5"), "12.5"},
      {"backspace", {'1', '2', 8, '3'}, "13"},
      {"ctrl-s like backspace", {'1', '2', 19, 19, '4'}, "4"},
      {"backspace on empty line", {8, 8, '7'}, "7"},
      {"esc clears", {'1', '2', 27, '9'}, "9"},
      {"ctrl-a clears", {'1', '2', 1}, ""},
      {"controls ignored", {'1', 3, 26, 9, 2, 10, '2'}, "12"},
      {"left arrow erases", {'1', '2', 0, 0x4B}, "1"},
      {"other scan codes ignored", {'1', 0, 0x53, 0, 0x48, '2'}, "12"},
      {"scan code is not a character", {0, 'S', '5'}, "5"},
      {"code 127 and above are characters", {0x7F, 0xA0, 0xFF}, "\x7F\xA0\xFF"},
  };
  for (const Case& c : cases) {
    LineEditor editor;
    editor.Begin();
    EXPECT_EQ(Echo(editor, c.keys), c.line) << c.name;
    EXPECT_EQ(editor.line(), c.line) << c.name;
  }
}

// Every control code that is no editing key changes nothing: not the line,
// not the echo, and it ends nothing; the line typed before stays for recall.
TEST(LineEditorTest, ControlCodesAreIgnored) {
  const std::set<uint8_t> editing_keys = {1, 4, 6, 8, 13, 19, 27};  // Ctrl-A, -D, -F, Backspace, Enter, Ctrl-S, Esc
  for (int code = 1; code <= 31; ++code) {
    if (editing_keys.count(static_cast<uint8_t>(code)) != 0) continue;
    LineEditor editor;
    editor.Begin();
    Echo(editor, Keys("9876\r"));
    editor.Begin();
    Echo(editor, Keys("12"));
    const LineEdit edit = editor.Feed(static_cast<uint8_t>(code));
    EXPECT_EQ(edit.erase, 0u) << "code " << code;
    EXPECT_EQ(edit.append, "") << "code " << code;
    EXPECT_FALSE(edit.done) << "code " << code;
    EXPECT_EQ(Echo(editor, Keys("3")), "3") << "code " << code;
    EXPECT_EQ(editor.line(), "123") << "code " << code;
    EXPECT_EQ(editor.previous_line(), "9876") << "code " << code;
  }
}

TEST(LineEditorTest, LineHoldsAtMost126Characters) {
  LineEditor editor;
  editor.Begin();
  const std::string echo = Echo(editor, Keys(std::string(130, '7')));
  EXPECT_EQ(echo, std::string(126, '7'));
  EXPECT_EQ(editor.line().size(), 126u);
  EXPECT_EQ(editor.Feed('1').append, "");
  editor.Feed(8);
  EXPECT_EQ(editor.Feed('1').append, "1");
}

TEST(LineEditorTest, EnterEndsTheLineAndKeepsItForRecall) {
  LineEditor editor;
  editor.Begin();
  bool done = false;
  Echo(editor, {'1', '0', '0', '0', ' ', 'x', kEnter}, &done);
  EXPECT_TRUE(done);
  EXPECT_EQ(editor.line(), "1000 x");
  EXPECT_EQ(editor.previous_line(), "1000 x");

  struct Case {
    const char* name;
    std::vector<uint8_t> keys;
    std::string line;
  };
  const Case cases[] = {
      {"ctrl-d brings back one", {4}, "1"},
      {"ctrl-d three times", {4, 4, 4}, "100"},
      {"ctrl-d from the current position", {'9', '9', 4}, "990"},
      {"ctrl-f brings back the rest", {6}, "1000 x"},
      {"ctrl-f after typing", {'2', 6}, "2000 x"},
      {"ctrl-f past the end brings nothing", {'1', '2', '3', '4', '5', '6', '7', 6}, "1234567"},
      {"right arrow like ctrl-d", {0, 0x4D, 0, 0x4D}, "10"},
      {"end like ctrl-f", {0, 0x4F}, "1000 x"},
  };
  for (const Case& c : cases) {
    LineEditor copy = editor;
    copy.Begin();
    EXPECT_EQ(Echo(copy, c.keys), c.line) << c.name;
  }
}

TEST(LineEditorTest, RecallStopsAt126Characters) {
  LineEditor editor;
  editor.Begin();
  Echo(editor, Keys(std::string(126, '5')));
  editor.Feed(kEnter);
  editor.Begin();
  Echo(editor, {'1', 6});
  EXPECT_EQ(editor.line(), "1" + std::string(125, '5'));
}

TEST(LineEditorTest, EmptyLineBecomesThePreviousLine) {
  LineEditor editor;
  editor.Begin();
  Echo(editor, {'4', '2', kEnter});
  editor.Begin();
  editor.Feed(kEnter);
  editor.Begin();
  EXPECT_EQ(Echo(editor, {6}), "");
}

}  // namespace
}  // namespace zim
