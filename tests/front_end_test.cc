// The one loop over a blocking front end, on a scripted front end: what is
// presented and when, what the session is handed, which inputs drop the keys
// typed ahead, and where the loop stops.
#include "program/front_end.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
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
// front end does once a terminating signal has come), and notes every call.
class ScriptedFrontEnd : public FrontEnd {
 public:
  explicit ScriptedFrontEnd(InputList script) : script_(std::move(script)) {}

  void Present(const Screen& screen) override {
    log_ += 'P';
    last_ = screen;
  }
  std::optional<Input> Read() override {
    log_ += 'R';
    if (next_ == script_.size()) return std::nullopt;
    return script_[next_++];
  }
  void DropPendingKeys() override { log_ += 'D'; }

  const std::string& log() const { return log_; }
  std::size_t read() const { return next_; }
  const Screen& last() const { return last_; }

 private:
  InputList script_;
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

}  // namespace
}  // namespace zim
