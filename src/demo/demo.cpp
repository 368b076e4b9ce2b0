/*
 * Runs start-up to its end, then hands control to the main menu loop.
 */
#include "demo/demo.h"

#include "demo/main_menu.h"
#include "demo/startup.h"

namespace qx415 {

void DemoMain() {
  StartUp();
  RunMainMenu();
}

}  // namespace qx415
