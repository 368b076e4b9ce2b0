// The blinking cells the page redraws at the blink rate: runs of cells
// with attribute bit 7 along each row, none where nothing blinks.

#include "frontends/web/blinking_runs.h"

#include <gtest/gtest.h>

#include <qx415/machine/machine.h>

namespace qx415 {
namespace {

TEST(BlinkingRuns, GathersNeighbouringBlinkingCellsOfARow) {
  Machine m(Profile::Vga());
  EXPECT_TRUE(BlinkingRuns(m).empty());
  const auto blink = [&](int row, int col) {
    m.memory().SetByte(kColorTextSegment, static_cast<uint32_t>((row * 80 + col) * 2 + 1), 0x9E);
  };
  for (int col : {3, 4, 5, 9, 78, 79}) blink(0, col);
  blink(1, 0);  // the next row starts a run of its own
  blink(24, 79);
  EXPECT_EQ(BlinkingRuns(m),
            (std::vector<CellRun>{{0, 3, 3}, {0, 9, 1}, {0, 78, 2}, {1, 0, 1}, {24, 79, 1}}));
}

}  // namespace
}  // namespace qx415
