#pragma once
// A machine for tests: built in one line with a profile, fed keys and
// mouse events from the script language, its screen read back through a
// ScreenView.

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
  // The view's readers on the screen as it is now: rows and columns count
  // from 1.
  std::string Row(int row) const { return View().Row(row); }
  std::string Text(int row, int col, int len) const { return View().Text(row, col, len); }
  std::string Attrs(int row) const { return View().Attrs(row); }
  uint8_t Char(int row, int col) const { return View().Char(row, col); }
  uint8_t Attr(int row, int col) const { return View().Attr(row, col); }
  std::string Cells() const { return View().Cells(); }

 private:
  ScriptedFrontEnd frontend_;
  Machine machine_;
};

}  // namespace qx415::testing
