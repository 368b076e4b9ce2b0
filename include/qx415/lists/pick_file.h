#pragma once
// The directory picker: a narrow window per directory listing the files
// that fit a mask and then the subdirectories, from which a file is chosen.

#include <cstdint>
#include <string>

namespace qx415 {

// Bottom titles of a picker window whose entries do not all show at once.
inline constexpr const char* kMoreTitle = " more ";
inline constexpr const char* kCutShortTitle = " first 2000 ";

// Lets the user walk directories from the one Mask names (missing parts
// from the current drive and directory) and choose a file. Gives its full
// path in upper case, with the blanks of the entry as shown, or "" for Esc
// and for a directory that cannot be listed (one whose path would be
// longer than the 67 characters of a DOS directory counts as such). Every
// window is 16 columns
// wide at Top, Left, at most Height rows high; the attributes, style,
// shadow and zoom go to OpenWindow unchanged.
/// With MousePointing, a click on an entry chooses it (through ListWindow).
std::string PickFile(const std::string& Mask, int16_t Top, int16_t Left, int16_t Height, int16_t WinAttr,
                     int16_t FrameAttr, int16_t FrameStyle, int16_t ShadowAttr, int16_t ShadowStyle,
                     int16_t Zoom, uint8_t BarAttr);

// True when an ordinary file (read-only ones included) matches Name.
bool FileExists(const std::string& Name);

}  // namespace qx415
