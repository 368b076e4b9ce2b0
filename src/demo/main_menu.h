#pragma once
// The demonstration's menus: the bar on row 1 with its two pull-downs,
// and the main loop that runs the chosen demonstration.

#include <cstdint>

#include <qx415/menus/bar_menu.h>
#include <qx415/menus/pop_menu.h>

namespace qx415 {

// Defined in main_menu.cpp: an inline thread_local of a type with a
// destructor gets a TLS init function in every file on MinGW, which its
// linker then finds twice.
extern thread_local BarMenuRec MainMenu;
extern thread_local PopMenuRec ShadowsMenu;
extern thread_local PopMenuRec DemosMenu;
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
