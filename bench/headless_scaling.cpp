#include "headless_scaling.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "work_files.h"

namespace qx415::bench {

int HeadlessRuns(const Options& o) { return std::max(2 * o.runs - 1, 5); }

bool SuperLinear(double empty, double a, double b, double work_ratio, double floor) {
  return b - empty > std::max(a - empty, floor) * work_ratio * kCacheAllowance + 0.05 * b;
}

namespace {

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

}  // namespace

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

}  // namespace qx415::bench
