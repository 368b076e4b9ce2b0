#pragma once
/// @file
/// Code page 437, the PC's character set, as Unicode.

#include <cstdint>
#include <string>

#include <qx415/export.h>

namespace qx415 {

/// The glyph a PC shows for byte c; 00h and FFh are shown as blanks.
QX415_API char32_t Cp437ToUnicode(uint8_t c);
/// The same glyph as UTF-8.
QX415_API std::string Cp437ToUtf8(uint8_t c);
/// A whole string of CP437 bytes as UTF-8.
QX415_API std::string Cp437StringToUtf8(const std::string& s);
/// Appends the UTF-8 form of code point u.
QX415_API void AppendUtf8(std::string& out, char32_t u);
/// The code page 437 byte for Unicode character u, or -1 when the PC has
/// none: ASCII as itself (controls included), the rest by their glyphs
/// (01h-1Fh and 7Fh for the symbols shown there, FFh for the no-break
/// space).
QX415_API int UnicodeToCp437(char32_t u);

}  // namespace qx415
