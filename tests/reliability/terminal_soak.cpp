/*
 * Starts a terminal program again and again in a pseudo-terminal until the wall time is over or a
 * check fails. Each run waits for the first screen, notes memory and descriptors as a baseline,
 * then feeds generated events mixed with resizes and uneven reading. It ends either because the
 * program exits by itself or through a final Ctrl+C, and both ways lead to a check of the
 * terminal's state. The result, the random generator and the stream counter carry over from run to
 * run.
 */
#include "reliability/terminal_soak.h"

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "frontends/recording/key_bytes.h"
#include "reliability/monkey_random.h"
#include "reliability/monkey_stream.h"
#include "support/pty_child.h"

namespace qx415::soak {

namespace {

using monkey::MonkeyRandom;
using testing::PtyChild;
using Clock = PtyChild::Clock;

constexpr int kStartRows = 30, kStartCols = 100;
constexpr int kEventsPerStream = 200;
constexpr int kFirstScreenMs = 5000;

// Sizes a window is dragged through, the smallest there is among them.
constexpr std::array<std::array<int, 2>, 10> kSizes = {
    {{1, 1}, {24, 80}, {25, 80}, {20, 60}, {25, 79}, {26, 81}, {50, 200}, {2, 300}, {40, 120}, {30, 100}}};

// /proc/PID/status's VmRSS in kB, 0 when unknown.
long RssKb(pid_t pid) {
  // When the process is gone the file does not open, the first read fails and the result is 0.
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string word;
  while (f >> word)
    if (word == "VmRSS:") {
      long kb = 0;
      f >> kb;
      return kb;
    }
  return 0;
}

// Open descriptors, -1 when unknown.
int OpenFds(pid_t pid) {
  DIR* d = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
  if (!d) return -1;
  // Names beginning with a dot are skipped, so "." and ".." do not count as descriptors.
  int n = 0;
  while (const dirent* e = readdir(d)) n += e->d_name[0] != '.';
  closedir(d);
  return n;
}

// The command line and environment, made before the fork: the child only
// calls execve.
struct Exec {
  // All strings must be in place before their pointers are taken: a later push_back could move
  // them and leave argv or envp dangling. A copy of the struct would still point into the source's
  // strings.
  explicit Exec(const SoakOptions& o) {
    args = {o.program};
    if (!o.drive.empty()) args.insert(args.end(), {"--drive", o.drive});
    env = {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "HOME=/tmp"};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
  }
  std::vector<std::string> args, env;
  std::vector<char*> argv, envp;
};

// A mouse report, SGR or X10 at random: button code `b` (0 left, 2
// right, 3 release, 35 motion, 64 and 65 the wheel) at a 1-based cell.
std::string MouseReport(MonkeyRandom& r, int b, bool release, int col, int row) {
  // X10 packs a coordinate into one byte as 32 + value, so 223 is the last that fits (32 + 223 =
  // 255); larger ones go out as SGR.
  if (r.Chance(50) || col > 223 || row > 223) {
    char s[40];
    std::snprintf(s, sizeof s, "\x1b[<%d;%d;%d%c", b, col, row, release ? 'm' : 'M');
    return s;
  }
  std::string s = "\x1b[M";
  // X10 has a single release code, 3, for whichever button it was, while SGR keeps the button and
  // ends in 'm'. A left press at column 10, row 5 gives the bytes 32, 42, 37.
  s += static_cast<char>(32 + (release ? 3 : b));
  s += static_cast<char>(32 + col);
  s += static_cast<char>(32 + row);
  return s;
}

class Soak {
 public:
  explicit Soak(const SoakOptions& o) : o_(o), exec_(o), random_(o.seed), start_(Clock::now()) {}

  SoakResult Run() {
    while (r_.passed && !TimeIsUp()) OneRun();
    return r_;
  }

 private:
  bool TimeIsUp() const { return PtyChild::MsSince(start_) >= o_.wall_ms; }

  // Only the first problem is kept, so callers may go on with later checks without hiding the
  // cause.
  void Fail(const std::string& problem) {
    if (!r_.passed) return;
    r_.passed = false;
    r_.problem = "seed " + std::to_string(o_.seed) + ", run " + std::to_string(r_.runs) + ": " + problem;
  }

