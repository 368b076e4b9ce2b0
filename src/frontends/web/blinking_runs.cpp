/*
 * Scans the screen row by row, growing the newest run or starting another, so runs come out in
 * reading order.
 */
#include "frontends/web/blinking_runs.h"

#include <qx415/machine/machine.h>
#include "frontends/png/screen_picture.h"

namespace qx415 {

std::vector<CellRun> BlinkingRuns(const Machine& m) {
  const ScreenInfo s = m.Screen();
  std::vector<CellRun> runs;
  for (int row = 0; row < s.rows; ++row)
    for (int col = 0; col < s.cols; ++col) {
      if (!(m.CellAttr(row, col) & kBlinkBit)) continue;
      // Without the row test, a run ending at column 4 would absorb column 5 of a later row.
      if (!runs.empty() && runs.back().row == row && runs.back().col + runs.back().count == col)
        ++runs.back().count;
      else
        runs.push_back({row, col, 1});
    }
  return runs;
}

}  // namespace qx415
