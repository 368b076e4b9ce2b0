#pragma once
// The programs' sessions in pseudo-terminals: qx415 with a mouse and
// without one, at each colour depth, dialog beside it, the runs of keys
// and of starts; and everything one run of the benchmark measured.

#include <optional>
#include <string>
#include <vector>

#include "bench_common.h"
#include "headless_scaling.h"
#include "pty_program.h"

namespace qx415::bench {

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

struct DialogSession {
  Measured first, move;
  Idle idle;
};

// The same updates at each colour depth the terminal may get.
struct DepthFigures {
  const char* what;
  Measured first, bar_move, pull_open;
};

// The bar's and a pull-down's updates in an 80 x 24 terminal, which shows
// the screen's top 24 rows there.
struct ShortFigures {
  Measured bar_move, pull_open, pull_move, pull_close;
};

// Everything one run of the benchmark measured.
struct Figures {
  QxSession qx;
  IdlePlaces plain;
  std::optional<DialogSession> dlg;
  Runs qx_runs, dialog_runs;
  std::vector<Scaling> scaling;
  std::vector<DepthFigures> depths;
  ShortFigures short_terminal;
  // Starts with TERM=xterm, whose 8 colours have qx415 ask the terminal,
  // which here does not answer.
  std::vector<double> unanswered_startup_ms;
};

// A session of each program measures everything but the keys; then runs
// of keys, and starts, each program's in turn with the other's so that
// the machine's load falls on both alike.
Figures MeasureAll(const Options& o, const std::string& dir, const std::optional<std::string>& dialog);

// Where `program` is on PATH, when it is there.
std::optional<std::string> FindOnPath(const std::string& program);

}  // namespace qx415::bench
