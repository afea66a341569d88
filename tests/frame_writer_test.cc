// The frame writer without a terminal: its bytes fed to the tests' terminal
// model must reproduce every screen exactly, over random sequences of
// screens, on terminals of every kind and size; and it must send nothing for
// what the terminal already shows.
#include "ansi/frame_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ansi/narrow_notice.h"
#include "screen/cp866.h"
#include "screen/screen.h"
#include "support/virtual_terminal.h"

namespace zim {
namespace {

// Bytes a screen is written with: letters, blanks (the space, 0x00, the
// no-break space 0xFF), Cyrillic, box drawing, the control-range glyphs and
// other symbols of uncertain width.
uint8_t RandomGlyph(std::mt19937& random) {
  static const std::string kPool = std::string("abcXYZ019 .:") + std::string(1, '\0') + "\xFF\xFE\x80\x8F\xA0\xE0" +
                                   "\xB0\xBA\xC4\xC9\xCD\xDB" + "\x01\x10\x1E\x1F\x7F\xF8\xFC\xFD" + "      ";
  return static_cast<uint8_t>(kPool[std::uniform_int_distribution<std::size_t>(0, kPool.size() - 1)(random)]);
}

// One random change of the kinds the program makes: a clear, a colour, a
// move, a text, a line end (scrolling on the last row), a typed character.
void RandomChange(Screen& screen, std::mt19937& random) {
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  switch (pick(0, 9)) {
    case 0:
      screen.SetBackgroundColor(pick(0, 7));
      if (pick(0, 1) == 0) screen.ClearScreen();
      break;
    case 1:
      screen.SetTextColor(pick(0, 15));
      break;
    case 2:
      screen.MoveCursor(pick(1, kScreenColumns), pick(1, kScreenRows));
      break;
    case 3:
    case 4: {
      std::string text;
      for (int n = pick(1, 90); n > 0; --n) text += static_cast<char>(RandomGlyph(random));
      screen.WriteText(text);
      break;
    }
    case 5:
      // Several rows written at the bottom: the screen scrolls.
      screen.MoveCursor(1, kScreenRows);
      for (int n = pick(1, 4); n > 0; --n) screen.WriteLine(pick(0, 1) == 0 ? "" : "line end " + std::to_string(n));
      break;
    case 6:
      screen.WriteLine("");
      break;
    default:
      screen.WriteText(std::string(1, static_cast<char>(RandomGlyph(random))));
      break;
  }
}

struct Kind {
  const char* name;
  int rows;
  int columns;
  bool known;
  bool back_color_erase;
  LineFeed line_feed;
  bool model_line_feed_returns;  // what the model's LF does (for kUnknown: either)
  bool carriage_return = true;   // false: the model takes CR as a line feed
};

const Kind kKinds[] = {
    {"80x25 erasing in the background", 25, 80, true, true, LineFeed::kReturnsToo, true},
    {"80x25 raw line feed", 25, 80, true, true, LineFeed::kKeepsColumn, false},
    {"80x25 line feed unknown, returning", 25, 80, true, true, LineFeed::kUnknown, true},
    {"80x25 line feed unknown, keeping", 25, 80, true, true, LineFeed::kUnknown, false},
    {"80x25 erasing in the default colours", 25, 80, true, false, LineFeed::kReturnsToo, true},
    {"80x25 unknown terminal", 25, 80, false, false, LineFeed::kUnknown, true},
    {"larger 100x30", 30, 100, true, true, LineFeed::kReturnsToo, true},
    {"taller 80x40", 40, 80, true, true, LineFeed::kKeepsColumn, false},
    {"wider 81x25", 25, 81, true, true, LineFeed::kReturnsToo, true},
    {"taller 80x26 without erasing", 26, 80, true, false, LineFeed::kUnknown, false},
    {"short 80x24", 24, 80, true, true, LineFeed::kReturnsToo, true},
    {"short 80x10", 10, 80, true, true, LineFeed::kKeepsColumn, false},
    {"short and wide 81x10", 10, 81, true, false, LineFeed::kUnknown, true},
    {"carriage return as line feed, raw line feed", 25, 80, true, true, LineFeed::kKeepsColumn, false, false},
    {"carriage return as line feed, returning", 25, 80, true, true, LineFeed::kReturnsToo, true, false},
    {"carriage return as line feed, line feed unknown", 25, 80, true, false, LineFeed::kUnknown, false, false},
    {"carriage return as line feed, short 80x12", 12, 80, true, true, LineFeed::kUnknown, true, false},
    // Narrower than the screen: the notice stands in for it.
    {"smaller 60x24", 24, 60, true, true, LineFeed::kReturnsToo, true},
    {"small 40x10", 10, 40, true, true, LineFeed::kKeepsColumn, false},
    {"narrow 79x25", 25, 79, true, false, LineFeed::kReturnsToo, true},
    {"narrow 30x8, carriage return as line feed", 8, 30, true, true, LineFeed::kUnknown, false, false},
};

// The screen row on the terminal's first row: as the writer follows the
// cursor on a short terminal.
int TopFor(const Screen& screen, int rows, int top) {
  rows = std::min(rows, kScreenRows);
  if (screen.CursorRow() < top) top = screen.CursorRow();
  if (screen.CursorRow() > top + rows - 1) top = screen.CursorRow() - rows + 1;
  return std::clamp(top, 1, kScreenRows - rows + 1);
}

TEST(FrameWriter, RandomScreensAreReproducedExactly) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    std::mt19937 random(20240611);
    VirtualTerminal vt(kind.rows, kind.columns,
                       {kind.back_color_erase, kind.model_line_feed_returns, !kind.carriage_return});
    TerminalShape shape{kind.rows,      kind.columns,         kind.known, kind.back_color_erase,
                        kind.line_feed, kind.carriage_return, 0x1C};
    const bool narrow = kind.columns < kScreenColumns;
    const Screen notice = NarrowNotice(kind.rows, kind.columns, 0x1C);
    TerminalState state;
    Screen screen;
    screen.SetBackgroundColor(1);
    screen.ClearScreen();
    int top = 1;
    for (int frame = 0; frame < 300; ++frame) {
      for (int n = std::uniform_int_distribution<int>(1, 4)(random); n > 0; --n) RandomChange(screen, random);
      if (frame % 97 == 50) {
        // Something happened to the terminal (a resize to the same size, a
        // resume): rubbish on it, nothing known.
        vt.Resize(kind.rows, kind.columns);
        state.Forget();
      }
      vt.Feed(WriteFrame(state, screen, shape));
      const Screen& shown = narrow ? notice : screen;
      top = narrow ? 1 : TopFor(screen, kind.rows, top);
      ExpectShows(vt, shown, top);
      ASSERT_EQ(vt.row(), shown.CursorRow() - top + 1) << "frame " << frame;
      ASSERT_EQ(vt.column(), std::min(shown.CursorColumn(), kind.columns)) << "frame " << frame;
      ASSERT_TRUE(vt.cursor_visible()) << "frame " << frame;
      ASSERT_FALSE(vt.autowrap()) << "frame " << frame;
      if (HasFailure()) return;
    }
    const std::string handed_over = HandOver(state);
    vt.Feed(handed_over);
    EXPECT_TRUE(vt.autowrap());
    EXPECT_TRUE(vt.cursor_visible());
    EXPECT_FALSE(vt.scroll_region_set());
    EXPECT_EQ(vt.text(), -1);
    EXPECT_EQ(vt.background(), -1);
  }
}

