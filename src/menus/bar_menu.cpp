#include <qx415/menus/bar_menu.h>

#include <algorithm>

#include <qx415/input/getkey.h>
#include <qx415/input/keys.h>
#include <qx415/menus/linking.h>
#include <qx415/screen/cells.h>
#include <qx415/windows/stack.h>
#include "input/clicks.h"
#include "menus/bar_place.h"
#include "menus/menu_keys.h"
#include "program/module_state.h"

namespace qx415 {

void ResetMenuState() {
  BarActive = false;
  PopOpen = false;
  PopStep = 0;
  PopJump = 0;
  BarPlace = BarPlaceRec{};
}

namespace {

using namespace menu_keys;

// Item numbers start at 1 and stop at 10 even when Count is larger, which keeps the index in
// ItemText within 0 to 9.
bool IsItem(const BarMenuRec& menu, int16_t k) { return k >= 1 && k <= menu.Count && k <= 10; }

const std::string& ItemText(const BarMenuRec& menu, int16_t k) {
  return menu.Items[static_cast<size_t>(k - 1)];
}

int16_t BarRow(const BarMenuRec& menu, const WindowRec& w) {
  return static_cast<int16_t>(w.Top + menu.RowOffset);
}

// Items stand Spacing columns apart, the first Spacing columns right of the frame.
int16_t ItemColumn(const BarMenuRec& menu, const WindowRec& w, int16_t k) {
  // With Left 1, Spacing 3 and items "File" and "Edit", the first starts at column 4 and the
  // second at 4 + 4 + 3 = 11.
  int col = w.Left + menu.Spacing;
  for (int16_t i = 1; i < k; ++i) col += static_cast<int>(ItemText(menu, i).size()) + menu.Spacing;
  return static_cast<int16_t>(col);
}

void DrawHotLetter(const BarMenuRec& menu, const WindowRec& w, int16_t k) {
  const std::string& text = ItemText(menu, k);
  if (menu.HotKeys && !text.empty())
    PutStr(BarRow(menu, w), ItemColumn(menu, w, k), text.substr(0, 1), menu.HotAttr);
}

void Highlight(const BarMenuRec& menu, const WindowRec& w) {
  if (!IsItem(menu, menu.Current)) return;
  PaintArea(BarRow(menu, w), ItemColumn(menu, w, menu.Current), 1,
            static_cast<int16_t>(ItemText(menu, menu.Current).size()), menu.HiAttr);
}

void Unhighlight(const BarMenuRec& menu, const WindowRec& w) {
  if (!IsItem(menu, menu.Current)) return;
  PaintArea(BarRow(menu, w), ItemColumn(menu, w, menu.Current), 1,
            static_cast<int16_t>(ItemText(menu, menu.Current).size()), w.WinAttr);
  // The repaint above covers the whole text, first letter included, so the hot letter's colour has
  // to be put back.
  DrawHotLetter(menu, w, menu.Current);
}

void DrawBar(const BarMenuRec& menu, const WindowRec& w) {
  for (int16_t k = 1; k <= menu.Count && k <= 10; ++k) {
    PutStr(BarRow(menu, w), ItemColumn(menu, w, k), ItemText(menu, k), w.WinAttr);
    DrawHotLetter(menu, w, k);
  }
}

bool OwnsPullDown(const BarMenuRec& menu, int16_t k) { return FlagAt(menu.PullDown, k) == '1'; }

// Moves along the bar for Left, Right, Home and End; other keys leave it.
void MoveAlongBar(BarMenuRec& menu, const WindowRec& w, char ext) {
  int16_t next;
  switch (ext) {
    case key::kLeft: next = static_cast<int16_t>(menu.Current - 1); break;
    case key::kRight: next = static_cast<int16_t>(menu.Current + 1); break;
    case key::kHome: next = 1; break;
    case key::kEnd: next = menu.Count; break;
    default: return;
  }
  // Must run before Current changes, because it finds the item to restore through Current.
  Unhighlight(menu, w);
  menu.Current = Wrap(next, menu.Count);
  // Marked at once, so that a mouse button pressed with the move returns
  // the item it lands on with its highlight showing.
  Highlight(menu, w);
}

// The last item whose first letter was typed, or 0.
int16_t ChooseByHotLetter(BarMenuRec& menu, const WindowRec& w, char ch) {
  int16_t chosen = 0;
  for (int16_t k = 1; k <= menu.Count && k <= 10; ++k) {
    // The search goes on after a match, so of two items with the same first letter the later one
    // is chosen.
    if (!IsHotLetter(ItemText(menu, k), ch)) continue;
    Unhighlight(menu, w);
    menu.Current = k;
    Highlight(menu, w);
    chosen = k;
  }
  return chosen;
}

void NotePlace(const BarMenuRec& menu, const WindowRec& w) {
  BarPlace = BarPlaceRec{};
  BarPlace.Rec = &w;
  BarPlace.Window = WinCount;
  BarPlace.Row = BarRow(menu, w);
  BarPlace.Count = std::min<int16_t>(menu.Count, 10);
  for (int16_t k = 1; k <= BarPlace.Count; ++k) {
    BarPlace.Left[k - 1] = ItemColumn(menu, w, k);
    BarPlace.Length[k - 1] = static_cast<int16_t>(ItemText(menu, k).size());
  }
}

void MoveTo(BarMenuRec& menu, const WindowRec& w, int16_t k) {
  Unhighlight(menu, w);
  menu.Current = k;
  Highlight(menu, w);
}

// The pointer on the bar: while the menus are down (PopOpen) it takes the
// highlight along as the arrows would; a click on an item (pressed on the
// same item) chooses it. True when the bar is to return.
bool Point(BarMenuRec& menu, const WindowRec& w, const PointerRec& p) {
  const auto at = [&p](int16_t row, int16_t col) { return BarItemAt(row, col, p.Window); };
  const int16_t k = at(p.Row, p.Col);
  if (k == 0) return false;
  const bool chosen = ClickedOn(p, at) != 0;
  if (chosen || (PopOpen && k != menu.Current)) MoveTo(menu, w, k);
  return chosen;
}

// The start item: Current or Default, then, while the menus are down, the
// item a pull-down was left for.
void StartItem(BarMenuRec& menu) {
  if (menu.Current == 0) menu.Current = menu.Default == 0 ? int16_t{1} : menu.Default;
  if (PopOpen) {
    if (PopJump >= 1 && PopJump <= menu.Count)
      menu.Current = PopJump;
    else
      menu.Current = Wrap(static_cast<int16_t>(menu.Current + PopStep), menu.Count);
  }
  PopStep = 0;
  PopJump = 0;
}

// The bar's loop until a choice or Esc.
void RunBar(BarMenuRec& Menu, const WindowRec& w) {
  for (;;) {
    Highlight(Menu, w);
    if (PopOpen && OwnsPullDown(Menu, Menu.Current)) return;
    char ch, ext;
    PointerRec pointer;
    GetKey(ch, ext, pointer);
    if (pointer.Event != kPointerNone) {
      if (Point(Menu, w, pointer)) return;
      continue;
    }
    MoveAlongBar(Menu, w, ext);
    if (Menu.HotKeys && ChooseByHotLetter(Menu, w, ch) != 0) return;
    if (ch == key::kEnter) return;
    if (ch == key::kEsc) {
      Menu.Current = 0;
      BarActive = false;
      return;
    }
    if (ext == key::kDown && OwnsPullDown(Menu, Menu.Current)) return;
  }
}

}  // namespace

int16_t BarItemAt(int16_t Row, int16_t Col, int16_t Window) {
  const BarPlaceRec& b = BarPlace;
  if (b.Window < 0 || b.Window > WinCount || WinRecs[b.Window] != b.Rec || Window != b.Window || Row != b.Row)
    return 0;
  for (int16_t k = 1; k <= b.Count; ++k)
    if (Col >= b.Left[k - 1] && Col < b.Left[k - 1] + b.Length[k - 1]) return k;
  return 0;
}

void BarMenu(BarMenuRec& Menu) {
  const WindowRec& w = TopWindow();
  BarActive = true;
  DrawBar(Menu, w);
  StartItem(Menu);
  NotePlace(Menu, w);
  RunBar(Menu, w);
  BarPlace.Current = Menu.Current;
}

}  // namespace qx415
