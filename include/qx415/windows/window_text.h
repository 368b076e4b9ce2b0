#pragma once
// Text placed relative to the top window, centred text, and scrolling the
// top window's interior by one line.

#include <cstdint>
#include <string>

#include <qx415/export.h>

namespace qx415 {

// S at window row Row, column Col (row 1, column 1 is the first interior
// cell) in the window's attribute.
QX415_API void WriteWin(int16_t Row, int16_t Col, const std::string& S);
// S on screen row Row, centred between screen columns LeftCol and RightCol.
QX415_API void CenterStr(int16_t Row, int16_t LeftCol, int16_t RightCol, const std::string& S, int16_t Attr);
// S centred on window row Row.
QX415_API void CenterWin(int16_t Row, const std::string& S);
// The interior moves up one line for 'U', otherwise down one line.
QX415_API void ScrollWin(char Direction);

}  // namespace qx415
