// The whole program on the console model, driven by arbitrary key codes: each
// input byte is one code as GetKey delivers it, and the end of the input is
// the end of input (the device then reports it as a pending stop).
//
// What must hold:
//  - the program ends only by returning 0 or by a ProgramStop with status
//    106, 200, 205 or 255 and no signal; any other exception escapes and
//    aborts;
//  - 255 only at the end of input (nothing else here raises the break key);
//  - every wait reads: no more reads than codes plus the one that finds the
//    end, nothing read after the end has been reported, and between two reads
//    only a bounded number of stop polls and presents (a loop that draws
//    without reading trips it);
//  - every presented screen has its cursor on the screen and its colours in
//    range.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "console/device.h"
#include "fuzz_check.h"
#include "program/flow.h"
#include "screen/console.h"
#include "screen/program_stop.h"

namespace {

// Polls and presents allowed between two reads. The fullest screen (a sheet
// with its schematic and results) takes a few dozen console calls.
constexpr long kMaxCallsBetweenReads = 5000;

class FuzzDevice : public zim::ConsoleDevice {
 public:
  FuzzDevice(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  void Present(const zim::Screen& screen) override {
    Count();
    ZIM_FUZZ_CHECK(screen.CursorColumn() >= 1 && screen.CursorColumn() <= zim::kScreenColumns &&
                       screen.CursorRow() >= 1 && screen.CursorRow() <= zim::kScreenRows,
                   "cursor at %d,%d", screen.CursorColumn(), screen.CursorRow());
    ZIM_FUZZ_CHECK(screen.TextColor() >= 0 && screen.TextColor() <= 15 && screen.BackgroundColor() >= 0 &&
                       screen.BackgroundColor() <= 7,
                   "colours %d on %d", screen.TextColor(), screen.BackgroundColor());
  }

  int ReadCode() override {
    ZIM_FUZZ_CHECK(!ended_, "a read after the end of input was reported");
    ++reads_;
    ZIM_FUZZ_CHECK(reads_ <= size_ + 1, "%zu reads for %zu codes", reads_, size_);
    calls_since_read_ = 0;
    if (next_ >= size_) {
      ended_ = true;
      return -1;
    }
    return data_[next_++];
  }

  std::optional<zim::StopRequest> PendingStop() override {
    Count();
    if (ended_) return zim::StopRequest{zim::StopRequest::Cause::kEndOfInput, 0};
    return std::nullopt;
  }

  void DropPendingKeys() override { next_ = size_; }

  bool Ended() const { return ended_; }

 private:
  void Count() {
    ++calls_since_read_;
    ZIM_FUZZ_CHECK(calls_since_read_ <= kMaxCallsBetweenReads, "%ld polls and presents without a read",
                   calls_since_read_);
  }

  const uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;
  std::size_t reads_ = 0;
  long calls_since_read_ = 0;
  bool ended_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzDevice device(data, size);
  zim::Console console(device);
  zim::ProgramState state;
  try {
    const int status = zim::RunProgram(console, state);
    ZIM_FUZZ_CHECK(status == 0, "RunProgram returned %d", status);
  } catch (const zim::ProgramStop& stop) {
    ZIM_FUZZ_CHECK(stop.signal == 0, "stopped by signal %d", stop.signal);
    ZIM_FUZZ_CHECK(
        stop.status == 0 || stop.status == 106 || stop.status == 200 || stop.status == 205 || stop.status == 255,
        "exit status %d", stop.status);
    ZIM_FUZZ_CHECK(stop.status != 255 || device.Ended(), "status 255 before the end of input");
  }
  return 0;
}
