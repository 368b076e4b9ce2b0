#pragma once
/// @file
/// The host's files as the emulated PC's DOS sees them: a port with one
/// implementation for POSIX systems, one for Windows and one that keeps a
/// tree in memory (the web page's drive C:). DOS only lists folders, looks
/// at entries, opens files for reading, reads and seeks: nothing a port
/// offers writes to the host.
///
/// Names and paths passed to and from a port are UTF-8 whatever the host
/// keeps (Windows' UTF-16 names are converted); a path is the host's own
/// form ("/home/me", "C:\\Users\\me").

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qx415 {

/// What a host entry is, with links and junctions followed.
enum class HostKind {
  kMissing,    ///< nothing there, or a link that leads nowhere (or out of the drive)
  kFile,       ///< a regular file
  kDirectory,  ///< a folder
  kOther,      ///< a device, FIFO, socket or reserved device name: never opened
};

/// A local date and time of the host's clock, as a time stamp.
struct HostTime {
  int year = 1980;  ///< e.g. 2024
  int month = 1;    ///< 1-12
  int day = 1;      ///< 1-31
  int hour = 0;     ///< 0-23
  int minute = 0;   ///< 0-59
  int second = 0;   ///< 0-59
};

/// One entry of a folder, or what `HostFiles::Stat` found at a path.
struct HostEntry {
  std::string name;  ///< the entry's name in its folder (UTF-8); empty from Stat
  HostKind kind = HostKind::kMissing;
  uint64_t size = 0;       ///< bytes, for a file
  bool read_only = false;  ///< the program may not write it
  bool hidden = false;     ///< the host marks it hidden (a leading dot counts everywhere)
  bool has_time = false;   ///< `modified` is known
  HostTime modified;       ///< last modification, local time
};

/// A host file open for reading. Reads and seeks go to the host; nothing
/// is written.
class HostFile {
 public:
  virtual ~HostFile() = default;
  /// Reads up to `count` bytes into `buffer`; `done` gets how many (0 at
  /// the end). False on a read error.
  virtual bool Read(uint8_t* buffer, size_t count, size_t& done) = 0;
  /// The position of the next read, in bytes from the start.
  virtual bool Tell(uint64_t& position) = 0;
  /// The file's size in bytes now.
  virtual bool Size(uint64_t& size) = 0;
  /// Moves to `position` bytes from the start (past the end is allowed:
  /// reads there give nothing).
  virtual bool SeekTo(uint64_t position) = 0;
};

/// Why `HostFiles::Open` gave no file.
enum class OpenResult {
  kOpened,    ///< `file` is open for reading
  kNotFound,  ///< nothing by that name
  kRefused,   ///< there, but no regular file, or not readable
};

/// The size of the file system that holds a folder.
struct HostSpace {
  uint64_t total_bytes = 0;
  uint64_t free_bytes = 0;  ///< what the program's user may still use
};

/// What DOS asks of the host's files. Every call that takes `root` is
/// made on behalf of a drive whose root (a path from `Canonical`) that is:
/// a port that knows links or junctions never follows one out of it.
class HostFiles {
 public:
  virtual ~HostFiles() = default;

  /// The real path of the folder `path` (links resolved, made absolute),
  /// or "" when it is no folder.
  virtual std::string Canonical(const std::string& path) = 0;
  /// The entries of folder `dir` without "." and "..", in the host's
  /// order; with `details` each with its kind, size, flags and time, else
  /// names only (much cheaper). False when `dir` cannot be read.
  virtual bool List(const std::string& root, const std::string& dir, bool details,
                    std::vector<HostEntry>& out) = 0;
  /// What is at `path`, links followed (within `root`).
  virtual HostEntry Stat(const std::string& root, const std::string& path) = 0;
  /// Opens the regular file at `path` for reading. Anything else (a
  /// device, a FIFO, a reserved device name) is refused without being
  /// read, and without blocking.
  virtual OpenResult Open(const std::string& root, const std::string& path,
                          std::unique_ptr<HostFile>& file) = 0;
  /// The process's working directory, "" when it cannot be named.
  virtual std::string CurrentDirectory() = 0;
  /// The size and free space of the file system holding `dir`.
  virtual bool Space(const std::string& dir, HostSpace& out) = 0;
  /// "" when `path` is a folder that can serve as a drive; otherwise why
  /// not, in a few words ("not a directory", "No such file or directory").
  virtual std::string DirectoryProblem(const std::string& path) = 0;

  /// `name` inside folder `dir`, in the host's form.
  virtual std::string Join(const std::string& dir, const std::string& name) const = 0;
  /// Splits an absolute path into its root ("/", "C:\\") and the names
  /// below it; false for a relative path.
  virtual bool Split(const std::string& path, std::string& root, std::vector<std::string>& names) const = 0;
  /// Whether two names in one folder name the same entry (Windows' names
  /// ignore case).
  virtual bool SameName(const std::string& a, const std::string& b) const { return a == b; }
};

/// The files of the host the program runs on: POSIX calls on Linux, macOS
/// and FreeBSD (and Emscripten's file system), the wide-character API on
/// Windows. Lives as long as the process.
HostFiles& SystemFiles();

}  // namespace qx415
