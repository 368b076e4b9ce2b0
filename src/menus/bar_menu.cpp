/*
 * Runs a horizontal bar menu in the top window: it draws the items, moves the highlight as keys
 * arrive, and returns with the choice in Current, 0 after Esc. BarActive, PopOpen and PopStep are
 * shared with PopMenu. While BarActive is set, Left or Right in a pop-up ends it and leaves a step
 * in PopStep, which the next BarMenu call applies before it reads any key.
 */
#include <qx415/menus/bar_menu.h>

#include <qx415/input/getkey.h>
#include <qx415/input/keys.h>
#include <qx415/menus/linking.h>
#include <qx415/screen/cells.h>
#include <qx415/windows/stack.h>
#include "menus/menu_keys.h"
#include "program/module_state.h"

namespace qx415 {

void ResetMenuState() {
  BarActive = false;
  PopOpen = false;
  PopStep = 0;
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

}  // namespace

void BarMenu(BarMenuRec& Menu) {
  const WindowRec& w = TopWindow();
  BarActive = true;
  DrawBar(Menu, w);
  if (Menu.Current == 0) Menu.Current = Menu.Default == 0 ? int16_t{1} : Menu.Default;
  // With five items, a step of +1 from item 5 gives 6, which wraps to 1.
  if (PopOpen) Menu.Current = Wrap(static_cast<int16_t>(Menu.Current + PopStep), Menu.Count);
  PopStep = 0;
  for (;;) {
    Highlight(Menu, w);
    // With a pop-up still open, landing on an item that has a pull-down returns without waiting
    // for a key, so the caller can show that pull-down next.
    if (PopOpen && OwnsPullDown(Menu, Menu.Current)) return;
    char ch, ext;
    GetKey(ch, ext);
    MoveAlongBar(Menu, w, ext);
    if (Menu.HotKeys && ChooseByHotLetter(Menu, w, ch) != 0) return;
    if (ch == key::kEnter) return;
    if (ch == key::kEsc) {
      Menu.Current = 0;
      // The other returns leave BarActive set, which is what lets PopMenu hand Left and Right back
      // to the bar.
      BarActive = false;
      return;
    }
    if (ext == key::kDown && OwnsPullDown(Menu, Menu.Current)) return;
  }
}

}  // namespace qx415
