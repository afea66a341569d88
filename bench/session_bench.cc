// The whole-program benchmark: a scripted session (title, instructions, main
// menu, an NE555 run with R1 = 10000 and C1 = 1, the key that ends it) fed to
// zim through a pipe, its output read from another pipe.
//
// It prints:
//  - wall time of the whole process, spawn to exit, as the median of many
//    runs, against /bin/true spawned and fed the same way (the runs of the two
//    interleave, so that both see the same machine);
//  - the bytes zim wrote, against what a full repaint of every presented frame
//    would have cost (the frames are counted by running the same session in
//    this process over the real terminal backend);
//  - peak memory of the child: getrusage's ru_maxrss, as wait4 gives it to
//    the small static launcher zim_peak_rss (see there why not to this
//    process).
//
//   zim_session_bench [--runs N] [--zim PATH] [--true PATH] [--peak-rss PATH]
//
// Targets: the session within 1.5x of /bin/true, output at most half of full
// repaints, peak memory under 4 MiB. A missed target is reported, not fatal;
// the exit status is nonzero only when the session itself went wrong.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.h"
#include "platform/posix/terminal.h"
#include "program/front_end.h"
#include "program/session.h"
#include "screen/cp866.h"
#include "screen/utf8.h"

extern char** environ;

namespace {

// Space leaves the title, CR the instructions, CP866 "Т" (0x92) is N on the
// main menu, then R1 and C1 with their Enters, and CP866 "О" (0x8E), which is
// not Y, ends the program with status 0.
const std::string kScript =
    " \r\x92"
    "10000\r1\r\x8e";

// Texts that the session's output must hold.
constexpr std::string_view kFrequencyLine = " Частота равна = 72.20Hz";
constexpr std::string_view kPeriodLine = " Период равен =0.0139секунд";

// The rows that a terminal of 80x25 shows after `output`: cursor moves
// (CSI row;column H), clearing (CSI 2J), CR, LF (scrolling on the last row)
// and UTF-8 text; colours and modes are passed over, and autowrap is off, as
// zim sets it. The other motions and erases that the frame writer also sends
// are passed over too, so this is only good for rows that are written whole
// once, as the result lines are; the check is that they stand there.
std::vector<std::string> ReplayScreen(const std::string& output) {
  constexpr int kRows = zim::kScreenRows;
  constexpr int kColumns = zim::kScreenColumns;
  std::vector<std::vector<std::string>> cells(kRows, std::vector<std::string>(kColumns, " "));
  int row = 0;
  int column = 0;
  std::size_t i = 0;
  while (i < output.size()) {
    const unsigned char byte = static_cast<unsigned char>(output[i]);
    if (byte == 0x1b && i + 1 < output.size() && output[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < output.size() && !(output[end] >= 0x40 && output[end] <= 0x7e)) ++end;
      if (end == output.size()) break;
      const std::string params = output.substr(i + 2, end - i - 2);
      const char final = output[end];
      if (final == 'H') {
        int r = 1;
        int c = 1;
        std::sscanf(params.c_str(), "%d;%d", &r, &c);
        row = std::clamp(r, 1, kRows) - 1;
        column = std::clamp(c, 1, kColumns) - 1;
      } else if (final == 'J' && params == "2") {
        for (auto& line : cells) {
          for (std::string& cell : line) cell.assign(1, ' ');
        }
      }
      i = end + 1;
    } else if (byte == '\r') {
      column = 0;
      ++i;
    } else if (byte == '\n') {
      if (row == kRows - 1) {
        cells.erase(cells.begin());
        cells.emplace_back(kColumns, " ");
      } else {
        ++row;
      }
      ++i;
    } else if (byte < 0x20) {
      ++i;
    } else {
      std::size_t length = byte < 0x80 ? 1 : byte < 0xe0 ? 2 : byte < 0xf0 ? 3 : 4;
      length = std::min(length, output.size() - i);
      cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = output.substr(i, length);
      if (column < kColumns - 1) ++column;
      i += length;
    }
  }
  std::vector<std::string> rows;
  for (const auto& line : cells) {
    std::string text;
    for (const auto& cell : line) text += cell;
    rows.push_back(text);
  }
  return rows;
}

bool ScreenShows(const std::vector<std::string>& rows, std::string_view text) {
  return std::any_of(rows.begin(), rows.end(),
                     [&](const std::string& row) { return row.find(text) != std::string::npos; });
}

struct RunResult {
  double seconds = 0;
  std::size_t output_bytes = 0;
  long max_rss_kib = 0;
  int status = -1;  // exit status, or -1 when ended by a signal
  std::string output;
};

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "zim_session_bench: %s: %s\n", what, std::strerror(errno));
  std::exit(2);
}

