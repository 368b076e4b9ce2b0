/*
 * Runs a program in a pseudo-terminal, sends it keys, times the bytes it answers with and reads
 * its processor time, context switches and peak memory from /proc. Output is counted and timed in
 * ReadSome; Collect and WaitFor loop over it, and Press, MeasureIdle and KeyLatency build on
 * Collect. The emulated screen moves on only while something reads, so a caller lets the program
 * settle before it presses a key whose update is to be counted alone. An early end or a screen
 * that does not come stops the whole benchmark through Fail.
 */
#include "pty_program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qx415::bench {

std::string ScreenDump(const VtScreen& s) {
  std::string out;
  for (int r = 1; r <= s.rows(); ++r) out += "  |" + s.Row(r) + "|\n";
  return out;
}

// args_ points into the strings of argv, so it holds good only as long as the caller's vector
// does; the forked child uses it while pty_ is being constructed. name_ and args_ stand before
// pty_ in the class and are therefore ready by then.
Child::Child(const std::string& name, const std::vector<std::string>& argv, const std::string& cwd,
             const char* term, const Env& env, int rows, int cols)
    : name_(name), args_(Pointers(argv)), pty_(rows, cols, [&] {
        setenv("TERM", term, 1);
        setenv("LANG", "C.UTF-8", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("NO_COLOR");
        unsetenv("TMUX");
        unsetenv("COLORTERM");
        unsetenv("QX415_COLORS");
        // Applied last, so that a session can set again what was just cleared, as MeasureDepth
        // does with QX415_COLORS and COLORTERM.
        for (const auto& [key, value] : env) setenv(key.c_str(), value.c_str(), 1);
        if (chdir(cwd.c_str()) != 0) _exit(126);
        execvp(args_[0], args_.data());
      }) {
  if (!pty_.started()) {
    std::perror("bench: a pseudo-terminal");
    std::exit(1);
  }
  pty_.CloseSlave();  // so that the program's end shows as the terminal's
}

void Child::Fail(const std::string& what) const {
  std::fprintf(stderr, "bench: %s: %s\nThe screen as the benchmark saw it:\n%s", name_.c_str(), what.c_str(),
               ScreenDump(screen()).c_str());
  std::exit(1);
}

// A time-out that has already run out is clamped to 0, and 0.3 ms becomes 1: cut down to 0 it
// would make Collect spin until its deadline.
std::optional<Clock::time_point> Child::ReadSome(double timeout_ms) {
  // Rounded up to poll's milliseconds: the bytes' times are taken when
  // they come, whatever the time-out.
  const long got = pty_.Read(static_cast<int>(std::ceil(std::clamp(timeout_ms, 0.0, 1e9))));
  const auto at = Clock::now();
  if (got < 0) Fail("the program ended unexpectedly" + ExitStatus());
  if (got == 0) return std::nullopt;
  total_ += static_cast<size_t>(got);
  last_bytes_ = static_cast<size_t>(got);
  last_read_at_ = at;
  return at;
}

// The deadline moves with each byte. With quiet_ms 40 and max_ms 1000, bytes at 12 and 30 ms end
// the wait at 70 ms; with no bytes it ends at 40 ms and both times stay -1.
Update Child::Collect(Clock::time_point since, double quiet_ms, double max_ms) {
  Update u;
  for (;;) {
    const double now = MsSince(since);
    const double until = std::min(max_ms, (u.last_ms < 0 ? 0 : u.last_ms) + quiet_ms);
    if (now >= until) return u;
    if (const auto at = ReadSome(until - now)) {
      const double t = MsBetween(since, *at);
      if (u.first_ms < 0) u.first_ms = t;
      u.last_ms = t;
      u.bytes += last_bytes_;
    }
  }
}

// The screen is tested before the deadline, so one that is already right passes at once. Waiting
// in slices of at most 20 ms brings the deadline check round regularly while the program is
// silent.
double Child::WaitFor(const std::function<bool(const VtScreen&)>& done, const std::string& what,
                      double max_ms, Clock::time_point since) {
  while (!done(screen())) {
    if (MsSince(since) > max_ms) Fail("no " + what + " within " + std::to_string(int(max_ms)) + " ms");
    ReadSome(std::min(20.0, max_ms - MsSince(since)));
  }
  return MsSince(since);
}

double Child::WaitForText(const std::string& text, double max_ms) {
  return WaitFor([&](const VtScreen& s) { return s.Contains(text); }, "\"" + text + "\"", max_ms,
                 Clock::now());
}

// Names not listed here are sent as they stand, which is how letters and digits are typed.
std::string Child::KeyBytes(const std::string& key) const {
  const std::string cursor = screen().application_cursor() ? "\x1bO" : "\x1b[";
  if (key == "Up") return cursor + "A";
  if (key == "Down") return cursor + "B";
  if (key == "Right") return cursor + "C";
  if (key == "Left") return cursor + "D";
  if (key == "Home") return cursor + "H";
  if (key == "End") return cursor + "F";
  if (key == "Esc") return "\x1b";
  if (key == "Enter") return "\r";
  if (key == "Space") return " ";
  return key;
}

Measured Child::Press(const std::string& key, double quiet_ms, double max_ms) {
  // A copy, since screen() refers to the live screen that Collect is about to change; the lower
  // bound is worked out from the two states. Bytes still unread from an earlier update would be
  // counted with this key's.
  const VtScreen before = screen();
  const auto sent = Clock::now();
  if (!pty_.Send(KeyBytes(key))) Fail("cannot send a key");
  const Update u = Collect(sent, quiet_ms, max_ms);
  return {u.bytes, qx415::testing::LowerBound(before, screen()), u.first_ms, u.last_ms};
}

// The terminal can close a little before the process can be reaped, hence the wait of up to 2
// seconds; if it is still running then, the message simply goes without a status.
std::string Child::ExitStatus() {
  if (!pty_.reaped() && !pty_.WaitExit(2000)) return "";
  const int status = pty_.status();
  if (WIFEXITED(status)) {
    const int code = WEXITSTATUS(status);
    return code == 127 ? " (it could not be started)" : " (exit status " + std::to_string(code) + ")";
  }
  return " (signal " + std::to_string(WTERMSIG(status)) + ")";
}

std::vector<char*> Child::Pointers(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  return args;
}

size_t FirstScreenBound(const VtScreen& screen) {
  return qx415::testing::LowerBound(VtScreen(screen.rows(), screen.cols()), screen);
}

namespace {

// A field of /proc/PID/status, as a number; -1 when there is none.
long StatusField(pid_t pid, const std::string& field) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(f, line);)
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  return -1;
}

