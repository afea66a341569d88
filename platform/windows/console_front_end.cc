// The Windows console backend: console modes, the control handler, the key
// reader and the two ways of drawing.
#include "platform/windows/console_front_end.h"

#include <algorithm>
#include <cstdlib>

#include "screen/cp866.h"
#include "screen/viewport.h"

namespace zim::windows {

static_assert(kRightAltPressed == RIGHT_ALT_PRESSED && kLeftAltPressed == LEFT_ALT_PRESSED &&
              kRightCtrlPressed == RIGHT_CTRL_PRESSED && kLeftCtrlPressed == LEFT_CTRL_PRESSED &&
              kShiftPressed == SHIFT_PRESSED);
static_assert(kVkBack == VK_BACK && kVkReturn == VK_RETURN && kVkEscape == VK_ESCAPE && kVkTab == VK_TAB &&
              kVkSpace == VK_SPACE && kVkPrior == VK_PRIOR && kVkNext == VK_NEXT && kVkEnd == VK_END &&
              kVkHome == VK_HOME && kVkLeft == VK_LEFT && kVkUp == VK_UP && kVkRight == VK_RIGHT &&
              kVkDown == VK_DOWN && kVkInsert == VK_INSERT && kVkDelete == VK_DELETE && kVkF1 == VK_F1 &&
              kVkF12 == VK_F12);

namespace {

// The front end that the control handler reports to.
std::atomic<ConsoleFrontEnd*> g_front_end{nullptr};

BOOL WINAPI OnControl(DWORD event) {
  ConsoleFrontEnd* front_end = g_front_end.load();
  return front_end != nullptr && front_end->OnControlEvent(event) ? TRUE : FALSE;
}

constexpr int kScreenDefaultTextColor = 7;  // light grey, a new cell's

// The console attribute of a cell: the PC colours as they stand, text in
// bits 0-3, background in bits 4-6. A blank shows no text colour, so it is
// given `blank_text_color` instead: that of the text before it. The console
// then changes colours only where something visible changes, which keeps a
// console that turns attributes into terminal sequences from sending a
// colour change for every blank, and from resetting the background along
// with the text colour when the text colour goes back to light grey.
WORD AttributeOf(const Cell& cell, int blank_text_color) {
  const int text_color = IsBlankGlyph(cell.glyph) ? blank_text_color : cell.text_color;
  return static_cast<WORD>((text_color & 0x0F) | ((cell.background & 0x07) << 4));
}

}  // namespace

// Piped input is read on a thread of its own, so that the main thread can
// wait for the bytes and for the break key at once.
struct ConsoleFrontEnd::PipeReader {
  SlimLock lock;
  std::vector<unsigned char> bytes;
  bool ended = false;
  HANDLE input = nullptr;
  HANDLE wake = nullptr;
};

// Reads until the pipe ends, handing the bytes over and waking the main
// thread each time. `context` is a std::shared_ptr<PipeReader> of its own,
// which it frees when done.
DWORD WINAPI ConsoleFrontEnd::ReadPipe(void* context) {
  const std::unique_ptr<std::shared_ptr<PipeReader>> owned(static_cast<std::shared_ptr<PipeReader>*>(context));
  PipeReader& reader = **owned;
  unsigned char buffer[4096];
  for (;;) {
    DWORD count = 0;
    const bool ok = ReadFile(reader.input, buffer, sizeof buffer, &count, nullptr) != 0;
    const std::lock_guard<SlimLock> guard(reader.lock);
    if (!ok || count == 0) {
      reader.ended = true;
      SetEvent(reader.wake);
      return 0;
    }
    reader.bytes.insert(reader.bytes.end(), buffer, buffer + count);
    SetEvent(reader.wake);
  }
}

// ---------------------------------------------------------------------------
// Taking over and giving back
// ---------------------------------------------------------------------------

ConsoleFrontEnd::ConsoleFrontEnd() {
  if (g_front_end.load() != nullptr) std::abort();  // the control handler has one owner
  input_ = GetStdHandle(STD_INPUT_HANDLE);
  output_ = GetStdHandle(STD_OUTPUT_HANDLE);
  input_is_console_ = GetConsoleMode(input_, &saved_input_mode_) != 0;
  output_is_console_ = GetConsoleMode(output_, &saved_output_mode_) != 0;
  saved_input_code_page_ = GetConsoleCP();
  saved_output_code_page_ = GetConsoleOutputCP();
  if (output_is_console_) {
    have_saved_cursor_ = GetConsoleCursorInfo(output_, &saved_cursor_) != 0;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(output_, &info)) saved_attributes_ = info.wAttributes;
  }

