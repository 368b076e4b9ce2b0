#pragma once
/// @file
/// The toolkit's wrappers of the mouse driver (interrupt 33h, 8 driver
/// units to a text cell). GetKey is how programs read the mouse.

#include <cstdint>

#include <qx415/export.h>

namespace qx415 {

/// Whether a mouse driver with a mouse answered InitWindows; without one
/// the driver is never called.
QX415_API inline thread_local bool MousePresent = false;
/// The horizontal dead zone of the mouse-to-arrow mapping, in cells: 1
/// with a mouse, so a push must go two cells to give an arrow.
QX415_API inline thread_local int16_t MouseDeadZoneX = 0;

/// The driver's reset (function 0): true when a mouse answered.
QX415_API bool MouseReset();
/// The buttons (bit 0 left, bit 1 right) and the pointer's cell, counted
/// from 0 (function 3).
QX415_API void MouseRead(int16_t& Buttons, int16_t& CellRow, int16_t& CellCol);
/// Moves the pointer to a cell, counted from 0 (function 4).
QX415_API void MouseMoveTo(int16_t CellRow, int16_t CellCol);

}  // namespace qx415
