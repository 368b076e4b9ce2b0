/*
 * A second thread waits on a condition variable until the destructor sets the flag, and ends the
 * process if the limit passes first.
 */
#include "support/watchdog.h"

#include <cstdio>
#include <cstdlib>

namespace qx415::testing {

Watchdog::Watchdog(std::string what, std::chrono::seconds limit) : what_(std::move(what)) {
  thread_ = std::thread([this, limit] {
    std::unique_lock<std::mutex> lock(mutex_);
    if (done_cv_.wait_for(lock, limit, [this] { return done_; })) return;
    std::fprintf(stderr, "watchdog: %s has not finished after %lld s; it blocks\n", what_.c_str(),
                 static_cast<long long>(limit.count()));
    std::fflush(stderr);
    // _Exit runs no destructors or atexit handlers, so the blocked thread cannot hold up the end.
    std::_Exit(EXIT_FAILURE);
  });
}

Watchdog::~Watchdog() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  done_cv_.notify_one();
  thread_.join();
}

}  // namespace qx415::testing
