// The one loop over a blocking front end, on a scripted front end: what is
// presented and when, what the session is handed, which inputs drop the keys
// typed ahead, where the loop stops, and that the console is given back on
// every way out; and the queue in which such a front end keeps what it read.
#include "program/front_end.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/core_session.h"
#include "support/input_list.h"

namespace zim {
namespace {

using zim_test::InputList;
using zim_test::MatchesGolden;

// A front end that gives its script one input at a time, then nothing (as a
// front end does once a terminating signal has come), and notes every call:
// P Present, R Read, D DropPendingKeys, X Restore. With `fail_at_read` set,
// that read throws, as a front end whose console fails.
class ScriptedFrontEnd : public FrontEnd {
 public:
  explicit ScriptedFrontEnd(InputList script, std::size_t fail_at_read = 0)
      : script_(std::move(script)), fail_at_read_(fail_at_read) {}

  void Present(const Screen& screen) override {
    log_ += 'P';
    last_ = screen;
  }
  std::optional<Input> Read() override {
    log_ += 'R';
    if (fail_at_read_ != 0 && next_ + 1 == fail_at_read_) throw std::runtime_error("the console is gone");
    if (next_ == script_.size()) return std::nullopt;
    return script_[next_++];
  }
  void DropPendingKeys() override { log_ += 'D'; }
  void Restore() override { log_ += 'X'; }

  const std::string& log() const { return log_; }
  std::size_t read() const { return next_; }
  const Screen& last() const { return last_; }

