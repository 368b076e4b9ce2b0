/*
 * Keeps one scratch directory in a function-local static whose destructor deletes it, and writes
 * whole files for the harnesses.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "support/fuzz_check.h"

namespace qx415::fuzz {

namespace {

std::string MakeTempDir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qx415-fuzz-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern is the real path afterwards.
  FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr, "cannot make a directory in " + pattern);
  return pattern;
}

struct Remover {
  std::string path;
  ~Remover() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

const std::string& TempDir() {
  static const Remover dir{MakeTempDir()};
  return dir.path;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a write error that shows only then still reaches the check.
  out.close();
  FUZZ_CHECK(out.good(), "cannot write " + path);
}

}  // namespace qx415::fuzz
