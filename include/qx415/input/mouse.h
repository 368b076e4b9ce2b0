#pragma once
// The toolkit's wrappers of the mouse driver.

#include <cstdint>

#include <qx415/export.h>

namespace qx415 {

// Whether a mouse driver with a mouse answered at initialisation.
QX415_API inline thread_local bool MousePresent = false;
// Horizontal dead zone of the mouse-to-arrow mapping, in cells.
QX415_API inline thread_local int16_t MouseDeadZoneX = 0;

// The driver's reset: true when a mouse answered.
QX415_API bool MouseReset();
// Buttons (bit 0 left, bit 1 right) and the pointer's cell, counted from 0.
QX415_API void MouseRead(int16_t& Buttons, int16_t& CellRow, int16_t& CellCol);
// Moves the pointer to a cell, counted from 0.
QX415_API void MouseMoveTo(int16_t CellRow, int16_t CellCol);

}  // namespace qx415