  wake_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  g_front_end.store(this);
  SetConsoleCtrlHandler(OnControl, TRUE);

  if (input_is_console_) {
    DWORD mode = saved_input_mode_;
    // No line input, no echo, no processed input: every key comes as it is
    // pressed, Ctrl-C included; no mouse; window size changes reported; key
    // events rather than sequences.
    mode &= ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_MOUSE_INPUT |
                                ENABLE_VIRTUAL_TERMINAL_INPUT);
    mode |= ENABLE_WINDOW_INPUT;
    SetConsoleMode(input_, mode);
  } else {
    auto reader = std::make_shared<PipeReader>();
    reader->input = input_;
    reader->wake = wake_;
    pipe_ = reader;
    auto* context = new std::shared_ptr<PipeReader>(reader);
    const HANDLE thread = CreateThread(nullptr, 0, ReadPipe, context, 0, nullptr);
    if (thread == nullptr) std::abort();  // as a thread that cannot start ends the program
    CloseHandle(thread);
  }
  UpdateSize();
}

ConsoleFrontEnd::~ConsoleFrontEnd() {
  Restore();
  SetConsoleCtrlHandler(OnControl, FALSE);
  g_front_end.store(nullptr);
  // The wake event stays: a pipe reader still blocked in its read may set it.
}

bool ConsoleFrontEnd::OnControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
      // Processed input is off; a console that reports Ctrl-C anyway gives
      // it here rather than as a key event.
      ++ctrl_c_events_;
      SetEvent(wake_);
      return true;
    case CTRL_BREAK_EVENT:
      break_requested_ = true;
      SetEvent(wake_);
      return true;
    default:
      // The window is closed, or the session ends: the console is given back
      // now, and the process ends as it would have.
      Restore();
      return false;
  }
}

void ConsoleFrontEnd::HandOver() {
  if (output_gone_) return;
  if (!output_is_console_) {
    WriteBytes(zim::HandOver(terminal_));
    return;
  }
  if (!started_) return;
  const int row = placed_row_ > 0 ? placed_row_ : 1;
  SetConsoleCursorPosition(output_, COORD{origin_.X, static_cast<SHORT>(origin_.Y + row - 1)});
  if (line_end_at_restore_) {
    DWORD written = 0;
    WriteConsoleW(output_, L"\r\n", 2, &written, nullptr);
  }
}

void ConsoleFrontEnd::Restore() {
  std::lock_guard<SlimLock> guard(lock_);
  if (restored_) return;
  restored_ = true;
  HandOver();
  if (input_is_console_) SetConsoleMode(input_, saved_input_mode_);
  if (output_is_console_) {
    SetConsoleMode(output_, saved_output_mode_);
    if (have_saved_cursor_) SetConsoleCursorInfo(output_, &saved_cursor_);
    SetConsoleTextAttribute(output_, saved_attributes_);
  }
  if (saved_input_code_page_ != 0 && GetConsoleCP() != saved_input_code_page_) {
    SetConsoleCP(saved_input_code_page_);
  }
  if (saved_output_code_page_ != 0 && GetConsoleOutputCP() != saved_output_code_page_) {
    SetConsoleOutputCP(saved_output_code_page_);
  }
}

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------

