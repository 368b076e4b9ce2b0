// The terminal benchmark: runs qx415 and dialog in pseudo-terminals of
// 80 x 25 and prints bytes per screen update against their lower bound,
// key latency, idle CPU, start-up time, peak memory and the headless
// runner's tour time.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "vt_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Child {
  pid_t pid = -1;
  int fd = -1;
  bench::VtScreen screen{25, 80};
  size_t total = 0;
};

Child Spawn(const std::vector<std::string>& argv, const std::string& cwd) {
  Child c;
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  c.pid = forkpty(&c.fd, nullptr, nullptr, &ws);
  if (c.pid < 0) {
    std::perror("forkpty");
    std::exit(1);
  }
  if (c.pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("NO_COLOR");
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return c;
}

struct Update {
  size_t bytes = 0;
  double first_ms = -1, last_ms = -1;  // after the key was written
};

// Reads until the program has been quiet for `quiet_ms` (or `max_ms` passed).
Update Collect(Child& c, Clock::time_point since, int quiet_ms, int max_ms) {
  Update u;
  char buf[65536];
  for (;;) {
    const double elapsed = Ms(Clock::now() - since);
    if (elapsed > max_ms) break;
    const double last = u.last_ms < 0 ? 0 : u.last_ms;
    const int wait = static_cast<int>(std::max(1.0, std::min<double>(quiet_ms - (elapsed - last), max_ms - elapsed)));
    if (u.last_ms >= 0 && elapsed - u.last_ms >= quiet_ms) break;
    pollfd p{c.fd, POLLIN, 0};
    if (poll(&p, 1, u.last_ms < 0 ? std::min(wait + quiet_ms, max_ms) : wait) <= 0) {
      if (u.last_ms >= 0 && Ms(Clock::now() - since) - u.last_ms >= quiet_ms) break;
      continue;
    }
    const ssize_t n = read(c.fd, buf, sizeof buf);
    if (n <= 0) break;
    const double t = Ms(Clock::now() - since);
    if (u.first_ms < 0) u.first_ms = t;
    u.last_ms = t;
    u.bytes += static_cast<size_t>(n);
    c.total += static_cast<size_t>(n);
    c.screen.Feed(std::string(buf, static_cast<size_t>(n)));
  }
  return u;
}

// Reads until the screen shows `text`; returns the time it took, or -1.
double WaitFor(Child& c, const std::string& text, int max_ms, Clock::time_point since) {
  char buf[65536];
  while (Ms(Clock::now() - since) < max_ms) {
    if (c.screen.Contains(text)) return Ms(Clock::now() - since);
    pollfd p{c.fd, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    const ssize_t n = read(c.fd, buf, sizeof buf);
    if (n <= 0) break;
    c.total += static_cast<size_t>(n);
    c.screen.Feed(std::string(buf, static_cast<size_t>(n)));
  }
  return c.screen.Contains(text) ? Ms(Clock::now() - since) : -1;
}

std::string Key(const Child& c, const std::string& name) {
  const bool app = c.screen.application_cursor();
  const std::string csi = app ? "\x1bO" : "\x1b[";
  if (name == "Up") return csi + "A";
  if (name == "Down") return csi + "B";
  if (name == "Right") return csi + "C";
  if (name == "Left") return csi + "D";
  if (name == "Home") return csi + "H";
  if (name == "Esc") return "\x1b";
  if (name == "Enter") return "\r";
  return name;
}

struct Measured {
  size_t bytes = 0, bound = 0;
  double first_ms = 0, last_ms = 0;
};

Measured Press(Child& c, const std::string& key, int quiet_ms = 60, int max_ms = 3000) {
  const bench::VtScreen before = c.screen;
  const std::string bytes = Key(c, key);
  const auto t0 = Clock::now();
  if (write(c.fd, bytes.data(), bytes.size()) < 0) std::perror("write");
  const Update u = Collect(c, t0, quiet_ms, max_ms);
  return {u.bytes, bench::LowerBound(before, c.screen), u.first_ms, u.last_ms};
}

double CpuSeconds(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(f, line);
  const size_t close = line.rfind(')');
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  std::vector<std::string> fields;
  while (rest >> field) fields.push_back(field);
  if (fields.size() < 13) return 0;
  const double ticks = std::stod(fields[11]) + std::stod(fields[12]);
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double IdleCpuPercent(Child& c, int seconds) {
  const double before = CpuSeconds(c.pid);
  const auto t0 = Clock::now();
  Collect(c, t0, seconds * 1000 + 1, seconds * 1000);
  const double wall = Ms(Clock::now() - t0) / 1000;
  return (CpuSeconds(c.pid) - before) / wall * 100;
}

long PeakKb(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

void Finish(Child& c) {
  const auto t0 = Clock::now();
  while (Ms(Clock::now() - t0) < 6000) {
    int status;
    if (waitpid(c.pid, &status, WNOHANG) == c.pid) {
      close(c.fd);
      return;
    }
    Collect(c, Clock::now(), 50, 100);
  }
  kill(c.pid, SIGKILL);
  waitpid(c.pid, nullptr, 0);
  close(c.fd);
}

std::string Row(const char* what, const Measured& m) {
  char line[160];
  const double ratio = m.bound ? static_cast<double>(m.bytes) / m.bound : 0;
  std::snprintf(line, sizeof line, "  %-34s %8zu %8zu %7.2f", what, m.bytes, m.bound, ratio);
  return line;
}

struct Latency {
  double first_median, first_worst, last_median, last_worst;
};

Latency KeyLatency(Child& c, const char* a, const char* b, int count) {
  std::vector<double> first, last;
  for (int i = 0; i < count; ++i) {
    const Measured m = Press(c, i % 2 ? b : a, 25, 1000);
    first.push_back(m.first_ms);
    last.push_back(m.last_ms);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  return {median(first), *std::max_element(first.begin(), first.end()), median(last),
          *std::max_element(last.begin(), last.end())};
}

double HeadlessTourMs(const std::string& headless, const std::string& script, const std::string& drive) {
  std::vector<double> times;
  for (int i = 0; i < 5; ++i) {
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      const int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, 1);
      dup2(devnull, 2);
      execl(headless.c_str(), headless.c_str(), "--drive", drive.c_str(), script.c_str(), nullptr);
      _exit(127);
    }
    int status;
    waitpid(pid, &status, 0);
    times.push_back(Ms(Clock::now() - t0));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s QX415 QX415-HEADLESS TOUR-SCRIPT\n", argv[0]);
    return 2;
  }
  const std::string qx415 = argv[1], headless = argv[2], tour = argv[3];
  char dir_template[] = "/tmp/qx415-bench-XXXXXX";
  const std::string dir = mkdtemp(dir_template);
  {
    std::ofstream big(dir + "/BIG.TXT");
    for (int i = 1; i <= 2000; ++i) big << "Line " << i << " of the benchmark's text file\r\n";
  }

  std::printf("QX415 terminal benchmark (80 x 25, TERM=xterm-256color)\n\n");
  std::printf("  %-34s %8s %8s %7s\n", "screen update", "bytes", "bound", "ratio");

  // qx415.
  Child q = Spawn({qx415}, dir);
  const auto start = Clock::now();
  const double startup_ms = WaitFor(q, "present", 5000, start);
  Measured first{};
  first.bytes = q.total;
  first.bound = bench::LowerBound(bench::VtScreen(25, 80), q.screen);
  std::puts(Row("qx415: first full screen (splash)", first).c_str());
  WaitFor(q, "Use arrow keys", 8000, Clock::now());
  Collect(q, Clock::now(), 200, 1000);
  const Measured bar_move = Press(q, "Right");
  std::puts(Row("qx415: highlight move on the bar", bar_move).c_str());
  const Latency lat = KeyLatency(q, "Left", "Right", 200);
  Press(q, "Right");
  const Measured pull_open = Press(q, "Down");
  std::puts(Row("qx415: open a pull-down", pull_open).c_str());
  const Measured pull_move = Press(q, "Down");
  std::puts(Row("qx415: highlight move in a pull-down", pull_move).c_str());
  const Measured pull_close = Press(q, "Esc");
  std::puts(Row("qx415: close a pull-down", pull_close).c_str());
  const double idle_menu = IdleCpuPercent(q, 10);
  Press(q, "Home");
  Press(q, "Enter", 200, 3000);
  WaitFor(q, "Press any key", 3000, Clock::now());
  const double idle_prompt = IdleCpuPercent(q, 10);
  Press(q, " ", 200, 3000);
  Press(q, "D", 100, 3000);
  Press(q, "L", 100, 3000);
  for (char ch : std::string("BIG.TXT")) Press(q, std::string(1, ch), 30, 500);
  const Measured viewer_open = Press(q, "Enter", 200, 5000);
  for (int i = 0; i < 22; ++i) Press(q, "Down", 30, 500);
  const Measured scroll = Press(q, "Down");
  std::puts(Row("qx415: full-screen window opening", viewer_open).c_str());
  std::puts(Row("qx415: one line of scrolling (viewer)", scroll).c_str());
  const double idle_viewer = IdleCpuPercent(q, 10);
  const long peak_kb = PeakKb(q.pid);
  Press(q, "Esc", 100, 2000);
  Press(q, "Esc", 100, 2000);
  Press(q, "Esc", 100, 2000);
  Finish(q);

  // dialog.
  std::vector<std::string> dialog_args = {"dialog", "--menu", "Choose", "20", "50", "10"};
  for (int i = 1; i <= 10; ++i) {
    dialog_args.push_back(std::to_string(i));
    dialog_args.push_back("Item number " + std::to_string(i));
  }
  Child d = Spawn(dialog_args, dir);
  const auto dstart = Clock::now();
  const double dialog_startup = WaitFor(d, "Item number 10", 5000, dstart);
  Collect(d, Clock::now(), 200, 1000);
  Measured dfirst{};
  dfirst.bytes = d.total;
  dfirst.bound = bench::LowerBound(bench::VtScreen(25, 80), d.screen);
  std::puts(Row("dialog: first full screen", dfirst).c_str());
  const Measured dmove = Press(d, "Down");
  std::puts(Row("dialog: highlight move in the menu", dmove).c_str());
  const Latency dlat = KeyLatency(d, "Up", "Down", 200);
  const double dialog_idle = IdleCpuPercent(d, 10);
  Press(d, "Esc", 100, 1000);
  Finish(d);

  std::printf("\n  %-34s %12s %12s\n", "key latency (ms)", "qx415", "dialog");
  std::printf("  %-34s %12.3f %12.3f\n", "to first byte, median", lat.first_median, dlat.first_median);
  std::printf("  %-34s %12.3f %12.3f\n", "to first byte, worst", lat.first_worst, dlat.first_worst);
  std::printf("  %-34s %12.3f %12.3f\n", "to last byte, median", lat.last_median, dlat.last_median);
  std::printf("  %-34s %12.3f %12.3f\n", "to last byte, worst", lat.last_worst, dlat.last_worst);
  std::printf("\n  %-34s %12s %12s\n", "idle CPU over 10 s (% of a core)", "qx415", "dialog");
  std::printf("  %-34s %12.3f %12.3f\n", "main menu", idle_menu, dialog_idle);
  std::printf("  %-34s %12.3f %12s\n", "press-any-key prompt", idle_prompt, "-");
  std::printf("  %-34s %12.3f %12s\n", "file viewer", idle_viewer, "-");
  std::printf("\n  %-34s %12.1f %12.1f\n", "start-up to full screen (ms)", startup_ms, dialog_startup);
  std::printf("  %-34s %12ld %12s\n", "peak memory, 2000-line file (KB)", peak_kb, "-");
  std::printf("  %-34s %12.1f %12s\n", "headless tour (ms)", HeadlessTourMs(headless, tour, dir), "-");

  std::remove((dir + "/BIG.TXT").c_str());
  rmdir(dir.c_str());
  return 0;
}
