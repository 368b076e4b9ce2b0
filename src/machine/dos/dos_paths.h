#pragma once
// DOS paths as the interrupt services take them: the drive, the directory
// components made absolute against the current directory with "." and
// ".." folded away, and the final name.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "machine/dos/dos_names.h"

namespace qx415::dos {

// DOS error codes the services give.
namespace error {
constexpr uint16_t kNone = 0;
constexpr uint16_t kInvalidFunction = 1;
constexpr uint16_t kFileNotFound = 2;
constexpr uint16_t kPathNotFound = 3;
constexpr uint16_t kTooManyOpenFiles = 4;
constexpr uint16_t kAccessDenied = 5;
constexpr uint16_t kInvalidHandle = 6;
constexpr uint16_t kInvalidDrive = 15;
constexpr uint16_t kNoMoreFiles = 18;
constexpr uint16_t kReadFault = 30;
}  // namespace error

// Longest current directory DOS keeps: 63 characters after "C:\".
constexpr size_t kMaxDirLen = 63;
// The only drive there is: C: (drive number 2 counting from A: = 0).
constexpr uint8_t kDriveC = 2;

// Components of a directory from the root ("DOCS", "SUB"), each a DOS name.
using DirPath = std::vector<FcbName>;

struct ParsedPath {
  DirPath dirs;      // where the name is looked up
  std::string name;  // the final component as given, blanks included; ""
                     // when the path ends in a backslash or at the root
};

// Splits `path` as DOS reads it: an optional drive ("c:"), then components
// separated by "\" or "/", relative to `current_dir` unless the path
// starts with a separator. Returns 0, or 3 (path not found) for another
// drive, an empty or refused directory component, a wildcard in one, or
// a directory longer than DOS allows.
uint16_t ParsePath(std::string_view path, std::string_view current_dir, ParsedPath& out);

// Every component, the final one included, as a directory (for a change of
// directory). Same errors as ParsePath.
uint16_t ParseDirPath(std::string_view path, std::string_view current_dir, DirPath& out);

// "DOCS\SUB": the form DOS reports a current directory in.
std::string JoinDirPath(const DirPath& dirs);

}  // namespace qx415::dos
