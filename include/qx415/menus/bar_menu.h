#pragma once
// The horizontal menu bar on one row of the top window.

#include <array>
#include <cstdint>
#include <string>

namespace qx415 {

struct BarMenuRec {
  std::array<std::string, 10> Items;  // Items[0] is item 1; at most 40 characters each
  std::string PullDown;               // character k '1': item k owns a pull-down (at most 8)
  int16_t Count = 0;
  int16_t Default = 0;  // start item when Current is 0; 0 means item 1
  int16_t Current = 0;  // in: start item (0 = Default); out: chosen item, 0 on Esc
  int16_t HiAttr = 0;
  int16_t HotAttr = 0;
  int16_t Spacing = 0;
  int16_t RowOffset = 0;  // bar row counted from the top window's frame row
  bool HotKeys = false;
};

/// Runs the bar until a choice or Esc; the choice is Menu.Current.
/// With MousePointing, a click on an item chooses it, and while the menus
/// are down (PopOpen) the pointer's moves take the highlight along.
void BarMenu(BarMenuRec& Menu);

}  // namespace qx415
