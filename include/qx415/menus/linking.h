#pragma once
// The three variables through which the bar menu and its pull-downs link:
// a pull-down left sideways moves the bar, one that stays open makes the
// bar return its item again without a key.

#include <cstdint>

namespace qx415 {

// True from the start of a bar menu until a bar menu is cancelled.
inline bool BarActive = false;
// Set when a pull-down starts; cleared when it is cancelled or empty.
inline bool PopOpen = false;
// -1 or +1 when a pull-down was left with Left or Right; consumed by the bar.
inline int16_t PopStep = 0;
/// The bar item (1 to its Count) that a pull-down was left for because the
/// pointer went onto it (MousePointing), 0 for none. The next BarMenu
/// starts on that item instead of stepping by PopStep, and sets it to 0.
inline int16_t PopJump = 0;

}  // namespace qx415
