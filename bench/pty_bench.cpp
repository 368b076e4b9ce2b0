// The terminal benchmark. Runs qx415 and, beside it, `dialog --menu` in
// pseudo-terminals of 80 x 25 with TERM=xterm-256color (its 256 colours;
// some updates again at the theme's 16 and at 24 bits), answers keys as an
// xterm would (ESC O x for cursor keys while the program has asked for
// application cursor mode), follows the screen with a small emulator and
// prints one table: bytes per screen update against their lower bound;
// start-up time and key-to-screen latency over several runs of each
// program, taken in turn; wake-ups and CPU while idle (the scheduler's
// context switches) in the menu, a prompt and the file viewer, with a
// mouse and on a terminal without one (TERM=ansi); how long the splash
// wait and a pause last; peak memory; and how the headless runner's time
// and memory grow with the work: the tour of every demonstration 1, 10
// and 100 times, the directory picker on 100, 1000 and 2000 entries and
// the file viewer on files of 100 KB, 1 MB and 10 MB. It stops with a
// message and the screen it saw when a program does not reach a screen
// it expects.
//
// Usage: qx415_bench [--idle-seconds N] [--keys N] [--runs N] QX415 QX415-HEADLESS TOUR-SCRIPT

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/pty_child.h"
#include "support/vt_screen.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 25, kCols = 80;

double MsBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}
double MsSince(Clock::time_point t) { return MsBetween(t, Clock::now()); }

struct Options {
  int idle_seconds = 10;
  int keys = 200;
  int runs = 5;
  std::string qx415, headless, tour;
};