// Spawns `program` with the script on its standard input and its standard
// output into a pipe; returns when it has ended and its output is read. With
// a `launcher` (zim_peak_rss), the program runs under it and the peak memory
// is the one the launcher reports; otherwise max_rss_kib stays 0.
RunResult RunOnce(const std::string& program, bool keep_output, const std::string& launcher = "") {
  int in[2];
  int out[2];
  int report[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(report, O_CLOEXEC) != 0) Fail("pipe");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  if (!launcher.empty()) posix_spawn_file_actions_adddup2(&actions, report[1], 3);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The child gets SIGPIPE back at its default, whatever this process does.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> argv;
  if (!launcher.empty()) argv.push_back(const_cast<char*>(launcher.c_str()));
  argv.push_back(const_cast<char*>(program.c_str()));
  argv.push_back(nullptr);
  RunResult result;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ) != 0) Fail(argv[0]);
  close(in[0]);
  close(out[1]);
  close(report[1]);
  // The script fits in the pipe at once; a child that does not read it
  // (/bin/true) may already be gone, which is no error here.
  if (write(in[1], kScript.data(), kScript.size()) < 0 && errno != EPIPE) Fail("write");
  close(in[1]);
  if (!zim_bench::ReadToEnd(out[0], result.output_bytes, keep_output ? &result.output : nullptr)) Fail("read");
  int status = 0;
  if (!zim_bench::WaitForChild(pid, status)) Fail("waitpid");
  const auto end = std::chrono::steady_clock::now();
  close(out[0]);
  if (!launcher.empty()) {
    char text[32] = {};
    if (read(report[0], text, sizeof text - 1) <= 0) Fail("no peak memory report");
    result.max_rss_kib = std::atol(text);
  }
  close(report[0]);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);

  result.seconds = std::chrono::duration<double>(end - start).count();
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(std::lround(p * static_cast<double>(values.size() - 1)));
  return values[index];
}

// ---- Full repaints --------------------------------------------------------

// What redrawing every cell of `screen` costs in the terminal backend's own
// encoding: a cursor move to the start of each row, one colour change
// ("ESC[fg;bgm") at the start of each row and wherever the colours change,
// each cell's glyph in UTF-8, and the cursor placed at the end. No clearing,
// no hiding of the cursor: the least that a full repaint needs.
std::size_t FullRepaintBytes(const zim::Screen& screen) {
  auto digits = [](int n) { return n >= 10 ? std::size_t{2} : std::size_t{1}; };
  std::size_t bytes = 0;
  for (int row = 1; row <= zim::kScreenRows; ++row) {
    bytes += 2 + digits(row) + 1 + 1 + 1;  // ESC [ row ; 1 H
    int text_color = -1;
    int background = -1;
    for (int column = 1; column <= zim::kScreenColumns; ++column) {
      const zim::Cell& cell = screen.At(column, row);
      if (cell.text_color != text_color || cell.background != background) {
        text_color = cell.text_color;
        background = cell.background;
        bytes += 2 + 2 + 1 + 2 + 1;  // ESC [ fg ; bg m
      }
      std::string glyph;
      zim::AppendUtf8(glyph, zim::Cp866ToUnicode(cell.glyph));
      bytes += glyph.size();
    }
  }
  bytes += 2 + digits(screen.CursorRow()) + 1 + digits(screen.CursorColumn()) + 1;
  return bytes;
}

