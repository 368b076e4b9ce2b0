#pragma once
// A program on the toolkit, run from its start to its end on a machine.
// Every runner (the terminal, the headless runner, the web page, the
// tests' fixtures) starts programs here, so that each run begins as a
// freshly loaded program would: the toolkit's variables, the calculator's
// registers and the menu linking at their start values, on a machine of
// its own.

namespace qx415 {

class Machine;

// A program: its entry, which starts the console and the toolkit itself.
using Program = void (*)();

// Gives everything a program run may change in the toolkit its start value.
void ResetProgramState();

// Makes `machine` current, resets the program state and runs `program`.
// Returns its exit code: 0 when it returns, the code it halts with
// otherwise. Exceptions a front end throws to end the run pass through.
int RunProgram(Machine& machine, Program program);

}  // namespace qx415
