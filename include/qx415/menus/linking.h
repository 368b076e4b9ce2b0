#pragma once
/// @file
/// The variables through which the bar menu and its pull-downs link: a
/// pull-down left sideways (or, pointing, for another bar item) moves the
/// bar, one that stays open makes the bar return its item again without a
/// key. InitWindows sets them to false, false, 0 and 0; programs only read
/// them.

#include <cstdint>

#include <qx415/export.h>

namespace qx415 {

/// True from the start of a bar menu until a bar menu is cancelled with
/// Esc; while it is true Left and Right leave a pull-down.
QX415_API inline thread_local bool BarActive = false;
/// Set when a pull-down starts; cleared when it is cancelled or has no
/// item to offer.
QX415_API inline thread_local bool PopOpen = false;
/// -1 or +1 when a pull-down was left with Left or Right; the next bar
/// menu moves by it and sets it back to 0.
QX415_API inline thread_local int16_t PopStep = 0;
/// The bar item (1 to its Count) that a pull-down was left for because the
/// pointer went onto it (MousePointing), 0 for none. The next BarMenu
/// starts on that item instead of stepping by PopStep, and sets it to 0.
QX415_API inline thread_local int16_t PopJump = 0;

}  // namespace qx415
