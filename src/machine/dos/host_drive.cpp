/*
 * Presents host directories as DOS listings. List resolves the DOS components with FindDir, one
 * host directory at a time, and then has ListHost read the entries in full. Names come from
 * GiveNames on both the full and the names-only route, and it records them in `names_`, so a name
 * seen in a listing leads back to the same host entry when a path is looked up. The two free
 * functions at the end use a short-lived drive of their own to choose or check a mapping.
 */
#include "machine/dos/host_drive.h"

#include <algorithm>
#include <array>
#include <climits>
#include <set>

namespace qx415::dos {

namespace {

// A cluster is 32768 bytes, so the largest disk is 65534 * 32768 = 2147418112 bytes, just under
// 2^31.
constexpr uint64_t kClusterBytes = 64 * 512;
constexpr uint64_t kMaxClusters = 65534;
constexpr unsigned kMaxAliasNumber = 9999999;  // "~9999999" still fits eight characters

void DosStamp(const HostEntry& e, uint16_t& time, uint16_t& date) {
  const HostTime& t = e.modified;
  if (!e.has_time || t.year < 1980) {
    time = 0;
    date = (1 << 5) | 1;  // 1 January 1980, the first day DOS knows
    return;
  }
  // The year field has seven bits and ends at 1980 + 127; later stamps become 23:59:58 on 31
  // December 2107.
  if (t.year > 2107) {
    time = (23 << 11) | (59 << 5) | 29;
    date = (127 << 9) | (12 << 5) | 31;
    return;
  }
  // Seconds are kept in steps of two: 13:45:30 packs as 13, 45 and 15, giving 0x6DAF.
  time = static_cast<uint16_t>((t.hour << 11) | (t.minute << 5) | (t.second / 2));
  date = static_cast<uint16_t>(((t.year - 1980) << 9) | (t.month << 5) | t.day);
}

// Attributes, size and time of one host entry. Whatever is neither file
// nor directory, a link that leads nowhere included, is a system entry.
DirEntry DescribeEntry(const HostEntry& h) {
  // `name` is not set here; GiveNames fills it once the whole directory is known.
  DirEntry e;
  e.host_name = h.name;
  switch (h.kind) {
    case HostKind::kDirectory: e.attr = attr::kDirectory; break;
    case HostKind::kFile:
      e.attr = attr::kArchive;
      if (h.read_only) e.attr |= attr::kReadOnly;
      // Capped to stay in the signed 32-bit range: a 3 GB file shows as 2147483647 bytes.
      e.size = static_cast<uint32_t>(std::min<uint64_t>(h.size, INT32_MAX));
      break;
    default: e.attr = attr::kSystem; break;
  }
  if (h.hidden || (!h.name.empty() && h.name[0] == '.')) e.attr |= attr::kHidden;
  if (h.kind != HostKind::kMissing) DosStamp(h, e.time, e.date);
  return e;
}

DirEntry DotEntry(const char* dots, const HostEntry& dir) {
  DirEntry e;
  e.name = FcbOf(dots);
  e.attr = attr::kDirectory;
  DosStamp(dir, e.time, e.date);
  return e;
}

// A DOS name as it is shown ("NAME.EXT"), padded with NULs: these sort as
// the shown names do, without making a string of each.
std::array<char, kNameLen + 1 + kExtLen> ShownOrder(const FcbName& name) {
  // The padded form would sort differently: there the blank puts A.TXT before A-B.TXT, but as
  // shown '-' (0x2D) comes before '.' (0x2E), so A-B.TXT is first.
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
  // Without an extension the dot is taken back, so README sorts before README.TXT.
  if (!field(kNameLen, kExtLen)) key[dot] = '\0';
  return key;
}

}  // namespace

HostDrive::HostDrive(const std::string& root, HostFiles& files)
    : files_(&files), root_(root.empty() ? root : files.Canonical(root)) {}

// A directory, or a link that leads to one.
bool HostDrive::IsDirectory(const std::string& path) const {
  return files_->Stat(root_, path).kind == HostKind::kDirectory;
}

bool HostDrive::FindDir(const DirPath& dirs, std::string& host_dir) {
  // An unconfigured drive has a root and nothing else; `host_dir` is left as it was.
  if (!configured()) return dirs.empty();
  host_dir = root_;
  std::vector<DirEntry> entries;
  for (const FcbName& dir : dirs) {
    // Components are DOS names, possibly aliases, so each level has to be listed and named before
    // its host name is known.
    if (!ListNames(host_dir, entries)) return false;
    const auto it =
        std::find_if(entries.begin(), entries.end(), [&](const DirEntry& e) { return e.name == dir; });
    if (it == entries.end()) return false;
    host_dir = JoinHost(host_dir, it->host_name);
    // ListNames brings no attributes, so the kind is asked of the host here.
    if (!IsDirectory(host_dir)) return false;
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
  std::vector<HostEntry> found;
  if (!files_->List(root_, host_dir, true, found)) return false;
  if (turn) turn();
  std::vector<DirEntry> entries;
  entries.reserve(found.size());
  for (size_t i = 0; i < found.size(); ++i) {
    Pace(i);
    entries.push_back(DescribeEntry(found[i]));
  }
  GiveNames(host_dir, entries);
  if (turn) turn();
  // Must follow GiveNames, which fills the names compared here and leaves the entries in host-name
  // order.
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return ShownOrder(a.name) < ShownOrder(b.name); });
  if (!is_root) {
    // Both dot entries carry the stamp of the directory itself, ".." included.
    const HostEntry self = files_->Stat(root_, host_dir);
    out.push_back(DotEntry(".", self));
    out.push_back(DotEntry("..", self));
  }
  out.insert(out.end(), entries.begin(), entries.end());
  return true;
}

