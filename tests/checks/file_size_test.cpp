// No source file grows past 600 lines: a file that long holds more than
// one job, and is split by concern.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace qx415 {
namespace {

namespace fs = std::filesystem;

constexpr int kMostLines = 600;

bool IsSource(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".cpp" || ext == ".js" || ext == ".mjs";
}

// Counts newline characters, so a last line without one is not counted, and a file that cannot be
// opened gives 0.
int Lines(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return static_cast<int>(
      std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

TEST(SourceFiles, NoneIsOver600Lines) {
  const fs::path root = QX415_SOURCE_DIR;
  for (const char* top : {"src", "include", "tests", "bench", "fuzz", "examples", "web"}) {
    // The directory iterator throws on a missing folder, so one that is not there is passed over.
    if (!fs::exists(root / top)) continue;
    // The loop needs the iterator itself, because disable_recursion_pending is called on it and
    // not on an entry.
    for (auto it = fs::recursive_directory_iterator(root / top); it != fs::recursive_directory_iterator();
         ++it) {
      if (it->is_directory() && it->path().filename() == "node_modules") {
        // Keeps the coming ++it from going down into this folder.
        it.disable_recursion_pending();
        continue;
      }
      if (!it->is_regular_file() || !IsSource(it->path())) continue;
      EXPECT_LE(Lines(it->path()), kMostLines) << fs::relative(it->path(), root).generic_string();
    }
  }
}

}  // namespace
}  // namespace qx415
