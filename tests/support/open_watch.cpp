/*
 * Records which watched files get opened or read, through one non-blocking inotify queue on Linux.
 * Add pairs each watch number with its path; Opened empties the queue and turns the numbers back
 * into paths. Elsewhere Add skips the test and Opened reports nothing.
 */
#include "support/open_watch.h"

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#else
#include <gtest/gtest.h>
#endif

namespace qx415::testing {

#ifdef __linux__

OpenWatch::OpenWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (fd_ < 0) throw std::runtime_error("open watch: no inotify");
}

OpenWatch::~OpenWatch() { close(fd_); }

void OpenWatch::Add(const std::string& path) {
  const int wd = inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_ACCESS | IN_DONT_FOLLOW);
  if (wd < 0) throw std::runtime_error("open watch: cannot watch " + path);
  watches_.emplace_back(wd, path);
}

std::vector<std::string> OpenWatch::Opened() {
  std::vector<std::string> opened;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    // With IN_NONBLOCK this fails once the queue is empty, which ends the loop; a later call sees
    // only newer events.
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      inotify_event event;
      std::memcpy(&event, buffer + at, sizeof event);
      at += static_cast<ssize_t>(sizeof event + event.len);
      // A file added under two paths has one watch number, so both paths are reported.
      for (const auto& [wd, path] : watches_)
        if (wd == event.wd && std::find(opened.begin(), opened.end(), path) == opened.end())
          opened.push_back(path);
    }
  }
  return opened;
}

#else
// Without inotify nothing tells whether a file was opened: the test goes
// on with its other checks and is marked skipped.
OpenWatch::OpenWatch() = default;
OpenWatch::~OpenWatch() = default;

void OpenWatch::Add(const std::string& path) {
  GTEST_SKIP() << "no inotify here: cannot tell whether " << path << " is opened";
}

std::vector<std::string> OpenWatch::Opened() { return {}; }
#endif

}  // namespace qx415::testing