std::string ScreenDump(const qx415::testing::VtScreen& s) {
  std::string out;
  for (int r = 1; r <= s.rows(); ++r) out += "  |" + s.Row(r) + "|\n";
  return out;
}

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
        const char* term = "xterm-256color", const Env& env = {})
      : name_(name), args_(Pointers(argv)), pty_(kRows, kCols, [&] {
          setenv("TERM", term, 1);
          setenv("LANG", "C.UTF-8", 1);
          setenv("LC_ALL", "C.UTF-8", 1);
          unsetenv("NO_COLOR");
          unsetenv("TMUX");
          unsetenv("COLORTERM");
          unsetenv("QX415_COLORS");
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

  pid_t pid() const { return pty_.pid(); }
  const qx415::testing::VtScreen& screen() const { return pty_.screen(); }
  size_t total() const { return total_; }
  Clock::time_point started() const { return pty_.started_at(); }
  Clock::time_point last_read_at() const { return last_read_at_; }

  [[noreturn]] void Fail(const std::string& what) const {
    std::fprintf(stderr, "bench: %s: %s\nThe screen as the benchmark saw it:\n%s", name_.c_str(),
                 what.c_str(), ScreenDump(screen()).c_str());
    std::exit(1);
  }
  void Expect(bool ok, const std::string& what) const {
    if (!ok) Fail(what);
  }

  // Reads what comes within `timeout_ms`; the time the bytes came, or
  // nothing. Fails when the program has gone.
  std::optional<Clock::time_point> ReadSome(double timeout_ms) {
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

  // Reads until nothing has come for `quiet_ms` after the last byte (or
  // after `since` when nothing comes), at most until `max_ms` after `since`.
  Update Collect(Clock::time_point since, double quiet_ms, double max_ms) {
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

  // Reads until `done` holds for the screen; the time that took, from `since`.
  double WaitFor(const std::function<bool(const qx415::testing::VtScreen&)>& done, const std::string& what,
                 double max_ms, Clock::time_point since) {
    while (!done(screen())) {
      if (MsSince(since) > max_ms) Fail("no " + what + " within " + std::to_string(int(max_ms)) + " ms");
      ReadSome(std::min(20.0, max_ms - MsSince(since)));
    }
    return MsSince(since);
  }
  double WaitForText(const std::string& text, double max_ms) {
    return WaitFor([&](const qx415::testing::VtScreen& s) { return s.Contains(text); }, "\"" + text + "\"",
                   max_ms, Clock::now());
  }

  // The bytes an xterm sends for a key.
  std::string KeyBytes(const std::string& key) const {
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

  // Sends a key and takes the screen update that follows it.
  Measured Press(const std::string& key, double quiet_ms = 40, double max_ms = 3000) {
    const qx415::testing::VtScreen before = screen();
    const auto sent = Clock::now();
    if (!pty_.Send(KeyBytes(key))) Fail("cannot send a key");
    const Update u = Collect(sent, quiet_ms, max_ms);
    return {u.bytes, qx415::testing::LowerBound(before, screen()), u.first_ms, u.last_ms};
  }

  // How the program ended, once it has: for a message.
  std::string ExitStatus() {
    if (!pty_.reaped() && !pty_.WaitExit(2000)) return "";
    const int status = pty_.status();
    if (WIFEXITED(status)) {
      const int code = WEXITSTATUS(status);
      return code == 127 ? " (it could not be started)" : " (exit status " + std::to_string(code) + ")";
    }
    return " (signal " + std::to_string(WTERMSIG(status)) + ")";
  }

  // Waits for the program to end, reading what it writes.
  bool WaitExit(double max_ms) { return pty_.WaitExit(static_cast<int>(max_ms)); }

 private:
  // The program's arguments as execvp takes them, made before the fork.
  static std::vector<char*> Pointers(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    return args;
  }

  std::string name_;
  std::vector<char*> args_;
  qx415::testing::PtyChild pty_;
  size_t total_ = 0;
  size_t last_bytes_ = 0;
  Clock::time_point last_read_at_;
};

// The figures of a running process (CPU time, peak memory) come from
// Linux's /proc; where there is none they are not measured.
bool HaveProc() { return std::ifstream("/proc/self/stat").good(); }

// CPU time the process has used, in seconds: the scheduler's own account
// where there is one (nanoseconds), else the tick counts; NaN when
// neither can be read.
double CpuSeconds(pid_t pid) {
  std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  if (sched >> ns) return ns / 1e9;
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  const size_t name_end = std::getline(f, line) ? line.rfind(')') : std::string::npos;
  if (name_end == std::string::npos) return std::nan("");
  std::istringstream rest(line.substr(name_end + 1));
  std::vector<std::string> fields;
  for (std::string field; rest >> field;) fields.push_back(field);
  if (fields.size() < 13) return std::nan("");
  return (std::stod(fields[11]) + std::stod(fields[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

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

struct Idle {
  double seconds = 0;
  double cpu_percent = 0;
  long wakeups = 0;  // -1: not measured
  size_t bytes = 0;  // what the program wrote meanwhile
  double WakeupsPerSecond() const {
    return wakeups < 0 ? std::nan("") : seconds > 0 ? static_cast<double>(wakeups) / seconds : 0;
  }
};

// Watches the program while nobody types; it has had a while to settle.
Idle MeasureIdle(Child& c, int seconds) {
  c.Collect(Clock::now(), 200, 2000);
  const double cpu_before = CpuSeconds(c.pid());
  const long switches_before = ContextSwitches(c.pid());
  const auto since = Clock::now();
  const Update u = c.Collect(since, seconds * 1000.0 + 1, seconds * 1000.0);
  Idle idle;
  idle.seconds = MsSince(since) / 1000;
  const long switches_after = ContextSwitches(c.pid());
  idle.wakeups = switches_before < 0 || switches_after < 0 ? -1 : switches_after - switches_before;
  idle.cpu_percent = (CpuSeconds(c.pid()) - cpu_before) / idle.seconds * 100;
  idle.bytes = u.bytes;
  return idle;
}

long PeakResidentKb(pid_t pid) { return StatusField(pid, "VmHWM"); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}
double Worst(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// One run of keys: when each key's update began and ended.
struct Latency {
  std::vector<double> first, last;
};

// Keys `a` and `b` in turn, each after the update of the one before has
// been quiet for a while (as a person types).
Latency KeyLatency(Child& c, const std::string& a, const std::string& b, int count) {
  Latency l;
  for (int i = 0; i < count; ++i) {
    const Measured m = c.Press(i % 2 == 0 ? a : b, 40, 1000);
    if (m.bytes == 0) c.Fail("key " + std::to_string(i + 1) + " of the latency run changed nothing");
    l.first.push_back(m.first_ms);
    l.last.push_back(m.last_ms);
  }
  return l;
}

// Start-up and latency of one program over several runs.
struct Runs {
  std::vector<double> startup_ms;
  std::vector<Latency> keys;

  std::vector<double> All(std::vector<double> Latency::*which) const {
    std::vector<double> all;
    for (const Latency& l : keys) all.insert(all.end(), (l.*which).begin(), (l.*which).end());
    return all;
  }
  // Each run's slowest key.
  std::vector<double> RunWorsts() const {
    std::vector<double> worsts;
    for (const Latency& l : keys) worsts.push_back(Worst(l.last));
    return worsts;
  }
};

// Cells changed by the first screen, against an empty terminal.
size_t FirstScreenBound(const qx415::testing::VtScreen& screen) {
  return qx415::testing::LowerBound(qx415::testing::VtScreen(kRows, kCols), screen);
}

// Lines of up to 76 characters, of varied length, as a viewer's text: the
// line numbers first, so that one line of scrolling changes most cells.
class TextLines {
 public:
  std::string Next() {
    static const char* const kWords[] = {"window", "frame", "shadow", "title",  "menu",   "bar",
                                         "list",   "field", "screen", "cursor", "key",    "mouse",
                                         "box",    "zoom",  "pop",    "calc",   "memory", "drive",
                                         "file",   "line",  "page",   "scroll", "text",   "colour"};
    std::string line = std::to_string(++number_) + ":";
    const size_t length = 20 + Random() % 57;
    while (line.size() < length) line += std::string(" ") + kWords[Random() % std::size(kWords)];
    return line.substr(0, 76) + "\r\n";
  }

 private:
  uint32_t Random() { return seed_ = seed_ * 1103515245u + 12345u, (seed_ >> 16) & 0x7FFF; }
  uint32_t seed_ = 12345;
  int number_ = 0;
};

// A text file of 2000 such lines.
void WriteBigFile(const std::string& path) {
  std::ofstream f(path, std::ios::binary);
  TextLines lines;
  for (int i = 0; i < 2000; ++i) f << lines.Next();
}

// A text file of such lines, `bytes` long.
void WriteTextFile(const std::string& path, size_t bytes) {
  std::ofstream f(path, std::ios::binary);
  TextLines lines;
  std::string text;
  while (text.size() < bytes) text += lines.Next();
  text.resize(bytes);
  f << text;
}

// A directory of `entries` empty files, half of them with names DOS takes
// as they are, half with long names that get aliases.
void WriteDirectory(const std::string& dir, int entries) {
  std::filesystem::create_directories(dir);
  for (int i = 0; i < entries; ++i) {
    char name[64];
    if (i % 2 == 0)
      std::snprintf(name, sizeof name, "f%05d.txt", i);
    else
      std::snprintf(name, sizeof name, "long file name %05d.text", i);
    std::ofstream(dir + "/" + name);
  }
}

// A headless run: the processor time it took (user and system: the load
// of other work on the machine does not count), its peak memory, and how
// it ended.
struct HeadlessCost {
  double ms = 0;
  long peak_kb = 0;
  int status = 0;
};

double Ms(const timeval& t) {
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

// Every headless run on one processor, where the system lets a process
// choose: a run that the scheduler moves between processors finds their
// caches cold, the more often the longer it runs, and would look worse
// than linear for it. `cpu` is the benchmark's own at its first run.
int HeadlessProcessor() {
#ifdef __linux__
  static const int cpu = sched_getcpu();
  return cpu;
#else
  return -1;
#endif
}

void StayOn(int cpu) {
#ifdef __linux__
  if (cpu < 0) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  sched_setaffinity(0, sizeof set, &set);
#else
  (void)cpu;
#endif
}

HeadlessCost TimeHeadless(const Options& o, const std::string& drive, const std::string& script,
                          const char* out_path) {
  const int cpu = HeadlessProcessor();
  const pid_t pid = fork();
  if (pid == 0) {
    StayOn(cpu);
    const int out = open(out_path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null_in = open("/dev/null", O_RDONLY);
    if (out < 0 || null_in < 0) _exit(126);
    dup2(null_in, 0);
    dup2(out, 1);
    dup2(out, 2);
    execl(o.headless.c_str(), o.headless.c_str(), "--drive", drive.c_str(), script.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  HeadlessCost run;
  run.ms = Ms(usage.ru_utime) + Ms(usage.ru_stime);
  run.peak_kb = usage.ru_maxrss;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// One run whose screens show that the script ended the program (its last
// screen is the DOS prompt the program started from).
void CheckHeadless(const Options& o, const std::string& drive, const std::string& script) {
  const std::string check = drive + "/../check.out";
  const HeadlessCost first = TimeHeadless(o, drive, script, check.c_str());
  std::ifstream f(check);
  const std::string out((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::filesystem::remove(check);
  const size_t end = out.rfind("--- end");
  if (first.status != 0 || end == std::string::npos || out.find("C:\\>QX415", end) == std::string::npos) {
    std::fprintf(stderr, "bench: %s on %s did not end the program (status %d):\n%s\n", script.c_str(),
                 drive.c_str(), first.status, out.substr(end == std::string::npos ? 0 : end).c_str());
    std::exit(1);
  }
}

// The script's event lines: the first ends the splash, the last ends the
// program from the Demos pull-down; the ones between are the tour.
struct Tour {
  std::string start, body, end;
};

Tour ReadTour(const std::string& path) {
  std::ifstream f(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(f, line);) {
    const size_t hash = line.find('#');
    const std::string events = line.substr(0, hash);
    if (events.find_first_not_of(" \t\r") != std::string::npos) lines.push_back(events);
  }
  if (lines.size() < 3) {
    std::fprintf(stderr, "bench: %s has no tour between its first and last lines\n", path.c_str());
    std::exit(1);
  }
  Tour t{lines.front(), "", lines.back()};
  for (size_t i = 1; i + 1 < lines.size(); ++i) t.body += lines[i] + "\n";
  return t;
}

void WriteScript(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// How time and memory grow with the work: each size's cost above the
// empty case against the one before it.
struct Scaled {
  std::string label;
  double work = 0;
  std::string drive, script;
  HeadlessCost cost;
};

struct Scaling {
  std::string what;
  std::vector<Scaled> sizes;  // the empty case first
};

// Runs of each size: short ones, and the best of them counts.
int HeadlessRuns(const Options& o) { return std::max(2 * o.runs - 1, 5); }

// Each size checked, then run in turn with the others, so that a change
// in the machine's load falls on all of them alike: the least time (what
// the work itself costs; other work only adds to it) and the median peak
// memory.
void MeasureSizes(const Options& o, Scaling& s) {
  for (const Scaled& z : s.sizes) CheckHeadless(o, z.drive, z.script);
  std::vector<std::vector<double>> ms(s.sizes.size()), kb(s.sizes.size());
  for (int run = 0; run < HeadlessRuns(o); ++run)
    for (size_t i = 0; i < s.sizes.size(); ++i) {
      const HeadlessCost r = TimeHeadless(o, s.sizes[i].drive, s.sizes[i].script, "/dev/null");
      ms[i].push_back(r.ms);
      kb[i].push_back(static_cast<double>(r.peak_kb));
    }
  for (size_t i = 0; i < s.sizes.size(); ++i)
    s.sizes[i].cost = {*std::min_element(ms[i].begin(), ms[i].end()), static_cast<long>(Median(kb[i])), 0};
}

// A step is worse than linear when the cost above the empty case grows
// more than 1.25 times as fast as the work, beyond 5 % of the total
// (timing noise); a smaller size's cost counts as at least `floor` (the
// allocator takes memory in steps). The quarter is the machine's: as the
// data outgrows the processor's caches each item costs a little more, even
// the system's own look at a directory entry (about a tenth more from
// 1000 entries to 2000 here); a step that is quadratic grows by the work
// squared.
constexpr double kCacheAllowance = 1.25;

bool SuperLinear(double empty, double a, double b, double work_ratio, double floor) {
  return b - empty > std::max(a - empty, floor) * work_ratio * kCacheAllowance + 0.05 * b;
}

bool OptionsFrom(int argc, char** argv, Options& o) {
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--idle-seconds" || a == "--keys" || a == "--runs") && i + 1 < argc) {
      const int v = std::atoi(argv[++i]);
      if (v <= 0) return false;
      (a == "--keys" ? o.keys : a == "--runs" ? o.runs : o.idle_seconds) = v;
    } else if (a.rfind("--", 0) == 0) {
      return false;
    } else {
      rest.push_back(a);
    }
  }
  if (rest.size() != 3) return false;
  // The programs run in a directory of their own.
  o.qx415 = std::filesystem::absolute(rest[0]).string();
  o.headless = std::filesystem::absolute(rest[1]).string();
  o.tour = std::filesystem::absolute(rest[2]).string();
  return true;
}

// The table.
struct Row {
  std::string what;
  std::string ours, theirs, target;
  bool met = true;
};

std::string Fixed(double v, int decimals) {
  if (std::isnan(v)) return "n/a";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

void PrintBytes(const char* what, const Measured& m, const char* target = "", bool met = true) {
  const double ratio = m.bound ? static_cast<double>(m.bytes) / static_cast<double>(m.bound) : 0;
  std::printf("  %-40s %7zu %7zu %6.2f  %-22s %s\n", what, m.bytes, m.bound, ratio, target,
              *target ? (met ? "met" : "MISSED") : "");
}

void PrintRow(const Row& r) {
  std::printf("  %-40s %10s %10s  %-12s %s\n", r.what.c_str(), r.ours.c_str(), r.theirs.c_str(),
              r.target.c_str(), r.target.empty() ? "" : (r.met ? "met" : "MISSED"));
}

// From just before the fork to the last byte of the burst that completes
// the first screen.
double StartUpMs(Child& c, const std::function<bool(const qx415::testing::VtScreen&)>& complete,
                 const std::string& what) {
  c.WaitFor(complete, what, 5000, c.started());
  c.Collect(Clock::now(), 50, 2000);
  return MsBetween(c.started(), c.last_read_at());
}

bool SplashComplete(const qx415::testing::VtScreen& s) {
  return s.Contains("QX415") && s.Contains("monitor in video mode") && s.Contains("present");
}
constexpr const char* kHelpLine = "Use arrow keys to change selection";

std::optional<std::string> FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string d; std::getline(dirs, d, ':');) {
    const std::string candidate = (d.empty() ? "." : d) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

std::vector<std::string> DialogMenu(const std::string& dialog) {
  std::vector<std::string> args = {dialog, "--menu", "Choose an item", "20", "50", "10"};
  for (int i = 1; i <= 10; ++i) {
    args.push_back(std::to_string(i));
    args.push_back("Item number " + std::to_string(i));
  }
  return args;
}

bool DialogComplete(const qx415::testing::VtScreen& s) {
  return s.Contains("Item number 10") && s.Contains("Cancel");
}

// qx415 with a mouse: the splash, the bar and a pull-down, a prompt, the
// file viewer, the banner.
struct QxSession {
  double startup_ms = 0, splash_ms = 0, banner_ms = 0;
  Measured first, bar_move, pull_open, pull_move, pull_close, viewer_open, scroll;
  Idle menu, prompt, viewer;
  long peak_kb = 0;
};

// The places where the program waits for a key: the bar, the Frames
// prompt and the file viewer on BIG.TXT, each watched while idle.
struct IdlePlaces {
  Idle menu, prompt, viewer;
};

void GoToPrompt(Child& q) {
  q.Press("Home");
  q.Press("Enter", 100, 5000);
  q.WaitForText("Press any key to continue", 10000);
}

void LeavePromptAndOpenViewer(Child& q) {
  q.Press("Space", 100);
  q.WaitForText(kHelpLine, 5000);
  q.Press("d", 100);
  q.WaitForText("List / File Window", 3000);
  q.Press("l", 100);
  q.WaitForText("Enter a Text File Name to Display", 3000);
  for (char ch : std::string("BIG.TXT")) q.Press(std::string(1, ch), 20, 500);
}

QxSession MeasureQx415(const Options& o, const std::string& dir) {
  QxSession f;
  Child q("qx415", {o.qx415}, dir);
  f.startup_ms = StartUpMs(q, SplashComplete, "splash screen");
  f.first = {q.total(), FirstScreenBound(q.screen())};
  const auto splash_shown = q.last_read_at();
  q.WaitForText(kHelpLine, 5000);
  f.splash_ms = MsBetween(splash_shown, q.last_read_at());
  q.Collect(Clock::now(), 100, 1000);

  const qx415::testing::Look titles = q.screen().At(1, 23).look;
  f.bar_move = q.Press("Right");
  q.Expect(q.screen().At(1, 23).look != titles, "Right did not move the bar's highlight to Titles");
  q.Press("Right");
  f.pull_open = q.Press("Enter", 60);
  q.Expect(q.screen().Contains("Reattribute"), "Enter on Shadows did not open its pull-down");
  f.pull_move = q.Press("Down");
  q.Expect(f.pull_move.bytes > 0, "Down did not move the pull-down's highlight");
  f.pull_close = q.Press("Esc", 100);  // after the escape delay
  q.Expect(!q.screen().Contains("Reattribute"), "Esc did not close the pull-down");
  f.menu = MeasureIdle(q, o.idle_seconds);

  GoToPrompt(q);
  f.prompt = MeasureIdle(q, o.idle_seconds);
  LeavePromptAndOpenViewer(q);
  f.viewer_open = q.Press("Enter", 100, 5000);
  q.Expect(q.screen().Contains("LIST DEMO") && q.screen().Contains("BIG.TXT"),
           "the file viewer did not open BIG.TXT");
  for (int i = 0; i < 22; ++i) q.Press("Down", 20, 500);
  const std::string top_line = q.screen().Row(2);
  f.scroll = q.Press("Down");
  q.Expect(q.screen().Row(2) != top_line, "the 23rd Down did not scroll the viewer");
  f.viewer = MeasureIdle(q, o.idle_seconds);
  f.peak_kb = PeakResidentKb(q.pid());
  q.Press("Esc", 100);
  q.Press("Esc", 100);
  q.Press("Esc", 100);
  q.Expect(q.screen().Contains("Q X") && q.screen().Contains("4 1 5"),
           "Esc on the bar did not show the banner");
  const auto banner_shown = q.last_read_at();
  q.Expect(q.WaitExit(8000), "the program did not end after its banner");
  f.banner_ms = MsSince(banner_shown);
  return f;
}

// The same places on a terminal that reports no mouse: there the key
// reader tests only the keyboard.
IdlePlaces MeasureQx415WithoutMouse(const Options& o, const std::string& dir) {
  IdlePlaces p;
  Child q("qx415 (TERM=ansi)", {o.qx415}, dir, "ansi");
  q.WaitFor([](const qx415::testing::VtScreen& s) { return s.Contains("No mouse present"); }, "splash screen",
            5000, q.started());
  q.WaitForText(kHelpLine, 5000);
  p.menu = MeasureIdle(q, o.idle_seconds);
  GoToPrompt(q);
  p.prompt = MeasureIdle(q, o.idle_seconds);
  LeavePromptAndOpenViewer(q);
  q.Press("Enter", 100, 5000);
  q.Expect(q.screen().Contains("LIST DEMO"), "the file viewer did not open BIG.TXT");
  p.viewer = MeasureIdle(q, o.idle_seconds);
  return p;
}

// One run of keys: both programs at their menus (qx415's splash ended by
// a key), each given keys in turn in short blocks, so that a spell of
// load on the machine falls on both alike. Their start-ups count too.
void MeasureKeysInTurn(const Options& o, const std::optional<std::string>& dialog, const std::string& dir,
                       Runs& qx_runs, Runs& dialog_runs) {
  Child q("qx415", {o.qx415}, dir);
  qx_runs.startup_ms.push_back(StartUpMs(q, SplashComplete, "splash screen"));
  q.Press("Space", 100);
  q.WaitForText(kHelpLine, 5000);
  q.Collect(Clock::now(), 100, 1000);
  std::optional<Child> d;
  if (dialog) {
    d.emplace("dialog", DialogMenu(*dialog), dir);
    dialog_runs.startup_ms.push_back(StartUpMs(*d, DialogComplete, "menu"));
  }
  constexpr int kBlock = 20;  // even: each block leaves the highlight where it found it
  Latency ours, theirs;
  const auto append = [](Latency& to, const Latency& from) {
    to.first.insert(to.first.end(), from.first.begin(), from.first.end());
    to.last.insert(to.last.end(), from.last.begin(), from.last.end());
  };
  for (int done = 0; done < o.keys; done += kBlock) {
    const int n = std::min(kBlock, o.keys - done);
    append(ours, KeyLatency(q, "Right", "Left", n));
    if (d) append(theirs, KeyLatency(*d, "Down", "Up", n));
  }
  qx_runs.keys.push_back(ours);
  if (d) dialog_runs.keys.push_back(theirs);
}

double StartOnce(const std::string& name, const std::vector<std::string>& argv, const std::string& dir,
                 bool (*complete)(const qx415::testing::VtScreen&), const std::string& what) {
  Child c(name, argv, dir);
  return StartUpMs(c, complete, what);
}

struct DialogSession {
  Measured first, move;
  Idle idle;
};

DialogSession MeasureDialog(const Options& o, const std::string& dialog, const std::string& dir, Runs& runs) {
  Child d("dialog", DialogMenu(dialog), dir);
  DialogSession f;
  runs.startup_ms.push_back(StartUpMs(d, DialogComplete, "menu"));
  f.first = {d.total(), FirstScreenBound(d.screen())};
  f.move = d.Press("Down", 60);
  d.Expect(f.move.bytes > 0, "Down did not move the highlight");
  d.Press("Up", 60);
  f.idle = MeasureIdle(d, o.idle_seconds);
  d.Press("Esc", 100, 3000);
  d.Expect(d.WaitExit(5000), "dialog did not end after Esc");
  return f;
}

// The same updates at each colour depth the terminal may get.
struct DepthFigures {
  const char* what;
  Measured first, bar_move, pull_open;
};

DepthFigures MeasureDepth(const Options& o, const std::string& dir, const char* what, const Child::Env& env) {
  Child q(std::string("qx415 (") + what + ")", {o.qx415}, dir, "xterm-256color", env);
  q.WaitFor(SplashComplete, "splash screen", 5000, q.started());
  q.Collect(Clock::now(), 50, 2000);
  DepthFigures f{what, {q.total(), FirstScreenBound(q.screen())}, {}, {}};
  q.Press("Space", 100);
  q.WaitForText(kHelpLine, 5000);
  q.Collect(Clock::now(), 100, 1000);
  f.bar_move = q.Press("Right");
  q.Press("Right");
  f.pull_open = q.Press("Enter", 60);
  q.Expect(q.screen().Contains("Reattribute"), "Enter on Shadows did not open its pull-down");
  return f;
}

// The headless runner on growing work.
std::vector<Scaling> MeasureScaling(const Options& o, const std::string& dir) {
  std::vector<Scaling> out;
  const Tour tour = ReadTour(o.tour);
  // After a tour the Demos pull-down is open: Esc and Home bring the bar
  // back to Frames, where the tour starts.
  const auto tours = [&](int n) {
    std::string s = tour.start + "\n";
    for (int i = 0; i < n; ++i) s += tour.body + (i + 1 < n ? "Esc Home\n" : "");
    return s + tour.end + "\n";
  };
  Scaling t{"headless tour of every demonstration", {}};
  for (int n : {0, 1, 10, 100}) {
    const std::string script = dir + "/tour" + std::to_string(n) + ".script";
    WriteScript(script, tours(n));
    t.sizes.push_back({n == 0 ? "none" : std::to_string(n) + "x", double(n), dir + "/drive", script, {}});
  }
  MeasureSizes(o, t);
  out.push_back(t);

  // Each opened many times, so that its own cost stands well above the
  // runner's start: the picker (its files, then its directories) from the
  // Demos pull-down, scrolled to its end, and the viewer.
  constexpr int kOpenings = 30;
  const std::string open_demos = tour.start + "\nRight Right Right Enter\n";
  std::string picks = open_demos, views = open_demos;
  for (int i = 0; i < kOpenings; ++i) {
    picks += "\"l\" Enter End Esc\n";
    views += "\"l\" \"v.txt\" Enter End Esc\n";
  }
  WriteScript(dir + "/picker.script", picks + tour.end + "\n");
  WriteScript(dir + "/viewer.script", views + tour.end + "\n");
  Scaling p{"directory picker, opened " + std::to_string(kOpenings) + " times", {}};
  for (int n : {0, 100, 1000, 2000}) {
    const std::string drive = dir + "/picker" + std::to_string(n);
    WriteDirectory(drive, n);
    p.sizes.push_back(
        {n == 0 ? "none" : std::to_string(n) + " entries", double(n), drive, dir + "/picker.script", {}});
  }
  MeasureSizes(o, p);
  out.push_back(p);

  Scaling v{"file viewer, opened " + std::to_string(kOpenings) + " times", {}};
  for (const auto& [label, bytes] : {std::pair{"empty", size_t{0}},
                                     {"100 KB", size_t{100'000}},
                                     {"1 MB", size_t{1'000'000}},
                                     {"10 MB", size_t{10'000'000}}}) {
    const std::string drive = dir + "/viewer" + std::to_string(bytes);
    std::filesystem::create_directories(drive);
    WriteTextFile(drive + "/V.TXT", bytes);
    v.sizes.push_back({label, double(bytes), drive, dir + "/viewer.script", {}});
  }
  MeasureSizes(o, v);
  out.push_back(v);
  return out;
}

}  // namespace

// Everything one run of the benchmark measured.
struct Figures {
  QxSession qx;
  IdlePlaces plain;
  std::optional<DialogSession> dlg;
  Runs qx_runs, dialog_runs;
  std::vector<Scaling> scaling;
  std::vector<DepthFigures> depths;
};

// A session of each program measures everything but the keys; then runs
// of keys, and starts, each program's in turn with the other's so that
// the machine's load falls on both alike.
Figures MeasureAll(const Options& o, const std::string& dir, const std::optional<std::string>& dialog) {
  Figures f;
  const double key_s = o.keys * 0.042;
  std::fprintf(stderr, "bench: running qx415 (about %d s)...\n", 3 * o.idle_seconds + 20);
  f.qx = MeasureQx415(o, dir);
  f.qx_runs.startup_ms.push_back(f.qx.startup_ms);
  std::fprintf(stderr, "bench: running qx415 without a mouse (about %d s)...\n", 3 * o.idle_seconds + 10);
  f.plain = MeasureQx415WithoutMouse(o, dir);
  if (dialog) {
    std::fprintf(stderr, "bench: running dialog (about %d s)...\n", o.idle_seconds + 3);
    f.dlg = MeasureDialog(o, *dialog, dir, f.dialog_runs);
  }
  for (int run = 1; run <= o.runs; ++run) {
    std::fprintf(stderr, "bench: keys, run %d of %d (about %.0f s)...\n", run, o.runs,
                 (dialog ? 2 : 1) * key_s + 3);
    MeasureKeysInTurn(o, dialog, dir, f.qx_runs, f.dialog_runs);
  }
  // A start takes a few milliseconds, which the machine's other work
  // easily doubles: more of them, again in turn.
  const size_t starts = 4 * size_t(o.runs) + 1;
  std::fprintf(stderr, "bench: %zu starts of each program...\n", starts);
  while (f.qx_runs.startup_ms.size() < starts) {
    f.qx_runs.startup_ms.push_back(StartOnce("qx415", {o.qx415}, dir, SplashComplete, "splash screen"));
    if (dialog)
      f.dialog_runs.startup_ms.push_back(
          StartOnce("dialog", DialogMenu(*dialog), dir, DialogComplete, "menu"));
  }
  std::fprintf(stderr, "bench: timing the headless runner...\n");
  f.scaling = MeasureScaling(o, dir);
  std::fprintf(stderr, "bench: running qx415 at each colour depth (about 10 s)...\n");
  f.depths = {
      MeasureDepth(o, dir, "theme's 16, QX415_COLORS=theme", {{"QX415_COLORS", "theme"}}),
      MeasureDepth(o, dir, "256, xterm-256color", {}),
      MeasureDepth(o, dir, "24-bit, COLORTERM=truecolor", {{"COLORTERM", "truecolor"}}),
  };
  return f;
}

// The table, part by part; each part counts the targets it missed.
class Report {
 public:
  Report(const Options& o, const Figures& f) : o(o), f(f), dlg(f.dlg), proc(HaveProc()) {}

  const Options& o;
  const Figures& f;
  const std::optional<DialogSession>& dlg;
  const bool proc;
  int missed = 0;

  bool Mark(bool met) {
    if (!met) ++missed;
    return met;
  }
  // dialog's figure, or a dash where it is not installed.
  std::string Theirs(double v, int decimals) const { return dlg ? Fixed(v, decimals) : std::string("-"); }
  bool BelowDialog(double ours, double dialogs) const { return !dlg || ours < dialogs; }
  // Where the programs were left idle.
  std::vector<std::pair<std::string, const Idle*>> IdlePlaces() const {
    return {{"main menu", &f.qx.menu},
            {"press-any-key prompt", &f.qx.prompt},
            {"file viewer", &f.qx.viewer},
            {"main menu, no mouse (TERM=ansi)", &f.plain.menu},
            {"prompt, no mouse", &f.plain.prompt},
            {"file viewer, no mouse", &f.plain.viewer}};
  }
};

void PrintUpdateBytes(Report& r) {
  const QxSession& qx = r.f.qx;
  auto within = [&](const Measured& m) {
    return m.bound > 0 && m.bytes * 2 <= m.bound * 3 && (!r.dlg || m.bytes < r.dlg->move.bytes);
  };
  std::printf("  %-40s %7s %7s %6s  %s\n", "bytes sent for one screen update", "bytes", "bound", "ratio",
              "target");
  PrintBytes("qx415: first full screen (splash)", qx.first);
  PrintBytes("qx415: highlight move on the bar", qx.bar_move, "<= 1.5 bound, < dialog",
             r.Mark(within(qx.bar_move)));
  PrintBytes("qx415: highlight move in a pull-down", qx.pull_move, "<= 1.5 bound, < dialog",
             r.Mark(within(qx.pull_move)));
  PrintBytes("qx415: open a pull-down", qx.pull_open);
  PrintBytes("qx415: close a pull-down", qx.pull_close);
  PrintBytes("qx415: full-screen window (file viewer)", qx.viewer_open);
  PrintBytes("qx415: one line of scrolling (viewer)", qx.scroll);
  if (r.dlg) {
    PrintBytes("dialog: first full screen", r.dlg->first);
    PrintBytes("dialog: highlight move in the menu", r.dlg->move);
  } else {
    std::printf("  dialog is not installed: its column is empty\n");
  }
}

void PrintBytesByDepth(Report& r) {
  std::printf("\n  %-40s %7s %7s %6s\n", "bytes per update by colour depth", "bytes", "bound", "ratio");
  for (const DepthFigures& d : r.f.depths) {
    std::printf("  %s\n", d.what);
    PrintBytes("  first full screen (splash)", d.first);
    PrintBytes("  highlight move on the bar", d.bar_move);
    PrintBytes("  open a pull-down", d.pull_open);
  }
}

void PrintStartUp(Report& r) {
  const Runs &qx_runs = r.f.qx_runs, &dialog_runs = r.f.dialog_runs;
  std::printf("\n  %-40s %10s %10s  %s\n", "start-up to the full first screen (ms)", "qx415", "dialog",
              "target");
  std::printf("  (%zu starts of each program, taken in turn)\n", qx_runs.startup_ms.size());
  const double qx_start = Median(qx_runs.startup_ms), dialog_start = Median(dialog_runs.startup_ms);
  PrintRow({"median", Fixed(qx_start, 2), r.Theirs(dialog_start, 2), "< dialog",
            r.Mark(r.BelowDialog(qx_start, dialog_start))});
  PrintRow(
      {"worst", Fixed(Worst(qx_runs.startup_ms), 2), r.Theirs(Worst(dialog_runs.startup_ms), 2), "", true});
}

void PrintKeyLatency(Report& r) {
  const Runs &qx_runs = r.f.qx_runs, &dialog_runs = r.f.dialog_runs;
  std::printf("\n  %-40s %10s %10s  %s\n", "key to screen update (ms)", "qx415", "dialog", "target");
  std::printf("  (%d runs of %d keys to each program, in blocks of 20 taken in turn)\n", r.o.runs, r.o.keys);
  const auto first_all = &Latency::first, last_all = &Latency::last;
  PrintRow({"to first byte, median", Fixed(Median(qx_runs.All(first_all)), 3),
            r.Theirs(Median(dialog_runs.All(first_all)), 3), "", true});
  const double qx_last = Median(qx_runs.All(last_all));
  PrintRow({"to last byte, median", Fixed(qx_last, 3), r.Theirs(Median(dialog_runs.All(last_all)), 3), "< 1",
            r.Mark(qx_last < 1)});
  const double qx_worst = Median(qx_runs.RunWorsts()), dialog_worst = Median(dialog_runs.RunWorsts());
  PrintRow({"slowest key of a run, median of runs", Fixed(qx_worst, 3), r.Theirs(dialog_worst, 3), "< dialog",
            r.Mark(r.BelowDialog(qx_worst, dialog_worst))});
  PrintRow({"slowest key of all runs", Fixed(Worst(qx_runs.RunWorsts()), 3),
            r.Theirs(Worst(dialog_runs.RunWorsts()), 3), "", true});
}

void PrintIdle(Report& r) {
  const Idle* dialog_idle = r.dlg ? &r.dlg->idle : nullptr;
  std::printf("\n  %-40s %10s %10s  %s\n",
              ("wake-ups per second, idle " + std::to_string(r.o.idle_seconds) + " s").c_str(), "qx415",
              "dialog", "target");
  for (const auto& [where, idle] : r.IdlePlaces())
    PrintRow({where, Fixed(idle->WakeupsPerSecond(), 2),
              idle == &r.f.qx.menu ? r.Theirs(dialog_idle ? dialog_idle->WakeupsPerSecond() : 0, 2) : "-",
              "0", r.Mark(!r.proc || idle->wakeups == 0)});
  std::printf("\n  %-40s %10s %10s  %s\n", "idle CPU (% of a core)", "qx415", "dialog", "target");
  for (const auto& [where, idle] : r.IdlePlaces())
    PrintRow({where, Fixed(idle->cpu_percent, 4),
              idle == &r.f.qx.menu ? r.Theirs(dialog_idle ? dialog_idle->cpu_percent : 0, 4) : "-", "< 0.01",
              r.Mark(!r.proc || idle->cpu_percent < 0.01)});
}

// Waits that must keep to the wall clock, however long the program idled.
void PrintWallWaits(Report& r) {
  std::printf("\n  %-40s %10s %10s  %s\n", "waits in wall time (ms)", "qx415", "", "target");
  PrintRow({"splash screen, 25001 polls", Fixed(r.f.qx.splash_ms, 1), "", "2500 +- 50",
            r.Mark(std::abs(r.f.qx.splash_ms - 2500) <= 50)});
  PrintRow({"closing banner, Pause(3000)", Fixed(r.f.qx.banner_ms, 1), "", "3000 +- 50",
            r.Mark(std::abs(r.f.qx.banner_ms - 3000) <= 50)});
}

void PrintMemory(Report& r) {
  const long peak_kb = r.f.qx.peak_kb;
  std::printf("\n  %-40s %10s %10s  %s\n", "other", "qx415", "dialog", "target");
  PrintRow({"peak memory, 2000-line file (KB)", r.proc ? std::to_string(peak_kb) : "n/a", "-", "< 8192",
            r.Mark(!r.proc || (peak_kb > 0 && peak_kb < 8192))});
}

void PrintHeadlessGrowth(Report& r) {
  std::printf("\n  %-40s %10s %10s %8s %8s  %s\n", "how the headless runner's cost grows", "CPU ms",
              "peak KB", "ms x", "KB x", "target");
  for (const Scaling& s : r.f.scaling) {
    std::printf("  %s (best of %d runs)\n", s.what.c_str(), HeadlessRuns(r.o));
    const HeadlessCost& empty = s.sizes.front().cost;
    for (size_t i = 0; i < s.sizes.size(); ++i) {
      const Scaled& z = s.sizes[i];
      if (i < 2) {  // the empty case and the first size: nothing to grow from
        std::printf("    %-38s %10.1f %10ld\n", z.label.c_str(), z.cost.ms, z.cost.peak_kb);
        continue;
      }
      const Scaled& before = s.sizes[i - 1];
      const double work = z.work / before.work;
      // "-" where the size before cost no more than the empty case.
      const auto growth = [](double empty, double a, double b) {
        return a > empty ? Fixed((b - empty) / (a - empty), 1) + "x" : std::string("-");
      };
      const bool linear =
          !SuperLinear(empty.ms, before.cost.ms, z.cost.ms, work, 1) &&
          !SuperLinear(double(empty.peak_kb), double(before.cost.peak_kb), double(z.cost.peak_kb), work, 256);
      char target[32];
      std::snprintf(target, sizeof target, "<= %gx", work * kCacheAllowance);
      std::printf("    %-38s %10.1f %10ld %8s %8s  %-16s %s\n", z.label.c_str(), z.cost.ms, z.cost.peak_kb,
                  growth(empty.ms, before.cost.ms, z.cost.ms).c_str(),
                  growth(double(empty.peak_kb), double(before.cost.peak_kb), double(z.cost.peak_kb)).c_str(),
                  target, r.Mark(linear) ? "met" : "MISSED");
    }
  }
}

void PrintNotes(Report& r) {
  for (const auto& [where, idle] : r.IdlePlaces())
    if (idle->bytes > 0)
      std::printf("  note: qx415 wrote %zu bytes while idle in the %s\n", idle->bytes, where.c_str());
  if (!r.proc)
    std::printf("  note: this system has no /proc: wake-ups, idle CPU and peak memory are not measured\n");
}

void PrintVerdict(Report& r) {
  std::printf("\n  %s\n", r.missed == 0 ? "Every target is met."
                                        : (std::to_string(r.missed) + " target(s) missed.").c_str());
  std::printf(
      "  (The bound: the changed cells' glyphs in UTF-8, one cursor move per run of changed\n"
      "  cells, the shortest colour change where the look changes. Wake-ups: the scheduler's\n"
      "  context switches of the process. ms x, KB x: how much the cost above the empty case\n"
      "  grew from the size before; the target is the work's growth and a quarter for the\n"
      "  processor's caches, beyond 5 %% of the total (1 ms and 256 KB at least).\n"
      "  Timings are wall time on this machine, the headless runner's its processor time on\n"
      "  one processor; CI does not judge them.)\n");
}

// The table's parts, in order.
constexpr void (*kTable[])(Report&) = {PrintUpdateBytes, PrintBytesByDepth, PrintStartUp, PrintKeyLatency,
                                       PrintIdle,        PrintWallWaits,    PrintMemory,  PrintHeadlessGrowth,
                                       PrintNotes,       PrintVerdict};

int main(int argc, char** argv) {
  Options o;
  if (!OptionsFrom(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: %s [--idle-seconds N] [--keys N] [--runs N] QX415 QX415-HEADLESS TOUR-SCRIPT\n",
                 argv[0]);
    return 2;
  }
  o.keys += o.keys % 2;  // an even count leaves each program's highlight where it started
  char dir_template[] = "/tmp/QXBXXXXXX";
  if (mkdtemp(dir_template) == nullptr) {
    std::perror("bench: mkdtemp");
    return 1;
  }
  const std::string dir = dir_template;
  // A run that stops at a screen it did not expect leaves nothing behind.
  static std::string g_work_dir;
  g_work_dir = dir;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(g_work_dir, ignored);
  });
  WriteBigFile(dir + "/BIG.TXT");
  std::filesystem::create_directories(dir + "/drive");
  WriteBigFile(dir + "/drive/BIG.TXT");
  const std::optional<std::string> dialog = FindOnPath("dialog");
  const Figures figures = MeasureAll(o, dir, dialog);
  std::filesystem::remove_all(dir);

  std::printf("QX415 terminal benchmark: %d x %d pseudo-terminal, TERM=xterm-256color, C.UTF-8\n\n", kCols,
              kRows);
  Report report(o, figures);
  for (const auto part : kTable) part(report);
  return 0;
}
