#pragma once
/// @file
/// The horizontal menu bar on one row of the top window. With PopMenu it
/// makes pull-down menus: Left and Right in a pull-down go on to the
/// neighbouring bar item and open its pull-down (<qx415/menus/linking.h>).

#include <array>
#include <cstdint>
#include <string>

#include <qx415/export.h>

namespace qx415 {

/// A menu bar, owned by the caller; BarMenu writes only Current.
///
/// Geometry, with W the top window: the bar is on screen row W.Top +
/// RowOffset; item 1 starts at column W.Left + Spacing and each further
/// item Spacing columns after the end of the one before. Items are drawn
/// in W.WinAttr, the current one in HiAttr.
struct BarMenuRec {
  /// The items' texts, Items[0] being item 1: drawn exactly as stored,
  /// at least one and at most 40 characters each. The first character is
  /// the item's hot letter.
  std::array<std::string, 10> Items;
  /// Character k is '1' when item k owns a pull-down (Down then chooses
  /// it): at most 8 characters, items 9 and 10 never own one.
  std::string PullDown;
  int16_t Count = 0;    ///< items in use, 1 to 10
  int16_t Default = 0;  ///< the item to start on when Current is 0; 0 means item 1
  /// In: the item to start on (0: Default). Out: the chosen item, or 0
  /// after Esc; the next call starts on it again.
  int16_t Current = 0;
  int16_t HiAttr = 0;   ///< attribute of the current item (a 16-bit integer holding an attribute)
  int16_t HotAttr = 0;  ///< attribute of the hot letters
  /// Columns from the window's left frame column to item 1, and between
  /// one item's end and the next item's start.
  int16_t Spacing = 0;
  /// The bar's row counted from the top window's top frame row: 0 the
  /// frame row itself, 1 the first interior row.
  int16_t RowOffset = 0;
  /// When true, the first letter of each item is drawn in HotAttr and
  /// typing it (either case) chooses the item at once; when several items
  /// start with the same letter, the last of them is chosen.
  bool HotKeys = false;
};

/// Runs the bar until a choice or Esc: Left and Right move along it
/// (wrapping round), Home and End go to its ends, Enter or a hot letter
/// chooses, Down chooses an item that owns a pull-down, Esc gives 0. The
/// result is Menu.Current; the bar stays drawn with the last item
/// highlighted. Right after a pull-down that was left sideways or with a
/// choice, it returns at once when the highlight rests on an item that
/// owns a pull-down. It opens no window and clears nothing: the caller's
/// top window holds the bar. The record's limits (Count 1-10, items that
/// fit on the row) are not checked; before InitWindows it ends the run
/// with runtime error 201. With MousePointing, a click on an item chooses
/// it, and while the menus are down (PopOpen) the pointer's moves take the
/// highlight along.
QX415_API void BarMenu(BarMenuRec& Menu);

}  // namespace qx415
