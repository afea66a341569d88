// The terminal backend on a pseudo-terminal: raw mode in and out, keys read
// through it, stops, and what Present draws as seen by the tests' terminal
// model. The keyboard side is the pty; the drawing goes to a pipe, so
// that it can be read back whole.
#include "platform/posix/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ansi/narrow_notice.h"
#include "screen/cp866.h"
#include "screen/screen.h"
#include "support/input_list.h"
#include "support/virtual_terminal.h"

namespace zim {
namespace {

using zim_test::InputList;

// A terminal type that erases in the background in force, as the terminal
// model does.
const std::string kTerm = "xterm-256color";

// The next input; none of the tests that read this way sends a terminating
// signal, so reading nothing fails the test.
Input Next(Terminal& terminal) {
  const std::optional<Input> input = terminal.Read();
  EXPECT_TRUE(input.has_value());
  return input.value_or(Input::EndOfInput());
}

// A screen with something in every row: Cyrillic, the schematic glyphs, box
// drawing, and several colours.
Screen SampleScreen() {
  Screen screen;
  screen.SetBackgroundColor(1);
  screen.ClearScreen();
  for (int row = 1; row <= kScreenRows; ++row) {
    screen.SetTextColor(row % 16);
    screen.MoveCursor(1, row);
    screen.WriteText(ToCp866("Строка ╔═╗ ►▲▼¤ ☺ № ") + std::to_string(row));
  }
  screen.MoveCursor(79, 24);
  screen.WriteText("\x01\xFE");  // the last column too
  screen.MoveCursor(10, 12);
  return screen;
}

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 && cfgetispeed(&a) == cfgetispeed(&b) &&
         cfgetospeed(&a) == cfgetospeed(&b);
}

// ---------------------------------------------------------------------------
// The fixture: a pty for the keyboard, a pipe for the drawing
// ---------------------------------------------------------------------------

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(pipe(output_), 0);
    fcntl(output_[0], F_SETFL, O_NONBLOCK);
    SetSize(kScreenRows, kScreenColumns);
    ASSERT_EQ(tcgetattr(slave_, &original_), 0);
  }
  void TearDown() override {
    for (int fd : {master_, slave_, output_[0], output_[1]}) {
      if (fd >= 0) close(fd);
    }
  }

  void SetSize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string TakeOutput() {
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(output_[0], buffer, sizeof buffer)) > 0) out.append(buffer, buffer + n);
    return out;
  }
  // The pty hands typed bytes over on its own time: waits until `count` of
  // them are ready to be read on the program's side.
  void WaitForQueuedInput(int count) {
    int queued = 0;
    while (ioctl(slave_, FIONREAD, &queued) == 0 && queued < count) poll(nullptr, 0, 1);
  }
  // The window resized to `rows` x `columns` while `terminal` waits for a
  // key: `key` typed and read, and what was drawn meanwhile fed to `vt`.
  void ResizeWhileWaiting(Terminal& terminal, VirtualTerminal& vt, int rows, int columns, char key) {
    SetSize(rows, columns);
    vt.Resize(rows, columns);
    raise(SIGWINCH);
    Type(std::string(1, key));
    EXPECT_EQ(terminal.Read(), Input::Key(static_cast<uint8_t>(key)));
    vt.Feed(TakeOutput());
  }
  void CloseMaster() {
    close(master_);
    master_ = -1;
  }

  int master_ = -1;
  int slave_ = -1;
  int output_[2] = {-1, -1};
  termios original_{};
};

// ---------------------------------------------------------------------------
// Raw mode
// ---------------------------------------------------------------------------

