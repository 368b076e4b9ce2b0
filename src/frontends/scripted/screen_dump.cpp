/*
 * Builds a text picture of a machine's screen from its character and attribute cells, with rows
 * counted from 1 for callers and from 0 in the cell calls.
 */
#include "frontends/scripted/screen_dump.h"

#include <cstdio>

#include <qx415/machine/machine.h>
#include <qx415/shared/cp437.h>

namespace qx415 {

std::string ScreenRowText(const Machine& m, int row) {
  const ScreenInfo s = m.Screen();
  std::string out;
  // A code page 437 character can take several UTF-8 bytes, so the string may hold more bytes than
  // the row has cells.
  for (int c = 0; c < s.cols; ++c) AppendUtf8(out, Cp437ToUnicode(m.CellChar(row - 1, c)));
  return out;
}

std::string ScreenRowAttrs(const Machine& m, int row) {
  const ScreenInfo s = m.Screen();
  std::string out;
  // Room for two digits and the closing NUL.
  char hex[3];
  for (int c = 0; c < s.cols; ++c) {
    std::snprintf(hex, sizeof hex, "%02X", m.CellAttr(row - 1, c));
    out += hex;
  }
  return out;
}

const char* CursorShapeName(const Machine& m) {
  const ScreenInfo s = m.Screen();
  // Tested first, so a hidden cursor is reported as hidden whatever its shape.
  if (s.IsCursorHidden()) return "hidden";
  return s.IsCursorBlock() ? "block" : "normal";
}

std::string DumpScreen(const Machine& m, const std::string& title, bool attrs) {
  const ScreenInfo s = m.Screen();
  std::string out = "--- " + title + " cursor=" + std::to_string(s.cursor_row + 1) + "," +
                    std::to_string(s.cursor_col + 1) + " shape=" + CursorShapeName(m) + " ---\n";
  for (int r = 1; r <= s.rows; ++r) {
    out += ScreenRowText(m, r);
    out += '\n';
    if (attrs) {
      out += ScreenRowAttrs(m, r);
      out += '\n';
    }
  }
  return out;
}

}  // namespace qx415