  // One program, from its start to its end.
  void OneRun() {
    ++r_.runs;
    rows_ = kStartRows;
    cols_ = kStartCols;
    PtyChild child(rows_, cols_, [this] {
      execve(exec_.argv[0], exec_.argv.data(), exec_.envp.data());
      _exit(127);
    });
    if (!child.started()) return Fail("the program could not be started");
    if (!child.WaitScreen([](const testing::VtScreen& v) { return v.Contains("QX415"); }, kFirstScreenMs))
      return Fail("no first screen");
    // The baseline is taken after the first screen, so what the program allocates while starting
    // does not count as growth.
    r_.rss_first_kb = RssKb(child.pid());
    r_.fds_first = OpenFds(child.pid());
    col_ = cols_ / 2;
    row_ = rows_ / 2;
    while (!TimeIsUp() && r_.passed) {
      // False means the child has already been reaped and status_ is set, so the Ctrl+C ending
      // must not follow.
      if (!FeedStream(child)) return EndedByItself(child);
    }
    if (r_.passed) EndWithCtrlC(child);
  }

  // Sends one random stream; false when the program ended meanwhile.
  bool FeedStream(PtyChild& child) {
    // stream_ counts through the whole soak: a restarted program gets the next stream, not the one
    // that ended its predecessor.
    monkey::MonkeyStream stream = monkey::GenerateStream(o_.seed, stream_++, kEventsPerStream);
    for (size_t i = 0; i < stream.random_events && !TimeIsUp(); ++i) {
      if (Ended(child)) return false;
      Send(child, Bytes(stream.events[i]));
      if (random_.Chance(8)) Resize(child);
      Pace(child, stream.events[i]);
    }
    return !Ended(child);
  }

  // Reaps the child at most once. waitpid gives 0 while it runs; after a true result a second call
  // would find no such child. The drain then brings the screen up to the program's last output.
  bool Ended(PtyChild& child) {
    int status = 0;
    if (waitpid(child.pid(), &status, WNOHANG) != child.pid()) return false;
    status_ = status;
    child.Reaped();
    child.Drain();
    return true;
  }

  // The bytes a terminal sends for a scripted event; Ctrl+C and Ctrl+Z
  // are kept for the end.
  std::string Bytes(const ScriptEvent& e) {
    switch (e.kind) {
      case ScriptEvent::Kind::kKey: {
        std::string bytes = TerminalKeyBytes(e.key);
        if (bytes == "\x03" || bytes == "\x1a") return {};
        // Esc on the menu bar ends the program: most are left out, so that
        // a run lasts.
        if (bytes == "\x1b" && !random_.Chance(30)) return {};
        if (random_.Chance(3)) bytes += MouseReport(random_, random_.Chance(50) ? 64 : 65, false, col_, row_);
        return bytes;
      }
      case ScriptEvent::Kind::kMove:
        // The pointer is clamped to the current size only when it moves. After a shrink from 100
        // columns to 1, a click still reports column 50, and the next move brings it to 1.
        col_ = std::clamp(col_ + e.dx, 1, std::max(1, cols_));
        row_ = std::clamp(row_ + e.dy, 1, std::max(1, rows_));
        return MouseReport(random_, 35, false, col_, row_);
      case ScriptEvent::Kind::kClick: {
        const int b = e.buttons == 2 ? 2 : 0;
        return MouseReport(random_, b, false, col_, row_) + MouseReport(random_, b, true, col_, row_);
      }
      default: return {};
    }
  }

  // Empty strings are neither sent nor counted. A click's press and release, or a key with a wheel
  // report behind it, count as one event.
  void Send(PtyChild& child, const std::string& bytes) {
    if (bytes.empty()) return;
    ++r_.events;
    r_.bytes += static_cast<long>(bytes.size());
    child.Send(bytes);
  }

  void Resize(PtyChild& child) {
    const auto& size = kSizes[random_.Below(kSizes.size())];
    rows_ = size[0];
    cols_ = size[1];
    child.Resize(rows_, cols_);
    ++r_.resizes;
  }

