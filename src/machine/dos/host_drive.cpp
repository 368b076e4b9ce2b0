/*
 * Shows a host directory as a read-only DOS drive: entries get 8.3 names, DOS attributes and
 * packed times, and paths made of DOS names are walked back to host paths. FindDir goes down one
 * component at a time through ListNames, and List then has ListHost read the directory reached in
 * full. Both listings take their names from GiveNames, which remembers its choices in names_ under
 * the directory's host path, so a name found in one listing still works in the next. The free
 * functions at the end open a host file and choose or check a drive root and current directory.
 */
#include "machine/dos/host_drive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <set>

namespace qx415::dos {

namespace {

constexpr uint64_t kClusterBytes = 64 * 512;
constexpr uint64_t kMaxClusters = 65534;
constexpr unsigned kMaxAliasNumber = 9999999;  // "~9999999" still fits eight characters

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// Packs hours, minutes and half seconds into one word, and years since 1980, month and day into
// the other: 13:45:30 gives 0x6DAF and 5 March 2024 gives 0x5865. Times are the host's local ones.
void DosStamp(time_t t, uint16_t& time, uint16_t& date) {
  struct tm tm {};
  if (!localtime_r(&t, &tm) || tm.tm_year < 80) {
    time = 0;
    date = (1 << 5) | 1;  // 1 January 1980, the first day DOS knows
    return;
  }
  // The year field has seven bits, so 2107 is the last year it holds; later stamps become the last
  // moment of that year.
  if (tm.tm_year > 207) {
    time = (23 << 11) | (59 << 5) | 29;
    date = (127 << 9) | (12 << 5) | 31;
    return;
  }
  time = static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  date = static_cast<uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
}

// Root passes every access test; for it the permission bits decide. The
// program never changes its user, so that is asked once, not per file.
bool UserCannotWrite(int dir_fd, const char* name, const struct stat& st) {
  if (faccessat(dir_fd, name, W_OK, AT_EACCESS) != 0) return true;
  static const bool root = geteuid() == 0;
  return root && (st.st_mode & 0222) == 0;
}

// Attributes, size and time of one host entry, found without opening it.
// A link is followed; a link that leads nowhere (or round in a loop) is a
// system entry like any other thing that is neither file nor directory.
DirEntry DescribeEntry(int dir_fd, const std::string& name) {
  DirEntry e;
  e.host_name = name;
  struct stat st {};
  bool known = fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (known && S_ISLNK(st.st_mode)) known = fstatat(dir_fd, name.c_str(), &st, 0) == 0;
  if (!known) {
    e.attr = attr::kSystem;
  } else if (S_ISDIR(st.st_mode)) {
    e.attr = attr::kDirectory;
  } else if (S_ISREG(st.st_mode)) {
    e.attr = attr::kArchive;
    if (UserCannotWrite(dir_fd, name.c_str(), st)) e.attr |= attr::kReadOnly;
    // Held to 2147483647 so that the size stays positive when read as a signed number; a 3 GB file
    // shows that figure.
    e.size = static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(st.st_size), INT32_MAX));
  } else {
    e.attr = attr::kSystem;
  }
  if (name[0] == '.') e.attr |= attr::kHidden;
  if (known) DosStamp(st.st_mtime, e.time, e.date);
  return e;
}

DirEntry DotEntry(const char* dots, const struct stat& st) {
  DirEntry e;
  e.name = FcbOf(dots);
  e.attr = attr::kDirectory;
  DosStamp(st.st_mtime, e.time, e.date);
  return e;
}

// A DOS name as it is shown ("NAME.EXT"), padded with NULs: these sort as
// the shown names do, without making a string of each.
std::array<char, kNameLen + 1 + kExtLen> ShownOrder(const FcbName& name) {
  // Sorting the padded names directly would give another order: a blank sorts before "-", so A.TXT
  // would precede A-B.TXT, whereas the shown "." sorts after "-" and puts A-B.TXT first.
  std::array<char, kNameLen + 1 + kExtLen> key{};
  size_t n = 0;
  auto field = [&](size_t from, size_t len) {
    size_t end = from + len;
    while (end > from && name[end - 1] == ' ') --end;
    for (size_t i = from; i < end; ++i) key[n++] = name[i];
    return end > from;
  };
  field(0, kNameLen);
  const size_t dot = n;
  key[n++] = '.';
  if (!field(kNameLen, kExtLen)) key[dot] = '\0';
  return key;
}

