// End to end: what users and terminals do to the program. Signals and the
// break key at every kind of wait, the terminal closing under the program,
// output into a closed pipe or a gone terminal, bytes that are no keys,
// over-long lines and words, long runs of wrong keys and of resizes.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "e2e/e2e_fixture.h"
#include "e2e/fault_process.h"
#include "support/virtual_terminal.h"

namespace zim_e2e {
namespace {

constexpr int kBreakStatus = 255;
constexpr std::chrono::milliseconds kEndTimeout{15000};
// A run of a few dozen keys takes milliseconds of CPU time; a loop that never
// waits uses up the whole deadline.
constexpr double kCpuLimitSeconds = 5.0;

// --- Screens as text ---------------------------------------------------------

using RowTexts = std::array<std::u32string, kRows>;

std::u32string TrimRight(std::u32string text) {
  while (!text.empty() && text.back() == U' ') text.pop_back();
  return text;
}

RowTexts TextOf(const Capture& screen) {
  RowTexts rows;
  for (int r = 0; r < kRows; ++r) {
    std::u32string line;
    for (const Cell& cell : screen.cells[r]) line.push_back(cell.ch);
    rows[r] = TrimRight(line);
  }
  return rows;
}

// `screen` with "^C" written at its cursor.
RowTexts WithBreakMark(const Capture& screen) {
  RowTexts rows = TextOf(screen);
  std::u32string& row = rows[screen.cursor_row - 1];
  const size_t column = static_cast<size_t>(screen.cursor_column - 1);
  if (row.size() < column + 2) row.resize(column + 2, U' ');
  row[column] = U'^';
  row[column + 1] = U'C';
  return rows;
}

std::string Dump(const RowTexts& rows) {
  std::ostringstream out;
  for (int r = 0; r < kRows; ++r) out << (r + 1 < 10 ? " " : "") << r + 1 << "|" << ToUtf8(rows[r]) << "\n";
  return out.str();
}

// The shell's lines after the program (see kZimThenShell).
const std::u32string kShellFirstLine = U"after" + std::u32string(75, U'0');
const std::vector<std::u32string> kShellLines = {kShellFirstLine, U"00000", U"echo ok-ab", U"ok-ab"};

// True when the non-blank characters of row `r` are all in the terminal's
// default colours.
bool InDefaultColors(const Capture& screen, int r) {
  for (const Cell& cell : screen.cells[r]) {
    if (cell.ch != U' ' && (cell.fg != kDefaultColor || cell.bg != kDefaultColor)) return false;
  }
  return true;
}

// The last screen stays on view as `left` shows it, scrolled up by any
// number of rows, and the shell's lines follow below its last text, at
// column 1, in the terminal's default colours, wrapping at the end of a row.
// With `shell_note`, the shell may write a line of its own first (how the
// program ended: "Terminated").
::testing::AssertionResult ShellFollowsBelow(const RowTexts& left, const Capture& now, bool shell_note) {
  const RowTexts shown = TextOf(now);
  auto failure = [&](const std::string& why) {
    return ::testing::AssertionFailure() << why << "\nthe program's last screen:\n"
                                         << Dump(left) << "the terminal now:\n"
                                         << Dump(shown);
  };
  int first = -1;
  for (int r = 0; r < kRows; ++r) {
    if (shown[r] == kShellFirstLine) first = r;
  }
  if (first < 0) return failure("the shell's first line is not on view");
  if (first + static_cast<int>(kShellLines.size()) > kRows) return failure("the shell's lines are cut off");
  for (size_t k = 0; k < kShellLines.size(); ++k) {
    const int r = first + static_cast<int>(k);
    if (shown[r] != kShellLines[k]) {
      return failure("row " + std::to_string(r + 1) + " should be the shell's \"" + ToUtf8(kShellLines[k]) + "\"");
    }
    if (!InDefaultColors(now, r)) {
      return failure("row " + std::to_string(r + 1) + ": the shell's text is not in the default colours");
    }
  }
  if (shell_note && first > 0 && !shown[first - 1].empty() && InDefaultColors(now, first - 1)) --first;
  int last_text = -1;
  for (int r = 0; r < kRows; ++r) {
    if (!left[r].empty()) last_text = r;
  }
  // Some upward shift of the last screen must give the rows above the shell.
  for (int shift = 0; shift <= last_text; ++shift) {
    bool fits = true;
    for (int r = 0; r < first && fits; ++r) {
      const int from = r + shift;
      fits = shown[r] == (from < kRows ? left[from] : std::u32string());
    }
    fits = fits && last_text - shift < first;
    if (fits) return ::testing::AssertionSuccess();
  }
  return failure("the rows above the shell's lines are not the program's last screen");
}

// --- The fixture ---------------------------------------------------------------

enum class Wait { kTitle, kInstructions, kMenu, kSelection, kNumberEntry, kReturnPrompt };

std::string NameOf(Wait wait) {
  switch (wait) {
    case Wait::kTitle:
      return "Title";
    case Wait::kInstructions:
      return "Instructions";
    case Wait::kMenu:
      return "Menu";
    case Wait::kSelection:
      return "Selection";
    case Wait::kNumberEntry:
      return "NumberEntry";
    case Wait::kReturnPrompt:
      return "ReturnPrompt";
  }
  return "?";
}

class FaultTest : public E2eTest {
 protected:
  // From the start to `wait`, with the program waiting there.
  ::testing::AssertionResult Reach(Wait wait) {
    switch (wait) {
      case Wait::kTitle:
        return ShowsScreen(zim(), "title");
      case Wait::kInstructions:
        return ReachInstructions();
      case Wait::kMenu:
        return ReachMenu();
      case Wait::kSelection: {
        auto menu = ReachMenu();
        if (!menu) return menu;
        return Run({Text("L", "selection")});
      }
      case Wait::kNumberEntry: {
        // The R1 prompt with two digits typed.
        auto menu = ReachMenu();
        if (!menu) return menu;
        return Run({Text("L", "selection"), Text("a"), Text("12", "nand_typed_12")});
      }
      case Wait::kReturnPrompt: {
        auto menu = ReachMenu();
        if (!menu) return menu;
        return Run(
            {Text("N", "ne555_prompt"), Text("10000"), Press("Enter"), Text("1"), Press("Enter", "ne555_10000_1")});
      }
    }
    return ::testing::AssertionFailure() << "unknown wait";
  }

