#pragma once
/// @file
/// The directory picker: a narrow window per directory listing the files
/// that fit a mask and then the subdirectories, from which a file is
/// chosen.

#include <cstdint>
#include <string>

#include <qx415/export.h>

namespace qx415 {

/// The bottom title of a picker window whose entries do not all show at
/// once.
inline constexpr const char* kMoreTitle = " more ";
/// The bottom title of a picker window cut short at 2000 entries.
inline constexpr const char* kCutShortTitle = " first 2000 ";

/// Lets the user walk directories from the one `Mask` names (a name part
/// and an extension with wildcards, such as "*.*" or "*.TXT", with or
/// without a drive and directory before them; missing parts come from the
/// current drive and directory) and choose a file. Each directory gets a window 16 columns
/// wide at `Top`, `Left`, as high as its entries need and at most
/// `Height` rows; the attributes, style, shadow and zoom go to OpenWindow
/// unchanged and `BarAttr` is the list's bar. Enter on a directory entry
/// (`NAME\` or `..\`) opens it, on a file chooses it. Gives the file's full
/// path in upper case with the blanks of the entry as shown
/// (`C:\DOCS\README  .TXT`, which the file calls accept), or "" for Esc
/// and for a directory that cannot be listed (one whose path would be
/// longer than the 67 characters of a DOS directory counts as such). Every
/// entry's heap block is given back through HeapMark before it returns.
/// With MousePointing, a click on an entry chooses it (through
/// ListWindow).
QX415_API std::string PickFile(const std::string& Mask, int16_t Top, int16_t Left, int16_t Height,
                               int16_t WinAttr, int16_t FrameAttr, int16_t FrameStyle, int16_t ShadowAttr,
                               int16_t ShadowStyle, int16_t Zoom, uint8_t BarAttr);

/// True when an ordinary file (read-only ones included; not directories,
/// hidden or system files) matches `Name`, wildcards allowed.
QX415_API bool FileExists(const std::string& Name);

}  // namespace qx415