  // Reads the output at an uneven pace: at once, after a while, or not at
  // all for a moment, as a busy terminal does.
  void Pace(PtyChild& child, const ScriptEvent& e) {
    // A scripted wait is cut to 20 ms so that long pauses do not use up the wall time.
    if (e.kind == ScriptEvent::Kind::kWait) {
      child.Read(static_cast<int>(std::min<uint32_t>(e.ms, 20)));
      return;
    }
    // Picks 0 to 5 drain at once, 6 to 8 read for up to 5 ms, and 9 reads nothing, so output piles
    // up until a later event.
    const uint32_t pick = random_.Below(10);
    if (pick < 6)
      child.Drain();
    else if (pick < 9)
      child.Read(static_cast<int>(random_.Below(6)));
  }

  void EndedByItself(PtyChild& child) {
    // The signal case comes first because WEXITSTATUS means something only after a normal exit.
    if (WIFSIGNALED(status_)) return Fail("ended by signal " + std::to_string(WTERMSIG(status_)));
    if (WEXITSTATUS(status_) != 0)
      return Fail("ended by itself with status " + std::to_string(WEXITSTATUS(status_)));
    CheckTerminal(child);
    if (o_.verbose) std::fprintf(stderr, "soak: run %d ended by itself\n", r_.runs);
  }

  void EndWithCtrlC(PtyChild& child) {
    // Both readings must come before the Ctrl+C, since the process's /proc entry goes away with
    // it.
    r_.rss_last_kb = RssKb(child.pid());
    r_.fds_last = OpenFds(child.pid());
    if (r_.fds_last != r_.fds_first)
      Fail("descriptors went from " + std::to_string(r_.fds_first) + " to " + std::to_string(r_.fds_last));
    if (r_.rss_last_kb - r_.rss_first_kb > kRssAllowanceKb)
      Fail("memory grew from " + std::to_string(r_.rss_first_kb) + " kB to " +
           std::to_string(r_.rss_last_kb) + " kB");
    const auto sent = Clock::now();
    // The 200 spaces are queued ahead of the Ctrl+C and the clock is already running, so the
    // measured time includes whatever the program does with them first.
    child.Send(std::string(200, ' ') + "\x03");
    // Waiting longer than kCtrlCLimitMs lets a slow end be reported with its time: 2000 ms fails
    // as "took 2000 ms", not as still running.
    if (!child.WaitExit(5000)) return Fail("still running 5 s after Ctrl+C");
    r_.ctrl_c_ms = PtyChild::MsSince(sent);
    if (r_.ctrl_c_ms > kCtrlCLimitMs) Fail("Ctrl+C took " + std::to_string(r_.ctrl_c_ms) + " ms");
    // 130 is 128 + 2, the shell's convention for an end by SIGINT.
    if (child.exit_code() != 130) Fail("Ctrl+C gave status " + std::to_string(child.exit_code()));
    CheckTerminal(child);
    // Events and resizes are totals of the soak so far, not of this run.
    if (o_.verbose)
      std::fprintf(stderr, "soak: run %d: %ld events, %d resizes, RSS %ld -> %ld kB, %d fds, Ctrl+C %d ms\n",
                   r_.runs, r_.events, r_.resizes, r_.rss_first_kb, r_.rss_last_kb, r_.fds_last,
                   r_.ctrl_c_ms);
  }

  void CheckTerminal(PtyChild& child) {
    // The bytes that reset the modes may still be unread, so they are drained before the screen's
    // flags are looked at.
    child.Drain();
    const testing::VtScreen& v = child.screen();
    if (!child.SettingsAsBefore()) return Fail("the terminal's settings were not given back");
    if (!child.FileFlagsAsBefore()) return Fail("the terminal's file flags were not given back");
    if (v.alt_screen() || v.mouse_reporting() || !v.cursor_visible() || !v.autowrap() ||
        v.application_cursor())
      Fail("the terminal was left in the program's modes");
  }

  // Held by reference: the options must outlive this object.
  const SoakOptions& o_;
  Exec exec_;
  MonkeyRandom random_;
  Clock::time_point start_;
  SoakResult r_;
  uint32_t stream_ = 0;
  int rows_ = kStartRows, cols_ = kStartCols;
  int col_ = 1, row_ = 1;
  int status_ = 0;
};

}  // namespace

SoakResult RunSoak(const SoakOptions& options) { return Soak(options).Run(); }

}  // namespace qx415::soak