// A directory, or a link that leads to one.
bool IsHostDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Resolving the root once keeps a relative path working after the working directory changes.
// Whatever fails gives an empty string, which HostDrive takes as no drive configured.
std::string RealRoot(const std::string& root) {
  if (root.empty()) return root;
  char* real = realpath(root.c_str(), nullptr);
  if (!real) return std::string();
  std::string out(real);
  std::free(real);
  struct stat st {};
  if (stat(out.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::string();
  return out;
}

}  // namespace

HostDrive::HostDrive(const std::string& root) : root_(RealRoot(root)) {}

std::string HostDrive::JoinHost(const std::string& dir, const std::string& name) {
  // Keeps the root "/" from giving "//usr"; host paths are keys of names_, where another spelling
  // would start a separate set of names.
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// Each level is listed afresh and matched by DOS name, so an alias in the path leads to its host
// entry. On failure host_dir may hold only the part walked so far; without a root it is not
// touched at all.
bool HostDrive::FindDir(const DirPath& dirs, std::string& host_dir) {
  if (!configured()) return dirs.empty();
  host_dir = root_;
  std::vector<DirEntry> entries;
  for (const FcbName& dir : dirs) {
    if (!ListNames(host_dir, entries)) return false;
    const auto it =
        std::find_if(entries.begin(), entries.end(), [&](const DirEntry& e) { return e.name == dir; });
    if (it == entries.end()) return false;
    host_dir = JoinHost(host_dir, it->host_name);
    if (!IsHostDirectory(host_dir)) return false;
  }
  return true;
}

bool HostDrive::List(const DirPath& dirs, std::vector<DirEntry>& out, std::string* host_dir) {
  out.clear();
  std::string found;
  if (!FindDir(dirs, found)) return false;
  if (host_dir) *host_dir = found;
  if (!configured()) return true;  // the empty root
  return ListHost(found, dirs.empty(), out);
}

bool HostDrive::ListHost(const std::string& host_dir, bool is_root, std::vector<DirEntry>& out) {
  out.clear();
  DirHandle dir(opendir(host_dir.c_str()));
  if (!dir) return false;
  const int fd = dirfd(dir.get());
  std::vector<DirEntry> entries;
  while (const dirent* d = readdir(dir.get())) {
    const std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    entries.push_back(DescribeEntry(fd, name));
  }
  // Names must be given before the sort, which orders by DOS name. The dot entries are added after
  // it so that they stay in front.
  GiveNames(host_dir, entries);
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return ShownOrder(a.name) < ShownOrder(b.name); });
  if (!is_root) {
    struct stat st {};
    fstat(fd, &st);
    out.push_back(DotEntry(".", st));
    out.push_back(DotEntry("..", st));
  }
  out.insert(out.end(), entries.begin(), entries.end());
  return true;
}

bool HostDrive::ListNames(const std::string& host_dir, std::vector<DirEntry>& out) {
  out.clear();
  DirHandle dir(opendir(host_dir.c_str()));
  if (!dir) return false;
  while (const dirent* d = readdir(dir.get())) {
    const std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    out.emplace_back().host_name = name;
  }
  GiveNames(host_dir, out);
  return true;
}

// Names already given keep their DOS names; then valid 8.3 names are
// taken as they are, first come in host-name order; every other entry
// gets the lowest free alias number, again in host-name order.
void HostDrive::GiveNames(const std::string& host_dir, std::vector<DirEntry>& entries) {
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.host_name < b.host_name; });
  std::map<std::string, std::string>& known = names_[host_dir];
  std::set<std::string> used;
  std::vector<bool> named(entries.size(), false);
  auto give = [&](size_t i, const std::string& dos_name) {
    entries[i].name = FcbOf(dos_name);
    used.insert(dos_name);
    known[entries[i].host_name] = dos_name;
    named[i] = true;
  };
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto it = known.find(entries[i].host_name);
    // A name kept for a file that vanished may meanwhile have gone to another. If both are present
    // now, the first in host-name order keeps it and the other falls through to the passes below.
    if (it != known.end() && !used.count(it->second)) give(i, it->second);
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    if (named[i]) continue;
    const auto valid = ValidDosName(entries[i].host_name);
    if (valid && !used.count(*valid)) give(i, *valid);
  }
  // Names whose first alias is the same try the same aliases for every
  // number, so each such group goes on from where the last one stopped
  // instead of trying every number taken so far again.
  std::map<std::string, unsigned> next_number;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (named[i]) continue;
    // n refers into the map, so the group's progress is kept for its next member. With three names
    // sharing a first alias and no number taken yet, the first takes 1, the second finds 1 used
    // and takes 2, and the third starts at 2 and takes 3.
    unsigned& n = next_number.try_emplace(MakeAlias(entries[i].host_name, 1), 1).first->second;
    for (; n <= kMaxAliasNumber; ++n) {
      const std::string alias = MakeAlias(entries[i].host_name, n);
      if (!used.count(alias)) {
        give(i, alias);
        break;
      }
    }
  }
}

