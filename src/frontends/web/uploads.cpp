#include "frontends/web/uploads.h"

#include <ctime>
#include <vector>

#include "machine/dos/host_drive.h"

namespace qx415 {

namespace {

constexpr int kMaxCopies = 999;

HostTime LocalNow() {
  const std::time_t now = std::time(nullptr);
  const std::tm* t = std::localtime(&now);
  if (!t) return HostTime();
  return HostTime{t->tm_year + 1900, t->tm_mon + 1, t->tm_mday, t->tm_hour, t->tm_min, t->tm_sec};
}

// The name the drive gives the file in its folder now.
std::string DosNameIn(MemoryFiles& drive, const std::string& dir, const std::string& file) {
  dos::HostDrive listing(dir, drive);
  std::vector<dos::DirEntry> entries;
  if (!listing.ListHost(listing.root(), true, entries)) return {};
  for (const dos::DirEntry& e : entries)
    if (e.host_name == file) return dos::DisplayName(e.name);
  return {};
}

}  // namespace

std::string WithCopyNumber(const std::string& name, int n) {
  if (n == 1) return name;
  const size_t dot = name.rfind('.');
  const std::string suffix = " (" + std::to_string(n) + ")";
  if (dot == std::string::npos || dot == 0) return name + suffix;
  return name.substr(0, dot) + suffix + name.substr(dot);
}

std::string UploadFileName(std::string_view name) {
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  std::string out;
  for (const char c : name)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
  if (out.empty() || out == "." || out == "..") return "upload";
  return out;
}

bool MakeUploadFolder(MemoryFiles& drive, const std::string& dir, std::string& error) {
  if (drive.AddFolder(dir, LocalNow())) return true;
  error = dir + ": " + (drive.Exists(dir) ? "Not a directory" : "cannot be made");
  return false;
}

UploadResult WriteUpload(MemoryFiles& drive, const std::string& dir, std::string_view name, const void* data,
                         size_t size) {
  UploadResult r;
  if (!MakeUploadFolder(drive, dir, r.error)) return r;
  const std::string base = UploadFileName(name);
  const std::string contents(static_cast<const char*>(data), size);
  for (int n = 1; n <= kMaxCopies; ++n) {
    const std::string file = WithCopyNumber(base, n);
    const std::string path = drive.Join(dir, file);
    if (drive.Exists(path)) continue;
    if (!drive.AddFile(path, contents, true, LocalNow())) {
      r.error = path + ": cannot be kept";
      return r;
    }
    r.ok = true;
    r.host_path = path;
    r.dos_name = DosNameIn(drive, dir, file);
    return r;
  }
  r.error = "too many files named " + base;
  return r;
}

}  // namespace qx415
