// The browser page's entry points: one Session, driven by the page's script.
// The script hands in key events, pasted characters and the bar's break
// button and, after each call, reads the screen back from Frame(); nothing
// here waits or draws. Beside it the design panel's: the command line run on
// the words of the panel's form in the page's language, with its result's
// table as cells and its CSV, the form's choices from the tables, and the
// circuit a name stands for.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "command/command_line.h"
#include "command/commands.h"
#include "command/readers.h"
#include "platform/web/keys.h"
#include "program/circuits.h"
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
  std::string words;  // the panel's command line, filled by the script
  zim::CommandOutput command;
  std::string text;  // the last text the script reads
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

// The commands the panel runs: the rest stays out of the page.
constexpr const zim::CommandSpec* kPanelCommands[] = {&zim::kSolveCommand, &zim::kCompareCommand, &zim::kCalcCommand,
                                                      &zim::kPlotCommand};

// The page's language as the script names it: 0 English, 1 Russian.
zim::Language LanguageOf(int language) {
  return language == 1 ? zim::Language::kRussian : zim::Language::kEnglish;
}

// The words zim_command_words was given, each up to its 0 byte.
std::vector<std::string> Words() {
  const std::string& words = ThePage().words;
  std::vector<std::string> args;
  std::size_t start = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == '\0') {
      args.emplace_back(words, start, i - start);
      start = i + 1;
    }
  }
  return args;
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

// ---- The design panel ----------------------------------------------------------

// Room for `size` bytes of command-line words, each ended by a 0 byte, which
// the script writes before calling zim_command or zim_circuit.
EMSCRIPTEN_KEEPALIVE char* zim_command_words(int size) {
  ThePage().words.assign(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  return ThePage().words.data();
}

// Runs the command line in the words (UTF-8), in the page's language (see
// LanguageOf); returns its exit status. Its texts are then read with
// zim_command_text.
EMSCRIPTEN_KEEPALIVE int zim_command(int language) {
  Page& page = ThePage();
  zim::CommandContext context;
  context.language = LanguageOf(language);
  context.version = ZIM_VERSION;
  context.table_cells = true;
  context.csv_too = true;
  context.commands = kPanelCommands;
  page.command = zim::RunCommandLine(Words(), context);
  return page.command.status;
}

// The command line's own name of the circuit that the first word names (a
// long or a short name, in any case), or an empty text for none; its length
// through zim_text_size.
EMSCRIPTEN_KEEPALIVE const char* zim_circuit() {
  Page& page = ThePage();
  const std::vector<std::string> words = Words();
  const zim::Circuit* circuit = words.empty() ? nullptr : zim::FindCircuit(words[0]);
  page.text = circuit != nullptr ? std::string(circuit->name) : std::string();
  return page.text.c_str();
}

// The last command's standard output (which 0), standard error (which 1),
// its result's table as cells (which 2, JSON: TableCells in command/render.h)
// or its result as CSV (which 3, "" where the command writes none), UTF-8;
// its length in bytes through zim_text_size.
EMSCRIPTEN_KEEPALIVE const char* zim_command_text(int which) {
  Page& page = ThePage();
  const zim::CommandOutput& command = page.command;
  page.text = which == 0 ? command.out : which == 1 ? command.err : which == 2 ? command.table : command.csv;
  return page.text.c_str();
}

// The form's choices (the circuits, the series) and the options of the
// panel's commands, from the command layer's tables, in the page's language
// (see LanguageOf), as JSON (ChoiceLists in command/readers.h); its length in
// bytes through zim_text_size.
EMSCRIPTEN_KEEPALIVE const char* zim_choices(int language) {
  Page& page = ThePage();
  page.text = zim::ChoiceLists(LanguageOf(language), kPanelCommands);
  return page.text.c_str();
}

// The length in bytes of the text that zim_command_text, zim_circuit or
// zim_choices gave last.
EMSCRIPTEN_KEEPALIVE int zim_text_size() {
  return static_cast<int>(ThePage().text.size());
}

}  // extern "C"
