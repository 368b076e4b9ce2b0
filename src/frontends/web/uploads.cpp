#include "frontends/web/uploads.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <qx415/shared/cp437.h>
#include "machine/dos/dos_names.h"
#include "machine/dos/host_drive.h"

namespace qx415 {

namespace {

constexpr mode_t kReadOnly = 0444;
// As many aliases as a name tries before the folder counts as full: far
// more files than the file picker lists.
constexpr unsigned kMaxAliases = 99999;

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

// The DOS names of the folder's entries now, as the drive shows them.
std::set<std::string> NamesIn(const std::string& dir) {
  dos::HostDrive drive(dir);
  std::vector<dos::DirEntry> entries;
  std::set<std::string> names;
  if (drive.ListNames(dir, entries))
    for (const dos::DirEntry& e : entries) names.insert(dos::DisplayName(e.name));
  return names;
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

std::string UploadDosName(std::string_view name, const std::set<std::string>& taken) {
  const std::string file = UploadFileName(name);
  if (const auto valid = dos::ValidDosName(file); valid && !taken.count(*valid)) return *valid;
  for (unsigned n = 1; n <= kMaxAliases; ++n) {
    std::string alias = dos::MakeAlias(file, n);
    if (!taken.count(alias)) return alias;
  }
  return {};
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
  const std::string dos_name = UploadDosName(name, NamesIn(dir));
  if (dos_name.empty()) {
    r.error = "the folder has no free name left for it";
    return r;
  }
  // The host name is the DOS name in UTF-8, which the drive shows as it is.
  const std::string host_name = Cp437StringToUtf8(dos_name);
  const std::string path = dos::HostDrive::JoinHost(dir, host_name);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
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
  r.dos_name = host_name;
  return r;
}

}  // namespace qx415
