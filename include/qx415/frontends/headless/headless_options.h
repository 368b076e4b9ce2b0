#pragma once
/// @file
/// The command line of qx415-headless, and of a program of one's own that
/// hands its arguments to HeadlessMain.

#include <cstdint>
#include <string>
#include <vector>

#include <qx415/export.h>
#include <qx415/machine/drive_options.h>
#include <qx415/machine/profile.h>

namespace qx415 {

/// The options of a headless run, as `qx415-headless`'s command line gives
/// them.
struct HeadlessOptions {
  Profile profile;      ///< adapter, start-up mode and mouse
  DriveOptions drive;   ///< --drive and --cwd, given to the profile by ApplyDriveOptions
  bool attrs = false;   ///< each dump row is followed by its attribute bytes
  std::string png_dir;  ///< --png: each dump also as a picture in this directory
  /// --cast: an asciicast of what the terminal would be sent, recorded on
  /// the machine's clock.
  std::string cast_file;
  bool cast_keys = false;    ///< --cast-keys: the cast holds the keys typed too
  std::string gif_file;      ///< --gif: an animated GIF of the screen
  uint32_t max_wait_ms = 0;  ///< --max-wait: the longest wait a recording keeps, 0 for all
  std::string script;        ///< a file, or "-" for standard input
  bool help = false;         ///< --help
  bool version = false;      ///< --version
};

/// What --help prints, its usage line starting with `command`
/// ("qx415-headless", "planets --headless").
QX415_API std::string HeadlessUsage(const std::string& command);

/// Reads the arguments after the program name. On a bad option returns
/// false with a one-line message in `error`.
QX415_API bool ParseHeadlessOptions(const std::vector<std::string>& args, HeadlessOptions& options,
                                    std::string& error);

}  // namespace qx415
