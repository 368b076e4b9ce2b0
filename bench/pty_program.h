#pragma once
// A program in a pseudo-terminal as the benchmark drives it: the screen
// it draws, its bytes counted and timed as they come, the keys an xterm
// sends, and what Linux's /proc tells of it (CPU time, wake-ups, peak
// memory).

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench_common.h"
#include "support/pty_child.h"
#include "support/vt_screen.h"

namespace qx415::bench {

using qx415::testing::VtScreen;

std::string ScreenDump(const VtScreen& s);

// Bytes that came for one screen update, and when, after the key.
struct Update {
  size_t bytes = 0;
  double first_ms = -1, last_ms = -1;
};

struct Measured {
  size_t bytes = 0, bound = 0;
  double first_ms = -1, last_ms = -1;
};

// A program in a pseudo-terminal, with the screen it has drawn; its
// bytes are counted and timed as they come.
class Child {
 public:
  using Env = std::vector<std::pair<std::string, std::string>>;
  // The colours are the terminal type's own unless `env` says otherwise.
  Child(const std::string& name, const std::vector<std::string>& argv, const std::string& cwd,
        const char* term = "xterm-256color", const Env& env = {}, int rows = kRows, int cols = kCols);

  pid_t pid() const { return pty_.pid(); }
  const VtScreen& screen() const { return pty_.screen(); }
  size_t total() const { return total_; }
  Clock::time_point started() const { return pty_.started_at(); }
  Clock::time_point last_read_at() const { return last_read_at_; }

  [[noreturn]] void Fail(const std::string& what) const;
  void Expect(bool ok, const std::string& what) const {
    if (!ok) Fail(what);
  }

  // Reads what comes within `timeout_ms`; the time the bytes came, or
  // nothing. Fails when the program has gone.
  std::optional<Clock::time_point> ReadSome(double timeout_ms);
  // Reads until nothing has come for `quiet_ms` after the last byte (or
  // after `since` when nothing comes), at most until `max_ms` after `since`.
  Update Collect(Clock::time_point since, double quiet_ms, double max_ms);
  // Reads until `done` holds for the screen; the time that took, from `since`.
  double WaitFor(const std::function<bool(const VtScreen&)>& done, const std::string& what, double max_ms,
                 Clock::time_point since);
  double WaitForText(const std::string& text, double max_ms);

  // The bytes an xterm sends for a key.
  std::string KeyBytes(const std::string& key) const;
  // Sends a key and takes the screen update that follows it.
  Measured Press(const std::string& key, double quiet_ms = 40, double max_ms = 3000);

  // How the program ended, once it has: for a message.
  std::string ExitStatus();
  // Waits for the program to end, reading what it writes.
  bool WaitExit(double max_ms) { return pty_.WaitExit(static_cast<int>(max_ms)); }

 private:
  // The program's arguments as execvp takes them, made before the fork.
  static std::vector<char*> Pointers(const std::vector<std::string>& argv);

  std::string name_;
  std::vector<char*> args_;
  qx415::testing::PtyChild pty_;
  size_t total_ = 0;
  size_t last_bytes_ = 0;
  Clock::time_point last_read_at_;
};

// Cells changed by the first screen, against an empty terminal of its size.
size_t FirstScreenBound(const VtScreen& screen);

// The figures of a running process (CPU time, peak memory) come from
// Linux's /proc; where there is none they are not measured.
bool HaveProc();
// CPU time the process has used, in seconds; NaN when it cannot be read.
double CpuSeconds(pid_t pid);
// The peak of its resident memory; -1 when it cannot be read.
long PeakResidentKb(pid_t pid);

struct Idle {
  double seconds = 0;
  double cpu_percent = 0;
  long wakeups = 0;  // -1: not measured
  size_t bytes = 0;  // what the program wrote meanwhile
  double WakeupsPerSecond() const;
};

// Watches the program while nobody types; it has had a while to settle.
Idle MeasureIdle(Child& c, int seconds);

// One run of keys: when each key's update began and ended.
struct Latency {
  std::vector<double> first, last;
};

// Keys `a` and `b` in turn, each after the update of the one before has
// been quiet for a while (as a person types).
Latency KeyLatency(Child& c, const std::string& a, const std::string& b, int count);

}  // namespace qx415::bench
