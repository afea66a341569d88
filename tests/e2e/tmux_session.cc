// The tmux session harness: process running, the pane wrapper, and the
// reading of captured screens back into cells.
#include "e2e/tmux_session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "screen/utf8.h"

namespace zim_e2e {

// ---------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------

int PcColorOfAnsi(int ansi) {
  // The PC palette orders the primaries blue, green, red; ANSI orders them
  // red, green, blue. The exchange of bits 0 and 2 is its own inverse.
  static constexpr int kSwap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // The range check comes first because the masking below would fold any number into the table.
  // Negative numbers and 16 upwards have no PC colour of their own here.
  if (ansi < 0 || ansi > 15) return kOtherColor;
  // Bit 3, the bright flag, means the same in both orders and is carried over. Bright red is ANSI
  // 9: its low bits 1 become 4, and with the 8 put back the result is 12.
  return kSwap[ansi & 7] | (ansi & 8);
}

// ---------------------------------------------------------------------------
// Capture parsing
// ---------------------------------------------------------------------------

namespace {

// The colours in force while a capture is read. ParseCapture keeps one pen for the whole text, and
// ApplySgr changes it.
struct Pen {
  int fg = kDefaultColor;
  int bg = kDefaultColor;
};

// Reads an extended colour (after 38 or 48): "5;N" or "2;R;G;B". `i` points
// at the selector and is left on the last parameter used.
int ExtendedColor(const std::vector<int>& params, size_t& i) {
  // Indexes from 16 up come out as kOtherColor. For "38;5;9" the selector is at index 1, `i` ends
  // at 2 on the 9, and the colour is 12.
  if (i + 1 < params.size() && params[i] == 5) {
    ++i;
    return PcColorOfAnsi(params[i]);
  }
  // The three components are skipped unread; `i` stops on the last one, so the caller's loop goes
  // on with whatever follows the colour.
  if (i + 3 < params.size() && params[i] == 2) {
    i += 3;
    return kOtherColor;
  }
  // With an unknown selector or too few parameters the rest of the sequence is given up, so that
  // its leftovers are not taken for colour codes of their own.
  i = params.size();
  return kOtherColor;
}

// `body` is what stands between "ESC [" and "m". The parameters are split first and then applied
// from left to right, so a later one wins: "0;31" resets the pen and then sets the foreground to
// PC colour 4.
void ApplySgr(std::string_view body, Pen& pen) {
  std::vector<int> params;
  int value = 0;
  bool any = false;
  for (char c : body) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      any = true;
    } else {  // ';' or ':' separate parameters
      params.push_back(any ? value : 0);
      value = 0;
      any = false;
    }
  }
  // The last parameter has no separator behind it. An empty body still yields one 0 here, which
  // makes "ESC [ m" a full reset.
  params.push_back(any ? value : 0);
  for (size_t i = 0; i < params.size(); ++i) {
    const int p = params[i];
    if (p == 0) {
      pen = Pen{};
    } else if (p >= 30 && p <= 37) {
      pen.fg = PcColorOfAnsi(p - 30);
    } else if (p >= 90 && p <= 97) {
      // The bright codes start again at 90, so 8 is added to reach ANSI 8-15: 91 becomes 9 and
      // then PC colour 12.
      pen.fg = PcColorOfAnsi(p - 90 + 8);
    } else if (p == 39) {
      pen.fg = kDefaultColor;
    } else if (p >= 40 && p <= 47) {
      pen.bg = PcColorOfAnsi(p - 40);
    } else if (p >= 100 && p <= 107) {
      pen.bg = PcColorOfAnsi(p - 100 + 8);
    } else if (p == 49) {
      pen.bg = kDefaultColor;
    } else if (p == 38 || p == 48) {
      // Steps from the 38 or 48 to the selector that ExtendedColor expects. Without it the
      // selector's 5 or 2 would not be found.
      ++i;
      const int color = ExtendedColor(params, i);
      (p == 38 ? pen.fg : pen.bg) = color;
    }
    // Other attributes (bold, underline, ...) do not change the colours.
  }
}

