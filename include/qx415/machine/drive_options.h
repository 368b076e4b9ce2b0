#pragma once
/// @file
/// Drive C: as a command line gives it: a host directory and the current
/// directory on it.

#include <optional>
#include <string>

#include <qx415/export.h>
#include <qx415/machine/profile.h>

namespace qx415 {

/// Drive C: as `--drive DIR` and `--cwd PATH` give it.
struct DriveOptions {
  std::string host_dir;  ///< --drive: the host directory shown as C:, "" for none
  std::string dos_cwd;   ///< --cwd: a DOS path such as `\DOCS`, "" for the root
};

/// Checks the drive options and gives them to the machine profile; returns
/// a one-line message when they cannot be used.
QX415_API std::optional<std::string> ApplyDriveOptions(Profile& profile, const DriveOptions& drive);

/// Drive C: as the terminal and the console give it by default: the
/// host's root with the working directory `host_cwd` current, or the
/// working directory itself when its DOS path would be too long. Returns
/// why C: stays empty, or "" when it is mapped.
QX415_API std::string MapDriveC(Profile& profile, const std::string& host_cwd);

/// Whether `path` is a DOS directory path of 8.3 names below the root
/// (`\`, `\DOCS`, `\WORK\SRC`), at most 63 characters after the drive's
/// root.
QX415_API bool IsDosDirectoryPath(const std::string& path);

}  // namespace qx415
