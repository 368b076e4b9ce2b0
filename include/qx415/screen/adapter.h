#pragma once
// Which display adapter drives the screen, and the three cursor shapes.

#include <cstdint>

namespace qx415 {

// 0 MONO, 1 CGA, 2 EGA, 3 MCGA, 4 VGA.
int16_t VideoType();
void CursorNormal();
void CursorBlock();
void CursorHidden();

}  // namespace qx415
