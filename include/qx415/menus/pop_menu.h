#pragma once
// The vertical pop-up menu inside the top window, also the pull-down of a
// bar menu.

#include <array>
#include <cstdint>
#include <string>

namespace qx415 {

struct PopMenuRec {
  std::array<std::string, 10> Items;  // Items[0] is item 1; at most 40 characters each
  std::string Active;                 // one character per item: '0' off, '1' on (at most 10)
  int16_t Count = 0;
  int16_t Last = 0;     // remembered item: start when Current is 0 (0 means 1)
  int16_t Current = 0;  // in: start item (0 = Last); out: chosen item, 0 if none
  int16_t HiAttr = 0;
  int16_t HotAttr = 0;
  int16_t OffAttr = 0;
  int16_t HiStyle = 0;  // 1 whole row, 2 text and one cell each side, 3 pointer
  bool HotKeys = false;
};

/// Runs the menu until a choice, Esc or (after a bar menu) Left or Right.
/// With MousePointing, a click on an enabled item chooses it as its hot
/// letter would, the pointer's moves over enabled items highlight them,
/// and a move onto another item of the bar above leaves the menu for it
/// (PopJump).
void PopMenu(PopMenuRec& Menu);

}  // namespace qx415
