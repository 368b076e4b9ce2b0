#pragma once
/// @file
/// Text placed relative to the top window, centred text, and scrolling
/// the top window's interior by one line. Window rows and columns count
/// from the frame: row 1, column 1 is the first interior cell, row 0 the
/// top frame line. Text is not clipped to the window.

#include <cstdint>
#include <string>

#include <qx415/export.h>

namespace qx415 {

/// Writes `S` at window row `Row`, column `Col` of the top window in its
/// attribute: screen row Top + Row, column Left + Col. Before InitWindows
/// it ends the run with runtime error 201.
QX415_API void WriteWin(int16_t Row, int16_t Col, const std::string& S);
/// Writes `S` in `Attr` on screen row `Row`, centred between screen
/// columns `LeftCol` and `RightCol`: from LeftCol + (RightCol - LeftCol) /
/// 2 - length / 2.
QX415_API void CenterStr(int16_t Row, int16_t LeftCol, int16_t RightCol, const std::string& S, int16_t Attr);
/// The column where CenterStr(Row, LeftCol, RightCol, S, Attr) starts a
/// text S of Length characters: LeftCol + (RightCol - LeftCol) div 2 -
/// Length div 2.
QX415_API int16_t CenterColumn(int16_t LeftCol, int16_t RightCol, int16_t Length);
/// Writes `S` centred on window row `Row` of the top window, in its
/// attribute. Before InitWindows it ends the run with runtime error 201.
QX415_API void CenterWin(int16_t Row, const std::string& S);
/// Scrolls the text window (the top window's interior) by one line: up
/// for 'U', down for anything else; the new row is blank in ConsoleAttr.
QX415_API void ScrollWin(char Direction);

}  // namespace qx415
