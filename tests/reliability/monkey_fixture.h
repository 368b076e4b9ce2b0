#pragma once
// Drive C: for the monkey: a temporary host directory with text files of
// every line ending, long lines, more lines than the viewer holds, a
// hidden file, nested and empty directories and one with many files.

#include <string>

namespace qx415::monkey {

class FixtureDrive {
 public:
  // Makes the tree under the system's temporary directory; throws
  // std::runtime_error when it cannot.
  FixtureDrive();
  ~FixtureDrive();
  FixtureDrive(const FixtureDrive&) = delete;
  FixtureDrive& operator=(const FixtureDrive&) = delete;

  const std::string& root() const { return root_; }
  // Leaves the tree in place at the end, for replaying a failed stream.
  void Keep() { keep_ = true; }

 private:
  void Fill();

  std::string root_;
  bool keep_ = false;
};

}  // namespace qx415::monkey