DiskFigures HostDrive::Disk() const {
  DiskFigures f;
  struct statvfs vfs {};
  if (!configured() || statvfs(root_.c_str(), &vfs) != 0) return f;
  const uint64_t unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
  // 100000 blocks of 4096 bytes make 12500 clusters; 1000000 blocks would make 125000 and are cut
  // to 65534.
  const uint64_t total = std::min<uint64_t>(uint64_t{vfs.f_blocks} * unit / kClusterBytes, kMaxClusters);
  const uint64_t free = std::min<uint64_t>(uint64_t{vfs.f_bavail} * unit / kClusterBytes, total);
  f.total_clusters = static_cast<uint16_t>(total);
  f.free_clusters = static_cast<uint16_t>(free);
  return f;
}

uint16_t OpenHostFile(const std::string& path, int& fd) {
  fd = -1;
  // Without O_NONBLOCK, opening a FIFO that has no writer would wait here. The type is then
  // checked on the descriptor, not the path, so the check concerns the very thing that was opened.
  const int f = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (f < 0) return errno == ENOENT ? error::kFileNotFound : error::kAccessDenied;
  struct stat st {};
  if (fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(f);
    return error::kAccessDenied;
  }
  // The flag was needed only for the open; the descriptor is handed on in ordinary blocking mode.
  const int flags = fcntl(f, F_GETFL);
  if (flags >= 0) fcntl(f, F_SETFL, flags & ~O_NONBLOCK);
  fd = f;
  return error::kNone;
}

// Walks the host path from "/" and collects the DOS name of each component, falling back to the
// working directory as the drive at the first one it cannot list, find or enter.
DriveMapping MapWorkingDirectory(const std::string& host_cwd) {
  DriveMapping own_drive{host_cwd, "\\"};
  if (host_cwd.empty() || host_cwd[0] != '/') return own_drive;
  HostDrive probe("/");
  if (!probe.configured()) return own_drive;
  DirPath dirs;
  std::string host_dir = "/";
  std::vector<DirEntry> entries;
  size_t i = 1;
  while (i < host_cwd.size()) {
    const size_t j = std::min(host_cwd.find('/', i), host_cwd.size());
    const std::string comp = host_cwd.substr(i, j - i);
    i = j + 1;
    if (comp.empty() || comp == ".") continue;
    if (comp == ".." || !probe.ListNames(host_dir, entries)) return own_drive;
    const auto it =
        std::find_if(entries.begin(), entries.end(), [&](const DirEntry& e) { return e.host_name == comp; });
    if (it == entries.end()) return own_drive;
    dirs.push_back(it->name);
    host_dir = HostDrive::JoinHost(host_dir, comp);
    if (!IsHostDirectory(host_dir)) return own_drive;
  }
  const std::string dos_dir = JoinDirPath(dirs);
  // The limit leaves out the leading backslash, as dos_dir does: 63 characters pass, 64 make the
  // working directory itself the drive.
  if (dos_dir.size() > kMaxDirLen) return own_drive;
  return DriveMapping{"/", "\\" + dos_dir};
}

std::string DriveProblem(const std::string& drive_root, const std::string& current_dir) {
  HostDrive drive(drive_root);
  if (!drive_root.empty() && !drive.configured()) return drive_root + " is not a directory";
  DirPath dirs;
  std::string host_dir;
  // Parsed against the root, so a path without a leading backslash means the same as one with it.
  // With an empty drive_root, FindDir accepts only the root directory.
  if (ParseDirPath(current_dir, "", dirs) != error::kNone || !drive.FindDir(dirs, host_dir))
    return current_dir + " is not a directory on drive C:";
  return std::string();
}

}  // namespace qx415::dos
