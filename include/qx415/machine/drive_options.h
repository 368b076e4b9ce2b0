#pragma once
// Drive C: as a command line gives it: a host directory and the current
// directory on it.

#include <optional>
#include <string>

#include <qx415/machine/profile.h>

namespace qx415 {

struct DriveOptions {
  std::string host_dir;  // --drive: the host directory shown as C:, "" for none
  std::string dos_cwd;   // --cwd: a DOS path such as "\DOCS", "" for the root
};

// Checks the drive options and gives them to the machine profile; returns
// a one-line message when they cannot be used.
std::optional<std::string> ApplyDriveOptions(Profile& profile, const DriveOptions& drive);

// A DOS directory path of 8.3 names below the root ("\", "\DOCS",
// "\WORK\SRC"), at most 63 characters after the drive's root.
bool IsDosDirectoryPath(const std::string& path);

}  // namespace qx415
