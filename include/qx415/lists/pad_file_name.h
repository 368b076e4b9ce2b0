#pragma once
/// @file
/// The column form of a directory entry in the picker's list.

#include <string>

#include <qx415/export.h>

namespace qx415 {

/// `Name` unchanged when it ends in a backslash (a directory entry);
/// otherwise its name part padded with blanks to 8 characters and its
/// extension part (with the dot) to 4, any directory part dropped:
/// "README.TXT" gives "README  .TXT". An empty name gives 12 blanks.
QX415_API std::string PadFileName(const std::string& Name);

}  // namespace qx415
