#pragma once
// The prompt at the end of every demonstration screen.

namespace qx415 {

// Shows "Press any key to continue..." on the help line, waits for a key
// that carries a character (or a mouse button) and puts the help line back.
void PressAnyKey();

}  // namespace qx415
