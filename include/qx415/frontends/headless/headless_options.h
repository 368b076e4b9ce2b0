#pragma once
// The command line of qx415-headless.

#include <optional>
#include <string>
#include <vector>

#include <qx415/frontends/headless/drive_options.h>
#include <qx415/machine/profile.h>

namespace qx415 {

struct HeadlessOptions {
  Profile profile;     // adapter, start-up mode and mouse
  DriveOptions drive;  // --drive and --cwd, given to the profile by ApplyDriveOptions
  bool attrs = false;  // each dump row is followed by its attribute bytes
  std::string png_dir;  // --png: each dump also as a picture in this directory
  std::string script;  // a file, or "-" for standard input
  bool help = false;
};

// The usage text --help prints.
extern const char* const kHeadlessUsage;

// Reads the arguments after the program name. On a bad option returns
// false with a one-line message in `error`.
bool ParseHeadlessOptions(const std::vector<std::string>& args, HeadlessOptions& options,
                          std::string& error);

}  // namespace qx415
