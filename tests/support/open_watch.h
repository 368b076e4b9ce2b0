#pragma once
// Tells whether anything opened or read given host files while it watched
// (inotify open and access events), to show that a FIFO or a device was
// never opened. Only files nothing else touches should be watched. Linux
// only: elsewhere a test that watches is marked skipped.

#include <string>
#include <vector>

namespace qx415::testing {

class OpenWatch {
 public:
  OpenWatch();
  ~OpenWatch();
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;

  // Watches `path` itself (a link is not followed).
  void Add(const std::string& path);
  // The watched paths that were opened or read since they were added.
  std::vector<std::string> Opened();

 private:
  int fd_ = -1;
  std::vector<std::pair<int, std::string>> watches_;
};

}  // namespace qx415::testing
