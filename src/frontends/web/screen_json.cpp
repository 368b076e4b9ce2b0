/*
 * Builds the screen's JSON by hand in one string, reading the rows' text, the cells' attributes
 * and the cursor from the machine.
 */
#include "frontends/web/screen_json.h"

#include <cstdio>

#include <qx415/machine/machine.h>
#include "frontends/scripted/screen_dump.h"

namespace qx415 {

namespace {

void AppendJsonString(std::string& out, const std::string& s) {
  out += '"';
  for (const char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(c));
      out += esc;
    } else {
      out += c;
    }
  }
  out += '"';
}

}  // namespace

std::string ScreenJson(const Machine& m) {
  const ScreenInfo s = m.Screen();
  std::string out = "{\"rows\":[";
  // Row text is numbered from 1, while the attributes below are read from row 0.
  for (int r = 1; r <= s.rows; ++r) {
    if (r > 1) out += ',';
    AppendJsonString(out, ScreenRowText(m, r));
  }
  out += "],\"attrs\":[";
  for (int r = 0; r < s.rows; ++r) {
    out += r > 0 ? ",[" : "[";
    for (int c = 0; c < s.cols; ++c) {
      if (c > 0) out += ',';
      out += std::to_string(m.CellAttr(r, c));
    }
    out += ']';
  }
  out += "],\"cursor\":{\"row\":" + std::to_string(s.cursor_row + 1) +
         ",\"col\":" + std::to_string(s.cursor_col + 1) + ",\"shape\":\"" + CursorShapeName(m) + "\"}}";
  return out;
}

}  // namespace qx415
