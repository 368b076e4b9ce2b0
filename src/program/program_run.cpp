#include <qx415/program/program_run.h>

#include <stdexcept>

#include <qx415/machine/machine.h>

#include "program/module_state.h"

namespace qx415 {

void ResetProgramState() {
  ResetConsoleState();
  ResetWindowState();
  ResetBoxState();
  ResetMouseState();
  ResetPointerState();
  ResetMenuState();
  ResetEntryState();
  ResetCalcState();
  ResetDosInfoState();
  ResetTextFileState();
}

bool ProgramRunning() { return Machine::RunOnThread(); }

int RunProgram(Machine& machine, const Program& program) {
  if (Machine::RunOnThread()) throw std::logic_error(std::string("qx415: ") + kNestedRunMessage);
  const Machine::RunMark mark;
  machine.MakeCurrent();
  ResetProgramState();
  try {
    program();
    machine.Halt(0);
  } catch (const ProgramHalted& halted) {
    return halted.code;
  }
}

}  // namespace qx415
