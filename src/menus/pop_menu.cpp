#include <qx415/menus/pop_menu.h>

#include <qx415/input/getkey.h>
#include <qx415/input/keys.h>
#include <qx415/menus/linking.h>
#include <qx415/screen/cells.h>
#include <qx415/windows/stack.h>
#include "input/clicks.h"
#include "menus/bar_place.h"
#include "menus/menu_keys.h"

namespace qx415 {

namespace {

using namespace menu_keys;

constexpr int16_t kStyleWholeRow = 1;
constexpr int16_t kStyleTextBar = 2;
constexpr int16_t kStylePointer = 3;
const std::string kPointer = "\xCD\x10";
const std::string kNoPointer = "  ";

int16_t ItemCount(const PopMenuRec& menu) { return menu.Count <= 10 ? menu.Count : int16_t{10}; }

bool IsItem(const PopMenuRec& menu, int16_t i) { return i >= 1 && i <= ItemCount(menu); }

const std::string& ItemText(const PopMenuRec& menu, int16_t i) {
  return menu.Items[static_cast<size_t>(i - 1)];
}

int16_t ItemLength(const PopMenuRec& menu, int16_t i) {
  return static_cast<int16_t>(ItemText(menu, i).size());
}

bool IsDisabled(const PopMenuRec& menu, int16_t i) { return FlagAt(menu.Active, i) == '0'; }

int16_t ItemRow(const WindowRec& w, int16_t i) { return static_cast<int16_t>(w.Top + i); }

// Each item is centred on the frame's width.
int16_t ItemColumn(const PopMenuRec& menu, const WindowRec& w, int16_t i) {
  return static_cast<int16_t>(w.Left + w.Width / 2 - ItemLength(menu, i) / 2);
}

int16_t InteriorLeft(const WindowRec& w) { return static_cast<int16_t>(w.Left + 1); }
int16_t InteriorWidth(const WindowRec& w) { return static_cast<int16_t>(w.Width - 2); }

void Highlight(const PopMenuRec& menu, const WindowRec& w) {
  const int16_t i = menu.Current;
  if (!IsItem(menu, i)) return;
  const int16_t row = ItemRow(w, i);
  const int16_t col = ItemColumn(menu, w, i);
  switch (menu.HiStyle) {
    case kStyleWholeRow: PaintArea(row, InteriorLeft(w), 1, InteriorWidth(w), menu.HiAttr); break;
    case kStyleTextBar:
      PaintArea(row, static_cast<int16_t>(col - 1), 1, static_cast<int16_t>(ItemLength(menu, i) + 2),
                menu.HiAttr);
      break;
    case kStylePointer: PutStr(row, static_cast<int16_t>(col - 2), kPointer, menu.HiAttr); break;
    default: break;
  }
}

void Unhighlight(const PopMenuRec& menu, const WindowRec& w) {
  const int16_t i = menu.Current;
  if (!IsItem(menu, i)) return;
  const int16_t row = ItemRow(w, i);
  const int16_t col = ItemColumn(menu, w, i);
  if (menu.HiStyle == kStylePointer) {
    PutStr(row, static_cast<int16_t>(col - 2), kNoPointer, w.WinAttr);
    return;
  }
  PaintArea(row, InteriorLeft(w), 1, InteriorWidth(w), w.WinAttr);
  if (menu.HotKeys && ItemLength(menu, i) > 0) PutStr(row, col, ItemText(menu, i).substr(0, 1), menu.HotAttr);
}

void DrawItems(const PopMenuRec& menu, const WindowRec& w) {
  for (int16_t i = 1; i <= ItemCount(menu); ++i) {
    const int16_t row = ItemRow(w, i);
    const int16_t col = ItemColumn(menu, w, i);
    if (IsDisabled(menu, i)) {
      PutStr(row, col, ItemText(menu, i), menu.OffAttr);
      continue;
    }
    PutStr(row, col, ItemText(menu, i), w.WinAttr);
    if (menu.HotKeys) PaintArea(row, col, 1, 1, menu.HotAttr);
  }
}

// The start item: forward from Current (or Last) to the first item marked
// '1'; 0 when there is none up to Count.
int16_t StartItem(const PopMenuRec& menu) {
  int16_t i = menu.Current;
  if (i == 0) i = menu.Last == 0 ? int16_t{1} : menu.Last;
  if (i < 1) i = 1;  // no item stands before 1
  for (; i <= ItemCount(menu); ++i)
    if (FlagAt(menu.Active, i) == '1') return i;
  return 0;
}

// One step at a time in `dir`, wrapping, until an enabled item; the start
// item guarantees there is one, the bound keeps a caller's changed Active safe.
int16_t StepOverDisabled(const PopMenuRec& menu, int16_t from, int16_t dir) {
  int16_t i = from;
  for (int16_t n = 0; n < ItemCount(menu); ++n) {
    i = Wrap(static_cast<int16_t>(i + dir), ItemCount(menu));
    if (!IsDisabled(menu, i)) return i;
  }
  return from;
}

// First enabled item from `from` going in `dir`, without wrapping.
int16_t SeekEnabled(const PopMenuRec& menu, int16_t from, int16_t dir) {
  for (int16_t i = from; IsItem(menu, i); i = static_cast<int16_t>(i + dir))
    if (!IsDisabled(menu, i)) return i;
  return from;
}

// Moves the highlight for Up, Down, Home and End; other keys leave it.
void MoveInMenu(PopMenuRec& menu, const WindowRec& w, char ext) {
  int16_t next;
  switch (ext) {
    case key::kUp: next = StepOverDisabled(menu, menu.Current, -1); break;
    case key::kDown: next = StepOverDisabled(menu, menu.Current, +1); break;
    case key::kHome: next = SeekEnabled(menu, 1, +1); break;
    case key::kEnd: next = SeekEnabled(menu, ItemCount(menu), -1); break;
    default: return;
  }
  Unhighlight(menu, w);
  menu.Current = next;
  // Marked at once, so that a mouse button pressed with the move returns
  // the item it lands on with its mark showing.
  Highlight(menu, w);
}

// The last enabled item whose first letter was typed, or 0.
int16_t ChooseByHotLetter(PopMenuRec& menu, const WindowRec& w, char ch) {
  int16_t chosen = 0;
  for (int16_t i = 1; i <= ItemCount(menu); ++i) {
    if (IsDisabled(menu, i) || !IsHotLetter(ItemText(menu, i), ch)) continue;
    Unhighlight(menu, w);
    menu.Current = i;
    menu.Last = i;
    Highlight(menu, w);
    chosen = i;
  }
  return chosen;
}

// The item whose row of the interior holds Row, Col in the top window; 0
// for none.
int16_t ItemAt(const PopMenuRec& menu, const WindowRec& w, int16_t row, int16_t col, int16_t window) {
  if (window != WinCount || col < InteriorLeft(w) || col >= InteriorLeft(w) + InteriorWidth(w)) return 0;
  const int16_t i = static_cast<int16_t>(row - w.Top);
  return IsItem(menu, i) ? i : 0;
}

// The pointer on the bar above a pull-down: on another item than the one
// the pull-down belongs to it leaves the pull-down for that item, as Left
// and Right leave it for a neighbour. A click there (pressed on the same
// item) is put back for the bar, which then chooses the item. True when
// the menu is to end.
bool PointAtBar(PopMenuRec& menu, const PointerRec& p) {
  if (!BarActive) return false;
  const auto at = [&p](int16_t row, int16_t col) { return BarItemAt(row, col, p.Window); };
  const int16_t k = at(p.Row, p.Col);
  if (k == 0 || k == BarPlace.Current) return false;
  if (ClickedOn(p, at) != 0) PutBackPointer(p);
  PopJump = k;
  menu.Last = menu.Current;
  menu.Current = 0;
  return true;
}

// The pointer on the menu: on an enabled item it takes the highlight
// there, and a click (pressed on the same item) chooses the item as its
// hot letter would; disabled items take neither. True when the menu is to
// end.
bool Point(PopMenuRec& menu, const WindowRec& w, const PointerRec& p) {
  const auto at = [&](int16_t row, int16_t col) { return ItemAt(menu, w, row, col, p.Window); };
  const int16_t i = at(p.Row, p.Col);
  if (i == 0) return PointAtBar(menu, p);
  if (IsDisabled(menu, i)) return false;
  if (i != menu.Current) {
    Unhighlight(menu, w);
    menu.Current = i;
    Highlight(menu, w);
  }
  if (ClickedOn(p, at) == 0) return false;
  menu.Last = i;
  return true;
}

}  // namespace

void PopMenu(PopMenuRec& Menu) {
  const WindowRec& w = TopWindow();
  PopOpen = true;
  Menu.Current = StartItem(Menu);
  if (Menu.Current == 0) {
    Menu.Last = 0;
    PopOpen = false;
    return;
  }
  DrawItems(Menu, w);
  for (;;) {
    Highlight(Menu, w);
    char ch, ext;
    PointerRec pointer;
    GetKey(ch, ext, pointer);
    if (pointer.Event != kPointerNone) {
      if (Point(Menu, w, pointer)) return;
      continue;
    }
    MoveInMenu(Menu, w, ext);
    bool done = false;
    if (BarActive && (ext == key::kLeft || ext == key::kRight)) {
      PopStep = ext == key::kLeft ? -1 : +1;
      Menu.Last = Menu.Current;
      Menu.Current = 0;
      done = true;
    }
    if (Menu.HotKeys && ChooseByHotLetter(Menu, w, ch) != 0) done = true;
    if (ch == key::kEnter) done = true;
    if (ch == key::kEsc) {
      Menu.Current = 0;
      PopOpen = false;
      done = true;
    }
    if (done) return;
  }
}

}  // namespace qx415
