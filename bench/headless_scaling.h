#pragma once
// How the headless runner's processor time and memory grow with the
// work: the tour of every demonstration 1, 10 and 100 times, the
// directory picker on 100, 1000 and 2000 entries, the file viewer on
// files of 100 KB, 1 MB and 10 MB, each against the empty case.

#include <string>
#include <vector>

#include "bench_common.h"

namespace qx415::bench {

// A headless run: the processor time it took (user and system: the load
// of other work on the machine does not count), its peak memory, and how
// it ended.
struct HeadlessCost {
  double ms = 0;
  long peak_kb = 0;
  int status = 0;
};

// One size of the work and what it cost.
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
int HeadlessRuns(const Options& o);

// A step is worse than linear when the cost above the empty case grows
// more than 1.25 times as fast as the work, beyond 5 % of the total
// (timing noise); a smaller size's cost counts as at least `floor` (the
// allocator takes memory in steps). The quarter is the machine's: as the
// data outgrows the processor's caches each item costs a little more, even
// the system's own look at a directory entry (about a tenth more from
// 1000 entries to 2000 here); a step that is quadratic grows by the work
// squared.
constexpr double kCacheAllowance = 1.25;
bool SuperLinear(double empty, double a, double b, double work_ratio, double floor);

// The headless runner on growing work; its files are made in `dir`.
std::vector<Scaling> MeasureScaling(const Options& o, const std::string& dir);

}  // namespace qx415::bench
