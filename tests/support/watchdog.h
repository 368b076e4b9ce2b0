#pragma once
// Ends the test program with a message when a scope takes longer than its
// limit, so that a test whose code under test blocks (an open of a FIFO
// nobody writes, an endless read of a device) fails instead of hanging.
//
//   { Watchdog guard("viewing a FIFO"); ShowListFile(); }

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace qx415::testing {

class Watchdog {
 public:
  explicit Watchdog(std::string what, std::chrono::seconds limit = std::chrono::seconds(30));
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::string what_;
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace qx415::testing
