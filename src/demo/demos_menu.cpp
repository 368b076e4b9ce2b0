/*
 * Keeps the Demos pull-down open as a window while its items stack windows of their own above it.
 * A loop lets PopMenu set DemosMenu.Current, runs that item and asks again until Current is 0.
 * CloseWindow takes no argument and works on the top of the stack, so an item has to close what it
 * opened before the loop goes on.
 */
#include "demo/demos_menu.h"

#include <cstdint>

#include <qx415/menus/pop_menu.h>
#include <qx415/screen/cells.h>
#include <qx415/screen/console.h>
#include <qx415/windows/stack.h>
#include <qx415/windows/window_text.h>
#include "demo/dos_utilities.h"
#include "demo/list_file.h"
#include "demo/main_menu.h"
#include "demo/payment.h"
#include "demo/press_any_key.h"

namespace qx415 {

namespace {

// The values are the 1-based positions of the labels in DemosMenu.Items, which SetUpDemosMenu
// fills; reorder both together.
enum DemosItem : int16_t { kPopWindows = 1, kZoomWindows, kListFile, kDosUtilities, kFieldInput };

constexpr uint16_t kSequenceStep = 2000;  // ms between windows

void OpenDemosPullDown() { OpenWindow(2, 46, 7, 22, MakeAttr(0, 7), MakeAttr(0, 7), 1, 0x08, 1, 0); }

// The caption window always pops; the windows after it pop or zoom.
void OpenCaptionWindow(bool zoomed) {
  const int16_t attr = MakeAttr(15, 5);
  OpenWindow(8, 8, 10, 65, attr, attr, 2, 0x00, 1, 0);
  CenterWin(3, zoomed ? "Windows can be zoomed" : "Windows can be popped");
  CenterWin(4, "onto the screen.");
}

// Returns how many windows it left open.
int OpenWindowSequence(bool zoomed) {
  const int16_t zoom = zoomed ? 1 : 0;
  OpenCaptionWindow(zoomed);
  Pause(kSequenceStep);
  OpenWindow(5, 5, 10, 50, MakeAttr(0, 2), MakeAttr(14, 2), 2, 0x07, 1, zoom);
  Pause(kSequenceStep);
  OpenWindow(13, 15, 10, 60, MakeAttr(1, 3), MakeAttr(15, 3), 3, 0x07, 1, zoom);
  Pause(kSequenceStep);
  OpenWindow(7, 33, 10, 45, MakeAttr(14, 5), MakeAttr(14, 5), 1, 0x07, 1, zoom);
  // The count includes the caption window: one caption and three windows here, one more on the
  // zoomed path.
  if (!zoomed) return 4;
  Pause(kSequenceStep);
  OpenWindow(7, 20, 12, 40, MakeAttr(15, 4), MakeAttr(14, 4), 2, 0x07, 1, zoom);
  CenterWin(5, "HOW ABOUT THAT !!!");
  return 5;
}

void ShowWindowSequence(bool zoomed) {
  const int opened = OpenWindowSequence(zoomed);
  PressAnyKey();
  // Must match the number opened: one close too many would take the pull-down away, one too few
  // would leave a window over it.
  for (int i = 0; i < opened; ++i) CloseWindow();
}

void RunDemosItem(int16_t item) {
  switch (item) {
    case kPopWindows: ShowWindowSequence(false); break;
    case kZoomWindows: ShowWindowSequence(true); break;
    case kListFile: ShowListFile(); break;
    case kDosUtilities: ShowDosUtilities(); break;
    case kFieldInput: ShowPayment(); break;
    default: break;
  }
}

}  // namespace

void ShowDemos() {
  OpenDemosPullDown();
  for (;;) {
    PopMenu(DemosMenu);
    if (DemosMenu.Current == 0) break;  // Esc, Left or Right
    RunDemosItem(DemosMenu.Current);
  }
  CloseWindow();
}

}  // namespace qx415
