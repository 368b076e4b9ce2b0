#pragma once
// The cells of the screen whose characters blink (attribute bit 7), as
// runs along the rows: what the page redraws, and nothing else, at the
// text's blink rate.

#include <vector>

namespace qx415 {

class Machine;

struct CellRun {
  int row = 0, col = 0, count = 0;  // 0-based
  friend bool operator==(const CellRun&, const CellRun&) = default;
};

std::vector<CellRun> BlinkingRuns(const Machine& m);

}  // namespace qx415
