#pragma once
// The demonstration program.

namespace qx415 {

// The program's entry: start-up, the splash, the main menu and the end.
// Returns when the program ends by itself (exit code 0).
void DemoMain();

}  // namespace qx415