// Frames of the program's kind: one full screen, then small changes, a
// scroll, a colour change of blanks only.
class FrameWriterOn80x25 : public ::testing::Test {
 protected:
  FrameWriterOn80x25() : vt_(25, 80, {true, true}) {
    screen_.SetBackgroundColor(1);
    screen_.ClearScreen();
    screen_.SetTextColor(11);
    for (int row = 1; row <= kScreenRows; ++row) {
      screen_.MoveCursor(1, row);
      screen_.WriteText(ToCp866("Строка ") + std::to_string(row) + ToCp866(" ╔═╗ текст"));
    }
    screen_.MoveCursor(10, 12);
    Show();
    vt_.TakeDrawnCount();
  }
  std::string Show() {
    const std::string bytes = WriteFrame(state_, screen_, shape_);
    vt_.Feed(bytes);
    ExpectShows(vt_, screen_, 1);
    EXPECT_EQ(vt_.row(), screen_.CursorRow());
    EXPECT_EQ(vt_.column(), screen_.CursorColumn());
    return bytes;
  }

  VirtualTerminal vt_;
  TerminalShape shape_{25, 80, true, true, LineFeed::kReturnsToo};
  TerminalState state_;
  Screen screen_;
};

TEST_F(FrameWriterOn80x25, SendsNothingForWhatIsShown) {
  EXPECT_EQ(Show(), "");
  // A blank's text colour cannot be seen: writing blanks in another colour
  // changes nothing.
  screen_.SetTextColor(14);
  screen_.MoveCursor(60, 5);
  screen_.WriteText("     ");
  screen_.MoveCursor(10, 12);
  EXPECT_EQ(Show(), "");
}

TEST_F(FrameWriterOn80x25, ATypedCharacterInTheColorsInForceIsOneByte) {
  screen_.MoveCursor(40, 20);
  Show();
  screen_.WriteText("1");
  EXPECT_EQ(Show(), "1");
}

TEST_F(FrameWriterOn80x25, AScreenMovedUpIsSentAsAScroll) {
  screen_.MoveCursor(1, 25);
  screen_.WriteLine("");
  screen_.WriteLine("");
  screen_.WriteLine(ToCp866("новая"));
  const std::string bytes = Show();
  EXPECT_NE(bytes.find("\n\n\n"), std::string::npos) << "no scroll in " << bytes;
  EXPECT_EQ(vt_.TakeDrawnCount(), 5) << "only the new row's letters are drawn";
}

}  // namespace
}  // namespace zim
