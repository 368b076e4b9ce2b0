// The terminal benchmark. Runs qx415 and, beside it, `dialog --menu` in
// pseudo-terminals of 80 x 25 with TERM=xterm-256color (its 256 colours;
// some updates again at the theme's 16 and at 24 bits), answers keys as an
// xterm would (ESC O x for cursor keys while the program has asked for
// application cursor mode), follows the screen with a small emulator and
// prints one table: bytes per screen update against their lower bound,
// and again for the bar and a pull-down in 80 x 24; start-up time (and
// qx415's with TERM=xterm, whose question the pseudo-terminal leaves
// unanswered) and key-to-screen latency over several runs of each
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
//
// The parts: pty_program (a program in a pseudo-terminal and its /proc
// figures), sessions (what is done with qx415 and dialog there),
// headless_scaling (the headless runner on growing work), work_files
// (the files they work on) and table (the figures printed).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench_common.h"
#include "sessions.h"
#include "table.h"
#include "work_files.h"

using namespace qx415::bench;

namespace {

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

}  // namespace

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

  PrintTable(o, figures);
  return 0;
}
