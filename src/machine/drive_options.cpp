/*
 * Checks the drive options from the command line and, when they pass, puts the host folder and DOS
 * directory into the profile. The answer is a message for the user, or nullopt when nothing is
 * wrong. The host folder is checked first, then the DOS path's form, then both together, and the
 * profile changes only after that.
 */
#include <qx415/machine/drive_options.h>

#include <string_view>

#include <qx415/machine/host_files.h>
#include "machine/dos/dos_names.h"
#include "machine/dos/host_drive.h"

namespace qx415 {

namespace {

constexpr size_t kMaxDosPath = 63;  // after "C:\"

}  // namespace

// ASCII only: a command line is host text, and a DOS name's letters
// beyond ASCII are code page 437's.
bool IsDosDirectoryPath(const std::string& path) {
  if (path.empty() || path[0] != '\\') return false;
  for (const char c : path)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  const std::string_view rest = std::string_view(path).substr(1);
  if (rest.empty()) return true;
  if (rest.size() > kMaxDosPath) return false;
  size_t start = 0;
  // For \DOCS\A the passes check DOCS, then A. On the last one end is npos, and substr cuts the
  // oversized count to what is left.
  for (;;) {
    const size_t end = rest.find('\\', start);
    if (!dos::ValidDosName(rest.substr(start, end - start))) return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

std::optional<std::string> ApplyDriveOptions(Profile& profile, const DriveOptions& drive) {
  if (!drive.host_dir.empty()) {
    const std::string problem = SystemFiles().DirectoryProblem(drive.host_dir);
    if (!problem.empty()) return "--drive " + drive.host_dir + ": " + problem;
  }
  if (!drive.dos_cwd.empty()) {
    if (drive.host_dir.empty()) return "--cwd needs --drive: without it C: has only its root";
    if (!IsDosDirectoryPath(drive.dos_cwd))
      return "--cwd " + drive.dos_cwd + ": not a DOS directory path such as \\DOCS";
  }
  if (!drive.host_dir.empty()) {
    const std::string problem = dos::DriveProblem(drive.host_dir, drive.dos_cwd);
    if (!problem.empty()) return problem;
    profile.WithDrive(drive.host_dir, drive.dos_cwd);
  }
  return std::nullopt;
}

}  // namespace qx415
