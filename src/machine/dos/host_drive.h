#pragma once
// Drive C: as a directory of the host, reached through the host-files
// port. Host entries show under their own names when those are valid 8.3
// names and under short aliases otherwise; attributes, sizes and time
// stamps come from the host. Nothing on the host is ever written: the
// drive only lists directories and opens files for reading.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <qx415/machine/host_files.h>
#include "machine/dos/dos_names.h"
#include "machine/dos/dos_paths.h"

namespace qx415::dos {

namespace attr {
constexpr uint8_t kReadOnly = 0x01;
constexpr uint8_t kHidden = 0x02;
constexpr uint8_t kSystem = 0x04;
constexpr uint8_t kVolume = 0x08;
constexpr uint8_t kDirectory = 0x10;
constexpr uint8_t kArchive = 0x20;
}  // namespace attr

struct DirEntry {
  FcbName name{};
  std::string host_name;  // empty for "." and ".."
  uint8_t attr = 0;
  uint32_t size = 0;
  uint16_t time = 0;  // DOS packed time and date
  uint16_t date = 0;
};

// What function 36h reports: 512-byte sectors, 64 to a cluster and at most
// 65534 clusters, so that no figure in bytes leaves the signed 32-bit range.
struct DiskFigures {
  uint16_t sectors_per_cluster = 64;
  uint16_t bytes_per_sector = 512;
  uint16_t free_clusters = 0;
  uint16_t total_clusters = 0;
};

class HostDrive {
 public:
  // Without a root the drive is an empty root directory of zero size.
  // `files` must outlive the drive.
  explicit HostDrive(HostFiles& files = SystemFiles()) : files_(&files) {}
  explicit HostDrive(const std::string& root, HostFiles& files = SystemFiles());

  bool configured() const { return !root_.empty(); }
  const std::string& root() const { return root_; }
  HostFiles& files() const { return *files_; }

  // The host directory that `dirs` names; false when a component is
  // missing or is no directory.
  bool FindDir(const DirPath& dirs, std::string& host_dir);

  // Reads a directory afresh, in directory order: "." and ".." first
  // outside the root, then the host's entries in the order of their DOS
  // names. False when the directory cannot be read. `host_dir`, when
  // given, receives the directory's host path.
  bool List(const DirPath& dirs, std::vector<DirEntry>& out, std::string* host_dir = nullptr);
  bool ListHost(const std::string& host_dir, bool is_root, std::vector<DirEntry>& out);
  // The host directory's entries with their host and DOS names only, the
  // same names a listing gives; enough to find a path, and much cheaper.
  bool ListNames(const std::string& host_dir, std::vector<DirEntry>& out);

  DiskFigures Disk() const;

  std::string JoinHost(const std::string& dir, const std::string& name) const {
    return files_->Join(dir, name);
  }

  // Opens a file of the drive for reading. Anything but a regular file is
  // refused without being read. Returns 0 or a DOS error.
  uint16_t Open(const std::string& path, std::unique_ptr<HostFile>& file);

  // Called after the host has listed a directory and then every
  // kEntriesPerTurn entries of the drive's own work on the listing (names,
  // aliases, order), so that a folder of very many entries still gives
  // the program's front end its turn; it may end the run (throw).
  std::function<void()> turn;
  static constexpr size_t kEntriesPerTurn = 1024;

 private:
  void Pace(size_t i) const {
    if (turn && i % kEntriesPerTurn == kEntriesPerTurn - 1) turn();
  }
  void GiveNames(const std::string& host_dir, std::vector<DirEntry>& entries);
  bool IsDirectory(const std::string& path) const;

  HostFiles* files_;
  std::string root_;
  // Host directory -> host name -> DOS name, kept for the run so that an
  // alias never changes under the program.
  std::map<std::string, std::map<std::string, std::string>> names_;
};

// Where the terminal puts drive C:: the host's root with the working
// directory current, unless the working directory in DOS form would be
// longer than DOS allows (or cannot be named); then the working directory
// itself is drive C: and its root is current.
struct DriveMapping {
  std::string drive_root;   // host directory
  std::string current_dir;  // DOS path on C:, "\\HOME\\USER" or "\\"
};
DriveMapping MapWorkingDirectory(const std::string& host_cwd, HostFiles& files = SystemFiles());

// Empty when `drive_root` can serve as drive C: and `current_dir` (a DOS
// path) names a directory on it; otherwise what is wrong, in one line.
std::string DriveProblem(const std::string& drive_root, const std::string& current_dir,
                         HostFiles& files = SystemFiles());

}  // namespace qx415::dos
