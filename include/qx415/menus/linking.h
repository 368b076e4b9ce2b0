#pragma once
// The three variables through which the bar menu and its pull-downs link:
// a pull-down left sideways moves the bar, one that stays open makes the
// bar return its item again without a key.

#include <cstdint>

#include <qx415/export.h>

namespace qx415 {

// True from the start of a bar menu until a bar menu is cancelled.
QX415_API inline thread_local bool BarActive = false;
// Set when a pull-down starts; cleared when it is cancelled or empty.
QX415_API inline thread_local bool PopOpen = false;
// -1 or +1 when a pull-down was left with Left or Right; consumed by the bar.
QX415_API inline thread_local int16_t PopStep = 0;

}  // namespace qx415
