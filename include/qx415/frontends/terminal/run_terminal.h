#pragma once
// The one call that puts a program built on the toolkit into the user's
// terminal: a machine on a real-time clock whose screen, keyboard and mouse
// are the terminal's.
//
//   void MyProgram() {
//     qx415::ConsoleStartup();  // first the console layer,
//     qx415::InitWindows();     // then the toolkit, as the demonstration does
//     ...                       // OpenWindow, BarMenu, PopMenu, ListWindow, ...
//   }
//   int main() { return qx415::RunOnTerminal(MyProgram); }
//
// The machine shows a colour (VGA) adapter in mode 3, or a monochrome one in
// mode 7 when the terminal has no colours or NO_COLOR is set; a mouse when
// the terminal reports one; drive C: is the host's file system, read-only,
// with the working directory current.

#include <qx415/program/program_run.h>

namespace qx415 {

// Runs `program` (which starts the console and the toolkit itself, as the
// demonstration does) and returns its exit status: 0 when it returns, the
// code it halts with (Machine::Current().Halt(code)), 130 after Ctrl+C,
// 128 + the signal after SIGTERM or SIGHUP, 1 when standard input and
// output are not a terminal, TERM is unknown, or the program throws. The
// terminal is restored however the program ends, std::exit() and crashes
// included; what the program wrote to standard error meanwhile is shown
// afterwards.
int RunOnTerminal(Program program);

}  // namespace qx415
