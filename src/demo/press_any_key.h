#pragma once
// The prompt at the end of every demonstration screen, and the wait of the
// windows that any key closes.

namespace qx415 {

// Shows "Press any key to continue..." on the help line, waits for a key
// that carries a character (or a mouse button) and puts the help line back.
void PressAnyKey();

// Waits for any key, or a mouse button. A click of a mouse that points
// (MousePointing) is put back, so that what it was on beneath the prompt
// (a menu item, a field) takes it once the prompt has gone.
void WaitForAnyKey();

}  // namespace qx415
