#pragma once
/// @file
/// Who a program on the toolkit is, as its command line shows it: the name
/// its messages and --help give, its version for --version, and the
/// library's version beside it.

#include <string>

#include <qx415/export.h>

namespace qx415 {

/// Who a program is, for its messages, --help and --version.
struct ProgramInfo {
  std::string name;     ///< starts every message: "planets: unknown option --bogus"
  std::string version;  ///< the program's own, for --version; "" when it has none
  /// How --help's usage line starts ("planets --headless"); the name when empty.
  std::string command;
};

/// The name a program was started by: argv[0] without its directories, or
/// `fallback` when argv[0] is missing or empty.
QX415_API std::string ProgramNameOf(const char* argv0, const std::string& fallback);

/// The version of the library the program runs with: "0.1.0".
QX415_API const char* LibraryVersion();

}  // namespace qx415
