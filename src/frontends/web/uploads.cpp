#include "frontends/web/uploads.h"

#include <ctime>
#include <vector>

#include <qx415/shared/cp437.h>
#include "machine/dos/dos_names.h"
#include "machine/dos/host_drive.h"

namespace qx415 {

namespace {

// As many aliases as a name tries before the folder counts as full: far
// more files than the file picker lists.
constexpr unsigned kMaxAliases = 99999;

HostTime LocalNow() {
  const std::time_t now = std::time(nullptr);
  const std::tm* t = std::localtime(&now);
  if (!t) return HostTime();
  return HostTime{t->tm_year + 1900, t->tm_mon + 1, t->tm_mday, t->tm_hour, t->tm_min, t->tm_sec};
}

// The DOS names of the folder's entries now, as the drive shows them.
std::set<std::string> NamesIn(MemoryFiles& drive, const std::string& dir) {
  dos::HostDrive listing(dir, drive);
  std::vector<dos::DirEntry> entries;
  std::set<std::string> names;
  if (listing.ListNames(listing.root(), entries))
    for (const dos::DirEntry& e : entries) names.insert(dos::DisplayName(e.name));
  return names;
}

}  // namespace

std::string UploadFileName(std::string_view name) {
  // Both separators count, so a path in DOS style is cut as well.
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

bool MakeUploadFolder(MemoryFiles& drive, const std::string& dir, std::string& error) {
  if (drive.AddFolder(dir, LocalNow())) return true;
  error = dir + ": " + (drive.Exists(dir) ? "Not a directory" : "cannot be made");
  return false;
}

UploadResult WriteUpload(MemoryFiles& drive, const std::string& dir, std::string_view name, const void* data,
                         size_t size) {
  UploadResult r;
  if (!MakeUploadFolder(drive, dir, r.error)) return r;
  const std::string dos_name = UploadDosName(name, NamesIn(drive, dir));
  if (dos_name.empty()) {
    r.error = "the folder has no free name left for it";
    return r;
  }
  // The host name is the DOS name in UTF-8, which the drive shows as it is.
  const std::string host_name = Cp437StringToUtf8(dos_name);
  const std::string path = drive.Join(dir, host_name);
  if (!drive.AddFile(path, std::string(static_cast<const char*>(data), size), true, LocalNow())) {
    r.error = path + ": cannot be kept";
    return r;
  }
  r.ok = true;
  r.host_path = path;
  r.dos_name = host_name;
  return r;
}

}  // namespace qx415
