#pragma once
// The soak of the terminal program: qx415 in a pseudo-terminal is fed the
// monkey's random streams as a terminal sends them (keys as an xterm
// sends them, mouse motion, clicks and the wheel as SGR and X10 reports),
// while the terminal changes size again and again, down to 1 x 1, and
// reads the program's output at an uneven pace. A program that ends by
// itself (the streams can choose Quit) is started again. Each run must
//
//   - end with its own status (0 for Quit), never by a signal;
//   - give the terminal back as it found it;
//   - keep its descriptors and (within a small allowance) its memory from
//     its first screen to its end;
//   - at the end of the soak, end at once on a Ctrl+C typed after a burst
//     of keys.

#include <cstdint>
#include <string>

namespace qx415::soak {

struct SoakOptions {
  std::string program;  // the qx415 program to run
  std::string drive;    // drive C: for it, or "" for the working directory
  uint32_t seed = 1;
  int wall_ms = 800;     // how long to feed it
  bool verbose = false;  // a line on standard error for each run
};

struct SoakResult {
  bool passed = true;
  std::string problem;  // what failed, in one line
  int runs = 0;         // programs started
  long events = 0;      // keys and mouse reports sent
  long bytes = 0;       // bytes sent
  int resizes = 0;
  long rss_first_kb = 0, rss_last_kb = 0;  // the last run's, at its first screen and at its end
  int fds_first = 0, fds_last = 0;
  int ctrl_c_ms = -1;  // from the last Ctrl+C to the end
};

SoakResult RunSoak(const SoakOptions& options);

// The RSS a run may gain from its first screen to its end.
constexpr long kRssAllowanceKb = 4096;
// How soon the last Ctrl+C must end the program (a generous bound: it acts
// in milliseconds).
constexpr int kCtrlCLimitMs = 1500;

}  // namespace qx415::soak
