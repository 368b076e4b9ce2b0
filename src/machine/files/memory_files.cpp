/*
 * Holds a tree of folders and files in memory and answers lookups, listings and opens by absolute
 * slash path. AddFolder and AddFile grow the tree under one root folder, and CopyTree fills it
 * from another set of host files. The reading calls go through Find, which walks from the root one
 * name at a time. An opened file shares its bytes with the tree and keeps its own position.
 */
#include <qx415/machine/memory_files.h>

#include <algorithm>

#include "machine/files/slash_paths.h"

namespace qx415 {

struct MemoryFiles::Node {
  bool folder = false;
  bool read_only = false;
  HostTime modified;
  // A file's bytes, shared with the files open on it.
  std::shared_ptr<const std::string> contents;
  // Keyed by exact bytes, so names differing in case are different entries, and List gives them in
  // byte order.
  std::map<std::string, std::unique_ptr<Node>> children;
};

namespace {

class MemoryFile final : public HostFile {
 public:
  explicit MemoryFile(std::shared_ptr<const std::string> contents) : contents_(std::move(contents)) {}

  bool Read(uint8_t* buffer, size_t count, size_t& done) override {
    const uint64_t size = contents_->size();
    // The position may lie past the end, so it is compared before the subtraction, which would
    // wrap otherwise. With 10 bytes, position 8 and count 5, done becomes 2.
    done = position_ >= size ? 0 : static_cast<size_t>(std::min<uint64_t>(count, size - position_));
    std::copy_n(contents_->data() + position_, done, buffer);
    position_ += done;
    return true;
  }
  bool Tell(uint64_t& position) override {
    position = position_;
    return true;
  }
  bool Size(uint64_t& size) override {
    size = contents_->size();
    return true;
  }
  // Takes a position past the end too; the next Read then reports success with zero bytes.
  bool SeekTo(uint64_t position) override {
    position_ = position;
    return true;
  }

