// The host's files through POSIX calls: Linux, macOS, FreeBSD and
// Emscripten's file system. Symbolic links are followed wherever they
// lead, as the shell would.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include <qx415/machine/host_files.h>
#include "machine/files/slash_paths.h"

namespace qx415 {

namespace {

// Closing the stream also closes the descriptor that dirfd gives for it, so List must not close
// that one itself.
struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

bool LocalTime(time_t t, HostTime& out) {
  struct tm tm {};
  if (!localtime_r(&t, &tm)) return false;
  // The C library counts years from 1900 and months from 0: 95 and 0 become 1995 and month 1.
  out = HostTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  return true;
}

// Root passes every access test; for it the permission bits decide. The
// program never changes its user, so that is asked once, not per file.
bool UserCannotWrite(int dir_fd, const char* name, const struct stat& st) {
  // AT_EACCESS asks for the effective user, and the test also fails on a file system mounted
  // read-only, for root as well.
  if (faccessat(dir_fd, name, W_OK, AT_EACCESS) != 0) return true;
  static const bool root = geteuid() == 0;
  // 0222 is the write bit of owner, group and others: for root, mode 0444 is read-only and 0644 is
  // not.
  return root && (st.st_mode & 0222) == 0;
}

// Kind, size, flags and time of `name` in the folder `dir_fd`, found
// without opening it. A link is followed; one that leads nowhere (or
// round in a loop) is missing.
HostEntry Describe(int dir_fd, const char* name) {
  // With AT_FDCWD as the folder, `name` may be a whole path, which is how Stat uses it. Size and
  // the read-only flag are filled in for regular files alone.
  HostEntry e;
  struct stat st {};
  if (fstatat(dir_fd, name, &st, 0) != 0) return e;
  if (S_ISDIR(st.st_mode)) {
    e.kind = HostKind::kDirectory;
  } else if (S_ISREG(st.st_mode)) {
    e.kind = HostKind::kFile;
    e.size = static_cast<uint64_t>(st.st_size);
    e.read_only = UserCannotWrite(dir_fd, name, st);
  } else {
    e.kind = HostKind::kOther;
  }
  e.has_time = LocalTime(st.st_mtime, e.modified);
  return e;
}

// Owns its descriptor from construction on. A copy would close the same number twice, and by then
// it could belong to another file.
class PosixFile final : public HostFile {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { close(fd_); }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  // One read may give fewer bytes than asked for, so it is repeated until the count is reached or
  // the file ends. True with a short `done` therefore means the end of the file.
  bool Read(uint8_t* buffer, size_t count, size_t& done) override {
    done = 0;
    while (done < count) {
      const ssize_t n = read(fd_, buffer + done, count - done);
      // A signal interrupted the call before it read anything, so it is tried again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    return true;
  }
  bool Tell(uint64_t& position) override { return At(lseek(fd_, 0, SEEK_CUR), position); }
  bool Size(uint64_t& size) override {
    struct stat st {};
    if (fstat(fd_, &st) != 0) return false;
    size = static_cast<uint64_t>(st.st_size);
    return true;
  }
  bool SeekTo(uint64_t position) override { return lseek(fd_, static_cast<off_t>(position), SEEK_SET) >= 0; }

 private:
  static bool At(off_t where, uint64_t& position) {
    if (where < 0) return false;
    position = static_cast<uint64_t>(where);
    return true;
  }
  int fd_;
};

class PosixFiles final : public HostFiles {
 public:
  std::string Canonical(const std::string& path) override {
    if (path.empty()) return path;
    // Given a null buffer, realpath allocates the result, which must go back through free.
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return std::string();
    std::string out(real);
    std::free(real);
    struct stat st {};
    // realpath resolves files as well, so the folder test has to be made separately.
    if (stat(out.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::string();
    return out;
  }

  bool List(const std::string&, const std::string& dir, bool details, std::vector<HostEntry>& out) override {
    out.clear();
    DirHandle handle(opendir(dir.c_str()));
    if (!handle) return false;
    // Entries are described relative to this descriptor, so no path has to be joined for each.
    // Their order is the one readdir gives, not sorted.
    const int fd = dirfd(handle.get());
    while (const dirent* d = readdir(handle.get())) {
      if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
      HostEntry& e = out.emplace_back();
      if (details) e = Describe(fd, d->d_name);
      e.name = d->d_name;
    }
    return true;
  }

  HostEntry Stat(const std::string&, const std::string& path) override {
    return Describe(AT_FDCWD, path.c_str());
  }

  OpenResult Open(const std::string&, const std::string& path, std::unique_ptr<HostFile>& file) override {
    // Non-blocking, so that a FIFO or a device is refused, not waited on.
    const int f = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (f < 0) return errno == ENOENT ? OpenResult::kNotFound : OpenResult::kRefused;
    struct stat st {};
    // Opening a folder for reading succeeds, so the kind is tested here. Asking the descriptor
    // rather than the path makes sure that the file tested is the one that will be read.
    if (fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
      close(f);
      return OpenResult::kRefused;
    }
    // Non-blocking mode was for the opening alone; the other flags are kept as they are.
    const int flags = fcntl(f, F_GETFL);
    if (flags >= 0) fcntl(f, F_SETFL, flags & ~O_NONBLOCK);
    file = std::make_unique<PosixFile>(f);
    return OpenResult::kOpened;
  }

  std::string CurrentDirectory() override {
    std::vector<char> buf(4096);
    // ERANGE means that the buffer is too small. It doubles from 4096 bytes to at most 2 MiB;
    // after that, or on another error, the answer is empty.
    while (getcwd(buf.data(), buf.size()) == nullptr) {
      if (errno != ERANGE || buf.size() > (1u << 20)) return std::string();
      buf.resize(buf.size() * 2);
    }
    return buf.data();
  }

  bool Space(const std::string& dir, HostSpace& out) override {
    struct statvfs vfs {};
    if (statvfs(dir.c_str(), &vfs) != 0) return false;
    // Block counts are in units of f_frsize; where that is zero, f_bsize stands in.
    const uint64_t unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    out.total_bytes = uint64_t{vfs.f_blocks} * unit;
    // f_bavail leaves out the blocks kept back for root, so the figure is what an ordinary user
    // can fill.
    out.free_bytes = uint64_t{vfs.f_bavail} * unit;
    return true;
  }

  // An empty string means that the folder can be used; otherwise it is text to show the user.
  std::string DirectoryProblem(const std::string& path) override {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return "not a directory";
    return std::string();
  }

  std::string Join(const std::string& dir, const std::string& name) const override {
    return files::JoinSlashPath(dir, name);
  }

  bool Split(const std::string& path, std::string& root, std::vector<std::string>& names) const override {
    root = "/";
    return files::SplitSlashPath(path, names);
  }
};

}  // namespace

HostFiles& SystemFiles() {
  // Built on the first call and shared by all callers until the program ends.
  static PosixFiles files;
  return files;
}

}  // namespace qx415