TEST_F(TerminalTest, RawModeIsEnteredAndLeftExactly) {
  Terminal terminal(slave_, output_[1], kTerm);
  EXPECT_TRUE(terminal.InputIsTerminal());
  termios raw{};
  ASSERT_EQ(tcgetattr(slave_, &raw), 0);
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(raw.c_iflag & (IXON | ICRNL | ISTRIP), 0u);
  EXPECT_EQ(raw.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  EXPECT_EQ(raw.c_cc[VTIME], 0);
  EXPECT_EQ(raw.c_oflag, original_.c_oflag);  // output processing is left alone

  terminal.Present(SampleScreen());
  terminal.Restore();
  termios after{};
  ASSERT_EQ(tcgetattr(slave_, &after), 0);
  EXPECT_TRUE(SameSettings(after, original_));
  terminal.Restore();  // a second time changes nothing
  ASSERT_EQ(tcgetattr(slave_, &after), 0);
  EXPECT_TRUE(SameSettings(after, original_));
}

TEST_F(TerminalTest, SignalDispositionsAreGivenBack) {
  struct sigaction before_int {
  }, before_pipe{}, after_int{}, after_pipe{}, during_pipe{};
  sigaction(SIGINT, nullptr, &before_int);
  sigaction(SIGPIPE, nullptr, &before_pipe);
  {
    Terminal terminal(slave_, output_[1], kTerm);
    sigaction(SIGPIPE, nullptr, &during_pipe);
    EXPECT_EQ(during_pipe.sa_handler, SIG_IGN);
  }
  sigaction(SIGINT, nullptr, &after_int);
  sigaction(SIGPIPE, nullptr, &after_pipe);
  EXPECT_EQ(after_int.sa_handler, before_int.sa_handler);
  EXPECT_EQ(after_pipe.sa_handler, before_pipe.sa_handler);
}

// A fatal signal: the terminal is given back before the process dies of it.
TEST_F(TerminalTest, FatalSignalRestoresTheTerminalAndStillKills) {
  for (const int fatal : {SIGSEGV, SIGABRT, SIGFPE}) {
    TakeOutput();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      rlimit no_core{0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      Terminal terminal(slave_, output_[1], kTerm);
      Screen screen;
      screen.MoveCursor(1, 17);
      screen.WriteText("text");
      screen.MoveCursor(1, 17);
      terminal.Present(screen);
      raise(fatal);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status)) << "signal " << fatal;
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), fatal);
    }
    termios after{};
    ASSERT_EQ(tcgetattr(slave_, &after), 0);
    EXPECT_TRUE(SameSettings(after, original_)) << "signal " << fatal;
    const std::string out = TakeOutput();
    const std::string tail = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[17;1H\n";
    EXPECT_TRUE(out.size() >= tail.size() && out.substr(out.size() - tail.size()) == tail) << "signal " << fatal;
  }
}

// A stop signal gives the terminal back before the program stops, and the
// terminal is taken up again, with the screen redrawn, once it is continued.
TEST_F(TerminalTest, StopSignalGivesTheTerminalBackUntilContinued) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setpgid(0, 0);  // a process group of its own, which a stop signal stops
    Terminal terminal(slave_, output_[1], kTerm);
    terminal.Present(SampleScreen());
    const std::optional<Input> input = terminal.Read();
    terminal.Restore();
    _exit(input == Input::Key('q') ? 0 : 1);
  }
  auto settings_are_raw = [&] {
    termios now{};
    return tcgetattr(slave_, &now) == 0 && (now.c_lflag & ICANON) == 0;
  };
  auto wait_until = [](auto condition) {
    for (int i = 0; i < 5000 && !condition(); ++i) poll(nullptr, 0, 1);
    return condition();
  };
  std::string first_frame;
  ASSERT_TRUE(wait_until([&] {
    first_frame += TakeOutput();
    return first_frame.find("\x1b[2J") != std::string::npos;
  }));
  ASSERT_TRUE(settings_are_raw());
  kill(child, SIGTSTP);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status));
  termios stopped{};
  ASSERT_EQ(tcgetattr(slave_, &stopped), 0);
  EXPECT_TRUE(SameSettings(stopped, original_));
  EXPECT_NE(TakeOutput().find("\x1b[0m"), std::string::npos);  // attributes reset for the shell

  kill(child, SIGCONT);
  EXPECT_TRUE(wait_until(settings_are_raw));
  std::string redrawn;
  EXPECT_TRUE(wait_until([&] {
    redrawn += TakeOutput();
    return redrawn.find("\x1b[2J") != std::string::npos;
  }));
  Type("q");
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  termios after{};
  ASSERT_EQ(tcgetattr(slave_, &after), 0);
  EXPECT_TRUE(SameSettings(after, original_));
}

