#pragma once
// A wall-clock guard for loops that spin without ever waiting, which the
// machine-time limits cannot see: when one stream runs longer than its
// limit, the guard prints the text it was given for that stream and ends
// the process.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace qx415::monkey {

class Watchdog {
 public:
  explicit Watchdog(std::chrono::seconds limit) : limit_(limit), thread_([this] { Guard(); }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_one();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // A stream starts; `report` is printed if it does not finish in time.
  void Arm(std::string report) {
    {
      std::lock_guard lock(mutex_);
      report_ = std::move(report);
      armed_ = true;
      ++generation_;
    }
    changed_.notify_one();
  }
  void Disarm() {
    std::lock_guard lock(mutex_);
    armed_ = false;
    ++generation_;
  }

 private:
  void Guard() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return stopping_ || armed_; });
      if (stopping_) return;
      const unsigned generation = generation_;
      if (changed_.wait_for(lock, limit_, [&] { return stopping_ || generation_ != generation; }))
        continue;
      std::fprintf(stderr, "%s", report_.c_str());
      std::fflush(stderr);
      std::_Exit(1);
    }
  }

  std::chrono::seconds limit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string report_;
  bool armed_ = false;
  bool stopping_ = false;
  unsigned generation_ = 0;
  std::thread thread_;  // last: starts once the rest is set up
};

}  // namespace qx415::monkey