bool SameScreen(const zim::Screen& a, const zim::Screen& b) {
  return a.CursorColumn() == b.CursorColumn() && a.CursorRow() == b.CursorRow() && a.cells() == b.cells();
}

struct FrameCount {
  int frames = 0;
  int changed_frames = 0;
  std::size_t full_repaint_bytes = 0;
  std::size_t changed_repaint_bytes = 0;
  std::size_t written_bytes = 0;
  int status = -1;
};

// The terminal backend, with every presented frame counted.
class CountingFrontEnd : public zim::FrontEnd {
 public:
  CountingFrontEnd(zim::Terminal& terminal, FrameCount& count) : terminal_(terminal), count_(count) {}

  void Present(const zim::Screen& screen) override {
    ++count_.frames;
    count_.full_repaint_bytes += FullRepaintBytes(screen);
    if (!previous_ || !SameScreen(*previous_, screen)) {
      ++count_.changed_frames;
      count_.changed_repaint_bytes += FullRepaintBytes(screen);
    }
    previous_ = screen;
    terminal_.Present(screen);
  }
  std::optional<zim::Input> Read() override { return terminal_.Read(); }
  void DropPendingKeys() override { terminal_.DropPendingKeys(); }
  void Restore() override { terminal_.Restore(); }

 private:
  zim::Terminal& terminal_;
  FrameCount& count_;
  std::optional<zim::Screen> previous_;
};

// The same session in this process, in the program's own loop over the real
// terminal backend: the script through a pipe, the output into an unlinked
// file whose length is the bytes written.
FrameCount CountFrames() {
  int in[2];
  if (pipe2(in, O_CLOEXEC) != 0) Fail("pipe");
  if (write(in[1], kScript.data(), kScript.size()) != static_cast<ssize_t>(kScript.size())) Fail("write");
  close(in[1]);
  char name[] = "/tmp/zim-bench-XXXXXX";
  const int out = mkstemp(name);
  if (out < 0) Fail("mkstemp");
  unlink(name);

  FrameCount count;
  {
    zim::Terminal terminal(in[0], out, "xterm-256color");
    CountingFrontEnd counting(terminal, count);
    std::string error;
    count.status = zim::RunProgram(counting, error);
    if (!error.empty()) {
      std::fprintf(stderr, "zim_session_bench: %s\n", error.c_str());
      std::exit(2);
    }
  }
  struct stat info {};
  if (fstat(out, &info) != 0) Fail("fstat");
  count.written_bytes = static_cast<std::size_t>(info.st_size);
  close(out);
  close(in[0]);
  return count;
}