// ---------------------------------------------------------------------------
// Keys from the terminal
// ---------------------------------------------------------------------------

TEST_F(TerminalTest, KeysComeThroughTheDecoder) {
  Terminal terminal(slave_, output_[1], kTerm);
  // Enter stays CR, Ctrl-C and Ctrl-Z are keys, Ctrl-S and Ctrl-Q too. The
  // final "!" ends the reading even if some byte were swallowed.
  Type("x\x1b[Aф\x03\x1a\x13\x11\r\x1b[3~!");
  const InputList want = {'x', 0, 0x48, 0xE4, 3, 26, 19, 17, 13, 0, 0x53, '!'};
  std::vector<Input> got;
  while (got.size() < 2 * want.size() && (got.empty() || got.back() != Input::Key('!'))) {
    got.push_back(Next(terminal));
  }
  EXPECT_EQ(got, want);
  EXPECT_FALSE(terminal.PendingStop());
}

TEST_F(TerminalTest, EscAloneArrivesAfterTheShortWait) {
  Terminal terminal(slave_, output_[1], kTerm);
  Type("\x1b");
  EXPECT_EQ(terminal.Read(), Input::Key(27));
  Type("q");
  EXPECT_EQ(terminal.Read(), Input::Key('q'));
}

TEST_F(TerminalTest, TheTerminalsQuitKeyIsTheBreakKey) {
  termios settings = original_;
  settings.c_cc[VQUIT] = 0x07;  // Ctrl-G as this terminal's quit key
  ASSERT_EQ(tcsetattr(slave_, TCSANOW, &settings), 0);
  Terminal terminal(slave_, output_[1], kTerm);
  Type("\x1c");
  EXPECT_EQ(terminal.Read(), Input::Key(0x1C));  // Ctrl-\ is an ordinary key here
  Type("a\x07");
  EXPECT_EQ(terminal.Read(), Input::Break());  // before the key typed ahead of it
  EXPECT_EQ(terminal.PendingStop(), Input::Break());
  EXPECT_EQ(terminal.Read(), Input::Break());  // and stays
}

TEST_F(TerminalTest, TheQuitKeyActsBeforeKeysReadAhead) {
  Terminal terminal(slave_, output_[1], kTerm);
  Type("ab");
  WaitForQueuedInput(2);
  EXPECT_EQ(terminal.Read(), Input::Key('a'));  // 'b' is read with it and held
  Type("\x1c");
  WaitForQueuedInput(1);
  EXPECT_EQ(terminal.Read(), Input::Break());
  EXPECT_EQ(terminal.PendingStop(), Input::Break());
}

// Keys typed ahead of the program, read or still unread when the break
// comes, are dropped on the terminal too: none of them is left for the shell
// to read as a command, nor for the program.
TEST_F(TerminalTest, DroppedKeysNeverReachTheShell) {
  const std::string keys = "rm -rf x\r";
  struct Case {
    const char* what;
    std::string before_break;  // typed, and waited for, before the break
    bool by_signal;            // SIGINT; otherwise the quit key
    std::string after_break;   // typed once the break has been seen
  };
  const Case cases[] = {
      {"typed after the quit key, unread", "\x1c", false, keys},
      {"typed with the quit key, read with it", "ab\x1c" + keys, false, ""},
      {"typed before kill -INT", keys, true, ""},
  };
  for (const Case& c : cases) {
    Terminal terminal(slave_, output_[1], kTerm);
    Type(c.before_break);
    WaitForQueuedInput(static_cast<int>(c.before_break.size()));
    if (c.by_signal) raise(SIGINT);
    EXPECT_EQ(terminal.Read(), Input::Break()) << c.what;
    if (!c.after_break.empty()) {
      Type(c.after_break);
      WaitForQueuedInput(static_cast<int>(c.after_break.size()));
    }
    terminal.DropPendingKeys();
    // Counted while the terminal is still raw, where every byte counts.
    int queued = -1;
    ASSERT_EQ(ioctl(slave_, FIONREAD, &queued), 0);
    EXPECT_EQ(queued, 0) << c.what << ": keys left for the shell";
    EXPECT_EQ(terminal.Read(), Input::Break()) << c.what << ": a key left for the program";
    terminal.Restore();
  }
}

