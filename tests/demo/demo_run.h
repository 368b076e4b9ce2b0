#pragma once
// Runs the demonstration on a test machine with a script and keeps the
// screens it showed: one at each `screen` word of the script and one at
// the end of each timed pause.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "demo/demo.h"
#include "frontends/scripted/scripted_frontend.h"
#include <qx415/shared/cp437.h>
#include "support/test_machine.h"
#include <qx415/windows/stack.h>

namespace qx415::testing {

// One screen as it was at a moment of the run; rows and columns from 1.
struct Snapshot {
  std::string cells;  // character and attribute of every cell, row by row
  int cols = 80;
  int16_t windows = 0;  // WinCount at that moment
  uint64_t now_us = 0;
  int countdowns = 0;  // zoom countdowns made so far in the run

  uint8_t Char(int row, int col) const { return static_cast<uint8_t>(cells[Index(row, col)]); }
  uint8_t Attr(int row, int col) const { return static_cast<uint8_t>(cells[Index(row, col) + 1]); }
  std::string Text(int row, int col, int len) const {
    std::string out;
    for (int c = col; c < col + len; ++c) AppendUtf8(out, Cp437ToUnicode(Char(row, c)));
    return out;
  }
  std::string Row(int row) const { return Text(row, 1, cols); }
  // True when every cell of the rectangle has that attribute.
  bool AllAttr(int row, int col, int rows, int width, uint8_t attr) const {
    for (int r = row; r < row + rows; ++r)
      for (int c = col; c < col + width; ++c)
        if (Attr(r, c) != attr) return false;
    return true;
  }

 private:
  size_t Index(int row, int col) const {
    return static_cast<size_t>(((row - 1) * cols + (col - 1)) * 2);
  }
};

// The screen of `m` as it is now.
inline Snapshot TakeSnapshot(TestMachine& m) {
  Snapshot s;
  s.cells = m.Cells();
  s.cols = m.machine().Screen().cols;
  s.windows = WinCount;
  s.now_us = m.machine().Now();
  return s;
}

// `s` written n times (for lines of box characters).
inline std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class DemoRun {
 public:
  explicit DemoRun(const Profile& profile = Profile::Vga()) : m(profile) {
    m.frontend().on_screen = [this](Machine&) { screens.push_back(Now()); };
    m.frontend().on_time = [this](Machine&, WaitKind kind) {
      if (kind == WaitKind::kCountdown) ++countdowns_;
      if (kind == WaitKind::kPause) pauses.push_back(Now());
    };
  }

  // Runs the program on `script`. True when it ended by itself, false when
  // the script ran out while it waited for input.
  bool Run(std::string_view script) {
    m.Script(script);
    try {
      DemoMain();
    } catch (const ScriptEnded&) {
      return false;
    }
    return true;
  }

  Snapshot Now() {
    Snapshot s = TakeSnapshot(m);
    s.countdowns = countdowns_;
    return s;
  }

  TestMachine m;
  std::vector<Snapshot> screens;
  std::vector<Snapshot> pauses;

 private:
  int countdowns_ = 0;
};

}  // namespace qx415::testing
