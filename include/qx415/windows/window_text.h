#pragma once
// Text placed relative to the top window, centred text, and scrolling the
// top window's interior by one line.

#include <cstdint>
#include <string>

namespace qx415 {

// S at window row Row, column Col (row 1, column 1 is the first interior
// cell) in the window's attribute.
void WriteWin(int16_t Row, int16_t Col, const std::string& S);
// S on screen row Row, centred between screen columns LeftCol and RightCol.
void CenterStr(int16_t Row, int16_t LeftCol, int16_t RightCol, const std::string& S, int16_t Attr);
/// The column where CenterStr(Row, LeftCol, RightCol, S, Attr) starts a
/// text S of Length characters: LeftCol + (RightCol - LeftCol) div 2 -
/// Length div 2.
int16_t CenterColumn(int16_t LeftCol, int16_t RightCol, int16_t Length);
// S centred on window row Row.
void CenterWin(int16_t Row, const std::string& S);
// The interior moves up one line for 'U', otherwise down one line.
void ScrollWin(char Direction);

}  // namespace qx415