 private:
  InputList script_;
  std::size_t fail_at_read_;
  std::size_t next_ = 0;
  std::string log_;
  Screen last_;
};

struct LoopCase {
  const char* name;
  InputList script;
  bool done;           // the session ended
  int status;          // its exit status, when it ended
  std::size_t read;    // inputs the loop took
  const char* log;     // the front end's calls in order
  const char* screen;  // the last screen presented (golden name)
};

// Space leaves the title, Enter the instructions.
const LoopCase kCases[] = {
    {"KeysAreHandedInAndEachScreenPresented", {' ', '\r'}, false, 0, 2, "PRPRPR", "menu"},
    // Nothing to read: the loop stops and hands the session nothing more.
    {"NothingReadStopsTheLoop", {}, false, 0, 0, "PR", "title"},
    // The break key and the end of input drop the keys typed ahead first,
    // and the loop stops at the session's end without reading on.
    {"BreakDropsTheKeysAheadAndEnds", {' ', '\r', Input::Break(), 'x'}, true, 255, 3, "PRPRPRDP", "menu_break"},
    {"EndOfInputDropsTheKeysAheadAndEnds", {' ', Input::EndOfInput(), 'x'}, true, 255, 2, "PRPRDP", "instructions_eof"},
    // The NE555 with R1 = 10000 and C1 = 1, then a key that is not Y.
    {"AResultEndsWithStatusZero",
     {' ', '\r', 'n', '1', '0', '0', '0', '0', '\r', '1', '\r', 'q', 'x'},
     true,
     0,
     12,
     "PRPRPRPRPRPRPRPRPRPRPRPRP",
     "ne555_10000_1"},
};

class RunSessionLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(RunSessionLoop, DrivesTheSessionAsTheFrontEndReads) {
  const LoopCase& c = GetParam();
  ScriptedFrontEnd front_end(c.script);
  Session session;
  RunSession(session, front_end);
  EXPECT_EQ(session.done(), c.done);
  if (c.done) {
    EXPECT_EQ(session.exit_status(), c.status);
  }
  EXPECT_EQ(front_end.read(), c.read);
  EXPECT_EQ(front_end.log(), c.log);
  EXPECT_TRUE(MatchesGolden(front_end.last(), c.screen));
}

INSTANTIATE_TEST_SUITE_P(Scripts, RunSessionLoop, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

// The whole program: the session's status once the console is given back,
// and a front end that fails given back too, with what went wrong.
TEST(RunProgram, GivesTheConsoleBackOnEveryWayOut) {
  struct Case {
    const char* what;
    InputList script;
    std::size_t fail_at_read;
    int status;
    const char* error;
    const char* log;
  };
  const Case cases[] = {
      {"a result", {' ', '\r', 'n', '1', '\r', '1', '\r', 'q'}, 0, 0, "", "PRPRPRPRPRPRPRPRPX"},
      {"the break key", {Input::Break()}, 0, 255, "", "PRDPX"},
      // Not ended: the front end's own reason (a signal) decides the status.
      {"nothing more to read", {' '}, 0, 0, "", "PRPRX"},
      {"a failing front end", {' ', ' '}, 2, 1, "the console is gone", "PRPRX"},
  };
  for (const Case& c : cases) {
    ScriptedFrontEnd front_end(c.script, c.fail_at_read);
    std::string error;
    const int status = RunProgram(front_end, error);
    EXPECT_EQ(front_end.log(), c.log) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(status, c.status) << c.what;
  }
}

// The queue: pushed inputs, and the inputs that Next then hands on until it
// has none (at most ten, for a queue that never runs dry).
TEST(InputQueue, TheBreakGoesFirstTheEndLastAndAStopStays) {
  struct Case {
    const char* what;
    InputList pushed;
    bool end_now;      // EndNow after the pushes
    InputList handed;  // what Next gives, up to the first nothing or ten
    bool ended;
  };
  const Input kBreak = Input::Break();
  const Input kEnd = Input::EndOfInput();
  const Case cases[] = {
      {"nothing yet", {}, false, {}, false},
      {"keys in order, then nothing", {'a', 0, 0x48}, false, {'a', 0, 0x48}, false},
      {"the end after the keys",
       {'a', 'b', kEnd},
       false,
       {'a', 'b', kEnd, kEnd, kEnd, kEnd, kEnd, kEnd, kEnd, kEnd},
       true},
      {"the break ahead of the keys",
       {'a', 'b', kBreak},
       false,
       {kBreak, kBreak, kBreak, kBreak, kBreak, kBreak, kBreak, kBreak, kBreak, kBreak},
       false},
      {"no key after the end", {kEnd, 'a'}, false, {kEnd, kEnd, kEnd, kEnd, kEnd, kEnd, kEnd, kEnd, kEnd, kEnd}, true},
      {"a break before the end is reached stops",
       {'a', kEnd, kBreak},
       false,
       {kBreak, kBreak, kBreak, kBreak, kBreak, kBreak, kBreak, kBreak, kBreak, kBreak},
       true},
      {"ended now, ahead of the keys",
       {'a', 'b'},
       true,
       {kEnd, kEnd, kEnd, kEnd, kEnd, kEnd, kEnd, kEnd, kEnd, kEnd},
       true},
  };
  for (const Case& c : cases) {
    InputQueue queue;
    queue.Push(c.pushed);
    if (c.end_now) queue.EndNow();
    std::vector<Input> handed;
    while (handed.size() < 10) {
      const std::optional<Input> next = queue.Next();
      if (!next) break;
      handed.push_back(*next);
    }
    EXPECT_EQ(handed, c.handed) << c.what;
    EXPECT_EQ(queue.ended(), c.ended) << c.what;
  }
}

// The first stop stands: a break once the end is reached is too late, and
// the stop is there to see without taking anything.
TEST(InputQueue, TheFirstStopStands) {
  InputQueue queue;
  queue.Push({Input::Key('a'), Input::EndOfInput()});
  EXPECT_EQ(queue.stop(), std::nullopt);  // a key still to hand on
  EXPECT_EQ(queue.Next(), Input::Key('a'));
  EXPECT_EQ(queue.Next(), Input::EndOfInput());
  queue.Push(Input::Break());
  EXPECT_EQ(queue.stop(), Input::EndOfInput());
  EXPECT_EQ(queue.Next(), Input::EndOfInput());

  InputQueue broken;
  broken.Push(Input::Break());
  broken.EndNow();
  EXPECT_EQ(broken.stop(), Input::Break());
}

// Dropped keys are gone; a stop is not.
TEST(InputQueue, DroppingForgetsTheKeysOnly) {
  InputQueue queue;
  queue.Push({Input::Key('a'), Input::Key('b'), Input::EndOfInput()});
  queue.DropKeys();
  EXPECT_EQ(queue.Next(), Input::EndOfInput());
}

}  // namespace
}  // namespace zim