const char* Verdict(bool met) {
  return met ? "met" : "MISSED";
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 400;
  std::string zim = ZIM_BINARY;
  std::string trivial = "/bin/true";
  std::string launcher = ZIM_PEAK_RSS;
  constexpr int kMemoryRuns = 20;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--zim" && i + 1 < argc) {
      zim = argv[++i];
    } else if (arg == "--true" && i + 1 < argc) {
      trivial = argv[++i];
    } else if (arg == "--peak-rss" && i + 1 < argc) {
      launcher = argv[++i];
    } else {
      std::fprintf(stderr, "usage: zim_session_bench [--runs N] [--zim PATH] [--true PATH] [--peak-rss PATH]\n");
      return 2;
    }
  }
  std::signal(SIGPIPE, SIG_IGN);

  // One run to check the session does what it should.
  const RunResult check = RunOnce(zim, true);
  const std::vector<std::string> rows = ReplayScreen(check.output);
  const bool texts = ScreenShows(rows, kFrequencyLine) && ScreenShows(rows, kPeriodLine);
  if (check.status != 0 || !texts) {
    std::fprintf(stderr, "zim_session_bench: the session went wrong (status %d, result lines %s)\n", check.status,
                 texts ? "found" : "missing");
    for (const std::string& row : rows) std::fprintf(stderr, "|%s|\n", row.c_str());
    return 1;
  }

  // Warm-up, then the measured runs, the two programs taking turns.
  for (int i = 0; i < 20; ++i) {
    RunOnce(zim, false);
    RunOnce(trivial, false);
  }
  std::vector<double> zim_times;
  std::vector<double> true_times;
  for (int i = 0; i < runs; ++i) {
    const RunResult a = RunOnce(zim, false);
    const RunResult b = RunOnce(trivial, false);
    if (a.status != 0) {
      std::fprintf(stderr, "zim_session_bench: run %d ended with status %d\n", i, a.status);
      return 1;
    }
    zim_times.push_back(a.seconds);
    true_times.push_back(b.seconds);
  }
  // Peak memory, through the launcher (its runs are not timed).
  long zim_rss = 0;
  long true_rss = 0;
  for (int i = 0; i < kMemoryRuns; ++i) {
    const RunResult a = RunOnce(zim, false, launcher);
    if (a.status != 0) {
      std::fprintf(stderr, "zim_session_bench: run under %s ended with status %d\n", launcher.c_str(), a.status);
      return 1;
    }
    zim_rss = std::max(zim_rss, a.max_rss_kib);
    true_rss = std::max(true_rss, RunOnce(trivial, false, launcher).max_rss_kib);
  }
  const double zim_median = Median(zim_times);
  const double true_median = Median(true_times);
  const double ratio = zim_median / true_median;

  const FrameCount frames = CountFrames();
  if (frames.status != 0) {
    std::fprintf(stderr, "zim_session_bench: the session in this process ended with %d\n", frames.status);
    return 1;
  }
  const double output_share = static_cast<double>(check.output_bytes) / static_cast<double>(frames.full_repaint_bytes);
  const double changed_share =
      static_cast<double>(check.output_bytes) / static_cast<double>(frames.changed_repaint_bytes);

  std::printf("zim session benchmark: title, instructions, main menu, NE555 (R1=10000, C1=1), exit\n");
  std::printf("  program           %s\n", zim.c_str());
  std::printf("  runs              %d of each program, interleaved, after 20 warm-up runs\n", runs);
  std::printf("wall time, spawn to exit (median; 10th-90th percentile)\n");
  std::printf("  zim               %8.1f us  (%.1f-%.1f)\n", zim_median * 1e6, Percentile(zim_times, 0.1) * 1e6,
              Percentile(zim_times, 0.9) * 1e6);
  std::printf("  %-17s %8.1f us  (%.1f-%.1f)\n", trivial.c_str(), true_median * 1e6, Percentile(true_times, 0.1) * 1e6,
              Percentile(true_times, 0.9) * 1e6);
  std::printf("  ratio             %8.2fx      target <= 1.50x: %s\n", ratio, Verdict(ratio <= 1.5));
  std::printf("output to the terminal\n");
  std::printf("  written           %8zu bytes (%zu in this process)\n", check.output_bytes, frames.written_bytes);
  std::printf("  frames presented  %8d (%d of them changed)\n", frames.frames, frames.changed_frames);
  std::printf("  full repaints     %8zu bytes, every frame: written is %.1f%%  target <= 50%%: %s\n",
              frames.full_repaint_bytes, output_share * 100, Verdict(output_share <= 0.5));
  std::printf("  full repaints     %8zu bytes, changed frames only: written is %.1f%%\n", frames.changed_repaint_bytes,
              changed_share * 100);
  std::printf("peak memory (ru_maxrss under %s, largest of %d runs)\n", launcher.c_str(), kMemoryRuns);
  std::printf("  zim               %8ld KiB     target < 4096 KiB: %s\n", zim_rss, Verdict(zim_rss < 4096));
  std::printf("  %-17s %8ld KiB\n", trivial.c_str(), true_rss);
  return 0;
}
