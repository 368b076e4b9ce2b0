#pragma once
// The scrolling list window: browses a line table inside the top window
// with a highlight bar. The caller opens and closes the window.

#include <cstdint>

#include <qx415/lists/line_table.h>

namespace qx415 {

// Shown on the first row when there is nothing to browse.
inline constexpr const char* kEmptyListText = "(no entries)";

// Lets the user move the bar over lines 1 to LineCount of Lines, starting
// on StartLine (0 or past the end means line 1). Gives the line under the
// bar when Enter is pressed, 0 for Esc. With no lines at all it shows
// kEmptyListText and gives 0 for Enter and Esc alike.
/// With MousePointing, a click on a line that shows one chooses that line
/// as Enter on it would.
uint16_t ListWindow(const LineTable& Lines, uint16_t LineCount, uint16_t StartLine, uint8_t BarAttr);

}  // namespace qx415
