/*
 * Creates a uniquely named directory, puts entries into it on request, and deletes it when the
 * object goes. The constructor sets the root, and the methods that make or change an entry pass
 * its relative name through Path() to get the real one. A constructor or builder that fails
 * throws, so a test does not go on with half a tree, while the destructor ignores errors. A
 * snapshot is plain text sorted by path, so a test can take one before and one after and compare
 * the strings.
 */
#include "support/temp_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>

namespace qx415::testing {

namespace fs = std::filesystem;

namespace {

void Check(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error("test tree: cannot " + what);
}

#ifndef _WIN32
// The nanoseconds are not padded, so 5 s and 7 ns give "5.7". That is no decimal fraction, but
// different times still give different strings, which is all a comparison needs.
std::string Stamp(const struct timespec& t) {
  return std::to_string(t.tv_sec) + "." + std::to_string(t.tv_nsec);
}

// The modification and status change times to the nanosecond: st_mtim
// and st_ctim as POSIX names them, st_mtimespec and st_ctimespec on macOS.
template <typename Stat>
std::string Times(const Stat& st) {
  // This works because Stat is a template parameter: the branch not taken is dropped, where in a
  // plain function the missing member would not compile.
  if constexpr (requires { st.st_mtim; })
    return Stamp(st.st_mtim) + " " + Stamp(st.st_ctim);
  else
    return Stamp(st.st_mtimespec) + " " + Stamp(st.st_ctimespec);
}
#endif

// A local date and time as the clock counts it.
time_t LocalTime(int year, int month, int day, int hour, int min, int sec) {
  struct tm tm {};
  // struct tm counts years from 1900 and months from 0: March 1995 is 95 and 2.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = min;
  tm.tm_sec = sec;
  // With -1 mktime works out whether daylight saving applies on that date; 0 could put a summer
  // time an hour off.
  tm.tm_isdst = -1;
  return mktime(&tm);
}

}  // namespace

TempTree::TempTree() {
  // "qx" and six letters or digits: an 8.3 name as DOS would show it.
#ifdef _WIN32
  std::random_device random;
  // A name that is taken or cannot be made leaves root_ empty, and the loop tries another. After
  // 100 tries (attempt 0 to 99) the check throws.
  for (int attempt = 0; root_.empty(); ++attempt) {
    Check(attempt < 100, "make a temporary directory");
    std::string name = "qx";
    for (int i = 0; i < 6; ++i) name += "abcdefghijklmnopqrstuvwxyz0123456789"[random() % 36];
    const fs::path dir = fs::temp_directory_path() / name;
    std::error_code ec;
    if (fs::create_directory(dir, ec)) root_ = fs::canonical(dir).string();
  }
#else
  // mkdtemp writes the letters it chose over the X's, so this must be a writable array.
  char tmpl[] = "/tmp/qxXXXXXX";
  Check(mkdtemp(tmpl) != nullptr, "make a temporary directory");
  root_ = fs::canonical(tmpl).string();
#endif
}

// The walk yields a directory before it descends into it, so the permissions added in the loop
// body are in place when the next increment opens it. Links are passed over because changing
// permissions through one would reach its target, perhaps outside the tree.
TempTree::~TempTree() {
  std::error_code ec;
  // Give directories their permissions back so that they can be emptied.
  for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::end(it); it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(root_, ec);
}

std::string TempTree::Path(std::string_view rel) const {
#ifdef _WIN32
  std::string path = root_ + "\\" + std::string(rel);
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
#else
  return root_ + "/" + std::string(rel);
#endif
}

void TempTree::File(std::string_view rel, std::string_view content) {
  std::ofstream out(Path(rel), std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  Check(out.good(), "write " + std::string(rel));
}

void TempTree::Dir(std::string_view rel) { fs::create_directories(Path(rel)); }

#ifdef _WIN32
// Windows has no FIFOs, and symbolic links need a privilege: the tests
// that make them are POSIX's (kPosixEntries).
void TempTree::Fifo(std::string_view) { Check(false, "make a FIFO on Windows"); }
void TempTree::Symlink(std::string_view, std::string_view) { Check(false, "make a link on Windows"); }
// Only the write bits mean anything there: without them the file is
// read-only.
void TempTree::Chmod(std::string_view rel, mode_t mode) {
  std::error_code ec;
  fs::permissions(Path(rel), static_cast<fs::perms>(mode), ec);
  Check(!ec, "change a mode");
}

void TempTree::Touch(std::string_view rel, int year, int month, int day, int hour, int min, int sec) {
  const auto when = std::chrono::system_clock::from_time_t(LocalTime(year, month, day, hour, min, sec));
  std::error_code ec;
  fs::last_write_time(Path(rel), std::chrono::file_clock::from_sys(when), ec);
  Check(!ec, "set a time");
}

std::string TempTree::Snapshot() const {
  std::map<std::string, std::string> lines;
  auto note = [&](const fs::path& path) {
    std::error_code ec;
    const auto status = fs::symlink_status(path, ec);
    if (ec) return;
    const auto size = fs::is_regular_file(status) ? fs::file_size(path, ec) : 0;
    const auto time = fs::last_write_time(path, ec).time_since_epoch().count();
    lines[path.string()] =
        std::to_string(int(status.type())) + " " + std::to_string(size) + " " + std::to_string(time);
  };
  note(root_);
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::end(it); it.increment(ec))
    note(it->path());
  std::string out;
  for (const auto& [path, line] : lines) out += path + " " + line + "\n";
  return out;
}
#else
void TempTree::Fifo(std::string_view rel) { Check(mkfifo(Path(rel).c_str(), 0644) == 0, "make a FIFO"); }

void TempTree::Symlink(std::string_view rel, std::string_view target) {
  Check(symlink(std::string(target).c_str(), Path(rel).c_str()) == 0, "make a link");
}

void TempTree::Chmod(std::string_view rel, mode_t mode) {
  Check(chmod(Path(rel).c_str(), mode) == 0, "change a mode");
}

void TempTree::Touch(std::string_view rel, int year, int month, int day, int hour, int min, int sec) {
  const time_t t = LocalTime(year, month, day, hour, min, sec);
  const struct timespec times[2] = {{t, 0}, {t, 0}};
  // Without AT_SYMLINK_NOFOLLOW a link's target would get the time instead of the link.
  Check(utimensat(AT_FDCWD, Path(rel).c_str(), times, AT_SYMLINK_NOFOLLOW) == 0, "set a time");
}

std::string TempTree::Snapshot() const {
  std::map<std::string, std::string> lines;
  auto note = [&](const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return;
    // st_mode holds the type and the permissions, so a chmod shows too. The status change time
    // gives away a change even when the old modification time was set again; the access time is
    // left out, so merely reading a file makes no difference.
    lines[path] = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " + Times(st);
  };
  note(root_);
  // A directory that may not be read still gets its own line, but its contents are skipped;
  // without the option the error would end the walk there.
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::end(it); it.increment(ec))
    note(it->path().string());
  std::string out;
  for (const auto& [path, line] : lines) out += path + " " + line + "\n";
  return out;
}

#endif

}  // namespace qx415::testing