std::optional<Input> ConsoleFrontEnd::PendingStop() {
  if (break_requested_) inputs_.Push(Input::Break());
  return inputs_.stop();
}

void ConsoleFrontEnd::DropPendingKeys() {
  inputs_.DropKeys();
  ctrl_c_events_ = 0;
  if (input_is_console_ && !restored_) FlushConsoleInputBuffer(input_);
}

std::optional<Input> ConsoleFrontEnd::Read() {
  for (;;) {
    if (restored_) inputs_.EndNow();
    if (resized_ && !restored_) {
      // Resized while a key is awaited: the screen is redrawn now.
      resized_ = false;
      std::lock_guard<SlimLock> guard(lock_);
      UpdateSize();
      front_valid_ = false;
      terminal_.Forget();
      if (last_screen_) Draw();
    }
    if (const std::optional<Input> stop = PendingStop()) return stop;
    for (int n = ctrl_c_events_.exchange(0); n > 0; --n) inputs_.Push(Input::Key(3));
    if (const std::optional<Input> next = inputs_.Next()) return next;
    ReadInput();
  }
}

void ConsoleFrontEnd::ReadInput() {
  HANDLE handles[2];
  DWORD count = 0;
  if (input_is_console_) handles[count++] = input_;
  handles[count++] = wake_;
  const DWORD ready = WaitForMultipleObjects(count, handles, FALSE, INFINITE);
  if (ready == WAIT_FAILED) {
    inputs_.Push(Input::EndOfInput());  // never spin on a broken wait
    return;
  }
  if (input_is_console_) {
    TakeConsoleEvents();
  } else {
    TakePipedBytes();
  }
}

void ConsoleFrontEnd::TakeConsoleEvents() {
  DWORD available = 0;
  if (!GetNumberOfConsoleInputEvents(input_, &available)) {
    inputs_.Push(Input::EndOfInput());
    return;
  }
  if (available == 0) return;
  INPUT_RECORD records[128];
  DWORD read = 0;
  if (!ReadConsoleInputW(input_, records, std::min<DWORD>(available, 128), &read)) {
    inputs_.Push(Input::EndOfInput());
    return;
  }
  std::vector<Input> keys;
  for (DWORD i = 0; i < read; ++i) {
    const INPUT_RECORD& record = records[i];
    if (record.EventType == KEY_EVENT) {
      const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
      AppendKeyCodes(ConsoleKeyEvent{key.bKeyDown != 0, key.wRepeatCount, key.wVirtualKeyCode,
                                     static_cast<char16_t>(key.uChar.UnicodeChar), key.dwControlKeyState},
                     keys);
    } else if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      resized_ = true;
    }
  }
  inputs_.Push(keys);
}

void ConsoleFrontEnd::TakePipedBytes() {
  std::vector<unsigned char> bytes;
  bool ended = false;
  {
    std::lock_guard<SlimLock> guard(pipe_->lock);
    bytes.swap(pipe_->bytes);
    ended = pipe_->ended;
  }
  std::vector<Input> keys;
  pipe_input_.Feed(bytes.data(), bytes.size(), keys);
  if (ended) {
    pipe_input_.Finish(keys);
    keys.push_back(Input::EndOfInput());
  }
  inputs_.Push(keys);
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

void ConsoleFrontEnd::UpdateSize() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (output_is_console_ && GetConsoleScreenBufferInfo(output_, &info)) {
    origin_ = COORD{info.srWindow.Left, info.srWindow.Top};
    window_columns_ = info.srWindow.Right - info.srWindow.Left + 1;
    window_rows_ = info.srWindow.Bottom - info.srWindow.Top + 1;
  } else {
    origin_ = COORD{0, 0};
    window_columns_ = kScreenColumns;
    window_rows_ = kScreenRows;
  }
}

void ConsoleFrontEnd::Present(const Screen& screen) {
  std::lock_guard<SlimLock> guard(lock_);
  if (restored_) return;
  last_screen_ = screen;
  Draw();
}

