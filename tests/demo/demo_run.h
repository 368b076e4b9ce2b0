#pragma once
// Runs the demonstration on a test machine with a script and keeps the
// screens it showed: one at each `screen` word of the script and one at
// the end of each timed pause.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <qx415/windows/stack.h>
#include "demo/demo.h"
#include "frontends/scripted/scripted_frontend.h"
#include "support/test_machine.h"

namespace qx415::testing {

// One screen as it was at a moment of the run.
struct Snapshot : ScreenView {
  int16_t windows = 0;  // WinCount at that moment
  uint64_t now_us = 0;
  int countdowns = 0;  // zoom countdowns made so far in the run
};

// The screen of `m` as it is now.
inline Snapshot TakeSnapshot(TestMachine& m) {
  Snapshot s;
  static_cast<ScreenView&>(s) = m.View();
  s.windows = WinCount;
  s.now_us = m.machine().Now();
  return s;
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
