#pragma once
// Paths whose names are separated by "/" from a root "/": POSIX's, and
// the in-memory drive's.

#include <algorithm>
#include <string>
#include <vector>

namespace qx415::files {

// The names of an absolute path, empty ones left out; false for a
// relative path.
inline bool SplitSlashPath(const std::string& path, std::vector<std::string>& names) {
  names.clear();
  if (path.empty() || path[0] != '/') return false;
  size_t i = 1;
  while (i < path.size()) {
    const size_t j = std::min(path.find('/', i), path.size());
    if (j > i) names.push_back(path.substr(i, j - i));
    i = j + 1;
  }
  return true;
}

inline std::string JoinSlashPath(const std::string& dir, const std::string& name) {
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

}  // namespace qx415::files
