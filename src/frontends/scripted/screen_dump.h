#pragma once
// A screen dump: a header with the cursor, then every row as text (code
// page 437 as UTF-8) and, when asked, a row of attribute bytes in hex.

#include <string>

namespace qx415 {

class Machine;

// `title` is "screen N" or "end".
std::string DumpScreen(const Machine& m, const std::string& title, bool attrs);
// One row (1-based) as UTF-8 text, exactly as wide as the screen.
std::string ScreenRowText(const Machine& m, int row);
// One row's attribute bytes as upper-case hex, two digits a cell.
std::string ScreenRowAttrs(const Machine& m, int row);
// "normal", "block" or "hidden".
const char* CursorShapeName(const Machine& m);

}  // namespace qx415
