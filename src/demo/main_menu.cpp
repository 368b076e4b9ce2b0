/*
 * Runs the demonstration from its bar menu. SetUpMenus fills the records of the bar and its two
 * pull-downs; RunMainMenu then shows the bar, takes the choice from MainMenu.Current and calls the
 * matching demonstration, round after round, until EndDemo sets QuitDemo. StartUp has to come
 * first: it calls SetUpMenus, opens the full-screen window that EndDemo closes, and clears
 * QuitDemo.
 */
#include "demo/main_menu.h"

#include <qx415/screen/adapter.h>
#include <qx415/screen/cells.h>
#include <qx415/screen/console.h>
#include <qx415/windows/boxes.h>
#include <qx415/windows/stack.h>
#include <qx415/windows/window_text.h>
#include "demo/demos_menu.h"
#include "demo/shows.h"

namespace qx415 {

thread_local BarMenuRec MainMenu;
thread_local PopMenuRec ShadowsMenu;
thread_local PopMenuRec DemosMenu;

namespace {

// Positions in MainMenu.Items counted from 1, so both must change together. Quit, item 5, falls to
// the default case in RunMainMenu.
enum MainItem : int16_t { kFrames = 1, kTitles, kShadows, kDemos };

void SetUpMainMenu() {
  BarMenuRec& m = MainMenu;
  m = BarMenuRec{};
  m.Items = {"Frames", "Titles", "Shadows", "Demos", "Quit"};
  // One flag per item: the third and fourth, Shadows and Demos, have pull-downs.
  m.PullDown = "00110";
  m.Count = 5;
  m.Default = 1;
  m.Current = 0;
  m.HiAttr = MakeAttr(7, 0);
  m.HotAttr = MakeAttr(15, 7);
  m.Spacing = 8;
  m.RowOffset = 0;
  m.HotKeys = true;
}

// Callers reset the record before this, since a reset afterwards would wipe these settings.
void SetUpPullDown(PopMenuRec& m) {
  m.Last = 0;
  m.Current = 0;
  m.HiAttr = MakeAttr(7, 0);
  m.HotAttr = MakeAttr(15, 7);
  m.OffAttr = DimAttr;
  m.HiStyle = 1;
  m.HotKeys = true;
}

void SetUpShadowsMenu() {
  PopMenuRec& m = ShadowsMenu;
  m = PopMenuRec{};
  m.Items = {"Flat         (   0)", "Reattribute  (1, 2)", "Solid        (3, 4)", "Light Hatch  (5, 6)",
             "Medium Hatch (7, 8)", "Heavy Hatch  (9,10)", "Activate Items 3,6 ", "Deact. Items   3,6 "};
  // Items 3 and 6 start disabled; the last two items switch them.
  m.Active = "11011011";
  m.Count = 8;
  SetUpPullDown(m);
}

void SetUpDemosMenu() {
  PopMenuRec& m = DemosMenu;
  m = PopMenuRec{};
  m.Items = {"Pop Windows       ", "Zoom Windows      ", "List / File Window", "DOS Utilities     ",
             "Field Input       "};
  m.Active = "11111";
  m.Count = 5;
  SetUpPullDown(m);
}

// The product name, letter-spaced, over the screen as the program found it.
void ShowClosingBanner() {
  OpenWindow(9, 16, 8, 52, MakeAttr(0, 7), MakeAttr(1, 7), 2, 0x08, 1, 0);
  CenterWin(3, " Q X ");
  CenterWin(4, "4 1 5");
  Pause(3000);
  CloseWindow();
}

void EndDemo() {
  CloseWindow();  // the full-screen window: the found screen comes back
  ShowClosingBanner();
  QuitDemo = true;
}

}  // namespace

void SetUpMenus() {
  // Has to come first: SetUpPullDown copies it into each pull-down's OffAttr.
  DimAttr = MakeAttr(8, 7);
  SetUpMainMenu();
  SetUpShadowsMenu();
  SetUpDemosMenu();
  ZoomDelay = 3500;
}

void RunMainMenu() {
  while (!QuitDemo) {
    BarMenu(MainMenu);
    switch (MainMenu.Current) {
      case kFrames: ShowFrames(); break;
      case kTitles: ShowTitles(); break;
      case kShadows: ShowShadows(); break;
      case kDemos: ShowDemos(); break;
      default: EndDemo(); break;  // Quit, or Esc on the bar
    }
  }
  CursorNormal();
}

}  // namespace qx415