  pid_t ProgramPid() {
    const auto pid = zim().ProgramPid(kExitTimeout);
    return pid ? *pid : -1;
  }

  // Polls the screen until `check` holds for it, or the timeout has passed;
  // returns the last failure then.
  template <typename Check>
  ::testing::AssertionResult Eventually(Check check, std::chrono::milliseconds timeout = kEndTimeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      auto result = check(zim().CaptureScreen());
      if (result || std::chrono::steady_clock::now() >= deadline) return result;
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
  }
};

template <typename Param>
class FaultParamTest : public FaultTest, public ::testing::WithParamInterface<Param> {};

// --- Signals and the break key at every wait -----------------------------------

enum class Fault { kSigterm, kSighup, kSigint, kSigquit, kQuitKey };

std::string NameOf(Fault fault) {
  switch (fault) {
    case Fault::kSigterm:
      return "Sigterm";
    case Fault::kSighup:
      return "Sighup";
    case Fault::kSigint:
      return "Sigint";
    case Fault::kSigquit:
      return "Sigquit";
    case Fault::kQuitKey:
      return "QuitKey";
  }
  return "?";
}

// SIGINT, SIGQUIT and the quit key are the break key: "^C" at the cursor and
// status 255. SIGTERM and SIGHUP end the program by the same signal once the
// terminal is given back, which the shell reports as 128 + the signal.
bool IsBreak(Fault fault) {
  return fault == Fault::kSigint || fault == Fault::kSigquit || fault == Fault::kQuitKey;
}

int StatusAfter(Fault fault) {
  switch (fault) {
    case Fault::kSigterm:
      return 128 + SIGTERM;
    case Fault::kSighup:
      return 128 + SIGHUP;
    default:
      return kBreakStatus;
  }
}

// The program, with its process id recorded, then the shell: the settings as
// the program left them; a line of 85 characters, longer than a row; and one
// command read and run (typed with a correction, so that it runs as typed only
// when the terminal edits lines again).
constexpr const char* kZimThenShell =
    R"(/bin/sh -c 'echo $$ > "$D/pid.tmp" && mv "$D/pid.tmp" "$D/pid" && exec "$ZIM"'
s=$?
stty -g > "$D/stty.zim" 2>&1
printf 'after%080d\n' 0
IFS= read -r line
eval "$line"
exit $s)";

using MatrixCase = std::tuple<Wait, Fault>;

class FaultMatrix : public FaultParamTest<MatrixCase> {};

TEST_P(FaultMatrix, EndsAsDocumentedAndLeavesTheTerminalToTheShell) {
  const Wait wait = std::get<0>(GetParam());
  const Fault fault = std::get<1>(GetParam());
  ASSERT_TRUE(Start(kZimThenShell));
  ASSERT_TRUE(Reach(wait));
  const Capture waiting = zim().CaptureScreen();
  const RowTexts left = IsBreak(fault) ? WithBreakMark(waiting) : TextOf(waiting);

  if (fault == Fault::kQuitKey) {
    zim().Key("C-\\");
  } else {
    const pid_t pid = ProgramPid();
    ASSERT_GT(pid, 0) << "the program's process id was not recorded";
    const int signal_number = fault == Fault::kSigterm  ? SIGTERM
                              : fault == Fault::kSighup ? SIGHUP
                              : fault == Fault::kSigint ? SIGINT
                                                        : SIGQUIT;
    ASSERT_EQ(kill(pid, signal_number), 0);
  }

  // The shell goes on once the program has ended; a command typed then runs.
  ASSERT_TRUE(Eventually([](const Capture& screen) {
    for (const auto& row : TextOf(screen)) {
      if (row == kShellFirstLine) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the shell did not go on after the program";
  }));
  zim().Type("echo ok-ax");
  zim().Key("BSpace");
  zim().Type("b");
  zim().Key("Enter");

  EXPECT_TRUE(EndedWith(StatusAfter(fault)));
  const auto before = zim().SttyBefore();
  const auto right_after = zim().ReadSessionFile("stty.zim");
  EXPECT_TRUE(before && right_after && *before == *right_after)
      << "stty -g before \"" << before.value_or("?") << "\", right after the program \"" << right_after.value_or("?")
      << "\"";
  EXPECT_TRUE(Eventually([&](const Capture& screen) { return ShellFollowsBelow(left, screen, !IsBreak(fault)); }));
  EXPECT_EQ(zim().CursorVisible(), std::optional<bool>(true)) << "the cursor was left hidden";
}

INSTANTIATE_TEST_SUITE_P(EveryWait, FaultMatrix,
                         ::testing::Combine(::testing::Values(Wait::kTitle, Wait::kInstructions, Wait::kMenu,
                                                              Wait::kSelection, Wait::kNumberEntry,
                                                              Wait::kReturnPrompt),
                                            ::testing::Values(Fault::kSigterm, Fault::kSighup, Fault::kSigint,
                                                              Fault::kSigquit, Fault::kQuitKey)),
                         [](const ::testing::TestParamInfo<MatrixCase>& info) {
                           return NameOf(std::get<0>(info.param)) + NameOf(std::get<1>(info.param));
                         });

// --- The terminal closing under the program -------------------------------------

// The program in a session of its own, without a controlling terminal: the
// closing terminal sends it no SIGHUP, it only finds its input ended. Its
// exit status goes into "zim_status".
constexpr const char* kZimInItsOwnSession = R"(cat > "$D/own_session.sh" <<'EOF'
/bin/sh -c 'echo $$ > "$D/pid.tmp" && mv "$D/pid.tmp" "$D/pid" && exec "$ZIM"'
echo $? > "$D/zim_status.tmp" && mv "$D/zim_status.tmp" "$D/zim_status"
EOF
exec setsid /bin/sh "$D/own_session.sh")";

struct ClosingCase {
  std::string name;
  Wait wait;
  bool controlling_terminal;
};

void PrintTo(const ClosingCase& c, std::ostream* os) {
  *os << c.name;
}

class TerminalClosing : public FaultParamTest<ClosingCase> {};

TEST_P(TerminalClosing, EndsTheProgramQuietlyWithoutSpinning) {
  const ClosingCase& c = GetParam();
  ASSERT_TRUE(Start(c.controlling_terminal ? kRunZim : kZimInItsOwnSession));
  ASSERT_TRUE(Reach(c.wait));
  const pid_t pid = ProgramPid();
  ASSERT_GT(pid, 0) << "the program's process id was not recorded";

  zim().KillServer();
  const bool gone = PollUntil([&] { return ProcessGone(pid); }, kEndTimeout);
  if (!gone) {
    const auto cpu = CpuSecondsSoFar(pid);
    kill(pid, SIGKILL);
    FAIL() << "the program still runs " << kEndTimeout.count() << " ms after its terminal closed, having used "
           << (cpu ? std::to_string(*cpu) : std::string("?")) << " s of CPU time";
  }
  if (!c.controlling_terminal) {
    // The end of input: status 255.
    std::optional<std::string> status;
    PollUntil(
        [&] {
          status = zim().ReadSessionFile("zim_status");
          return status.has_value();
        },
        kEndTimeout);
    ASSERT_TRUE(status.has_value()) << "no exit status was recorded";
    EXPECT_EQ(std::atoi(status->c_str()), kBreakStatus);
  }
}

INSTANTIATE_TEST_SUITE_P(Waits, TerminalClosing,
                         ::testing::Values(ClosingCase{"ControllingTerminalOnMenu", Wait::kMenu, true},
                                           ClosingCase{"ControllingTerminalInNumberEntry", Wait::kNumberEntry, true},
                                           ClosingCase{"ControllingTerminalAtReturnPrompt", Wait::kReturnPrompt, true},
                                           ClosingCase{"OtherTerminalOnTitle", Wait::kTitle, false},
                                           ClosingCase{"OtherTerminalInNumberEntry", Wait::kNumberEntry, false}),
                         NameOfCase());

// --- Output that goes nowhere ---------------------------------------------------

// Any key on the title, Enter for the menu, N, R1 = 10000, C1 = 1, and a key
// other than Y at the return prompt: status 0.
const std::string kWholeRun = " \rN10000\r1\rq";

enum class Output { kClosedPipe, kClosedTerminal };
enum class Input { kScript, kTerminal };

struct OutputCase {
  std::string name;
  Output output;
  Input input;
  std::string keys;
  int status;
};

void PrintTo(const OutputCase& c, std::ostream* os) {
  *os << c.name;
}

class OutputGone : public ::testing::TestWithParam<OutputCase> {};

// Writing fails (EPIPE into a pipe without a reader, EIO into a terminal that
// has closed): the program is not killed by SIGPIPE, keeps reading its keys
// and ends in its own way, without a word on standard error.
TEST_P(OutputGone, TheProgramReadsOnAndEndsAsUsual) {
  const OutputCase& c = GetParam();
  Pipe output_pipe;
  PseudoTerminal output_terminal;
  Pipe script;
  PseudoTerminal input_terminal;
  Pipe errors;
  for (const std::string* error :
       {&output_pipe.Error(), &output_terminal.Error(), &script.Error(), &input_terminal.Error(), &errors.Error()}) {
    ASSERT_TRUE(error->empty()) << *error;
  }

  int output = -1;
  if (c.output == Output::kClosedPipe) {
    output_pipe.CloseRead();
    output = output_pipe.write_end();
  } else {
    output_terminal.CloseMaster();
    output = output_terminal.slave();
  }
  int input = -1;
  std::optional<termios> settings_before;
  if (c.input == Input::kScript) {
    ASSERT_TRUE(WriteAll(script.write_end(), c.keys));
    script.CloseWrite();
    input = script.read_end();
  } else {
    input = input_terminal.slave();
    settings_before = input_terminal.Settings();
    ASSERT_TRUE(settings_before.has_value());
  }

  ChildZim zim({input, output, errors.write_end(), c.input == Input::kTerminal});
  ASSERT_TRUE(zim.Error().empty()) << zim.Error();
  errors.CloseWrite();
  if (c.input == Input::kTerminal) {
    // Keys typed before the terminal is in raw mode would be edited as a
    // line; they are typed once the program reads single keys.
    ASSERT_TRUE(PollUntil(
        [&] {
          const auto now = input_terminal.Settings();
          return now && (now->c_lflag & ICANON) == 0;
        },
        kEndTimeout, input_terminal.master()))
        << "the program did not take over its terminal";
    ASSERT_TRUE(WriteAll(input_terminal.master(), c.keys));
  }

  const auto ending =
      zim.WaitForEnd(kEndTimeout, c.input == Input::kTerminal ? input_terminal.master() : errors.read_end());
  ASSERT_TRUE(ending.has_value()) << "the program did not end within " << kEndTimeout.count() << " ms";
  EXPECT_TRUE(WIFEXITED(ending->wait_status) && WEXITSTATUS(ending->wait_status) == c.status)
      << DescribeWaitStatus(ending->wait_status) << ", expected exit status " << c.status;
  EXPECT_LT(ending->cpu_seconds, kCpuLimitSeconds);
  EXPECT_EQ(ReadAvailable(errors.read_end()), "");
  if (c.input == Input::kTerminal) {
    const auto settings_after = input_terminal.Settings();
    ASSERT_TRUE(settings_after.has_value());
    EXPECT_TRUE(SameSettings(*settings_before, *settings_after)) << "the terminal settings were not given back";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputGone,
    ::testing::Values(OutputCase{"ClosedPipeScriptedRun", Output::kClosedPipe, Input::kScript, kWholeRun, 0},
                      // The script ends on the main menu: the end of input.
                      OutputCase{"ClosedPipeScriptEndsOnMenu", Output::kClosedPipe, Input::kScript, " \r",
                                 kBreakStatus},
                      OutputCase{"ClosedPipeTypedRun", Output::kClosedPipe, Input::kTerminal, kWholeRun, 0},
                      // The quit key (Ctrl-\) on the main menu.
                      OutputCase{"ClosedPipeQuitKey", Output::kClosedPipe, Input::kTerminal, " \r\x1c", kBreakStatus},
                      OutputCase{"ClosedTerminalScriptedRun", Output::kClosedTerminal, Input::kScript, kWholeRun, 0},
                      OutputCase{"ClosedTerminalTypedRun", Output::kClosedTerminal, Input::kTerminal, kWholeRun, 0}),
    NameOfCase());

// The program on a pseudo-terminal that is its controlling terminal, its
// standard error into a pipe.
class OnItsTerminal : public ::testing::Test {
 protected:
  // Starts it (as a background job of the terminal with `background_job`).
  ::testing::AssertionResult StartProgram(bool background_job = false) {
    for (const std::string* error : {&terminal_.Error(), &errors_.Error()}) {
      if (!error->empty()) return ::testing::AssertionFailure() << *error;
    }
    settings_before_ = terminal_.Settings();
    if (!settings_before_) return ::testing::AssertionFailure() << "the terminal's settings cannot be read";
    ChildDescriptors descriptors{terminal_.slave(), terminal_.slave(), errors_.write_end(), true};
    descriptors.background_job = background_job;
    zim_.emplace(descriptors);
    if (!zim_->Error().empty()) return ::testing::AssertionFailure() << zim_->Error();
    errors_.CloseWrite();
    return ::testing::AssertionSuccess();
  }

  // Waits until the program reads single keys and `ready` holds for what it
  // has written so far (kept in `output`).
  ::testing::AssertionResult TakesOverItsTerminal(const std::function<bool(const std::string&)>& ready) {
    const bool taken = PollUntil(
        [&] {
          output_ += ReadAvailable(terminal_.master());
          const auto now = terminal_.Settings();
          return now && (now->c_lflag & ICANON) == 0 && ready(output_);
        },
        kEndTimeout);
    if (taken) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the program did not take over its terminal";
  }

  ::testing::AssertionResult SettingsGivenBack() {
    const auto now = terminal_.Settings();
    if (now && settings_before_ && SameSettings(*settings_before_, *now)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the terminal settings were not given back";
  }

  PseudoTerminal terminal_;
  Pipe errors_;
  std::optional<termios> settings_before_;
  std::string output_;           // what the program wrote on its terminal
  std::optional<ChildZim> zim_;  // ended before the descriptors close
};

class TerminalInput : public OnItsTerminal {};

// A read of the terminal that fails (EIO, as for a background job that may
// not read it) is the end of input: status 255, and the terminal given back.
TEST_F(TerminalInput, ReadErrorEndsTheProgramAsTheEndOfInput) {
  ASSERT_TRUE(StartProgram(/*background_job=*/true));
  // A key makes the terminal readable; reading it fails.
  ASSERT_TRUE(TakesOverItsTerminal([](const std::string&) { return true; }));
  ASSERT_TRUE(WriteAll(terminal_.master(), " "));
  const auto ending = zim_->WaitForEnd(kEndTimeout, terminal_.master());
  ASSERT_TRUE(ending.has_value()) << "the program did not end within " << kEndTimeout.count() << " ms";
  EXPECT_TRUE(WIFEXITED(ending->wait_status) && WEXITSTATUS(ending->wait_status) == kBreakStatus)
      << DescribeWaitStatus(ending->wait_status) << ", expected exit status " << kBreakStatus;
  EXPECT_LT(ending->cpu_seconds, kCpuLimitSeconds);
  EXPECT_EQ(ReadAvailable(errors_.read_end()), "");
  EXPECT_TRUE(SettingsGivenBack());
}

// --- A stalled output ----------------------------------------------------------------

// How soon a stop must end the program whose output takes nothing: at once,
// give or take the scheduler.
constexpr std::chrono::milliseconds kPromptEnd{3000};

struct StalledCase {
  std::string name;
  Fault fault;
};

void PrintTo(const StalledCase& c, std::ostream* os) {
  *os << c.name;
}

class StalledOutput : public ::testing::TestWithParam<StalledCase> {};

// The output a pipe that nobody reads, filled by the redraws that window
// changes force until a write blocks; the input held open (a script that
// has not ended, or the program's terminal). A terminating signal still ends
// the program by that signal, the break key (a signal or the quit key) with
// status 255, and promptly.
TEST_P(StalledOutput, AStopEndsTheProgramPromptly) {
  const StalledCase& c = GetParam();
  Pipe output;
  Pipe script;
  PseudoTerminal terminal;
  Pipe errors;
  for (const std::string* error : {&output.Error(), &script.Error(), &terminal.Error(), &errors.Error()}) {
    ASSERT_TRUE(error->empty()) << *error;
  }
  const bool by_key = c.fault == Fault::kQuitKey;
  // The smallest pipe the system allows, so that a few frames fill it.
  const int capacity = fcntl(output.write_end(), F_SETPIPE_SZ, 4096);
  ASSERT_GT(capacity, 0) << "F_SETPIPE_SZ: " << std::strerror(errno);

  ChildZim zim({by_key ? terminal.slave() : script.read_end(), output.write_end(), errors.write_end(), by_key});
  ASSERT_TRUE(zim.Error().empty()) << zim.Error();
  if (by_key) {
    ASSERT_TRUE(PollUntil(
        [&] {
          const auto now = terminal.Settings();
          return now && (now->c_lflag & ICANON) == 0;
        },
        kEndTimeout, terminal.master()))
        << "the program did not take over its terminal";
  }
  // Each window change redraws the whole screen, until the pipe is full: a
  // write waits once the bytes in the pipe stop growing under more of them.
  int queued = 0;
  int unchanged = 0;
  const bool full = PollUntil(
      [&] {
        int now = 0;
        if (ioctl(output.read_end(), FIONREAD, &now) != 0) return false;
        unchanged = now > 0 && now == queued ? unchanged + 1 : 0;
        queued = now;
        if (unchanged >= 5) return true;
        kill(zim.pid(), SIGWINCH);
        return false;
      },
      kEndTimeout);
  ASSERT_TRUE(full) << "the program's output never filled the pipe";
  ASSERT_FALSE(ProcessGone(zim.pid())) << "the program ended before the stop";

  switch (c.fault) {
    case Fault::kSigterm:
      kill(zim.pid(), SIGTERM);
      break;
    case Fault::kSighup:
      kill(zim.pid(), SIGHUP);
      break;
    case Fault::kSigint:
      kill(zim.pid(), SIGINT);
      break;
    case Fault::kSigquit:
      kill(zim.pid(), SIGQUIT);
      break;
    case Fault::kQuitKey:
      ASSERT_TRUE(WriteAll(terminal.master(), "\x1c"));
      break;
  }
  const auto ending = zim.WaitForEnd(kPromptEnd, by_key ? terminal.master() : -1);
  ASSERT_TRUE(ending.has_value()) << "the program still runs " << kPromptEnd.count() << " ms after the stop";
  if (IsBreak(c.fault)) {
    EXPECT_TRUE(WIFEXITED(ending->wait_status) && WEXITSTATUS(ending->wait_status) == kBreakStatus)
        << DescribeWaitStatus(ending->wait_status) << ", expected exit status " << kBreakStatus;
  } else {
    const int signal_number = c.fault == Fault::kSigterm ? SIGTERM : SIGHUP;
    EXPECT_TRUE(WIFSIGNALED(ending->wait_status) && WTERMSIG(ending->wait_status) == signal_number)
        << DescribeWaitStatus(ending->wait_status) << ", expected death by signal " << signal_number;
  }
  errors.CloseWrite();
  EXPECT_EQ(ReadAvailable(errors.read_end()), "");
}

INSTANTIATE_TEST_SUITE_P(Stops, StalledOutput,
                         ::testing::Values(StalledCase{"Sigterm", Fault::kSigterm},
                                           StalledCase{"Sighup", Fault::kSighup}, StalledCase{"Sigint", Fault::kSigint},
                                           StalledCase{"Sigquit", Fault::kSigquit},
                                           StalledCase{"QuitKey", Fault::kQuitKey}),
                         NameOfCase());

// --- Every terminating signal ---------------------------------------------------------

struct TerminatingCase {
  std::string name;
  int signal_number;
};

void PrintTo(const TerminatingCase& c, std::ostream* os) {
  *os << c.name;
}

// Every signal that ends a process by default and can be caught, sent from
// outside.
std::vector<TerminatingCase> TerminatingCases() {
  std::vector<TerminatingCase> cases = {
      {"Sigterm", SIGTERM},     {"Sighup", SIGHUP},       {"Sigusr1", SIGUSR1}, {"Sigusr2", SIGUSR2},
      {"Sigalrm", SIGALRM},     {"Sigxcpu", SIGXCPU},     {"Sigxfsz", SIGXFSZ}, {"Sigio", SIGIO},
      {"Sigprof", SIGPROF},     {"Sigvtalrm", SIGVTALRM}, {"Sigsys", SIGSYS},   {"Sigtrap", SIGTRAP},
#ifdef SIGPWR
      {"Sigpwr", SIGPWR},
#endif
#ifdef SIGSTKFLT
      {"Sigstkflt", SIGSTKFLT},
#endif
  };
  cases.push_back({"Sigrtmin", SIGRTMIN});
  cases.push_back({"Sigrtmax", SIGRTMAX});
  return cases;
}

class CatchableSignal : public OnItsTerminal, public ::testing::WithParamInterface<TerminatingCase> {};

// The program on its terminal, waiting on the title screen, gets the signal:
// the terminal is given back in every respect (its settings; autowrap, the
// cursor, the colours and the scroll region as a terminal shows them after
// the program's output) and the program ends by that very signal.
TEST_P(CatchableSignal, GivesTheTerminalBackAndEndsByThatSignal) {
  const TerminatingCase& c = GetParam();
  ASSERT_TRUE(StartProgram());
  // The title drawn, autowrap turned off with it.
  ASSERT_TRUE(TakesOverItsTerminal([](const std::string& out) { return out.find("\x1b[?7l") != std::string::npos; }));
  ASSERT_EQ(kill(zim_->pid(), c.signal_number), 0);
  ASSERT_TRUE(PollUntil(
      [&] {
        output_ += ReadAvailable(terminal_.master());
        return ProcessGone(zim_->pid());
      },
      kPromptEnd))
      << "the program still runs " << kPromptEnd.count() << " ms after the signal";
  const auto ending = zim_->WaitForEnd(kEndTimeout);
  ASSERT_TRUE(ending.has_value());
  output_ += ReadAvailable(terminal_.master());

  EXPECT_TRUE(WIFSIGNALED(ending->wait_status) && WTERMSIG(ending->wait_status) == c.signal_number)
      << DescribeWaitStatus(ending->wait_status) << ", expected death by signal " << c.signal_number;
  EXPECT_TRUE(SettingsGivenBack());
  zim::VirtualTerminal vt(kRows, kColumns);
  vt.Feed(output_);
  EXPECT_TRUE(vt.autowrap()) << "autowrap left off";
  EXPECT_TRUE(vt.cursor_visible()) << "the cursor left hidden";
  EXPECT_EQ(vt.text(), -1) << "a text colour left in force";
  EXPECT_EQ(vt.background(), -1) << "a background colour left in force";
  EXPECT_FALSE(vt.scroll_region_set()) << "a scroll region left set";
  EXPECT_EQ(vt.column(), 1) << "the shell would go on in the middle of a row";
  EXPECT_EQ(ReadAvailable(errors_.read_end()), "");
}

INSTANTIATE_TEST_SUITE_P(Terminating, CatchableSignal, ::testing::ValuesIn(TerminatingCases()), NameOfCase());

// --- Standard descriptors closed -------------------------------------------------------

struct ClosedCase {
  std::string name;
  bool output_closed;
};

void PrintTo(const ClosedCase& c, std::ostream* os) {
  *os << c.name;
}

class ClosedInput : public ::testing::TestWithParam<ClosedCase> {};

// Started with standard input closed (`zim <&-`), the program finds its
// input ended at once, as with </dev/null: status 255, without waiting.
TEST_P(ClosedInput, IsTheEndOfInputAtOnce) {
  Pipe output;
  Pipe errors;
  ASSERT_TRUE(output.Error().empty()) << output.Error();
  ASSERT_TRUE(errors.Error().empty()) << errors.Error();
  ChildZim zim({-1, GetParam().output_closed ? -1 : output.write_end(), errors.write_end()});
  ASSERT_TRUE(zim.Error().empty()) << zim.Error();
  output.CloseWrite();
  errors.CloseWrite();
  const auto ending = zim.WaitForEnd(kPromptEnd, output.read_end());
  ASSERT_TRUE(ending.has_value()) << "the program still runs " << kPromptEnd.count() << " ms after its start";
  EXPECT_TRUE(WIFEXITED(ending->wait_status) && WEXITSTATUS(ending->wait_status) == kBreakStatus)
      << DescribeWaitStatus(ending->wait_status) << ", expected exit status " << kBreakStatus;
  EXPECT_LT(ending->cpu_seconds, kCpuLimitSeconds);
  EXPECT_EQ(ReadAvailable(errors.read_end()), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosedInput,
                         ::testing::Values(ClosedCase{"OutputAPipe", false}, ClosedCase{"OutputClosedToo", true}),
                         NameOfCase());

// --- Bytes that are no keys --------------------------------------------------------

// Broken UTF-8 and escape sequences, cut short or unknown, typed in one go
// with real keys around them: dropped, never seen as letters or other keys.
struct JunkCase {
  std::string name;
  std::string at_r1_prompt;      // gives R1 = 10000 and ends the line
  std::string at_return_prompt;  // ends with Y, back to the menu
};

void PrintTo(const JunkCase& c, std::ostream* os) {
  *os << c.name;
}

JunkCase Around(std::string name, const std::string& junk) {
  return {std::move(name), "100" + junk + "00\r", junk + "y"};
}

const std::string kLongParameters(40, '1');

const std::vector<JunkCase> kJunkCases = {
    Around("UnknownCsi", "\x1b[x"),
    Around("UnknownCsiWithParameters", "\x1b[1;5x"),
    Around("CsiWithTooManyParameters", "\x1b[" + kLongParameters + "~"),
    Around("CsiCutByAnotherEscape", "\x1b[1\x1b[x"),
    Around("BytesThatAreNotUtf8", "\xff\xfe\xc0\xc1\xf5\x80\xbf"),
    Around("OverlongAndSurrogateForms", "\xc0\xb0\xe0\x80\x80\xed\xa0\x80"),
    // A character outside the code page, and the pictures of its control range.
    Around("CharactersOutsideTheCodePage", "\xe2\x82\xac\xe2\x98\xba\xf0\x9f\x98\x80"),
    // A character cut short by a digit, or by the letter Y.
    JunkCase{"TruncatedCharacter",
             "100\xc3"
             "00\r",
             "\xd0y"},
    // A sequence cut short by a key that no sequence holds: Enter on the R1
    // prompt, Cyrillic "н" (the Y key) on the return prompt.
    JunkCase{"UnfinishedCsiThenAKey", "10000\x1b[1;\r", "\x1b[1;\xd0\xbd"},
    JunkCase{"UnfinishedLinuxFunctionKeyThenAKey", "10000\x1b[[\r", "\x1b[[\xd0\xbd"},
};

class BytesThatAreNoKeys : public FaultParamTest<JunkCase> {};

TEST_P(BytesThatAreNoKeys, AreDroppedInLineEntry) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ReachMenu());
  ASSERT_TRUE(Run({Text("N", "ne555_prompt")}));
  zim().SendBytes(GetParam().at_r1_prompt);
  // R1 echoed and taken as 10000, nothing else.
  EXPECT_TRUE(Run({Text("1"), Press("Enter", "ne555_10000_1")}));
}

TEST_P(BytesThatAreNoKeys, AreDroppedAtTheReturnPrompt) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Reach(Wait::kReturnPrompt));
  // Any key there but Y ends the program: a single leaked code would.
  zim().SendBytes(GetParam().at_return_prompt);
  EXPECT_TRUE(ShowsScreen(zim(), "menu"));
  EXPECT_FALSE(zim().ExitStatus().has_value()) << "the program ended";
}

