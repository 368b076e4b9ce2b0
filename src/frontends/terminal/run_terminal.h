#pragma once
// The one call that puts a program built on the toolkit into the user's
// terminal: a machine on a real-time clock whose screen, keyboard and mouse
// are the terminal's.

namespace qx415 {

using Program = void (*)();

// Runs `program` (which starts the console and the toolkit itself, as the
// demonstration does) and returns its exit status: 0 when it returns or
// halts with 0, 130 after Ctrl+C, 128 + the signal after SIGTERM or SIGHUP,
// 1 when standard input and output are not a terminal. The terminal is
// restored however the program ends.
int RunOnTerminal(Program program);

}  // namespace qx415
