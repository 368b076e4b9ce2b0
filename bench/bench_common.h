#pragma once
// What every part of the terminal benchmark shares: its clock, the
// terminal's size, its options and the statistics of its figures.

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace qx415::bench {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 25, kCols = 80;

inline double MsBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}
inline double MsSince(Clock::time_point t) { return MsBetween(t, Clock::now()); }

struct Options {
  int idle_seconds = 10;
  int keys = 200;
  int runs = 5;
  std::string qx415, headless, tour;
};

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}
inline double Worst(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

}  // namespace qx415::bench
