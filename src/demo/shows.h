#pragma once
// The tours of the window boxes: every frame style, every title place and,
// from the Shadows pull-down, every shadow style.

namespace qx415 {

// One window in each of the 17 frame styles, until a key.
void ShowFrames();
// A title walked through the six places on the frame, one a second.
void ShowTitles();
// The Shadows pull-down: each item shows a pair of windows in one shadow
// style; the last two switch items 3 and 6 on and off.
void ShowShadows();

}  // namespace qx415