TEST_F(TerminalTest, HangupIsTheEndOfInput) {
  Terminal terminal(slave_, output_[1], kTerm);
  Type("k");
  EXPECT_EQ(terminal.Read(), Input::Key('k'));
  CloseMaster();
  EXPECT_EQ(terminal.Read(), Input::EndOfInput());
  EXPECT_EQ(terminal.PendingStop(), Input::EndOfInput());
  EXPECT_EQ(terminal.Read(), Input::EndOfInput());  // no hang after the end
}

// ---------------------------------------------------------------------------
// Input that is not a terminal
// ---------------------------------------------------------------------------

class PipedInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(input_), 0);
    ASSERT_EQ(pipe(output_), 0);
  }
  void TearDown() override {
    for (int fd : {input_[0], input_[1], output_[0], output_[1]}) {
      if (fd >= 0) close(fd);
    }
  }
  void Send(const std::string& bytes) {
    ASSERT_EQ(write(input_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void EndInput() {
    close(input_[1]);
    input_[1] = -1;
  }
  int input_[2] = {-1, -1};
  int output_[2] = {-1, -1};
};

TEST_F(PipedInputTest, BytesAreCodesAsTheyStandAndLineEndsAreEnter) {
  Terminal terminal(input_[0], output_[1], kTerm);
  EXPECT_FALSE(terminal.InputIsTerminal());
  Send(std::string("a\nb\r\nc\rd\r\r\n\n\x1c\x03\x1b[A\xE4") + std::string(1, '\0') + "\xff");
  EndInput();
  EXPECT_FALSE(terminal.PendingStop());  // the end counts only once its keys are read
  const InputList want = {'a', 13, 'b', 13, 'c', 13, 'd', 13, 13, 13, 0x1C, 3, 27, '[', 'A', 0xE4, 0, 0xFF};
  std::vector<Input> got;
  for (std::size_t i = 0; i < want.size(); ++i) got.push_back(Next(terminal));
  EXPECT_EQ(got, want);
  EXPECT_EQ(terminal.Read(), Input::EndOfInput());
  EXPECT_EQ(terminal.PendingStop(), Input::EndOfInput());
}

TEST_F(PipedInputTest, CrAndLfInSeparateReadsStillMakeOneEnter) {
  Terminal terminal(input_[0], output_[1], kTerm);
  Send("x\r");
  EXPECT_EQ(terminal.Read(), Input::Key('x'));
  EXPECT_EQ(terminal.Read(), Input::Key(13));
  Send("\ny");
  EXPECT_EQ(terminal.Read(), Input::Key('y'));
}

TEST_F(PipedInputTest, DroppedKeysAreForgotten) {
  Terminal terminal(input_[0], output_[1], kTerm);
  Send("abc");
  EXPECT_EQ(terminal.Read(), Input::Key('a'));
  terminal.DropPendingKeys();
  Send("d");
  EXPECT_EQ(terminal.Read(), Input::Key('d'));
}

// The break signals are the break key; the terminating ones are no input:
// reading gives nothing, and the signal is kept for the program to end by.
TEST_F(PipedInputTest, SignalsBecomeStops) {
  struct Case {
    int signal;
    std::optional<Input> read;  // what Read gives
    int terminating;            // what TerminatingSignal gives
  };
  const Case cases[] = {
      {SIGINT, Input::Break(), 0},
      {SIGQUIT, Input::Break(), 0},
      {SIGTERM, std::nullopt, SIGTERM},
      {SIGHUP, std::nullopt, SIGHUP},
      {SIGUSR1, std::nullopt, SIGUSR1},
      {SIGUSR2, std::nullopt, SIGUSR2},
      {SIGXCPU, std::nullopt, SIGXCPU},
      {SIGXFSZ, std::nullopt, SIGXFSZ},
      {SIGIO, std::nullopt, SIGIO},
      {SIGPROF, std::nullopt, SIGPROF},
      {SIGVTALRM, std::nullopt, SIGVTALRM},
      // Sent from outside: no stop was due that it could belong to.
      {SIGALRM, std::nullopt, SIGALRM},
      {SIGRTMIN, std::nullopt, SIGRTMIN},
      {SIGRTMAX, std::nullopt, SIGRTMAX},
  };
  for (const Case& c : cases) {
    Terminal terminal(input_[0], output_[1], kTerm);
    EXPECT_FALSE(terminal.PendingStop());
    EXPECT_EQ(terminal.TerminatingSignal(), 0);
    raise(c.signal);
    EXPECT_EQ(terminal.PendingStop(), c.read) << c.signal;
    EXPECT_EQ(terminal.TerminatingSignal(), c.terminating) << c.signal;
    EXPECT_EQ(terminal.Read(), c.read) << c.signal;
  }
}

volatile sig_atomic_t g_own_handler_ran = 0;
void OwnHandler(int) {
  g_own_handler_ran = 1;
}

// A terminating signal that the program was started with ignored (nohup), or
// that a runtime in the process handles already (a profiler's SIGPROF), is
// left as it was: no stop, and the handler there still runs.
TEST_F(PipedInputTest, AnIgnoredOrHandledSignalIsLeftAlone) {
  struct Case {
    int signal;
    void (*handler)(int);
  };
  const Case cases[] = {{SIGHUP, SIG_IGN}, {SIGUSR1, SIG_IGN}, {SIGPROF, OwnHandler}, {SIGUSR2, OwnHandler}};
  for (const Case& c : cases) {
    struct sigaction before {};
    struct sigaction action {};
    action.sa_handler = c.handler;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(c.signal, &action, &before), 0);
    g_own_handler_ran = 0;
    {
      Terminal terminal(input_[0], output_[1], kTerm);
      raise(c.signal);
      EXPECT_FALSE(terminal.PendingStop()) << c.signal;
    }
    EXPECT_EQ(g_own_handler_ran, c.handler == OwnHandler ? 1 : 0) << c.signal;
    sigaction(c.signal, &before, nullptr);
  }
}

TEST_F(PipedInputTest, ASignalWakesABlockedRead) {
  Terminal terminal(input_[0], output_[1], kTerm);
  const pthread_t reader = pthread_self();
  // Whether it comes before the wait or during it, the read must end.
  std::thread sender([reader] { pthread_kill(reader, SIGTERM); });
  EXPECT_EQ(terminal.Read(), std::nullopt);
  sender.join();
  EXPECT_EQ(terminal.TerminatingSignal(), SIGTERM);
}

TEST_F(PipedInputTest, ABrokenOutputIsDroppedQuietly) {
  Terminal terminal(input_[0], output_[1], kTerm);
  close(output_[0]);
  output_[0] = -1;
  terminal.Present(SampleScreen());  // EPIPE, not SIGPIPE
  terminal.Present(Screen());
  Send("z");
  EXPECT_EQ(terminal.Read(), Input::Key('z'));
  terminal.Restore();
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

TEST_F(TerminalTest, TheFirstPresentDrawsTheWholeScreen) {
  VirtualTerminal vt(kScreenRows, kScreenColumns);
  Terminal terminal(slave_, output_[1], kTerm);
  const Screen screen = SampleScreen();
  terminal.Present(screen);
  vt.Feed(TakeOutput());
  ExpectShows(vt, screen, 1);
  EXPECT_EQ(vt.row(), 12);
  EXPECT_EQ(vt.column(), 10);
  EXPECT_FALSE(vt.autowrap());
  EXPECT_TRUE(vt.cursor_visible());
  // PC colours: yellow text is bright yellow, blue background ANSI blue.
  EXPECT_EQ(vt.At(14, 1).text, 93);
  EXPECT_EQ(vt.At(12, 1).text, 91);
  EXPECT_EQ(vt.At(6, 1).text, 33);
  EXPECT_EQ(vt.At(1, 1).background, 44);
}

TEST_F(TerminalTest, OnlyChangedCellsAreSent) {
  VirtualTerminal vt(kScreenRows, kScreenColumns);
  Terminal terminal(slave_, output_[1], kTerm);
  Screen screen = SampleScreen();
  terminal.Present(screen);
  vt.Feed(TakeOutput());
  vt.TakeDrawnCount();

  terminal.Present(screen);
  EXPECT_EQ(TakeOutput(), "");  // nothing changed, nothing sent

  screen.SetTextColor(12);
  screen.MoveCursor(40, 3);
  screen.WriteText(ToCp866("Ж"));
  screen.MoveCursor(80, 20);
  screen.WriteText("!");  // the cursor goes on to row 21
  terminal.Present(screen);
  vt.Feed(TakeOutput());
  EXPECT_EQ(vt.TakeDrawnCount(), 2);
  ExpectShows(vt, screen, 1);
  EXPECT_EQ(vt.row(), 21);
  EXPECT_EQ(vt.column(), 1);

  screen.MoveCursor(5, 5);  // only the cursor moves
  terminal.Present(screen);
  const std::string out = TakeOutput();
  EXPECT_EQ(out, "\x1b[5;5H");
}

TEST_F(TerminalTest, ALargerTerminalShowsTheScreenTopLeftAndBlanksTheRest) {
  SetSize(30, 100);
  VirtualTerminal vt(30, 100);
  Terminal terminal(slave_, output_[1], kTerm);
  const Screen screen = SampleScreen();
  terminal.Present(screen);
  vt.Feed(TakeOutput());
  ExpectShows(vt, screen, 1);
  EXPECT_EQ(vt.row(), 12);
}

TEST_F(TerminalTest, AShorterTerminalFollowsTheCursor) {
  SetSize(24, 80);
  VirtualTerminal vt(24, 80);
  Terminal terminal(slave_, output_[1], kTerm);
  Screen screen = SampleScreen();
  terminal.Present(screen);  // cursor on row 12: rows 1-24
  vt.Feed(TakeOutput());
  ExpectShows(vt, screen, 1);

  screen.MoveCursor(70, 25);  // below the rows that fit
  terminal.Present(screen);
  vt.Feed(TakeOutput());
  ExpectShows(vt, screen, 2);
  EXPECT_EQ(vt.row(), 24);
  EXPECT_EQ(vt.column(), 70);

  screen.MoveCursor(1, 25);
  screen.WriteLine("scrolled");  // the screen scrolls under the window
  terminal.Present(screen);
  vt.Feed(TakeOutput());
  ExpectShows(vt, screen, 2);

  screen.MoveCursor(3, 1);
  terminal.Present(screen);
  vt.Feed(TakeOutput());
  ExpectShows(vt, screen, 1);
  EXPECT_EQ(vt.row(), 1);
  EXPECT_EQ(vt.column(), 3);
}

TEST_F(TerminalTest, AResizeRedrawsAtTheNextPresent) {
  VirtualTerminal vt(kScreenRows, kScreenColumns);
  Terminal terminal(slave_, output_[1], kTerm);
  const Screen screen = SampleScreen();
  terminal.Present(screen);
  vt.Feed(TakeOutput());

  SetSize(20, 90);
  vt.Resize(20, 90);
  raise(SIGWINCH);
  terminal.Present(screen);
  vt.Feed(TakeOutput());
  ExpectShows(vt, screen, 1);
}

TEST_F(TerminalTest, AResizeWhileWaitingForAKeyRedrawsAtOnce) {
  VirtualTerminal vt(kScreenRows, kScreenColumns);
  Terminal terminal(slave_, output_[1], kTerm);
  Screen screen = SampleScreen();
  screen.MoveCursor(1, 25);
  terminal.Present(screen);
  vt.Feed(TakeOutput());

  ResizeWhileWaiting(terminal, vt, 10, 80, 'k');
  ExpectShows(vt, screen, 16);
  EXPECT_EQ(vt.row(), 10);
}

// Narrower than the screen: the notice, naming the terminal's quit key,
// stands in for it while keys are still read; wide enough again, the screen
// is drawn at once.
TEST_F(TerminalTest, ANarrowTerminalShowsTheNoticeUntilItIsWideEnough) {
  termios settings = original_;
  settings.c_cc[VQUIT] = 0x07;  // Ctrl-G as this terminal's quit key
  ASSERT_EQ(tcsetattr(slave_, TCSANOW, &settings), 0);
  SetSize(20, 60);
  VirtualTerminal vt(20, 60);
  Terminal terminal(slave_, output_[1], kTerm);
  Screen screen = SampleScreen();
  terminal.Present(screen);
  vt.Feed(TakeOutput());
  const Screen notice = NarrowNotice(20, 60, 0x07);
  ExpectShows(vt, notice, 1);
  EXPECT_EQ(vt.row(), notice.CursorRow());
  EXPECT_EQ(vt.column(), notice.CursorColumn());

  Type("k");
  EXPECT_EQ(terminal.Read(), Input::Key('k'));
  screen.MoveCursor(1, 3);
  screen.WriteText("typed while narrow");
  terminal.Present(screen);
  vt.Feed(TakeOutput());
  ExpectShows(vt, notice, 1);

  ResizeWhileWaiting(terminal, vt, 20, 80, 'j');
  ExpectShows(vt, screen, 1);
  EXPECT_EQ(vt.row(), 3);
  EXPECT_EQ(vt.column(), 19);
}

TEST_F(TerminalTest, RestoreLeavesTheScreenAndGoesOnBelowTheCursor) {
  VirtualTerminal vt(kScreenRows, kScreenColumns);
  Terminal terminal(slave_, output_[1], kTerm);
  const Screen screen = SampleScreen();  // the cursor at column 10 of row 12
  terminal.Present(screen);
  terminal.Restore();
  vt.Feed(TakeOutput());
  ExpectShows(vt, screen, 1);
  EXPECT_TRUE(vt.autowrap());
  EXPECT_TRUE(vt.cursor_visible());
  EXPECT_EQ(vt.text(), -1);
  EXPECT_EQ(vt.background(), -1);
  EXPECT_EQ(vt.row(), 13);
  EXPECT_EQ(vt.column(), 1);

  terminal.Restore();
  terminal.Present(Screen());  // given back: nothing more is drawn
  EXPECT_EQ(TakeOutput(), "");
  EXPECT_EQ(terminal.Read(), Input::EndOfInput());
}

// Where the shell goes on: below a row with text in it, but on an empty row
// where the cursor stands at its start, so that the bottom row does not
// scroll the last screen away.
TEST_F(TerminalTest, RestoreWritesALineEndOnlyAfterText) {
  struct Case {
    const char* what;
    int column;
    int row;
    bool text_in_row;
    int shell_row;
  };
  const Case cases[] = {
      {"empty bottom row", 1, 25, false, 25},
      {"empty row", 1, 9, false, 9},
      {"start of a row with text", 1, 9, true, 10},
      {"after text on the bottom row", 5, 25, true, 25},
  };
  for (const Case& c : cases) {
    VirtualTerminal vt(kScreenRows, kScreenColumns);
    Terminal terminal(slave_, output_[1], kTerm);
    Screen screen = SampleScreen();
    screen.MoveCursor(1, c.row);
    screen.WriteText(std::string(kScreenColumns - 1, ' '));  // the row emptied
    if (c.text_in_row) {
      screen.MoveCursor(30, c.row);
      screen.WriteText("text");
    }
    screen.MoveCursor(c.column, c.row);
    terminal.Present(screen);
    terminal.Restore();
    vt.Feed(TakeOutput());
    EXPECT_EQ(vt.row(), c.shell_row) << c.what;
    EXPECT_EQ(vt.column(), 1) << c.what;
    if (c.row == 25 && c.text_in_row) {
      // The line end on the bottom row scrolls the terminal, as it must.
      EXPECT_EQ(vt.At(24, 30).glyph, U't') << c.what;
    } else {
      ExpectShows(vt, screen, 1);
    }
  }
}

// Drawn through the pseudo-terminal itself, under each output setting of
// the terminal device: what reaches the terminal (the master side) shows
// every frame exactly, on a terminal whose line feed keeps the column.
TEST_F(TerminalTest, EveryOutputSettingShowsTheScreens) {
  struct Case {
    const char* what;
    tcflag_t flags;  // of OPOST, ONLCR, OCRNL, ONLRET, ONOCR, OLCUC
  };
  const Case cases[] = {
      {"opost onlcr (the usual)", OPOST | ONLCR},
      {"opost alone", OPOST},
      {"-opost", ONLCR | OCRNL},
      {"ocrnl", OPOST | OCRNL},
      {"onlret", OPOST | ONLRET},
      {"ocrnl onlret", OPOST | OCRNL | ONLRET},
      {"onlcr ocrnl", OPOST | ONLCR | OCRNL},
      {"onlcr onlret", OPOST | ONLCR | ONLRET},
      {"onocr", OPOST | ONOCR},
      {"onlret onocr", OPOST | ONLRET | ONOCR},
#ifdef OLCUC
      {"olcuc", OPOST | ONLCR | OLCUC},
#endif
  };
  tcflag_t all = OPOST | ONLCR | OCRNL | ONLRET | ONOCR;
#ifdef OLCUC
  all |= OLCUC;
#endif
  fcntl(master_, F_SETFL, O_NONBLOCK);
  auto drain_master = [&] {
    std::string out;
    char buffer[4096];
    for (;;) {
      pollfd ready = {master_, POLLIN, 0};
      if (poll(&ready, 1, 30) <= 0) break;
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, buffer + n);
    }
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    termios settings = original_;
    settings.c_oflag = (settings.c_oflag & ~all) | c.flags;
    ASSERT_EQ(tcsetattr(slave_, TCSANOW, &settings), 0);
    drain_master();
    VirtualTerminal vt(kScreenRows, kScreenColumns);
    {
      Terminal terminal(slave_, slave_, kTerm);
      Screen screen = SampleScreen();
      terminal.Present(screen);
      vt.Feed(drain_master());
      ExpectShows(vt, screen, 1);

      // Changes at the start of rows below and above the cursor, and one
      // that scrolls the screen.
      screen.SetTextColor(14);
      for (const int row : {3, 14, 15, 21}) {
        screen.MoveCursor(1, row);
        screen.WriteText("new " + std::to_string(row));
      }
      screen.MoveCursor(1, 16);
      terminal.Present(screen);
      vt.Feed(drain_master());
      ExpectShows(vt, screen, 1);
      EXPECT_EQ(vt.row(), 16);
      EXPECT_EQ(vt.column(), 1);

      screen.MoveCursor(1, 25);
      screen.WriteLine("scrolled");
      screen.WriteLine("");
      terminal.Present(screen);
      vt.Feed(drain_master());
      ExpectShows(vt, screen, 1);

      screen.MoveCursor(7, 10);  // the shell goes on at column 1 of row 11
      terminal.Present(screen);
      terminal.Restore();
      vt.Feed(drain_master());
      ExpectShows(vt, screen, 1);
      EXPECT_EQ(vt.row(), 11);
      EXPECT_EQ(vt.column(), 1);
    }
    termios after{};
    ASSERT_EQ(tcgetattr(slave_, &after), 0);
    EXPECT_EQ(after.c_oflag, settings.c_oflag);
    if (HasFailure()) return;
  }
}

TEST_F(TerminalTest, NothingIsWrittenWithoutAPresent) {
  { Terminal terminal(slave_, output_[1], kTerm); }
  EXPECT_EQ(TakeOutput(), "");
}

}  // namespace
}  // namespace zim
