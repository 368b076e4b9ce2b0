#pragma once
// A directory tree made for one test under the system's temporary
// directory and removed with everything in it when the test ends. Tests
// give it to a machine as drive C:.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace qx415::testing {

class TempTree {
 public:
  TempTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qx415-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
  }
  ~TempTree() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& root() const { return root_; }

  // Path relative to the root, with "/" between components.
  void Dir(const std::string& path) const { std::filesystem::create_directories(root_ + "/" + path); }
  void File(const std::string& path, const std::string& bytes = "x") const {
    std::ofstream out(root_ + "/" + path, std::ios::binary);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path);
  }

 private:
  std::string root_;
};

}  // namespace qx415::testing