// Every time the scheduler has taken the process off the processor: it
// went to sleep (voluntary) or was put aside. A process that sleeps until
// input wakes only when input comes.
// -1 when they cannot be read.
long ContextSwitches(pid_t pid) {
  const long voluntary = StatusField(pid, "voluntary_ctxt_switches");
  const long put_aside = StatusField(pid, "nonvoluntary_ctxt_switches");
  return voluntary < 0 || put_aside < 0 ? -1 : voluntary + put_aside;
}

}  // namespace

bool HaveProc() { return std::ifstream("/proc/self/stat").good(); }

// The scheduler's own account where there is one (nanoseconds), else the
// tick counts.
double CpuSeconds(pid_t pid) {
  std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  if (sched >> ns) return ns / 1e9;
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  // The program's name stands in parentheses and may itself hold spaces or a parenthesis, so
  // fields are counted from the last one.
  const size_t name_end = std::getline(f, line) ? line.rfind(')') : std::string::npos;
  if (name_end == std::string::npos) return std::nan("");
  std::istringstream rest(line.substr(name_end + 1));
  std::vector<std::string> fields;
  for (std::string field; rest >> field;) fields.push_back(field);
  if (fields.size() < 13) return std::nan("");
  // fields[0] is the process state, the third field of the line, which puts user and system time
  // at 11 and 12. They are in clock ticks: 30 + 20 at 100 a second make 0.5 s.
  return (std::stod(fields[11]) + std::stod(fields[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long PeakResidentKb(pid_t pid) { return StatusField(pid, "VmHWM"); }

double Idle::WakeupsPerSecond() const {
  return wakeups < 0 ? std::nan("") : seconds > 0 ? static_cast<double>(wakeups) / seconds : 0;
}

Idle MeasureIdle(Child& c, int seconds) {
  c.Collect(Clock::now(), 200, 2000);
  const double cpu_before = CpuSeconds(c.pid());
  const long switches_before = ContextSwitches(c.pid());
  const auto since = Clock::now();
  // The quiet time is 1 ms longer than the whole watch, so silence cannot end it early: for 10
  // seconds, 10001 against 10000.
  const Update u = c.Collect(since, seconds * 1000.0 + 1, seconds * 1000.0);
  Idle idle;
  idle.seconds = MsSince(since) / 1000;
  const long switches_after = ContextSwitches(c.pid());
  idle.wakeups = switches_before < 0 || switches_after < 0 ? -1 : switches_after - switches_before;
  idle.cpu_percent = (CpuSeconds(c.pid()) - cpu_before) / idle.seconds * 100;
  idle.bytes = u.bytes;
  return idle;
}

Latency KeyLatency(Child& c, const std::string& a, const std::string& b, int count) {
  Latency l;
  for (int i = 0; i < count; ++i) {
    const Measured m = c.Press(i % 2 == 0 ? a : b, 40, 1000);
    // An update without bytes has times of -1, which would pass into the statistics as latencies.
    if (m.bytes == 0) c.Fail("key " + std::to_string(i + 1) + " of the latency run changed nothing");
    l.first.push_back(m.first_ms);
    l.last.push_back(m.last_ms);
  }
  return l;
}

}  // namespace qx415::bench
