/*
 * Opens one shadowed window on a fresh machine and closes it again, a short check of console,
 * stack and drawing together.
 */
#include <gtest/gtest.h>

#include "screen/console.h"
#include "support/test_machine.h"
#include "windows/boxes.h"
#include "windows/stack.h"

namespace qx415 {
namespace {

TEST(WindowSmoke, OpenDrawsTheBoxAndCloseRestoresTheScreen) {
  testing::TestMachine m;
  ConsoleStartup();
  InitWindows();
  // Copied before the open, so the last comparison covers the shadow's cells too.
  const std::string before = m.Cells();
  OpenWindow(5, 20, 11, 40, 0x70, 0x71, 2, 0x08, 1, 0);
  EXPECT_EQ(m.Text(5, 20, 3), "╔══");
  EXPECT_EQ(m.Attr(6, 18), 0x08);  // left shadow
  EXPECT_EQ(WinCount, 1);
  CloseWindow();
  EXPECT_EQ(m.Cells(), before);
  EXPECT_EQ(WinCount, 0);
}

}  // namespace
}  // namespace qx415