bool HostDrive::ListNames(const std::string& host_dir, std::vector<DirEntry>& out) {
  out.clear();
  std::vector<HostEntry> found;
  if (!files_->List(root_, host_dir, false, found)) return false;
  if (turn) turn();
  out.reserve(found.size());
  for (HostEntry& h : found) out.emplace_back().host_name = std::move(h.name);
  GiveNames(host_dir, out);
  return true;
}

// Names already given keep their DOS names; then valid 8.3 names are
// taken as they are, first come in host-name order; every other entry
// gets the lowest free alias number, again in host-name order.
void HostDrive::GiveNames(const std::string& host_dir, std::vector<DirEntry>& entries) {
  // Makes the outcome independent of the order in which the host lists its entries.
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
  if (turn) turn();
  for (size_t i = 0; i < entries.size(); ++i) {
    Pace(i);
    const auto it = known.find(entries[i].host_name);
    // Names of vanished entries stay in `known`, so one may have passed to another file meanwhile.
    // If the first file returns, both claim it; the first in host-name order keeps it and the
    // other is named anew below.
    if (it != known.end() && !used.count(it->second)) give(i, it->second);
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    Pace(i);
    if (named[i]) continue;
    const auto valid = ValidDosName(entries[i].host_name);
    // "README.TXT" and "readme.txt" side by side both give README.TXT. Capitals sort first, so the
    // former takes it and the latter becomes README~1.TXT.
    if (valid && !used.count(*valid)) give(i, *valid);
  }
  // Names whose first alias is the same try the same aliases for every
  // number, so each such group goes on from where the last one stopped
  // instead of trying every number taken so far again.
  std::map<std::string, unsigned> next_number;
  for (size_t i = 0; i < entries.size(); ++i) {
    Pace(i);
    if (named[i]) continue;
    // `n` refers into the map, so its progress is kept for the group. It stays on the number just
    // given; the next member finds that one used and moves on to the next.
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
  HostSpace space;
  if (!configured() || !files_->Space(root_, space)) return f;
  const uint64_t total = std::min<uint64_t>(space.total_bytes / kClusterBytes, kMaxClusters);
  // Limited by the capped total, so free space cannot exceed the disk's size: 1 GB free is 32768
  // clusters.
  const uint64_t free = std::min<uint64_t>(space.free_bytes / kClusterBytes, total);
  f.total_clusters = static_cast<uint16_t>(total);
  f.free_clusters = static_cast<uint16_t>(free);
  return f;
}

uint16_t HostDrive::Open(const std::string& path, std::unique_ptr<HostFile>& file) {
  // Lets go of any file the caller still held before the host is asked for a new one.
  file.reset();
  switch (files_->Open(root_, path, file)) {
    case OpenResult::kOpened: return error::kNone;
    case OpenResult::kNotFound: return error::kFileNotFound;
    default: return error::kAccessDenied;
  }
}

DriveMapping MapWorkingDirectory(const std::string& host_cwd, HostFiles& files) {
  // The answer for every failure below: the working directory becomes the drive and its root is
  // current.
  DriveMapping own_drive{host_cwd, "\\"};
  std::string root;
  std::vector<std::string> names;
  if (!files.Split(host_cwd, root, names)) return own_drive;
  HostDrive probe(root, files);
  if (!probe.configured()) return own_drive;
  DirPath dirs;
  std::string host_dir = probe.root();
  std::vector<DirEntry> entries;
  for (const std::string& comp : names) {
    if (comp == ".") continue;
    if (comp == ".." || !probe.ListNames(host_dir, entries)) return own_drive;
    // Matched by the host's own rule for equal names; `dirs` then collects the DOS names while
    // `host_dir` follows the host's spelling.
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const DirEntry& e) { return files.SameName(e.host_name, comp); });
    if (it == entries.end()) return own_drive;
    dirs.push_back(it->name);
    host_dir = probe.JoinHost(host_dir, it->host_name);
    if (files.Stat(probe.root(), host_dir).kind != HostKind::kDirectory) return own_drive;
  }
  const std::string dos_dir = JoinDirPath(dirs);
  // The length is taken without the leading backslash: 63 characters still pass, 64 do not.
  if (dos_dir.size() > kMaxDirLen) return own_drive;
  return DriveMapping{root, "\\" + dos_dir};
}

std::string DriveProblem(const std::string& drive_root, const std::string& current_dir, HostFiles& files) {
  HostDrive drive(drive_root, files);
  // An empty root is accepted, but FindDir then finds no directory except the root.
  if (!drive_root.empty() && !drive.configured()) return drive_root + " is not a directory";
  DirPath dirs;
  std::string host_dir;
  // Parsed against the root, so a path without a leading backslash is read from there.
  if (ParseDirPath(current_dir, "", dirs) != error::kNone || !drive.FindDir(dirs, host_dir))
    return current_dir + " is not a directory on drive C:";
  return std::string();
}

}  // namespace qx415::dos