INSTANTIATE_TEST_SUITE_P(Bytes, BytesThatAreNoKeys, ::testing::ValuesIn(kJunkCases), NameOfCase());

// --- Long lines and long words ------------------------------------------------------

struct LongInputCase {
  std::string name;
  std::string r1;      // typed at the NE555 R1 prompt, then Enter
  std::string screen;  // after C1 = 1, or the error report
  int status;          // -1: the program goes on to the return prompt
};

void PrintTo(const LongInputCase& c, std::ostream* os) {
  *os << c.name;
}

class LongInput : public FaultParamTest<LongInputCase> {};

TEST_P(LongInput, IsCutToItsLimits) {
  const LongInputCase& c = GetParam();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ReachMenu());
  ASSERT_TRUE(Run({Text("N", "ne555_prompt"), Text(c.r1), Press("Enter")}));
  if (c.status >= 0) {
    EXPECT_TRUE(EndedWith(c.status));
    EXPECT_TRUE(ShowsScreen(zim(), c.screen, CursorCheck::kIgnore));
  } else {
    EXPECT_TRUE(Run({Text("1"), Press("Enter", c.screen)}));
  }
}

const std::string kZeros58(58, '0');

INSTANTIATE_TEST_SUITE_P(Limits, LongInput,
                         ::testing::Values(
                             // 134 characters in one word: the line keeps 126 (the echo stops
                             // there), the word is cut after 64: 59 zeros and 10000.
                             LongInputCase{"LineOf134Characters", "0" + kZeros58 + "10000" + std::string(70, '9'),
                                           "fault_ne555_134_characters", -1},
                             // 64 digits, then letters: the letters are cut off, a valid number.
                             LongInputCase{"SixtyFourDigitsThenLetters", "0" + kZeros58 + "10000abc",
                                           "fault_ne555_64_digits_then_letters", -1},
                             // The 65th character a letter: cut off as well.
                             LongInputCase{"LetterAt65", "0" + kZeros58 + "10000x", "fault_ne555_letter_at_65", -1},
                             // The 64th character a letter: it stays in the word, not a number.
                             LongInputCase{"LetterAt64", kZeros58 + "10000x", "fault_ne555_letter_at_64", 106}),
                         NameOfCase());