// Decodes one UTF-8 character at `pos`, advancing it. Malformed bytes come
// out as U+FFFD.
char32_t CharacterAt(std::string_view s, size_t& pos) {
  const long ch = zim::DecodeUtf8(s, pos);
  return ch < 0 ? U'\uFFFD' : static_cast<char32_t>(ch);
}

}  // namespace

// Walks the text once, counting characters and not bytes, so a two-byte Cyrillic letter fills one
// cell. Cells the text does not reach keep the values a new Capture has.
Capture ParseCapture(std::string_view text) {
  Capture capture;
  Pen pen;
  int row = 0;
  int column = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    // The pen is left alone at a row's end, because tmux does not repeat a colour that is still in
    // force on the next row.
    if (c == '\n') {
      ++row;
      column = 0;
      ++pos;
      continue;
    }
    if (c == '\033') {
      // CSI: ESC [ parameters final-byte. Only SGR ('m') carries meaning here.
      if (pos + 1 < text.size() && text[pos + 1] == '[') {
        // Looks for the final byte, 0x40 to 0x7E. Digits, ';' and ':' all lie below that range. If
        // the text ends first, `end` is the text's size, nothing is applied, and the main loop
        // stops.
        size_t end = pos + 2;
        while (end < text.size() && !(text[end] >= 0x40 && text[end] <= 0x7E)) ++end;
        if (end < text.size() && text[end] == 'm') {
          ApplySgr(text.substr(pos + 2, end - pos - 2), pen);
        }
        pos = end + 1;
      } else {
        // Any other escape is taken as two bytes, ESC and its follower. Neither takes up a column.
        pos += 2;
      }
      continue;
    }
    const char32_t ch = CharacterAt(text, pos);
    // Spaces beyond the grid are let pass, since a row may be padded; any other character there is
    // noted in text_outside rather than dropped without a trace.
    if (column < kColumns && row < kRows) {
      capture.cells[row][column] = Cell{ch, pen.fg, pen.bg, true};
    } else if (ch != U' ') {
      capture.text_outside = true;
    }
    ++column;
  }
  return capture;
}

// ---------------------------------------------------------------------------
// Running commands
// ---------------------------------------------------------------------------

