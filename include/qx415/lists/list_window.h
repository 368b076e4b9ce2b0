#pragma once
/// @file
/// The scrolling list window: browses a line table inside the top window
/// with a highlight bar. The caller opens the window (its interior rows
/// are the page, its lines start one column inside the left frame, at
/// most Width - 3 characters fit) and closes it afterwards.

#include <cstdint>

#include <qx415/export.h>
#include <qx415/lists/line_table.h>

namespace qx415 {

/// Shown on the first row when there is nothing to browse.
inline constexpr const char* kEmptyListText = "(no entries)";

/// Lets the user move the bar over lines 1 to `LineCount` of `Lines` and
/// gives the line under it when Enter is pressed, 0 for Esc. The bar
/// starts on line `StartLine` (0 or past the end means line 1), which is
/// drawn on the window's first row: the page shows StartLine and the
/// lines after it, not the page that would hold it. Up and Down move one
/// line, scrolling the interior at its edges; PgUp and PgDn go to the
/// page's first or last row, or a page on; Home and End go to the ends.
/// `BarAttr` is the bar's attribute byte. With no lines at all it shows
/// kEmptyListText and gives 0 for Enter and Esc alike. With MousePointing,
/// a click on a line that shows one chooses that line as Enter on it
/// would. Before InitWindows it ends the run with runtime error 201.
QX415_API uint16_t ListWindow(const LineTable& Lines, uint16_t LineCount, uint16_t StartLine,
                              uint8_t BarAttr);

}  // namespace qx415
