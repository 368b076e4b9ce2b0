#pragma once
// Guards one stream at a time against what the machine cannot report
// itself: a loop that spins for ever without waiting (seen on the wall
// clock), a crash signal and a sanitizer report. Each of them prints the
// text armed for the stream, a replay script, and ends the process.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace qx415::monkey {

class StreamGuard {
 public:
  explicit StreamGuard(std::chrono::seconds wall_limit);
  ~StreamGuard();
  StreamGuard(const StreamGuard&) = delete;
  StreamGuard& operator=(const StreamGuard&) = delete;

  // A stream starts; `report` is printed if it crashes or overruns.
  void Arm(const std::string& report);
  void Disarm();

 private:
  void Watch();

  std::chrono::seconds limit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool armed_ = false;
  bool stopping_ = false;
  unsigned generation_ = 0;
  std::thread thread_;  // last: starts once the rest is set up
};

}  // namespace qx415::monkey
