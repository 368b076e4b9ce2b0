#pragma once
/// @file
/// A tree of folders and files kept in memory, served through the
/// host-files port: the web page's drive C:, and a drive for tests and
/// programs that want one without touching the host. Paths are POSIX-like
/// ("/", "/DOCS/README.TXT"), names UTF-8.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <qx415/machine/host_files.h>

namespace qx415 {

/// An in-memory file system behind the `HostFiles` port. DOS only reads
/// it; the owner fills it with `AddFolder` and `AddFile`. A file open for
/// reading keeps its contents even when the file is replaced meanwhile.
class MemoryFiles final : public HostFiles {
 public:
  /// An empty root folder "/"; `Space` reports `space` (nothing by default).
  explicit MemoryFiles(HostSpace space = HostSpace());
  ~MemoryFiles() override;
  MemoryFiles(const MemoryFiles&) = delete;
  MemoryFiles& operator=(const MemoryFiles&) = delete;

  /// Makes the folder at the absolute path `path` and any folders above it
  /// that are missing. False when a file stands in the way or the path is
  /// not absolute.
  bool AddFolder(const std::string& path, const HostTime& modified = HostTime());
  /// Makes the file at the absolute path `path` with `contents`, in a
  /// folder that exists. False when the folder is missing, or the name is
  /// taken by a folder or (unless `replace`) by a file.
  bool AddFile(const std::string& path, std::string contents, bool read_only = false,
               const HostTime& modified = HostTime(), bool replace = false);
  /// Whether anything is at `path`.
  bool Exists(const std::string& path) const;
  /// What `Space` reports from now on.
  void SetSpace(const HostSpace& space) { space_ = space; }

  std::string Canonical(const std::string& path) override;
  bool List(const std::string& root, const std::string& dir, bool details,
            std::vector<HostEntry>& out) override;
  HostEntry Stat(const std::string& root, const std::string& path) override;
  OpenResult Open(const std::string& root, const std::string& path, std::unique_ptr<HostFile>& file) override;
  /// Always "/": the tree has no working directory of its own.
  std::string CurrentDirectory() override { return "/"; }
  bool Space(const std::string& dir, HostSpace& out) override;
  std::string DirectoryProblem(const std::string& path) override;
  std::string Join(const std::string& dir, const std::string& name) const override;
  bool Split(const std::string& path, std::string& root, std::vector<std::string>& names) const override;

 private:
  struct Node;
  const Node* Find(const std::string& path) const;
  Node* Find(const std::string& path);

  std::unique_ptr<Node> root_;
  HostSpace space_;
};

/// Copies the folder `from_dir` of `from`, with everything below it, into
/// `to` at `to_dir` (made when missing): contents, read-only flags and time
/// stamps. Entries that are neither files nor folders are left out. False
/// when something could not be read or added; what could be is copied.
bool CopyTree(HostFiles& from, const std::string& from_dir, MemoryFiles& to, const std::string& to_dir);

}  // namespace qx415
