// The terminal benchmark. Runs qx415 and, beside it, `dialog --menu` in
// pseudo-terminals of 80 x 25 with TERM=xterm-256color, answers keys as an
// xterm would (ESC O x for cursor keys while the program has asked for
// application cursor mode), follows the screen with a small emulator and
// prints one table: bytes per screen update against their lower bound,
// key-to-screen latency, idle CPU (also on a terminal without a mouse,
// TERM=ansi), how long the splash wait and a pause last, start-up time,
// peak memory and the headless runner's time for a tour of every
// demonstration. It stops with a message and the screen it saw when a
// program does not reach a screen it expects.
//
// Usage: qx415_bench [--idle-seconds N] [--keys N] QX415 QX415-HEADLESS TOUR-SCRIPT

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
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

#include "support/pseudo_terminal.h"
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
  std::string qx415, headless, tour;
};

std::string ScreenDump(const qx415::testing::VtScreen& s) {
  std::string out;
  for (int r = 0; r < s.rows(); ++r) out += "  |" + s.RowText(r) + "|\n";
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

// A program in a pseudo-terminal, with the screen it has drawn.
class Child {
 public:
  Child(const std::string& name, const std::vector<std::string>& argv, const std::string& cwd,
        const char* term = "xterm-256color")
      : name_(name), screen_(kRows, kCols) {
    winsize ws{};
    ws.ws_row = kRows;
    ws.ws_col = kCols;
    started_ = Clock::now();
    pid_ = forkpty(&fd_, nullptr, nullptr, &ws);
    if (pid_ < 0) {
      std::perror("bench: forkpty");
      std::exit(1);
    }
    if (pid_ == 0) {
      setenv("TERM", term, 1);
      setenv("LANG", "C.UTF-8", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      unsetenv("NO_COLOR");
      unsetenv("TMUX");
      if (chdir(cwd.c_str()) != 0) _exit(126);
      std::vector<char*> args;
      for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
  }
  ~Child() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  const qx415::testing::VtScreen& screen() const { return screen_; }
  size_t total() const { return total_; }
  Clock::time_point started() const { return started_; }
  Clock::time_point last_read_at() const { return last_read_at_; }

  [[noreturn]] void Fail(const std::string& what) const {
    std::fprintf(stderr, "bench: %s: %s\nThe screen as the benchmark saw it:\n%s", name_.c_str(), what.c_str(),
                 ScreenDump(screen_).c_str());
    std::exit(1);
  }
  void Expect(bool ok, const std::string& what) const {
    if (!ok) Fail(what);
  }

  // Reads what comes within `timeout_ms`; the time the bytes came, or
  // nothing. Fails when the program has gone.
  std::optional<Clock::time_point> ReadSome(double timeout_ms) {
    pollfd p{fd_, POLLIN, 0};
    // Rounded up to poll's milliseconds: the bytes' times are taken when
    // they come, whatever the time-out.
    const int n = poll(&p, 1, static_cast<int>(std::ceil(std::clamp(timeout_ms, 0.0, 1e9))));
    if (n < 0 && errno == EINTR) return std::nullopt;
    if (n <= 0) return std::nullopt;
    char buf[65536];
    const ssize_t got = read(fd_, buf, sizeof buf);
    const auto at = Clock::now();
    if (got <= 0) Fail("the program ended unexpectedly" + ExitStatus());
    total_ += static_cast<size_t>(got);
    screen_.Feed(std::string(buf, static_cast<size_t>(got)));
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
    while (!done(screen_)) {
      if (MsSince(since) > max_ms) Fail("no " + what + " within " + std::to_string(int(max_ms)) + " ms");
      ReadSome(std::min(20.0, max_ms - MsSince(since)));
    }
    return MsSince(since);
  }
  double WaitForText(const std::string& text, double max_ms) {
    return WaitFor([&](const qx415::testing::VtScreen& s) { return s.Contains(text); }, "\"" + text + "\"", max_ms,
                   Clock::now());
  }

  // The bytes an xterm sends for a key.
  std::string KeyBytes(const std::string& key) const {
    const std::string cursor = screen_.application_cursor() ? "\x1bO" : "\x1b[";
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
    const qx415::testing::VtScreen before = screen_;
    const std::string bytes = KeyBytes(key);
    const auto sent = Clock::now();
    if (write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) Fail("cannot send a key");
    const Update u = Collect(sent, quiet_ms, max_ms);
    return {u.bytes, qx415::testing::LowerBound(before, screen_), u.first_ms, u.last_ms};
  }

  // Waits for the program to end, reading what it writes.
  // How the program ended, once it has: for a message.
  std::string ExitStatus() {
    int status = 0;
    if (reaped_ || waitpid(pid_, &status, 0) != pid_) return "";
    reaped_ = true;
    if (WIFEXITED(status)) {
      const int code = WEXITSTATUS(status);
      return code == 127 ? " (it could not be started)" : " (exit status " + std::to_string(code) + ")";
    }
    return " (signal " + std::to_string(WTERMSIG(status)) + ")";
  }

  bool WaitExit(double max_ms) {
    const auto since = Clock::now();
    while (MsSince(since) < max_ms) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped_ = true;
        return true;
      }
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) {
        char buf[65536];
        if (read(fd_, buf, sizeof buf) <= 0) continue;  // the terminal closed: the exit follows
      }
    }
    return false;
  }

 private:
  std::string name_;
  pid_t pid_ = -1;
  int fd_ = -1;
  bool reaped_ = false;
  qx415::testing::VtScreen screen_;
  size_t total_ = 0;
  size_t last_bytes_ = 0;
  Clock::time_point started_, last_read_at_;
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

struct Idle {
  double cpu_percent = 0;
  size_t bytes = 0;  // what the program wrote meanwhile
};

Idle IdleCpu(Child& c, int seconds) {
  const double before = CpuSeconds(c.pid());
  const auto since = Clock::now();
  const Update u = c.Collect(since, seconds * 1000.0 + 1, seconds * 1000.0);
  const double wall = MsSince(since) / 1000;
  return {(CpuSeconds(c.pid()) - before) / wall * 100, u.bytes};
}

long PeakResidentKb(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(f, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

struct Latency {
  double first_median = 0, first_worst = 0, last_median = 0, last_worst = 0;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Keys `a` and `b` in turn, each after the update of the one before has
// been quiet for a while (as a person types).
Latency KeyLatency(Child& c, const std::string& a, const std::string& b, int count) {
  std::vector<double> first, last;
  for (int i = 0; i < count; ++i) {
    const Measured m = c.Press(i % 2 == 0 ? a : b, 40, 1000);
    if (m.bytes == 0) c.Fail("key " + std::to_string(i + 1) + " of the latency run changed nothing");
    first.push_back(m.first_ms);
    last.push_back(m.last_ms);
  }
  return {Median(first), *std::max_element(first.begin(), first.end()), Median(last),
          *std::max_element(last.begin(), last.end())};
}

// Cells changed by the first screen, against an empty terminal.
size_t FirstScreenBound(const qx415::testing::VtScreen& screen) { return qx415::testing::LowerBound(qx415::testing::VtScreen(kRows, kCols), screen); }

// A text file of 2000 varied lines of up to 76 characters, so that one
// line of scrolling changes most of the viewer's cells.
void WriteBigFile(const std::string& path) {
  static const char* const kWords[] = {"window", "frame",  "shadow", "title",   "menu",   "bar",
                                       "list",   "field",  "screen", "cursor",  "key",    "mouse",
                                       "box",    "zoom",   "pop",    "calc",    "memory", "drive",
                                       "file",   "line",   "page",   "scroll",  "text",   "colour"};
  std::ofstream f(path, std::ios::binary);
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int i = 1; i <= 2000; ++i) {
    std::string line = std::to_string(i) + ":";
    const size_t length = 20 + next() % 57;
    while (line.size() < length) line += std::string(" ") + kWords[next() % std::size(kWords)];
    f << line.substr(0, 76) << "\r\n";
  }
}

struct HeadlessTour {
  double median_ms = 0, min_ms = 0, max_ms = 0;
};

int RunHeadless(const Options& o, const std::string& drive, const char* out_path) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(out_path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null_in = open("/dev/null", O_RDONLY);
    if (out < 0 || null_in < 0) _exit(126);
    dup2(null_in, 0);
    dup2(out, 1);
    dup2(out, 2);
    execl(o.headless.c_str(), o.headless.c_str(), "--drive", drive.c_str(), o.tour.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// One checked run (the tour must end the program: its last screen is the
// DOS prompt the program started from), then timed runs.
HeadlessTour TimeHeadlessTour(const Options& o, const std::string& drive) {
  const std::string check = drive + "/tour.out";
  const int status = RunHeadless(o, drive, check.c_str());
  std::ifstream f(check);
  const std::string out((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::filesystem::remove(check);
  const size_t end = out.rfind("--- end");
  if (status != 0 || end == std::string::npos || out.find("C:\\>QX415", end) == std::string::npos) {
    std::fprintf(stderr, "bench: the headless tour did not end the program (status %d):\n%s\n", status,
                 out.substr(end == std::string::npos ? 0 : end).c_str());
    std::exit(1);
  }
  std::vector<double> times;
  for (int i = 0; i < 11; ++i) {
    const auto t0 = Clock::now();
    RunHeadless(o, drive, "/dev/null");
    times.push_back(MsSince(t0));
  }
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.front(), times.back()};
}

bool OptionsFrom(int argc, char** argv, Options& o) {
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--idle-seconds" || a == "--keys") && i + 1 < argc) {
      const int v = std::atoi(argv[++i]);
      if (v <= 0) return false;
      (a == "--keys" ? o.keys : o.idle_seconds) = v;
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
  std::printf("  %-40s %10s %10s  %-12s %s\n", r.what.c_str(), r.ours.c_str(), r.theirs.c_str(), r.target.c_str(),
              r.target.empty() ? "" : (r.met ? "met" : "MISSED"));
}


// From just before the fork to the last byte of the burst that completes
// the first screen.
double StartUpMs(Child& c, const std::function<bool(const qx415::testing::VtScreen&)>& complete, const std::string& what) {
  c.WaitFor(complete, what, 5000, c.started());
  c.Collect(Clock::now(), 50, 2000);
  return MsBetween(c.started(), c.last_read_at());
}

std::optional<std::string> FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string d; std::getline(dirs, d, ':');) {
    const std::string candidate = (d.empty() ? "." : d) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

struct DialogFigures {
  double startup_ms = 0;
  Measured first, move;
  Latency latency;
  Idle idle;
};

std::optional<DialogFigures> MeasureDialog(const Options& o, const std::string& dir) {
  const std::optional<std::string> dialog = FindOnPath("dialog");
  if (!dialog) return std::nullopt;
  std::vector<std::string> args = {*dialog, "--menu", "Choose an item", "20", "50", "10"};
  for (int i = 1; i <= 10; ++i) {
    args.push_back(std::to_string(i));
    args.push_back("Item number " + std::to_string(i));
  }
  Child d("dialog", args, dir);
  DialogFigures f;
  f.startup_ms = StartUpMs(
      d, [](const qx415::testing::VtScreen& s) { return s.Contains("Item number 10") && s.Contains("Cancel"); },
      "menu");
  f.first = {d.total(), FirstScreenBound(d.screen())};
  f.move = d.Press("Down", 60);
  d.Expect(f.move.bytes > 0, "Down did not move the highlight");
  f.latency = KeyLatency(d, "Up", "Down", o.keys);
  f.idle = IdleCpu(d, o.idle_seconds);
  d.Press("Esc", 100, 3000);
  d.Expect(d.WaitExit(5000), "dialog did not end after Esc");
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!OptionsFrom(argc, argv, o)) {
    std::fprintf(stderr, "usage: %s [--idle-seconds N] [--keys N] QX415 QX415-HEADLESS TOUR-SCRIPT\n", argv[0]);
    return 2;
  }
  o.keys += o.keys % 2;  // an even count leaves each program's highlight where it started
  char dir_template[] = "/tmp/QXBXXXXXX";
  if (mkdtemp(dir_template) == nullptr) {
    std::perror("bench: mkdtemp");
    return 1;
  }
  const std::string dir = dir_template;
  WriteBigFile(dir + "/BIG.TXT");
  int missed = 0;
  std::fprintf(stderr, "bench: running qx415 (about %d s)...\n", 3 * o.idle_seconds + 25);

  // qx415: the splash, the bar and a pull-down, a prompt, the file viewer.
  Child q("qx415", {o.qx415}, dir);
  const double startup_ms = StartUpMs(
      q,
      [](const qx415::testing::VtScreen& s) {
        return s.Contains("QX415") && s.Contains("monitor in video mode") && s.Contains("present");
      },
      "splash screen");
  const Measured first{q.total(), FirstScreenBound(q.screen())};
  const auto splash_shown = q.last_read_at();
  q.WaitForText("Use arrow keys to change selection", 5000);
  const double splash_ms = MsBetween(splash_shown, q.last_read_at());
  q.Collect(Clock::now(), 100, 1000);

  const Measured bar_move = q.Press("Right");
  q.Expect(q.screen().At(0, 22).look.bg == 0, "Right did not move the bar's highlight to Titles");
  const Latency latency = KeyLatency(q, "Left", "Right", o.keys);
  q.Press("Right");
  const Measured pull_open = q.Press("Enter", 60);
  q.Expect(q.screen().Contains("Reattribute"), "Enter on Shadows did not open its pull-down");
  const Measured pull_move = q.Press("Down");
  q.Expect(pull_move.bytes > 0, "Down did not move the pull-down's highlight");
  const Measured pull_close = q.Press("Esc", 100);  // after the escape delay
  q.Expect(!q.screen().Contains("Reattribute"), "Esc did not close the pull-down");
  const Idle idle_menu = IdleCpu(q, o.idle_seconds);

  q.Press("Home");
  q.Press("Enter", 100, 5000);
  q.WaitForText("Press any key to continue", 10000);
  q.Collect(Clock::now(), 100, 1000);
  const Idle idle_prompt = IdleCpu(q, o.idle_seconds);
  q.Press("Space", 100);
  q.WaitForText("Use arrow keys to change selection", 5000);

  q.Press("d", 100);
  q.WaitForText("List / File Window", 3000);
  q.Press("l", 100);
  q.WaitForText("Enter a Text File Name to Display", 3000);
  for (char ch : std::string("BIG.TXT")) q.Press(std::string(1, ch), 20, 500);
  const Measured viewer_open = q.Press("Enter", 100, 5000);
  q.Expect(q.screen().Contains("LIST DEMO") && q.screen().Contains("BIG.TXT"),
           "the file viewer did not open BIG.TXT");
  for (int i = 0; i < 22; ++i) q.Press("Down", 20, 500);
  const std::string top_line = q.screen().RowText(1);
  const Measured scroll = q.Press("Down");
  q.Expect(q.screen().RowText(1) != top_line, "the 23rd Down did not scroll the viewer");
  const Idle idle_viewer = IdleCpu(q, o.idle_seconds);
  const long peak_kb = PeakResidentKb(q.pid());
  q.Press("Esc", 100);
  q.Press("Esc", 100);
  q.Press("Esc", 100);
  q.Expect(q.screen().Contains("Q X") && q.screen().Contains("4 1 5"), "Esc on the bar did not show the banner");
  const auto banner_shown = q.last_read_at();
  q.Expect(q.WaitExit(8000), "the program did not end after its banner");
  const double banner_ms = MsSince(banner_shown);

  // The main menu of a terminal that reports no mouse: the key reader
  // only tests the keyboard there.
  std::fprintf(stderr, "bench: running qx415 without a mouse (about %d s)...\n", o.idle_seconds + 4);
  Child plain("qx415 (TERM=ansi)", {o.qx415}, dir, "ansi");
  plain.WaitFor([](const qx415::testing::VtScreen& s) { return s.Contains("No mouse present"); }, "splash screen", 5000,
                plain.started());
  plain.WaitForText("Use arrow keys to change selection", 5000);
  plain.Collect(Clock::now(), 100, 1000);
  const Idle idle_plain = IdleCpu(plain, o.idle_seconds);

  std::fprintf(stderr, "bench: running dialog (about %d s)...\n", o.idle_seconds + 10);
  const std::optional<DialogFigures> dialog = MeasureDialog(o, dir);
  std::fprintf(stderr, "bench: timing the headless tour...\n");
  const HeadlessTour tour = TimeHeadlessTour(o, dir);
  std::filesystem::remove_all(dir);

  // The table.
  auto mark = [&](bool met) {
    if (!met) ++missed;
    return met;
  };
  auto within = [&](const Measured& m) {
    return m.bound > 0 && m.bytes * 2 <= m.bound * 3 && (!dialog || m.bytes < dialog->move.bytes);
  };
  std::printf("QX415 terminal benchmark: %d x %d pseudo-terminal, TERM=xterm-256color, C.UTF-8\n\n", kCols, kRows);
  std::printf("  %-40s %7s %7s %6s  %s\n", "bytes sent for one screen update", "bytes", "bound", "ratio", "target");
  PrintBytes("qx415: first full screen (splash)", first);
  PrintBytes("qx415: highlight move on the bar", bar_move, "<= 1.5 bound, < dialog", mark(within(bar_move)));
  PrintBytes("qx415: highlight move in a pull-down", pull_move, "<= 1.5 bound, < dialog", mark(within(pull_move)));
  PrintBytes("qx415: open a pull-down", pull_open);
  PrintBytes("qx415: close a pull-down", pull_close);
  PrintBytes("qx415: full-screen window (file viewer)", viewer_open);
  PrintBytes("qx415: one line of scrolling (viewer)", scroll);
  if (dialog) {
    PrintBytes("dialog: first full screen", dialog->first);
    PrintBytes("dialog: highlight move in the menu", dialog->move);
  } else {
    std::printf("  dialog is not installed: its column is empty\n");
  }

  const auto theirs = [&](double v, int decimals) { return dialog ? Fixed(v, decimals) : std::string("-"); };
  std::printf("\n  %-40s %10s %10s  %s\n", ("key to screen update (ms, " + std::to_string(o.keys) + " keys)").c_str(),
              "qx415", "dialog", "target");
  PrintRow({"to first byte, median", Fixed(latency.first_median, 3), theirs(dialog ? dialog->latency.first_median : 0, 3), "", true});
  PrintRow({"to first byte, worst", Fixed(latency.first_worst, 3), theirs(dialog ? dialog->latency.first_worst : 0, 3), "", true});
  PrintRow({"to last byte, median", Fixed(latency.last_median, 3), theirs(dialog ? dialog->latency.last_median : 0, 3),
            "< 1", mark(latency.last_median < 1)});
  PrintRow({"to last byte, worst", Fixed(latency.last_worst, 3), theirs(dialog ? dialog->latency.last_worst : 0, 3),
            "< 10", mark(latency.last_worst < 10)});

  std::printf("\n  %-40s %10s %10s  %s\n", ("idle CPU over " + std::to_string(o.idle_seconds) + " s (% of a core)").c_str(),
              "qx415", "dialog", "target");
  const bool proc = HaveProc();
  const auto idle_met = [&](double percent) { return mark(!proc || percent < 0.2); };
  PrintRow({"main menu", Fixed(idle_menu.cpu_percent, 3), theirs(dialog ? dialog->idle.cpu_percent : 0, 3), "< 0.2",
            idle_met(idle_menu.cpu_percent)});
  PrintRow({"press-any-key prompt", Fixed(idle_prompt.cpu_percent, 3), "-", "< 0.2",
            idle_met(idle_prompt.cpu_percent)});
  PrintRow({"file viewer", Fixed(idle_viewer.cpu_percent, 3), "-", "< 0.2",
            idle_met(idle_viewer.cpu_percent)});
  PrintRow({"main menu, no mouse (TERM=ansi)", Fixed(idle_plain.cpu_percent, 3), "-", "< 0.2",
            idle_met(idle_plain.cpu_percent)});

  // Waits that must keep to the wall clock, however long the program idled.
  std::printf("\n  %-40s %10s %10s  %s\n", "waits in wall time (ms)", "qx415", "", "target");
  PrintRow({"splash screen, 25001 polls", Fixed(splash_ms, 1), "", "2500 +- 50", mark(std::abs(splash_ms - 2500) <= 50)});
  PrintRow({"closing banner, Pause(3000)", Fixed(banner_ms, 1), "", "3000 +- 50", mark(std::abs(banner_ms - 3000) <= 50)});

  std::printf("\n  %-40s %10s %10s  %s\n", "other", "qx415", "dialog", "target");
  PrintRow({"start-up to the full first screen (ms)", Fixed(startup_ms, 1), theirs(dialog ? dialog->startup_ms : 0, 1),
            "< 30", mark(startup_ms < 30)});
  PrintRow({"peak memory, 2000-line file (KB)", proc ? std::to_string(peak_kb) : "n/a", "-", "< 8192",
            mark(!proc || (peak_kb > 0 && peak_kb < 8192))});
  PrintRow({"headless tour, median of 11 (ms)", Fixed(tour.median_ms, 1), "-", "< 500", mark(tour.median_ms < 500)});
  std::printf("  %-40s %10s\n", "headless tour, fastest - slowest (ms)",
              (Fixed(tour.min_ms, 1) + "-" + Fixed(tour.max_ms, 1)).c_str());
  for (const auto& [where, idle] : {std::pair{"the main menu", idle_menu}, {"the prompt", idle_prompt},
                                    {"the file viewer", idle_viewer}, {"the main menu without a mouse", idle_plain}})
    if (idle.bytes > 0) std::printf("  note: qx415 wrote %zu bytes while idle in %s\n", idle.bytes, where);
  if (!proc) std::printf("  note: this system has no /proc: idle CPU and peak memory are not measured\n");
  std::printf("\n  %s\n", missed == 0 ? "Every target is met." : (std::to_string(missed) + " target(s) missed.").c_str());
  std::printf("  (The bound: the changed cells' glyphs in UTF-8, one cursor move per run of changed\n"
              "  cells, the shortest colour change where the look changes. Timings are wall time\n"
              "  on this machine; CI does not judge them.)\n");
  return 0;
}
