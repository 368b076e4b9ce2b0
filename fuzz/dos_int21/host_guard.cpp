/*
 * Puts a check in front of the C library's file calls: the linker sends a call of X to __wrap_X,
 * which tests it while the guard is armed and then hands it to __real_X. Calls by path go through
 * CheckPath, calls relative to a directory descriptor through CheckAt, and calls that would alter
 * the host end in Changes. A successful open or openat records its descriptor in drive_files; read
 * and pread look it up there and close takes it out. All this state is plain globals without a
 * lock, so guarded calls must come from one thread at a time.
 */
#include "dos_int21/host_guard.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "support/fuzz_check.h"

// The linker's --wrap names the wrappers __wrap_X and the real functions
// __real_X: reserved identifiers, on purpose.
// NOLINTBEGIN(bugprone-reserved-identifier)

// The real functions.
extern "C" {
int __real_open(const char* path, int flags, ...);
int __real_openat(int dir, const char* path, int flags, ...);
DIR* __real_opendir(const char* path);
int __real_stat(const char* path, struct stat* st);
int __real_lstat(const char* path, struct stat* st);
int __real_fstatat(int dir, const char* path, struct stat* st, int flags);
int __real_faccessat(int dir, const char* path, int mode, int flags);
int __real_access(const char* path, int mode);
char* __real_realpath(const char* path, char* resolved);
int __real_statvfs(const char* path, struct statvfs* st);
ssize_t __real_readlink(const char* path, char* buf, size_t size);
ssize_t __real_read(int fd, void* buf, size_t count);
ssize_t __real_pread(int fd, void* buf, size_t count, off_t offset);
int __real_close(int fd);
}

