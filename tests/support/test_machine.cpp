/*
 * Turns a test's rows and columns, counted from 1, into the machine's, counted from 0, after
 * checking that the cell exists.
 */
#include "support/test_machine.h"

#include <stdexcept>

#include <qx415/program/program_run.h>
#include <qx415/shared/cp437.h>

namespace qx415::testing {

// A fresh program on a fresh machine, whatever earlier tests left behind.
TestMachine::TestMachine(const Profile& profile) : machine_(profile, &frontend_) { ResetProgramState(); }

// The whole script is parsed before anything is queued, so a bad word throws and leaves the front
// end's queue as it was.
void TestMachine::Script(std::string_view script) {
  std::vector<ScriptEvent> events;
  if (const auto error = ParseScript(script, events))
    throw std::invalid_argument("bad script word: " + error->word);
  frontend_.Add(events);
}

bool TestMachine::OnScreen(int row, int col) const {
  const ScreenInfo s = machine_.Screen();
  if (row >= 1 && row <= s.rows && col >= 1 && col <= s.cols) return true;
  ADD_FAILURE() << "row " << row << ", column " << col << " is not on a screen of " << s.rows << " x "
                << s.cols;
  return false;
}

std::string TestMachine::Row(int row) const { return Text(row, 1, machine_.Screen().cols); }

// Stops at the first cell off the screen, so a long read fails the test once: with 80 columns,
// Text(1, 79, 5) gives two characters and one failure.
std::string TestMachine::Text(int row, int col, int len) const {
  std::string out;
  for (int c = col; c < col + len && OnScreen(row, c); ++c)
    AppendUtf8(out, Cp437ToUnicode(machine_.CellChar(row - 1, c - 1)));
  return out;
}

uint8_t TestMachine::Char(int row, int col) const {
  return OnScreen(row, col) ? machine_.CellChar(row - 1, col - 1) : 0;
}

uint8_t TestMachine::Attr(int row, int col) const {
  return OnScreen(row, col) ? machine_.CellAttr(row - 1, col - 1) : 0;
}

}  // namespace qx415::testing
