#pragma once
/// @file
/// The vertical pop-up menu inside the top window, also the pull-down of
/// a bar menu.

#include <array>
#include <cstdint>
#include <string>

#include <qx415/export.h>

namespace qx415 {

/// A pop-up menu, owned by the caller; PopMenu writes Current and Last.
///
/// Geometry, with W the top window: item i is on screen row W.Top + i
/// (item 1 on the first interior row), centred: from column W.Left +
/// W.Width / 2 - length / 2. So the window needs an interior row per item
/// and room for the longest item (two more columns on its left for
/// HiStyle 3). Enabled items are drawn in W.WinAttr.
struct PopMenuRec {
  /// The items' texts, Items[0] being item 1: at least one and at most 40
  /// characters each; the first character is the hot letter.
  std::array<std::string, 10> Items;
  /// One character per item, at least Count of them: '0' switches the
  /// item off (drawn in OffAttr, passed over by the keys, its hot letter
  /// ignored), '1' on.
  std::string Active;
  int16_t Count = 0;  ///< items in use, 1 to 10
  /// The remembered item, where the menu starts when Current is 0 (0 means
  /// item 1); set when an item is chosen by its hot letter or the menu is
  /// left sideways.
  int16_t Last = 0;
  /// In: the item to start on (0: Last); from there the first item marked
  /// '1' is taken, searching forward only. Out: the chosen item, or 0.
  int16_t Current = 0;
  int16_t HiAttr = 0;   ///< attribute of the highlight (a 16-bit integer holding an attribute)
  int16_t HotAttr = 0;  ///< attribute of the hot letters of enabled items
  int16_t OffAttr = 0;  ///< attribute of disabled items
  /// How the current item is marked: 1 a bar across the whole interior
  /// row, 2 a bar over the item's text and one cell each side, 3 a
  /// pointer (CDh 10h, a double line and an arrowhead) in the two cells left of it; anything else no mark.
  int16_t HiStyle = 0;
  /// When true, the first letter of each enabled item is drawn in HotAttr
  /// and typing it (either case) chooses the item at once; among enabled
  /// items with the same first letter the last is chosen.
  bool HotKeys = false;
};

/// Runs the menu until a choice, Esc or (as a bar's pull-down) Left or
/// Right: Up and Down move over the enabled items (wrapping round), Home
/// and End go to the first and last, Enter or a hot letter chooses, Esc
/// gives 0, and Left and Right give 0 after asking the bar to move on.
/// The result is Menu.Current. A menu with no item marked '1' from its
/// start item on gives 0 at once and draws nothing. It opens no window:
/// the caller opens one the size of the menu and closes it; a menu called
/// again after its command ran starts on the chosen item. The record's
/// limits are not checked; before InitWindows it ends the run with
/// runtime error 201. With MousePointing, a click on an enabled item
/// chooses it as its hot letter would, the pointer's moves over enabled
/// items highlight them, and a move onto another item of the bar above
/// leaves the menu for it (PopJump).
QX415_API void PopMenu(PopMenuRec& Menu);

}  // namespace qx415