namespace {

// Used both for the lookup in FindExecutable and for the PATH handed to the commands, so that both
// search the same directories. An empty PATH counts as unset.
std::string SearchPath() {
  const char* path = std::getenv("PATH");
  return path != nullptr && *path != '\0' ? path : "/usr/local/bin:/usr/bin:/bin";
}

// Does the search that execve itself does not do. A name with a slash is returned unchecked, an
// empty PATH entry stands for the current directory, and an empty result means nothing was found.
std::string FindExecutable(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  std::stringstream dirs(SearchPath());
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// An empty file gives an empty string, while nullopt means that the file could not be opened.
// Callers that need content test for both.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

bool WriteWholeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// Quotes `s` for sh.
std::string ShellQuote(const std::string& s) {
  std::string quoted = "'";
  for (char c : s) {
    if (c == '\'') {
      // A single quote cannot stand inside single quotes, so the string is closed, an escaped
      // quote added and the string reopened: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace

// Runs the command to its end and collects its output through one pipe. `argv` must not be empty,
// as at(0) would throw. The status stays -1 if the program is not found or if pipe or fork fails,
// with the reason in `output`.
CommandResult RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  CommandResult result;
  const std::string program = FindExecutable(argv.at(0));
  if (program.empty()) {
    result.output = argv[0] + ": not found";
    return result;
  }
  // Both pointer arrays are built before the fork, so the child has nothing to allocate before
  // execve. They point into the caller's strings, which outlive the call.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0) {
    result.output = std::string("pipe: ") + std::strerror(errno);
    return result;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    close(out[0]);
    close(out[1]);
    result.output = std::string("fork: ") + std::strerror(errno);
    return result;
  }
  if (pid == 0) {
    // Standard input comes from /dev/null, so the command cannot take keys from the terminal the
    // tests were started on.
    const int null_fd = open("/dev/null", O_RDONLY);
    if (null_fd >= 0) dup2(null_fd, 0);
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    close(out[1]);
    execve(program.c_str(), args.data(), envp.data());
    // Reached only when execve fails. _exit leaves the buffers and exit handlers copied from the
    // parent untouched; 127 is the shell's status for a command that was not found.
    _exit(127);
  }
  // The parent's copy of the write end has to go, or the read below would not see the end of the
  // output after the child has exited.
  close(out[1]);
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n > 0) {
      result.output.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(out[0]);
  int status = 0;
  // The wait comes after the pipe has been drained: a child with more output than the pipe holds
  // would otherwise block in write while the parent waits for it.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool TmuxAvailable() {
  return RunCommand({"tmux", "-V"}, {"PATH=" + SearchPath()}).status == 0;
}

// ---------------------------------------------------------------------------
// The session
// ---------------------------------------------------------------------------

namespace {

// The pane runs this wrapper. It records the terminal settings around the
// program and the program's exit status (the status file last, so that the
// other files are complete once it exists), then keeps the pane open.
constexpr const char* kWrapper = R"(unset TMUX TMUX_PANE
export TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 HOME="$D"
stty -g > "$D/stty.before" 2>&1
/bin/sh "$D/command.sh"
status=$?
stty -g > "$D/stty.after" 2>&1
echo "$status" > "$D/status.tmp" && mv "$D/status.tmp" "$D/status"
exec sleep 600
)";

}  // namespace

// Makes the directory, the environment, the two scripts and then the server. The first step that
// fails leaves its reason in start_error_ and ends the work; the object can still be destroyed as
// usual.
TmuxSession::TmuxSession(const std::string& command, int columns, int rows, const std::vector<std::string>& extra_env) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zim-e2e-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so it needs a writable buffer with a terminating
  // null.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    start_error_ = std::string("mkdtemp: ") + std::strerror(errno);
    return;
  }
  dir_ = name.data();
  socket_ = dir_ + "/sock";
  // Built from nothing, so that the locale, terminal type and home directory do not depend on who
  // runs the tests.
  env_ = {"PATH=" + SearchPath(), "HOME=" + dir_,        "LANG=C.UTF-8",
          "LC_ALL=C.UTF-8",       "TERM=xterm-256color", "TMUX_TMPDIR=" + dir_};
  // A sanitizer build's settings reach the program under test.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env_.push_back(std::string(name) + "=" + value);
  }
  env_.insert(env_.end(), extra_env.begin(), extra_env.end());

  const std::string header = "D=" + ShellQuote(dir_) + "\nZIM=" + ShellQuote(ZIM_BINARY) + "\nexport D ZIM\n";
  // The command gets a script of its own because it may end in `exec`, as kRunZim does. That
  // replaces only the inner sh, and the wrapper lives on to record the status.
  if (!WriteWholeFile(dir_ + "/run.sh", header + kWrapper) || !WriteWholeFile(dir_ + "/command.sh", command + "\n")) {
    start_error_ = "cannot write the wrapper into " + dir_;
    return;
  }
  // The configuration is read from /dev/null to keep a user's tmux settings out, and -d starts the
  // session without a terminal attached.
  const CommandResult started =
      Tmux({"-f", "/dev/null", "new-session", "-d", "-s", "e2e", "-x", std::to_string(columns), "-y",
            std::to_string(rows), "/bin/sh", dir_ + "/run.sh"});
  if (started.status != 0) {
    start_error_ = "tmux new-session failed: " + started.output;
  }
}

