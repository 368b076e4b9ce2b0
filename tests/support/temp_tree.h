#pragma once
// A directory tree for tests in the temporary directory (/tmp, made with
// mkdtemp), removed again with everything in it. Snapshot() lists every entry with its
// type, size and modification time, to show that nothing was changed.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace qx415::testing {

class TempTree {
 public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // The tree's root: a real path whose last name is a valid 8.3 name.
  const std::string& root() const { return root_; }
  std::string Path(std::string_view rel) const;

  // Whether Fifo and Symlink can make their entries (not on Windows).
#ifdef _WIN32
  static constexpr bool kPosixEntries = false;
#else
  static constexpr bool kPosixEntries = true;
#endif

  void File(std::string_view rel, std::string_view content = "");
  void Dir(std::string_view rel);
  void Fifo(std::string_view rel);
  void Symlink(std::string_view rel, std::string_view target);
  void Chmod(std::string_view rel, mode_t mode);
  // Sets the modification time to a local date and time.
  void Touch(std::string_view rel, int year, int month, int day, int hour, int min, int sec);

  std::string Snapshot() const;

 private:
  std::string root_;
};

}  // namespace qx415::testing
