#pragma once
// A machine for tests: built in one line with a profile, fed keys and
// mouse events from the script language, its screen read back straight
// from cell memory (or through a ScreenView, a copy of the whole screen).

#include <string>
#include <string_view>

#include <qx415/machine/machine.h>
#include "frontends/scripted/scripted_frontend.h"
#include "support/screen_view.h"

namespace qx415::testing {

class TestMachine {
 public:
  explicit TestMachine(const Profile& profile = Profile::Vga());

  Machine& machine() { return machine_; }
  ScriptedFrontEnd& frontend() { return frontend_; }

  // Queues the events of a script ("Down Down Enter", "\"abc\" F2").
  void Script(std::string_view script);

  // The screen as it is now.
  ScreenView View() const { return ScreenView(machine_); }
  // The view's readers on the screen as it is now, reading only the cells
  // they name: rows and columns count from 1, and a cell outside the
  // screen fails the test.
  std::string Row(int row) const;
  std::string Text(int row, int col, int len) const;
  std::string Attrs(int row) const { return View().Attrs(row); }
  uint8_t Char(int row, int col) const;
  uint8_t Attr(int row, int col) const;
  std::string Cells() const { return View().Cells(); }

 private:
  bool OnScreen(int row, int col) const;

  ScriptedFrontEnd frontend_;
  Machine machine_;
};

}  // namespace qx415::testing