void ConsoleFrontEnd::Draw() {
  if (output_is_console_) {
    DrawToConsole();
  } else {
    const std::string out = WriteFrame(terminal_, *last_screen_, shape_);
    WriteBytes(out);
    if (output_gone_) terminal_.Forget();  // what the output shows is not known
  }
}

void ConsoleFrontEnd::DrawToConsole() {
  const Screen& screen = *last_screen_;
  const int rows = std::clamp(window_rows_, 1, kScreenRows);
  const int cursor_row = screen.CursorRow();
  const int top = ViewportTop(top_row_, cursor_row, rows);
  if (top != top_row_) {
    top_row_ = top;
    front_valid_ = false;
  }
  const int columns = std::clamp(window_columns_, 1, kScreenColumns);
  if (!started_) {
    CONSOLE_CURSOR_INFO cursor = saved_cursor_;
    if (!have_saved_cursor_) cursor.dwSize = 25;
    cursor.bVisible = TRUE;
    SetConsoleCursorInfo(output_, &cursor);
  }
  if (!front_valid_) {
    // The whole window blank in the console's own colours, then the screen.
    for (int y = 0; y < window_rows_; ++y) {
      const COORD at{origin_.X, static_cast<SHORT>(origin_.Y + y)};
      DWORD done = 0;
      FillConsoleOutputCharacterW(output_, L' ', static_cast<DWORD>(window_columns_), at, &done);
      FillConsoleOutputAttribute(output_, saved_attributes_, static_cast<DWORD>(window_columns_), at, &done);
    }
  }
  bool changed = !front_valid_;
  std::vector<CHAR_INFO> cells(static_cast<std::size_t>(rows) * columns);
  // Blanks before the first text take its colour, blanks after text that of
  // the text before them.
  int blank_text_color = kScreenDefaultTextColor;
  for (int i = 0; i < rows * columns; ++i) {
    const Cell& cell = screen.At(i % columns + 1, top_row_ + i / columns);
    if (!IsBlankGlyph(cell.glyph)) {
      blank_text_color = cell.text_color;
      break;
    }
  }
  for (int r = 0; r < rows; ++r) {
    const int row = top_row_ + r;
    for (int column = 1; column <= columns; ++column) {
      const Cell& cell = screen.At(column, row);
      Cell& shown = front_[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
      if (!(shown == cell)) changed = true;
      shown = cell;
      CHAR_INFO& out = cells[static_cast<std::size_t>(r) * columns + (column - 1)];
      out.Char.UnicodeChar = static_cast<WCHAR>(Cp866ToUnicode(cell.glyph));
      out.Attributes = AttributeOf(cell, blank_text_color);
      if (!IsBlankGlyph(cell.glyph)) blank_text_color = cell.text_color;
    }
  }
  if (changed) {
    SMALL_RECT region{origin_.X, origin_.Y, static_cast<SHORT>(origin_.X + columns - 1),
                      static_cast<SHORT>(origin_.Y + rows - 1)};
    WriteConsoleOutputW(output_, cells.data(), COORD{static_cast<SHORT>(columns), static_cast<SHORT>(rows)},
                        COORD{0, 0}, &region);
  }
  const int column = std::min(screen.CursorColumn(), columns);
  SetConsoleCursorPosition(output_, COORD{static_cast<SHORT>(origin_.X + column - 1),
                                          static_cast<SHORT>(origin_.Y + screen.CursorRow() - top_row_)});
  started_ = true;
  front_valid_ = true;
  placed_row_ = cursor_row - top_row_ + 1;
  line_end_at_restore_ = !CursorOnEmptyRow(screen);
}

void ConsoleFrontEnd::WriteBytes(const std::string& bytes) {
  std::size_t done = 0;
  while (!output_gone_ && done < bytes.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
    if (!WriteFile(output_, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
      output_gone_ = true;  // a closed pipe: drawing stops, the program goes on
    } else {
      done += written;
    }
  }
}

}  // namespace zim::windows
