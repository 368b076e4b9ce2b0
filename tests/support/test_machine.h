#pragma once
// A machine for tests: built in one line with a profile, fed keys and
// mouse events from the script language, its screen read back as text.

#include <string>
#include <string_view>

#include "frontends/scripted/scripted_frontend.h"
#include <qx415/machine/machine.h>

namespace qx415::testing {

class TestMachine {
 public:
  explicit TestMachine(const Profile& profile = Profile::Vga());

  Machine& machine() { return machine_; }
  ScriptedFrontEnd& frontend() { return frontend_; }

  // Queues the events of a script ("Down Down Enter", "\"abc\" F2").
  void Script(std::string_view script);

  // Screen rows and columns count from 1.
  std::string Row(int row) const;           // the row's text, UTF-8
  std::string Text(int row, int col, int len) const;  // part of a row, UTF-8
  std::string Attrs(int row) const;         // attribute bytes in hex
  uint8_t Char(int row, int col) const;
  uint8_t Attr(int row, int col) const;
  // Every cell of the screen (character and attribute), to compare screens.
  std::string Cells() const;

 private:
  ScriptedFrontEnd frontend_;
  Machine machine_;
};

}  // namespace qx415::testing
