// The browser page's screen: one Session, driven by the page's script. The
// script hands in key events, pasted characters and the bar's break button
// and, after each call, reads the screen back from zim_frame(); nothing here
// waits or draws. A module of its own, small, so that the screen shows
// before the design panel's module (design_main.cc) has even arrived.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/web/keys.h"
#include "program/session.h"
#include "screen/cp866.h"
#include "screen/screen.h"

namespace {

constexpr int kCells = zim::kScreenColumns * zim::kScreenRows;

// The screen as the script reads it: every cell's glyph, then every cell's
// colours (text colour in the low four bits, background in the high four),
// then the cursor column and row (1-based), whether the program has ended,
// and its exit status.
struct FrameLayout {
  std::array<uint8_t, kCells> glyphs;
  std::array<uint8_t, kCells> colors;
  uint8_t cursor_column;
  uint8_t cursor_row;
  uint8_t done;
  uint8_t status;
};

struct Page {
  std::optional<zim::Session> session;
  FrameLayout frame{};
};

Page& ThePage() {
  static Page page;
  return page;
}

// Hands `inputs` to the session; true when there were any.
bool Deliver(const std::vector<zim::Input>& inputs) {
  zim::Session& session = *ThePage().session;
  for (const zim::Input input : inputs) session.Feed(input);
  return !inputs.empty();
}

}  // namespace

extern "C" {

// A fresh run of the program, from its start-up to the title screen.
EMSCRIPTEN_KEEPALIVE void zim_start() {
  ThePage().session.emplace();
  ThePage().session->Start();
}

// One keydown (see WebKeyEvent); returns 1 when the program took the key.
EMSCRIPTEN_KEEPALIVE int zim_key_event(int key, int ch, int us_key, int modifiers) {
  if (!ThePage().session || key < 0 || key > static_cast<int>(zim::WebKey::kCharacter)) return 0;
  zim::WebKeyEvent event;
  event.key = static_cast<zim::WebKey>(key);
  event.ch = static_cast<char32_t>(ch);
  event.us_key = static_cast<uint8_t>(us_key);
  event.modifiers = modifiers;
  return Deliver(zim::CodesOfKeyEvent(event)) ? 1 : 0;
}

// One character of pasted text.
EMSCRIPTEN_KEEPALIVE void zim_paste(int ch) {
  if (ThePage().session) Deliver(zim::CodesOfPastedCharacter(static_cast<char32_t>(ch)));
}

// The screen now, in FrameLayout.
EMSCRIPTEN_KEEPALIVE const uint8_t* zim_frame() {
  Page& page = ThePage();
  FrameLayout& frame = page.frame;
  if (page.session) {
    const zim::Screen& screen = page.session->screen();
    for (int row = 1; row <= zim::kScreenRows; ++row) {
      for (int column = 1; column <= zim::kScreenColumns; ++column) {
        const zim::Cell& cell = screen.At(column, row);
        const int i = (row - 1) * zim::kScreenColumns + (column - 1);
        frame.glyphs[i] = cell.glyph;
        frame.colors[i] = static_cast<uint8_t>((cell.text_color & 0x0F) | ((cell.background & 0x07) << 4));
      }
    }
    frame.cursor_column = static_cast<uint8_t>(screen.CursorColumn());
    frame.cursor_row = static_cast<uint8_t>(screen.CursorRow());
    frame.done = page.session->done() ? 1 : 0;
    frame.status = static_cast<uint8_t>(page.session->exit_status());
  }
  return reinterpret_cast<const uint8_t*>(&frame);
}

// The break key, as the bar's button gives it to a screen without a keyboard.
EMSCRIPTEN_KEEPALIVE void zim_break() {
  if (ThePage().session) Deliver({zim::Input::Break()});
}

// The glyph that CP866 byte `code` shows, as a Unicode code point.
EMSCRIPTEN_KEEPALIVE int zim_glyph(int code) {
  return static_cast<int>(zim::Cp866ToUnicode(static_cast<uint8_t>(code)));
}

}  // extern "C"