namespace qx415::fuzz {
namespace {

bool armed = false;
std::string guarded_root;
// The kernel hands descriptor numbers out again, so an entry must go when its file is closed.
std::set<int> drive_files;  // descriptors opened inside the root
// Raised in CheckPath and CheckAt alone, so reads, writes and refused changes are not counted.
// Arming and disarming leave it as it is.
size_t checked = 0;

// A bare prefix match is not enough: with the root /t/drive, the path /t/drive2/A shares the
// prefix, but the character after it is '2' and not '/', so it counts as outside.
bool Inside(std::string_view real) {
  return real == guarded_root ||
         (real.size() > guarded_root.size() && real.substr(0, guarded_root.size()) == guarded_root &&
          real[guarded_root.size()] == '/');
}

std::string Shown(const char* path) { return path ? Escaped(path) : std::string("(null)"); }

// No component of the path below the root is empty, "." or "..".
bool Clean(std::string_view below_root) {
  size_t i = 0;
  while (i < below_root.size()) {
    // For the last component find gives npos, which min turns into the end of the string. In
    // "DOCS//A" the second round starts at 5 and finds the slash at 5, so the component is empty
    // and the path is refused.
    const size_t j = std::min(below_root.find('/', i), below_root.size());
    const std::string_view comp = below_root.substr(i, j - i);
    if (comp.empty() || comp == "." || comp == "..") return false;
    i = j + 1;
  }
  // The loop never sees the empty component after a final slash: for "DOCS/" i becomes 5, the
  // size, and the loop ends. This test catches it.
  return below_root.empty() || below_root.back() != '/';
}

// The real path of the deepest part of `path` that exists.
std::string RealPrefix(std::string path) {
  // Cuts one component off the end until realpath succeeds, so a name that does not exist is
  // judged by the directories above it: root/NONE/X goes to root/NONE, then to root. It must call
  // __real_realpath, as the wrapped one would come back through CheckPath without end.
  for (;;) {
    char buf[PATH_MAX];
    if (__real_realpath(path.c_str(), buf)) return buf;
    const size_t slash = path.rfind('/');
    // Stops before the path is cut to an empty string, which realpath would refuse too.
    if (slash == std::string::npos || slash == 0) return "/";
    path.resize(slash);
  }
}

// The order of the checks matters. Null is ruled out before a string_view is built from the path,
// and the text must lie inside the root before the part below it is cut out.
void CheckPath(const char* call, const char* path) {
  ++checked;
  FUZZ_CHECK(path != nullptr && path[0] == '/', std::string(call) + " of a relative path " + Shown(path));
  const std::string_view p(path);
  FUZZ_CHECK(Inside(p), std::string(call) + " outside the drive's root: " + Shown(path));
  // The size test comes first because for the root itself substr would start one past the end and
  // throw.
  FUZZ_CHECK(p.size() == guarded_root.size() || Clean(p.substr(guarded_root.size() + 1)),
             std::string(call) + " of a path that is not plain: " + Shown(path));
  // What a link in the path leads to must lie inside too (the fixture's
  // links all lead inside).
  const std::string real = RealPrefix(path);
  FUZZ_CHECK(Inside(real), std::string(call) + " reaches " + real + " through " + Shown(path));
}

// The path of a directory descriptor, read from its link under /proc/self/fd, or the working
// directory for AT_FDCWD. A failure gives an empty string, which Inside refuses while a root is
// set.
std::string DirOf(int dir) {
  if (dir == AT_FDCWD) {
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? buf : "";
  }
  char buf[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(dir);
  // The real readlink is needed, as /proc lies outside the root and the wrapper would fail the
  // run. It writes no ending zero, so the string is built from the length n.
  const ssize_t n = __real_readlink(link.c_str(), buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// An absolute name makes the system ignore the descriptor, so it is judged as a plain path and
// counted there, once. Otherwise the name must be a single entry of the directory: "A.TXT" passes,
// "SUB/A.TXT" does not, and null is treated as empty and refused.
void CheckAt(const char* call, int dir, const char* name) {
  if (name && name[0] == '/') return CheckPath(call, name);
  ++checked;
  const std::string where = DirOf(dir);
  FUZZ_CHECK(Inside(where), std::string(call) + " in directory " + where + " outside the root");
  const std::string_view n = name ? name : "";
  FUZZ_CHECK(!n.empty() && n != "." && n != ".." && n.find('/') == std::string_view::npos,
             std::string(call) + " of " + Shown(name) + " is not one entry of " + where);
}

// Never returns, so the wrappers need no way out after it and the real call is not reached.
[[noreturn]] void Changes(const char* call) {
  Fail(__FILE__, __LINE__, call, std::string("the DOS layer changed the host with ") + call);
}

// O_RDONLY is 0 on Linux and has no bit to test, so a read-only open is one with none of these
// set. O_RDONLY with O_CREAT is still refused, as it can make a file.
constexpr int kWriteFlags = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND;

}  // namespace

// The descriptor set is not emptied here; that is left to DisarmHostGuard, so each arming should
// be paired with a disarming once the guarded code has closed its files.
void ArmHostGuard(const std::string& root) {
  guarded_root = root;
  armed = true;
}

void DisarmHostGuard() {
  armed = false;
  // Without this a number left over from one input would let the next one read whatever file then
  // holds it.
  drive_files.clear();
}

size_t HostCallsChecked() { return checked; }

}  // namespace qx415::fuzz

using qx415::fuzz::armed;
using qx415::fuzz::Changes;
using qx415::fuzz::CheckAt;
using qx415::fuzz::CheckPath;
using qx415::fuzz::kWriteFlags;

extern "C" {

int __wrap_open(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  // The caller passes a mode only with O_CREAT, and fetching an argument that was not passed is
  // undefined.
  const mode_t mode = (flags & O_CREAT) ? static_cast<mode_t>(va_arg(ap, int)) : 0;
  va_end(ap);
  if (!armed) return __real_open(path, flags, mode);
  CheckPath("open", path);
  if (flags & kWriteFlags) Changes("open for writing");
  const int fd = __real_open(path, flags, mode);
  // A failed open returns -1, which must not enter the set.
  if (fd >= 0) qx415::fuzz::drive_files.insert(fd);
  return fd;
}
int __wrap_open64(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = (flags & O_CREAT) ? static_cast<mode_t>(va_arg(ap, int)) : 0;
  va_end(ap);
  // Goes through the wrapper, not the real function, so the checks and the recording stay in one
  // place. The mode is passed every time but read there only with O_CREAT.
  return __wrap_open(path, flags, mode);
}
int __wrap_openat(int dir, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = (flags & O_CREAT) ? static_cast<mode_t>(va_arg(ap, int)) : 0;
  va_end(ap);
  if (!armed) return __real_openat(dir, path, flags, mode);
  CheckAt("openat", dir, path);
  if (flags & kWriteFlags) Changes("openat for writing");
  const int fd = __real_openat(dir, path, flags, mode);
  if (fd >= 0) qx415::fuzz::drive_files.insert(fd);
  return fd;
}
int __wrap_openat64(int dir, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = (flags & O_CREAT) ? static_cast<mode_t>(va_arg(ap, int)) : 0;
  va_end(ap);
  return __wrap_openat(dir, path, flags, mode);
}
DIR* __wrap_opendir(const char* path) {
  if (armed) CheckPath("opendir", path);
  return __real_opendir(path);
}
DIR* __real_fdopendir(int fd);
DIR* __wrap_fdopendir(int fd) {
  // There is no name to check here; "x" merely satisfies the rule for names, which leaves the test
  // of the descriptor's directory.
  if (armed) CheckAt("fdopendir", fd, "x");
  return __real_fdopendir(fd);
}
int __wrap_stat(const char* path, struct stat* st) {
  if (armed) CheckPath("stat", path);
  return __real_stat(path, st);
}
// Treats the 64-bit struct as a plain stat, which relies on both having one layout, as on 64-bit
// Linux.
int __wrap_stat64(const char* path, struct stat* st) { return __wrap_stat(path, st); }
int __wrap_lstat(const char* path, struct stat* st) {
  if (armed) CheckPath("lstat", path);
  return __real_lstat(path, st);
}
int __wrap_lstat64(const char* path, struct stat* st) { return __wrap_lstat(path, st); }
int __wrap_fstatat(int dir, const char* path, struct stat* st, int flags) {
  if (armed) CheckAt("fstatat", dir, path);
  return __real_fstatat(dir, path, st, flags);
}
int __wrap_fstatat64(int dir, const char* path, struct stat* st, int flags) {
  return __wrap_fstatat(dir, path, st, flags);
}
int __wrap_faccessat(int dir, const char* path, int mode, int flags) {
  if (armed) CheckAt("faccessat", dir, path);
  return __real_faccessat(dir, path, mode, flags);
}
int __wrap_access(const char* path, int mode) {
  if (armed) CheckPath("access", path);
  return __real_access(path, mode);
}
char* __wrap_realpath(const char* path, char* resolved) {
  if (armed) CheckPath("realpath", path);
  return __real_realpath(path, resolved);
}
int __wrap_statvfs(const char* path, struct statvfs* st) {
  if (armed) CheckPath("statvfs", path);
  return __real_statvfs(path, st);
}
int __wrap_statvfs64(const char* path, struct statvfs* st) { return __wrap_statvfs(path, st); }
ssize_t __wrap_readlink(const char* path, char* buf, size_t size) {
  if (armed) CheckPath("readlink", path);
  return __real_readlink(path, buf, size);
}
ssize_t __real_readlinkat(int dir, const char* path, char* buf, size_t size);
ssize_t __wrap_readlinkat(int dir, const char* path, char* buf, size_t size) {
  if (armed) CheckAt("readlinkat", dir, path);
  return __real_readlinkat(dir, path, buf, size);
}
ssize_t __wrap_read(int fd, void* buf, size_t count) {
  // Standard input is not in the set either, so an armed read of descriptor 0 fails the run.
  if (armed)
    FUZZ_CHECK(qx415::fuzz::drive_files.count(fd) == 1,
               "read of descriptor " + std::to_string(fd) + ", which the drive did not open");
  return __real_read(fd, buf, count);
}
ssize_t __wrap_pread(int fd, void* buf, size_t count, off_t offset) {
  if (armed)
    FUZZ_CHECK(qx415::fuzz::drive_files.count(fd) == 1,
               "pread of descriptor " + std::to_string(fd) + ", which the drive did not open");
  return __real_pread(fd, buf, count, offset);
}
ssize_t __wrap_pread64(int fd, void* buf, size_t count, off_t offset) {
  return __wrap_pread(fd, buf, count, offset);
}
// Everything that changes the host, the working directory included; the
// drive never may. Unarmed, the calls go through (libFuzzer makes some).
#define QX415_CHANGES(ret, name, params, args) \
  ret __real_##name params;                    \
  ret __wrap_##name params {                   \
    if (armed) Changes(#name);                 \
    return __real_##name args;                 \
  }
// Each line declares __real_X and defines __wrap_X. The last group keeps its parentheses and
// becomes the argument list of the call, as in __real_chdir (a). Pointers to times are const void*
// below because they are only handed on, and C linkage matches functions by name alone.
QX415_CHANGES(int, chdir, (const char* a), (a))
QX415_CHANGES(int, fchdir, (int a), (a))
QX415_CHANGES(int, creat, (const char* a, mode_t b), (a, b))
QX415_CHANGES(int, creat64, (const char* a, mode_t b), (a, b))
QX415_CHANGES(int, mkdir, (const char* a, mode_t b), (a, b))
QX415_CHANGES(int, mkdirat, (int a, const char* b, mode_t c), (a, b, c))
QX415_CHANGES(int, rmdir, (const char* a), (a))
QX415_CHANGES(int, unlink, (const char* a), (a))
QX415_CHANGES(int, unlinkat, (int a, const char* b, int c), (a, b, c))
QX415_CHANGES(int, rename, (const char* a, const char* b), (a, b))
QX415_CHANGES(int, renameat, (int a, const char* b, int c, const char* d), (a, b, c, d))
QX415_CHANGES(int, renameat2, (int a, const char* b, int c, const char* d, unsigned e), (a, b, c, d, e))
QX415_CHANGES(int, link, (const char* a, const char* b), (a, b))
QX415_CHANGES(int, linkat, (int a, const char* b, int c, const char* d, int e), (a, b, c, d, e))
QX415_CHANGES(int, symlink, (const char* a, const char* b), (a, b))
QX415_CHANGES(int, symlinkat, (const char* a, int b, const char* c), (a, b, c))
QX415_CHANGES(int, chmod, (const char* a, mode_t b), (a, b))
QX415_CHANGES(int, fchmod, (int a, mode_t b), (a, b))
QX415_CHANGES(int, fchmodat, (int a, const char* b, mode_t c, int d), (a, b, c, d))
QX415_CHANGES(int, chown, (const char* a, uid_t b, gid_t c), (a, b, c))
QX415_CHANGES(int, lchown, (const char* a, uid_t b, gid_t c), (a, b, c))
QX415_CHANGES(int, fchown, (int a, uid_t b, gid_t c), (a, b, c))
QX415_CHANGES(int, fchownat, (int a, const char* b, uid_t c, gid_t d, int e), (a, b, c, d, e))
QX415_CHANGES(int, truncate, (const char* a, off_t b), (a, b))
QX415_CHANGES(int, truncate64, (const char* a, off_t b), (a, b))
QX415_CHANGES(int, ftruncate, (int a, off_t b), (a, b))
QX415_CHANGES(int, ftruncate64, (int a, off_t b), (a, b))
QX415_CHANGES(int, utime, (const char* a, const void* b), (a, b))
QX415_CHANGES(int, utimes, (const char* a, const void* b), (a, b))
QX415_CHANGES(int, utimensat, (int a, const char* b, const void* c, int d), (a, b, c, d))
QX415_CHANGES(int, futimens, (int a, const void* b), (a, b))
QX415_CHANGES(int, mknod, (const char* a, mode_t b, dev_t c), (a, b, c))
QX415_CHANGES(int, mknodat, (int a, const char* b, mode_t c, dev_t d), (a, b, c, d))
QX415_CHANGES(ssize_t, pwrite, (int a, const void* b, size_t c, off_t d), (a, b, c, d))
QX415_CHANGES(ssize_t, pwrite64, (int a, const void* b, size_t c, off_t d), (a, b, c, d))
#undef QX415_CHANGES

// Writes on the standard streams are messages; anything else is a change.
ssize_t __real_write(int fd, const void* buf, size_t count);
ssize_t __wrap_write(int fd, const void* buf, size_t count) {
  // A negative descriptor passes as well and gets its error from the real call.
  if (armed && fd > 2) Changes("write");
  return __real_write(fd, buf, count);
}
ssize_t __real_writev(int fd, const void* iov, int count);
ssize_t __wrap_writev(int fd, const void* iov, int count) {
  if (armed && fd > 2) Changes("writev");
  return __real_writev(fd, iov, count);
}

int __wrap_close(int fd) {
  // Done armed or not, and before the real close: once the number is free another open may receive
  // it, and a late erase would drop the new entry. Erasing a number that is not in the set does
  // nothing.
  qx415::fuzz::drive_files.erase(fd);
  return __real_close(fd);
}

}  // extern "C"
// NOLINTEND(bugprone-reserved-identifier)