// --- Long runs ----------------------------------------------------------------------

// 10,000 wrong keys in a row on the main menu, typed in batches: each gets its
// report, the screen scrolls on, and a valid key still works.
TEST_F(FaultTest, TenThousandWrongKeysOnTheMenu) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ReachMenu());
  // Eight wrong keys, Cyrillic "ж" among them; 125 rounds make a batch of 1000.
  const std::string wrong_keys = "xq7 ,.Zж";
  std::string batch;
  for (int i = 0; i < 125; ++i) batch += wrong_keys;
  for (int i = 0; i < 10; ++i) zim().Type(batch);
  ASSERT_TRUE(ShowsScreen(zim(), "fault_menu_scrolled"));
  EXPECT_TRUE(Run({Text("N", "ne555_prompt")}));
}

// The window sizes that the resizes go through, smaller and larger than the
// screen.
constexpr std::array<std::array<int, 2>, 9> kSizes = {
    {{40, 12}, {100, 30}, {20, 6}, {132, 43}, {80, 25}, {79, 24}, {81, 26}, {10, 3}, {200, 60}}};

TEST_F(FaultTest, HundredResizesDuringNumberEntry) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ReachMenu());
  ASSERT_TRUE(Run({Text("L", "selection"), Text("a")}));
  for (int i = 0; i < 100; ++i) {
    const auto& size = kSizes[static_cast<size_t>(i) % kSizes.size()];
    zim().Resize(size[0], size[1]);
    if (i == 33) zim().Type("1");
    if (i == 66) zim().Type("2");
  }
  zim().Resize(kColumns, kRows);
  ASSERT_TRUE(ShowsScreen(zim(), "nand_typed_12"));
  EXPECT_TRUE(
      Run({Press("BSpace"), Press("BSpace"), Text("1000"), Press("Enter"), Text("1"), Press("Enter", "nand_1000_1")}));
}

TEST_F(FaultTest, HundredWindowChangeSignalsOnTheMenu) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ReachMenu());
  const pid_t pid = ProgramPid();
  ASSERT_GT(pid, 0) << "the program's process id was not recorded";
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(kill(pid, SIGWINCH), 0);
    if (i == 50) zim().Key("Escape");
  }
  EXPECT_TRUE(ShowsScreen(zim(), "menu_wrong1"));
  EXPECT_TRUE(Run({Text("N", "ne555_prompt")}));
}

}  // namespace
}  // namespace zim_e2e