 private:
  std::shared_ptr<const std::string> contents_;
  uint64_t position_ = 0;
};

bool Names(const std::string& path, std::vector<std::string>& names) {
  return files::SplitSlashPath(path, names);
}

// Appends the rest of `file` to `out`, a part at a time through a buffer
// on the heap (the copy of a tree recurses); false on a read error.
bool ReadRest(HostFile& file, std::string& out) {
  std::vector<uint8_t> part(size_t{1} << 16);
  size_t n = 0;
  bool read = true;
  // Success with zero bytes is the end of the file. After an error, what was read before stays in
  // `out`.
  while ((read = file.Read(part.data(), part.size(), n)) && n > 0)
    out.append(reinterpret_cast<const char*>(part.data()), n);
  return read;
}

}  // namespace

MemoryFiles::MemoryFiles(HostSpace space) : root_(std::make_unique<Node>()), space_(space) {
  // A new Node is a file without contents; left so, Stat of "/" would follow a null pointer.
  root_->folder = true;
}

// Defined here because deleting the root needs the full Node, which the code above defines.
MemoryFiles::~MemoryFiles() = default;

// Null for a relative path, a missing name or a path that goes on below a file. There is no step
// upwards: ".." is looked up like another name.
const MemoryFiles::Node* MemoryFiles::Find(const std::string& path) const {
  std::vector<std::string> names;
  if (!Names(path, names)) return nullptr;
  const Node* node = root_.get();
  for (const std::string& name : names) {
    if (name == ".") continue;
    if (!node->folder) return nullptr;
    const auto it = node->children.find(name);
    if (it == node->children.end()) return nullptr;
    node = it->second.get();
  }
  return node;
}

MemoryFiles::Node* MemoryFiles::Find(const std::string& path) {
  // The cast is sound because this overload runs on a non-const object, whose nodes are not const
  // either.
  return const_cast<Node*>(static_cast<const MemoryFiles*>(this)->Find(path));
}

// Makes the missing folders along the way, and gives `modified` to new ones alone. A file in the
// way can only turn up before the first new folder, as a new folder is empty, so a failure leaves
// the tree unchanged.
bool MemoryFiles::AddFolder(const std::string& path, const HostTime& modified) {
  std::vector<std::string> names;
  if (!Names(path, names)) return false;
  Node* node = root_.get();
  for (const std::string& name : names) {
    std::unique_ptr<Node>& child = node->children[name];
    if (!child) {
      child = std::make_unique<Node>();
      child->folder = true;
      child->modified = modified;
    }
    if (!child->folder) return false;
    node = child.get();
  }
  return true;
}

// The parent folder must exist already, so AddFolder comes first. `replace` lets a new file take
// an old one's place, but never a folder's.
bool MemoryFiles::AddFile(const std::string& path, std::string contents, bool read_only,
                          const HostTime& modified, bool replace) {
  std::vector<std::string> names;
  if (!Names(path, names) || names.empty()) return false;
  const std::string name = names.back();
  names.pop_back();
  Node* folder = root_.get();
  for (const std::string& n : names) {
    const auto it = folder->children.find(n);
    if (it == folder->children.end() || !it->second->folder) return false;
    folder = it->second.get();
  }
  // For a new name this makes an empty slot. The test below fails only on an occupied slot, so no
  // null child stays behind in the map.
  std::unique_ptr<Node>& node = folder->children[name];
  if (node && (node->folder || !replace)) return false;
  // The old node goes, but files open on it hold their own share of its contents and read on
  // undisturbed.
  node = std::make_unique<Node>();
  node->read_only = read_only;
  node->modified = modified;
  node->contents = std::make_shared<const std::string>(std::move(contents));
  return true;
}

bool MemoryFiles::Exists(const std::string& path) const { return Find(path) != nullptr; }

// Empty for a file or a missing path. Splitting and joining again drops doubled slashes and "."
// steps: "/a//./b/" becomes "/a/b".
std::string MemoryFiles::Canonical(const std::string& path) {
  std::vector<std::string> names;
  const Node* node = Find(path);
  if (!node || !node->folder || !Names(path, names)) return std::string();
  std::string out;
  for (const std::string& name : names)
    if (name != ".") out += "/" + name;
  return out.empty() ? "/" : out;
}

bool MemoryFiles::List(const std::string&, const std::string& dir, bool details,
                       std::vector<HostEntry>& out) {
  out.clear();
  const Node* node = Find(dir);
  if (!node || !node->folder) return false;
  for (const auto& [name, child] : node->children) {
    HostEntry& e = out.emplace_back();
    if (details) e = Stat(std::string(), Join(dir, name));
    // Set after Stat, whose result replaces the whole entry and carries no name.
    e.name = name;
  }
  return true;
}

HostEntry MemoryFiles::Stat(const std::string&, const std::string& path) {
  HostEntry e;
  const Node* node = Find(path);
  if (!node) return e;
  e.kind = node->folder ? HostKind::kDirectory : HostKind::kFile;
  e.size = node->folder ? 0 : node->contents->size();
  e.read_only = node->read_only;
  e.has_time = true;
  e.modified = node->modified;
  return e;
}

OpenResult MemoryFiles::Open(const std::string&, const std::string& path, std::unique_ptr<HostFile>& file) {
  const Node* node = Find(path);
  if (!node) return OpenResult::kNotFound;
  if (node->folder) return OpenResult::kRefused;
  file = std::make_unique<MemoryFile>(node->contents);
  return OpenResult::kOpened;
}

// The figures are those given to the constructor; adding files does not change them.
bool MemoryFiles::Space(const std::string& dir, HostSpace& out) {
  if (!Find(dir)) return false;
  out = space_;
  return true;
}

std::string MemoryFiles::DirectoryProblem(const std::string& path) {
  const Node* node = Find(path);
  if (!node) return "No such file or directory";
  return node->folder ? std::string() : "not a directory";
}

std::string MemoryFiles::Join(const std::string& dir, const std::string& name) const {
  return files::JoinSlashPath(dir, name);
}

bool MemoryFiles::Split(const std::string& path, std::string& root, std::vector<std::string>& names) const {
  if (!Names(path, names)) return false;
  root = "/";
  return true;
}

// Copies what it can: after a failed entry it goes on with the next, and false then means that the
// copy is incomplete, not absent.
bool CopyTree(HostFiles& from, const std::string& from_dir, MemoryFiles& to, const std::string& to_dir) {
  const HostEntry self = from.Stat(from_dir, from_dir);
  if (!to.AddFolder(to_dir, self.modified)) return false;
  std::vector<HostEntry> entries;
  if (!from.List(from_dir, from_dir, true, entries)) return false;
  bool ok = true;
  for (const HostEntry& e : entries) {
    const std::string source = from.Join(from_dir, e.name);
    const std::string target = to.Join(to_dir, e.name);
    if (e.kind == HostKind::kDirectory) {
      // The call stands before `&& ok` so that it still runs after an earlier failure.
      ok = CopyTree(from, source, to, target) && ok;
      continue;
    }
    // Entries that are neither folder nor file are passed over and do not count as failures.
    if (e.kind != HostKind::kFile) continue;
    std::unique_ptr<HostFile> file;
    std::string contents;
    if (from.Open(from_dir, source, file) != OpenResult::kOpened || !ReadRest(*file, contents)) {
      ok = false;
      continue;
    }
    ok = to.AddFile(target, std::move(contents), e.read_only, e.modified) && ok;
  }
  return ok;
}

}  // namespace qx415
