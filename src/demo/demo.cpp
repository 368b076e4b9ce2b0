#include "demo/demo.h"

#include "input/getkey.h"
#include "screen/adapter.h"
#include "screen/cells.h"
#include "screen/console.h"

namespace qx415 {

// Stand-in until the start-up and main menu are built: a screen that
// waits for a key.
void DemoMain() {
  ConsoleStartup();
  CursorHidden();
  FillArea(1, 1, 25, 80, ' ', 0x17);
  PutStr(12, 30, "QX415 - press any key", 0x1F);
  char ch, ext;
  GetKey(ch, ext);
  CursorNormal();
}

}  // namespace qx415
