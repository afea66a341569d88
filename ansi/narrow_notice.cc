// The narrow-window notice: its texts, wrapped and centred.
#include "ansi/narrow_notice.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "screen/colors.h"
#include "screen/cp866.h"

namespace zim {
namespace {

// As on the program's screens: yellow for what to do, light red for the
// way out.
constexpr int kNoticeColor = static_cast<int>(PcColor::kYellow);
constexpr int kExitColor = static_cast<int>(PcColor::kLightRed);

// The lines of `text` (CP866, words between single blanks) in a width of
// `width`: as many words on a line as fit, a longer word broken.
std::vector<std::string> Wrap(const std::string& text, int width) {
  const auto room = static_cast<std::size_t>(std::max(width, 1));
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string_view word(text.data() + start, end - start);
    start = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() <= room) {
      line += ' ';
      line += word;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line.clear();
    while (word.size() > room) {
      lines.emplace_back(word.substr(0, room));
      word.remove_prefix(room);
    }
    line = word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::string KeyName(int key) {
  if (key >= 0 && key < 0x20) return std::string("Ctrl-") + static_cast<char>(key + 0x40);
  if (key == 0x7F) return "Ctrl-?";
  if (key > 0x20 && key < 0x7F) return std::string(1, static_cast<char>(key));
  return "";
}

Screen NarrowNotice(int rows, int columns, int break_key) {
  rows = std::clamp(rows, 1, kScreenRows);
  columns = std::clamp(columns, 1, kScreenColumns);
  const std::vector<std::string> width = Wrap(ToCp866("Окно слишком узкое: нужно " + std::to_string(kScreenColumns) +
                                                      " колонок, сейчас " + std::to_string(columns) + "."),
                                              columns);
  const std::string key = KeyName(break_key);
  const std::vector<std::string> exit =
      key.empty() ? std::vector<std::string>{} : Wrap(ToCp866("Выход: ") + key, columns);

  // The exit lines are kept before the width lines are cut; the empty row
  // between them goes first.
  struct Line {
    std::string text;
    int color;
  };
  std::vector<Line> lines;
  const auto row_count = static_cast<std::size_t>(rows);
  const std::size_t exit_rows = std::min(exit.size(), row_count);
  const bool gap = !exit.empty() && width.size() + 1 + exit.size() <= row_count;
  const std::size_t width_rows = std::min(width.size(), row_count - exit_rows);
  for (std::size_t i = 0; i < width_rows; ++i) lines.push_back({width[i], kNoticeColor});
  if (gap) lines.push_back({"", kNoticeColor});
  for (std::size_t i = 0; i < exit_rows; ++i) lines.push_back({exit[i], kExitColor});

  Screen screen;
  screen.SetBackgroundColor(static_cast<int>(PcColor::kBlue));
  screen.ClearScreen();
  const int first_row = (rows - static_cast<int>(lines.size())) / 2 + 1;
  int cursor_column = 1;
  int cursor_row = first_row;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    const int length = static_cast<int>(line.text.size());
    const int column = (columns - length) / 2 + 1;
    const int row = first_row + static_cast<int>(i);
    screen.MoveCursor(column, row);
    screen.SetTextColor(line.color);
    screen.WriteText(line.text);
    cursor_column = std::min(column + length, columns);
    cursor_row = row;
  }
  screen.MoveCursor(cursor_column, cursor_row);
  return screen;
}

}  // namespace zim
