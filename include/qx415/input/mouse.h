#pragma once
// The toolkit's wrappers of the mouse driver.

#include <cstdint>

namespace qx415 {

// Whether a mouse driver with a mouse answered at initialisation.
inline bool MousePresent = false;
// Horizontal dead zone of the mouse-to-arrow mapping, in cells.
inline int16_t MouseDeadZoneX = 0;

/// Pointing with the mouse, for a program to set after InitWindows (which
/// makes it false). While it is false the mouse stands in for keys: the
/// left button is Enter, the right one Esc, and pushes of two cells give
/// arrows. While it is true (and MousePresent), the mouse points: a click
/// on an item chooses that item, the pointer's moves highlight menu items
/// while a menu is open, and the right button is Esc. GetKey(Ch, Ext,
/// Pointer) tells which toolkit functions honour it.
inline bool MousePointing = false;

/// Whether the front end asks the program to point with the mouse
/// (`qx415 --pointing`, `qx415-headless --pointing`, the web page's
/// choice): a program that honours the request sets MousePointing to it
/// after InitWindows. Such a front end places the pointer where the user
/// points, so a program that keeps MousePointing off then gets an arrow
/// for the pointer's moves that end away from the screen's middle.
bool MousePointingAsked();

// The driver's reset: true when a mouse answered.
bool MouseReset();
// Buttons (bit 0 left, bit 1 right) and the pointer's cell, counted from 0.
void MouseRead(int16_t& Buttons, int16_t& CellRow, int16_t& CellCol);
// Moves the pointer to a cell, counted from 0.
void MouseMoveTo(int16_t CellRow, int16_t CellCol);

}  // namespace qx415
