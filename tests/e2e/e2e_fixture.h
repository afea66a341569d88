// The fixture of the end-to-end tests: one tmux session per test, the steps
// that lead to the screens most tests start from, and the checks of how the
// program ended.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/expected_screen.h"
#include "e2e/tmux_session.h"
#include "gtest/gtest.h"

namespace zim_e2e {

inline constexpr std::chrono::milliseconds kExitTimeout{15000};

// One input step: literal text (UTF-8) or a tmux key name, and the screen
// file to wait for afterwards (none: go on at once; keys typed ahead are
// delivered in order).
struct Step {
  enum class Kind { kText, kKey };
  Kind kind;
  std::string input;
  std::string screen;
};

inline Step Text(std::string text, std::string screen = "") {
  return {Step::Kind::kText, std::move(text), std::move(screen)};
}
inline Step Press(std::string key, std::string screen = "") {
  return {Step::Kind::kKey, std::move(key), std::move(screen)};
}

// Why the program under test cannot run the current session (a way of
// ending that its platform does not have, say), or null when it can. Each
// end-to-end executable links its own answer.
const char* SessionNotRunHere(const ::testing::TestInfo& test);

// A command line and what it is to answer: its status, and a text that
// standard output and standard error each hold (empty: the stream is empty).
struct CommandLineCase {
  std::string name;
  std::string arguments;  // as written on a sh command line
  int status;
  std::string out_contains;
  std::string err_contains;
};

inline void PrintTo(const CommandLineCase& c, std::ostream* os) {
  *os << c.name;
}

// A stream's text holds `part`, or, when `part` is empty, is empty (or was
// never written).
inline ::testing::AssertionResult StreamHolds(const std::optional<std::string>& text, const std::string& part) {
  if (part.empty()) {
    if (!text || text->empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not empty: " << *text;
  }
  if (text && text->find(part) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no \"" << part << "\" in: " << text.value_or("<nothing>");
}

// The characters of every row of the screen, each row ended by a line end.
inline std::u32string ShownText(const Capture& screen) {
  std::u32string shown;
  for (int row = 0; row < kRows; ++row) {
    for (const Cell& cell : screen.cells[row]) shown.push_back(cell.ch);
    shown.push_back(U'\n');
  }
  return shown;
}

class E2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
    if (const char* reason = SessionNotRunHere(*::testing::UnitTest::GetInstance()->current_test_info())) {
      GTEST_SKIP() << reason;
    }
  }

  // Starts the session running `command` (by default the program itself),
  // with `extra_env` in the environment of its tmux server.
  ::testing::AssertionResult Start(const std::string& command = kRunZim, int columns = kColumns, int rows = kRows,
                                   const std::vector<std::string>& extra_env = {}) {
    session_ = std::make_unique<TmuxSession>(command, columns, rows, extra_env);
    if (!session_->StartError().empty()) {
      return ::testing::AssertionFailure() << session_->StartError();
    }
    return ::testing::AssertionSuccess();
  }

  TmuxSession& zim() { return *session_; }

  ::testing::AssertionResult Run(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      if (step.kind == Step::Kind::kText) {
        zim().Type(step.input);
      } else {
        zim().Key(step.input);
      }
      if (!step.screen.empty()) {
        auto shown = ShowsScreen(zim(), step.screen);
        if (!shown) return shown << "\n(after input \"" << step.input << "\")";
      }
    }
    return ::testing::AssertionSuccess();
  }

  // From the start to the instruction screen: the title, then any key.
  ::testing::AssertionResult ReachInstructions() {
    auto title = ShowsScreen(zim(), "title");
    if (!title) return title;
    return Run({Press("Space", "instructions")});
  }

  // From the start to the main menu.
  ::testing::AssertionResult ReachMenu() {
    auto instructions = ReachInstructions();
    if (!instructions) return instructions;
    return Run({Press("Enter", "menu")});
  }

  // The program has ended with `status` (any status when none is given) and
  // left the terminal settings as it found them.
  ::testing::AssertionResult EndedWith(std::optional<int> status) {
    const auto observed = zim().WaitForExitStatus(kExitTimeout);
    if (!observed) {
      return ::testing::AssertionFailure() << "the program did not end within " << kExitTimeout.count() << " ms";
    }
    if (status && *observed != *status) {
      return ::testing::AssertionFailure() << "exit status " << *observed << ", expected " << *status;
    }
    const auto before = zim().SttyBefore();
    const auto after = zim().SttyAfter();
    if (!before || !after || before->empty() || *before != *after) {
      return ::testing::AssertionFailure() << "terminal settings changed: stty -g before \"" << before.value_or("?")
                                           << "\", after \"" << after.value_or("?") << "\"";
    }
    return ::testing::AssertionSuccess();
  }

 private:
  std::unique_ptr<TmuxSession> session_;
};

template <typename Param>
class E2eParamTest : public E2eTest, public ::testing::WithParamInterface<Param> {};

// Test names for parameter structs that have a `name` field.
struct NameOfCase {
  template <typename Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return info.param.name;
  }
};

}  // namespace zim_e2e
