#include "frontends/web/uploads.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "machine/dos/host_drive.h"

namespace qx415 {

namespace {

constexpr mode_t kReadOnly = 0444;
constexpr int kMaxCopies = 999;

std::string WithCopyNumber(const std::string& name, int n) {
  if (n == 1) return name;
  const size_t dot = name.rfind('.');
  const std::string suffix = " (" + std::to_string(n) + ")";
  if (dot == std::string::npos || dot == 0) return name + suffix;
  return name.substr(0, dot) + suffix + name.substr(dot);
}

bool WriteAll(int fd, const char* p, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The name the drive gives the file in its folder now.
std::string DosNameIn(const std::string& dir, const std::string& file) {
  dos::HostDrive drive(dir);
  std::vector<dos::DirEntry> entries;
  if (!drive.ListHost(dir, true, entries)) return {};
  for (const dos::DirEntry& e : entries)
    if (e.host_name == file) return dos::DisplayName(e.name);
  return {};
}

}  // namespace

std::string UploadFileName(std::string_view name) {
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  std::string out;
  for (const char c : name)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
  if (out.empty() || out == "." || out == "..") return "upload";
  return out;
}

bool MakeUploadFolder(const std::string& dir, std::string& error) {
  struct stat st;
  if (mkdir(dir.c_str(), 0755) == 0 ||
      (errno == EEXIST && stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
    return true;
  error = dir + ": " + std::strerror(errno == EEXIST ? ENOTDIR : errno);
  return false;
}

UploadResult WriteUpload(const std::string& dir, std::string_view name, const void* data, size_t size) {
  UploadResult r;
  if (!MakeUploadFolder(dir, r.error)) return r;
  const std::string base = UploadFileName(name);
  for (int n = 1; n <= kMaxCopies; ++n) {
    const std::string file = WithCopyNumber(base, n);
    const std::string path = SystemFiles().Join(dir, file);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      r.error = path + ": " + std::strerror(errno);
      return r;
    }
    const bool written = WriteAll(fd, static_cast<const char*>(data), size);
    const int saved = errno;
    close(fd);
    if (!written) {
      unlink(path.c_str());
      r.error = path + ": " + std::strerror(saved);
      return r;
    }
    chmod(path.c_str(), kReadOnly);
    r.ok = true;
    r.host_path = path;
    r.dos_name = DosNameIn(dir, file);
    return r;
  }
  r.error = "too many files named " + base;
  return r;
}

}  // namespace qx415
