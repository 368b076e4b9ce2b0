#include "support/test_machine.h"

#include <stdexcept>

#include "frontends/scripted/screen_dump.h"
#include <qx415/program/program_run.h>
#include <qx415/shared/cp437.h>

namespace qx415::testing {

// A fresh program on a fresh machine, whatever earlier tests left behind.
TestMachine::TestMachine(const Profile& profile) : machine_(profile, &frontend_) { ResetProgramState(); }

void TestMachine::Script(std::string_view script) {
  std::vector<ScriptEvent> events;
  if (const auto error = ParseScript(script, events))
    throw std::invalid_argument("bad script word: " + error->word);
  frontend_.Add(events);
}

std::string TestMachine::Row(int row) const { return ScreenRowText(machine_, row); }

std::string TestMachine::Text(int row, int col, int len) const {
  std::string out;
  for (int c = col; c < col + len; ++c) AppendUtf8(out, Cp437ToUnicode(Char(row, c)));
  return out;
}

std::string TestMachine::Attrs(int row) const { return ScreenRowAttrs(machine_, row); }

uint8_t TestMachine::Char(int row, int col) const { return machine_.CellChar(row - 1, col - 1); }

uint8_t TestMachine::Attr(int row, int col) const { return machine_.CellAttr(row - 1, col - 1); }

std::string TestMachine::Cells() const {
  const ScreenInfo s = machine_.Screen();
  std::string out;
  for (int r = 0; r < s.rows; ++r)
    for (int c = 0; c < s.cols; ++c) {
      out += static_cast<char>(machine_.CellChar(r, c));
      out += static_cast<char>(machine_.CellAttr(r, c));
    }
  return out;
}

}  // namespace qx415::testing
