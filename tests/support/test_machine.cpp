#include "support/test_machine.h"

#include <stdexcept>

#include <qx415/program/program_run.h>

namespace qx415::testing {

// A fresh program on a fresh machine, whatever earlier tests left behind.
TestMachine::TestMachine(const Profile& profile) : machine_(profile, &frontend_) { ResetProgramState(); }

void TestMachine::Script(std::string_view script) {
  std::vector<ScriptEvent> events;
  if (const auto error = ParseScript(script, events))
    throw std::invalid_argument("bad script word: " + error->word);
  frontend_.Add(events);
}

}  // namespace qx415::testing
