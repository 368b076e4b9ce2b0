#pragma once
// The Demos pull-down: popped and zoomed windows, and the way into the
// larger demonstrations.

namespace qx415 {

// Runs the Demos pull-down until it is left; the pull-down stays down
// while its items run.
void ShowDemos();

}  // namespace qx415
