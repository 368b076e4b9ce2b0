/*
 * Pushes one window, fills it, lets PressAnyKey hold the screen and pops it, so the window stack
 * ends as it began.
 */
#include "demo/pending.h"

#include "demo/press_any_key.h"
#include "screen/cells.h"
#include "windows/boxes.h"
#include "windows/stack.h"
#include "windows/window_text.h"

namespace qx415 {

void ShowPendingDemo(const std::string& Name) {
  OpenWindow(9, 17, 6, 46, MakeAttr(0, 7), MakeAttr(1, 7), 2, 0x08, 1, 0);
  TitleWindow(2, MakeAttr(1, 7), " " + Name + " ");
  CenterWin(2, "This demonstration is not available yet.");
  PressAnyKey();
  CloseWindow();
}

}  // namespace qx415