// An empty dir_ means that mkdtemp failed and there is nothing to undo. The server goes first,
// while its socket still exists; the error_code form keeps remove_all from throwing on a file
// system error.
TmuxSession::~TmuxSession() {
  if (dir_.empty()) return;
  Tmux({"kill-server"});
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

// Every tmux call passes through here, so that -S leads each one to this session's server and not
// to one the user has running.
CommandResult TmuxSession::Tmux(std::vector<std::string> args) {
  args.insert(args.begin(), {"tmux", "-u", "-S", socket_});
  return RunCommand(args, env_);
}

// With -l tmux does not look the text up as a key name: "Enter" arrives as five letters. Key
// leaves the option out for the opposite effect.
void TmuxSession::Type(std::string_view text) {
  Tmux({"send-keys", "-t", "e2e", "-l", std::string(text)});
}

void TmuxSession::Key(std::string_view name) {
  Tmux({"send-keys", "-t", "e2e", std::string(name)});
}

void TmuxSession::SendBytes(std::string_view bytes) {
  std::vector<std::string> args = {"send-keys", "-t", "e2e", "-H"};
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // One argument of two hex digits per byte. 0x1B splits into 1 and 11 and gives "1b".
    args.push_back({kHex[b >> 4], kHex[b & 15]});
  }
  Tmux(args);
}

void TmuxSession::KillServer() {
  Tmux({"kill-server"});
}

void TmuxSession::Resize(int columns, int rows) {
  Tmux({"resize-window", "-t", "e2e", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

Capture TmuxSession::CaptureScreen() {
  // One tmux call for both, so that the text and the cursor belong together.
  const CommandResult result = Tmux({"capture-pane", "-p", "-e", "-N", "-t", "e2e", ";", "display-message", "-p", "-t",
                                     "e2e", "#{cursor_x} #{cursor_y}"});
  Capture capture;
  if (result.status != 0) return capture;
  // The last line is the cursor position; everything before it is the screen.
  std::string_view text = result.output;
  // The final newline is dropped so that rfind finds the one in front of the cursor line. The
  // screen part passed on keeps its own last newline.
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  const size_t last = text.rfind('\n');
  if (last == std::string_view::npos) return capture;
  capture = ParseCapture(text.substr(0, last + 1));
  int x = -1;
  int y = -1;
  std::istringstream cursor{std::string(text.substr(last + 1))};
  if (cursor >> x >> y) {
    // tmux counts from 0 and Capture from 1: "0 20" becomes column 1, row 21.
    capture.cursor_column = x + 1;
    capture.cursor_row = y + 1;
  }
  return capture;
}

std::optional<bool> TmuxSession::CursorVisible() {
  const CommandResult result = Tmux({"display-message", "-p", "-t", "e2e", "#{cursor_flag}"});
  if (result.status != 0 || result.output.empty()) return std::nullopt;
  if (result.output[0] != '0' && result.output[0] != '1') return std::nullopt;
  return result.output[0] == '1';
}

std::optional<std::string> TmuxSession::ReadSessionFile(const std::string& name) const {
  // Without a directory the path would begin at the root, and "/status" would be looked up there.
  if (dir_.empty()) return std::nullopt;
  return ReadWholeFile(dir_ + "/" + name);
}

std::optional<int> TmuxSession::ExitStatus() const {
  const auto text = ReadSessionFile("status");
  if (!text || text->empty()) return std::nullopt;
  return std::atoi(text->c_str());
}

std::optional<int> TmuxSession::WaitForExitStatus(std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The file is tried before the clock is checked, so even a zero timeout gets one attempt.
    if (auto status = ExitStatus()) return status;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::optional<pid_t> TmuxSession::ProgramPid(std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // kRunZim writes the shell's own id and then replaces that shell by `exec`, so the number is
    // the program's. A session whose command writes no such file runs into the timeout.
    if (auto text = ReadSessionFile("pid"); text && !text->empty()) {
      return static_cast<pid_t>(std::atol(text->c_str()));
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::optional<std::string> TmuxSession::SttyBefore() const {
  return ReadSessionFile("stty.before");
}

std::optional<std::string> TmuxSession::SttyAfter() const {
  return ReadSessionFile("stty.after");
}

}  // namespace zim_e2e
