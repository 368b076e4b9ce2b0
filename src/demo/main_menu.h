#pragma once
// The demonstration's menus: the bar on row 1 with its two pull-downs,
// and the main loop that runs the chosen demonstration.

#include <cstdint>

#include <qx415/menus/bar_menu.h>
#include <qx415/menus/pop_menu.h>

namespace qx415 {

inline thread_local BarMenuRec MainMenu;
inline thread_local PopMenuRec ShadowsMenu;
inline thread_local PopMenuRec DemosMenu;
// Disabled pull-down items: dark grey on light grey.
inline thread_local int16_t DimAttr = 0x78;
// Ends the main loop.
inline thread_local bool QuitDemo = false;

// Fills the three menu records and slows the zoom down.
void SetUpMenus();
// Runs the bar until Quit or Esc, then shows the closing banner over the
// screen the program found and brings the normal cursor back.
void RunMainMenu();

}  // namespace qx415
