#pragma once
// The command line of qx415-headless, and of a program of one's own that
// hands its arguments to HeadlessMain.

#include <string>
#include <vector>

#include <qx415/machine/drive_options.h>
#include <qx415/machine/profile.h>

namespace qx415 {

struct HeadlessOptions {
  Profile profile;     // adapter, start-up mode and mouse
  DriveOptions drive;  // --drive and --cwd, given to the profile by ApplyDriveOptions
  bool attrs = false;  // each dump row is followed by its attribute bytes
  std::string png_dir;  // --png: each dump also as a picture in this directory
  std::string script;  // a file, or "-" for standard input
  bool help = false;
  bool version = false;
};

// What --help prints, its usage line starting with `command`
// ("qx415-headless", "planets --headless").
std::string HeadlessUsage(const std::string& command);

// Reads the arguments after the program name. On a bad option returns
// false with a one-line message in `error`.
bool ParseHeadlessOptions(const std::vector<std::string>& args, HeadlessOptions& options,
                          std::string& error);

}  // namespace qx415
