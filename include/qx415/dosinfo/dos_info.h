#pragma once
/// @file
/// The toolkit's machine queries: the default drive, its current
/// directory and the size of conventional memory.

#include <cstdint>
#include <string>

#include <qx415/export.h>

namespace qx415 {

/// The default drive's letter and colon: "C:".
QX415_API std::string DefaultDrive();

/// The current directory of the default drive with a backslash after it
/// (`C:\WORK\SRC\`); the root is `C:\`, with its one backslash.
QX415_API std::string CurrentDir();

/// Conventional memory in bytes, from the BIOS memory-size service
/// (655360 on a 640 KB machine).
QX415_API int32_t MemorySize();

/// Drive letter, colon, backslash and the current directory of `Drive`
/// (0 the default drive, 1 A:, 2 B:, ...) as DOS reports it, without a
/// backslash at its end: `C:\WORK`, or `C:\` in the root and when DOS
/// cannot say.
QX415_API std::string GetDir(uint8_t Drive);

}  // namespace qx415
