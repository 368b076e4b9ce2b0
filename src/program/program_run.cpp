/*
 * Runs a program on a given machine, starting from freshly reset module state, and hands back its
 * exit code.
 */
#include <qx415/program/program_run.h>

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

int RunProgram(Machine& machine, Program program) {
  machine.MakeCurrent();
  ResetProgramState();
  try {
    program();
    // A program that simply returns leaves the same way as one that halts, with code 0.
    machine.Halt(0);
  } catch (const ProgramHalted& halted) {
    return halted.code;
  }
}

}  // namespace qx415
